// Checks of a long loop against the work meter, shared by the tests of
// every layer whose loops charge it: a stop requested from another thread
// ends the loop with the work-limit refusal, and the loop charges as it
// goes, so half of what it costs ends it mid-way while the whole of it lets
// it finish with the same charges.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "qo/runtime/error.h"

namespace qo::meter_checks {

// A computation: the error it ended with, or nothing when it succeeded.
using Work = std::function<std::optional<ScriptError>()>;

template <class R>
std::optional<ScriptError> error_of(const R& result) {
  if (result.has_value()) return std::nullopt;
  return result.error();
}

inline const ScriptError& work_limit() {
  static const ScriptError refusal = error_work_limit().error();
  return refusal;
}

// Runs `work` on a thread of its own and raises its stop flag from here as
// soon as it has started; what the work ended with. The work must run far
// longer than the raise takes.
inline std::optional<ScriptError> stopped_from_another_thread(const Work& work) {
  std::atomic<bool> stop{false};
  std::atomic<bool> started{false};
  std::optional<ScriptError> ended;
  std::thread worker([&] {
    budget_set_stop(&stop);
    started.store(true);
    ended = work();
    budget_set_stop(nullptr);
    budget_clear_exceeded();
  });
  while (!started.load()) std::this_thread::yield();
  stop.store(true);
  worker.join();
  return ended;
}

// The units `work` charges when nothing stops it; it must succeed.
inline uint64_t cost_of(const Work& work) {
  const uint64_t before = meter_reading();
  EXPECT_EQ(work(), std::nullopt);
  return meter_reading() - before;
}

// Half of the work's cost as a cap ends it with the refusal; its whole
// cost lets it finish.
inline void expect_charged_throughout(const Work& work) {
  const uint64_t cost = cost_of(work);
  ASSERT_GT(cost, 0u);
  {
    MeterCap cap(cost / 2);
    EXPECT_EQ(work(), work_limit()) << "under half of its cost of " << cost;
    EXPECT_TRUE(budget_exceeded());
    budget_clear_exceeded();
  }
  MeterCap cap(cost);
  EXPECT_EQ(work(), std::nullopt) << "under its whole cost of " << cost;
}

}  // namespace qo::meter_checks
