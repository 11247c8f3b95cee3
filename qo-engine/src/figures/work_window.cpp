// Runs bracketed by the per-thread step counter.
#include "qo/figures/work_window.h"

#include "qo/runtime/operations.h"

namespace qo {

// Measures a body by the difference in the step counter. A limit is relative to the starting
// count, so 100 at step 40 stops at 140, and the sum saturates at UINT64_MAX.
StepWindow fig_run_counted(std::optional<uint64_t> limit, const std::function<void()>& body) {
  uint64_t s0 = budget_steps();
  if (!limit) {
    body();
    return StepWindow{budget_steps() - s0, false};
  }
  uint64_t until = s0 > UINT64_MAX - *limit ? UINT64_MAX : s0 + *limit;
  budget_set_limit(until);
  budget_clear_exceeded();
  body();
  budget_set_limit(UINT64_MAX);
  StepWindow window{budget_steps() - s0, budget_exceeded()};
  budget_clear_exceeded();
  return window;
}

}  // namespace qo
