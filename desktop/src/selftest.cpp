// Self-test entry. The batch run over the model's capabilities needs the
// compute run, figures and typesetter; until those are part of the program
// the entry says so and fails, so that no caller mistakes it for a pass.
#include "selftest.h"

#include <cstdio>

namespace desk {

int selftest_run() {
  std::fputs("selftest: not available in this build (the batch run is not built yet); FAIL\n", stdout);
  return 1;
}

}  // namespace desk
