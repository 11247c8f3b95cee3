// The per-thread work limit and work meter (see error.h): the steps of the
// counted operations, the charges of the long loops, the cap on both, and
// the stop flag another thread may raise.
//
// Everything here is the calling thread's own; the only value shared with
// another thread is the stop flag, which is only read. Nothing allocates
// except the refusal's message.
#include <algorithm>

#include "qo/runtime/error.h"

namespace qo {

constinit thread_local StepBudget step_budget;

namespace {

uint64_t saturating_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

bool stop_raised(const StepBudget& b) {
  // Relaxed is enough: the flag carries no data, and a stop seen one
  // checkpoint late only costs a few more steps.
  return b.stop && b.stop->load(std::memory_order_relaxed);
}

uint64_t work_of(const StepBudget& b) { return saturating_add(b.steps, b.charged); }

// The highest step count the cap allows beside the charges made so far;
// without a cap, no bound at all.
uint64_t steps_under_cap(const StepBudget& b) {
  if (b.cap == UINT64_MAX) return UINT64_MAX;
  return b.cap > b.charged ? b.cap - b.charged : 0;
}

// The nearest step count at which the checkpoint must look again: the
// requested limit, the cap, and with a stop flag installed the next
// checkpoint, or the current count when the flag is raised already.
uint64_t effective_limit(const StepBudget& b) {
  const uint64_t limit = std::min(b.requested, steps_under_cap(b));
  if (!b.stop) return limit;
  if (stop_raised(b)) return std::min(limit, b.steps);
  return std::min(limit, saturating_add(b.steps, stop_check_interval));
}

// Keeps refusing: the limit stays at or behind the count, so every later
// step comes back to the checkpoint.
void refuse(StepBudget& b) {
  b.limit = std::min(b.limit, b.steps);
  b.exceeded = true;
}

}  // namespace

uint64_t budget_steps() { return step_budget.steps; }
bool budget_exceeded() { return step_budget.exceeded; }
void budget_clear_exceeded() { step_budget.exceeded = false; }

void budget_set_limit(uint64_t limit) {
  step_budget.requested = limit;
  step_budget.limit = effective_limit(step_budget);
}

void budget_set_stop(const std::atomic<bool>* stop) {
  step_budget.stop = stop;
  step_budget.limit = effective_limit(step_budget);
}

bool step_checkpoint() {
  StepBudget& b = step_budget;
  if (!stop_raised(b) && b.steps <= b.requested && b.steps <= steps_under_cap(b)) {
    b.limit = effective_limit(b);
    return true;
  }
  refuse(b);
  return false;
}

Fail error_work_limit() { return error_unsupported("work limit"); }

uint64_t meter_reading() { return work_of(step_budget); }

bool meter_charge(uint64_t units) {
  StepBudget& b = step_budget;
  b.charged = saturating_add(b.charged, units);
  if (stop_raised(b) || work_of(b) > b.cap) {
    refuse(b);
    return false;
  }
  // What the cap leaves to the steps has shrunk by the charge.
  b.limit = std::min(b.limit, steps_under_cap(b));
  return true;
}

bool meter_refuses() { return stop_raised(step_budget) || work_of(step_budget) > step_budget.cap; }

MeterCap::MeterCap(uint64_t units) : saved_(step_budget.cap) {
  StepBudget& b = step_budget;
  b.cap = std::min(saved_, saturating_add(work_of(b), units));
  b.limit = effective_limit(b);
}

MeterCap::~MeterCap() {
  step_budget.cap = saved_;
  step_budget.limit = effective_limit(step_budget);
}

}  // namespace qo
