// The libFuzzer target of the question reader: every input is asked of the
// model's own pack and of the relation test model, and each outcome must be
// an object with an "outcome" code and a "message". A C++ exception, a
// sanitizer report, a hang or an outcome without its code is a failure. Built
// only by scripts/fuzz-ask (QO_BUILD_FUZZ); see that script for the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "binding/model.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relations_pack.h"

namespace {

std::shared_ptr<const qo::Pack> model_pack() {
  return std::shared_ptr<const qo::Pack>(std::shared_ptr<const qo::Pack>(), &tessary::model_pack());
}

void demand_outcome(const qo::Json& outcome) {
  const std::string* code = outcome.find_string("outcome");
  const std::string* message = outcome.find_string("message");
  if (!code || code->empty() || !message || message->empty()) std::abort();
}

}  // namespace

// Loads both packs and builds their indexes before the first timed input:
// under a loaded machine that first build alone took more than the 10 s a
// hang is given.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  demand_outcome(qo::read_question(model_pack(), "What is 15% of 80?"));
  demand_outcome(qo::read_question(qo::relations_pack(), "A 3 kg object moves at 4 m/s. What is its kinetic energy?"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view question(reinterpret_cast<const char*>(data), size);
  demand_outcome(qo::read_question(model_pack(), question));
  demand_outcome(qo::read_question(qo::relations_pack(), question));
  return 0;
}
