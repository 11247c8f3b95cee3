// The figure budget's window onto the script runtime's per-thread work
// limit: one run bracketed by the step counter, under a finite limit only for
// its own duration. Kept apart from the budget so that the runtime's value
// header and the pack's records need not meet in one translation unit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qo {

struct StepWindow {
  uint64_t used = 0;      // steps counted during the run
  bool exceeded = false;  // the limit stopped it (the flag is cleared again)
};

// Runs `body`. With a limit, the thread's work limit is set to the current
// step count plus `limit` (saturating) and the exceeded flag cleared before,
// and the limit restored to unlimited and the flag read and cleared right
// after. Without one, the run is unlimited and the flag is not touched.
StepWindow fig_run_counted(std::optional<uint64_t> limit, const std::function<void()>& body);

}  // namespace qo
