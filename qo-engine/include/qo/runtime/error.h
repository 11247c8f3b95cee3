// Script errors and the per-thread work limit.
//
// Every runtime operation that can fail returns a `ScriptError` as a value
// (`Result<T>`); nothing in the runtime throws. The work limit counts the
// steps of the running computation on this thread and refuses the next
// counted operation once the limit is passed; the work meter adds the long
// loops that count no step, bounds a whole computation and lets another
// thread stop it, so a hostile input ends as an error rather than a hang.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>

namespace qo {

class Value;

// ---------------------------------------------------------------------------
// Errors

enum class ErrorKind : uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

// A failing runtime operation. ZeroDivision, Overflow and Index carry no
// message; the other kinds always do.
struct ScriptError {
  ErrorKind kind = ErrorKind::Other;
  std::string message;

  friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

using Fail = std::unexpected<ScriptError>;
template <class T>
using Result = std::expected<T, ScriptError>;
using PyResult = Result<Value>;

Fail error_value(std::string message);
Fail error_type(std::string message);
Fail error_key(std::string message);
Fail error_unsupported(std::string message);
Fail error_other(std::string message);
Fail error_zero_division();
Fail error_overflow();
Fail error_index();
// ScriptError::Unsupported "an integer beyond 64 bits".
Fail error_integer_beyond_64_bits();
// ScriptError::Type "unsupported operand for {op}".
Fail error_unsupported_operand(std::string_view op);

// "ZeroDivision", "Index", ... or Type("a number is required").
std::string error_debug_text(const ScriptError& error);
// The kind's name: "Value", "ZeroDivision", ...
std::string_view error_kind_name(ErrorKind kind);

// ---------------------------------------------------------------------------
// The per-thread work limit and work meter

// Steps only grow; the limit is the highest step count at which counted
// operations still run; exceeded records that one was refused.
//
// The same record is the thread's work meter. Loops that do long work
// without counted operations (expansion, polynomial products and gcds,
// root-finder sweeps, arbitrary-precision kernels, the figure planner's
// runs) charge it in units of about one counted step's cost; the work done
// is the steps plus those charges, and `cap` bounds it for the whole
// computation, whatever limit the figure planner sets on the steps alone.
//
// Another thread may ask this thread's computation to stop through a flag
// installed with `budget_set_stop`. Reading an atomic on every step would
// slow the hot path, so `limit` is only the nearest point where something
// must be looked at again: the requested limit, the step count at which the
// cap is reached, and with a flag installed the next checkpoint (at most
// `stop_check_interval` steps ahead). Every charge reads the flag. A raised
// flag or a passed cap refuses every later step and charge, as a passed
// limit does.
struct StepBudget {
  uint64_t steps = 0;
  uint64_t limit = UINT64_MAX;
  bool exceeded = false;
  uint64_t requested = UINT64_MAX;
  const std::atomic<bool>* stop = nullptr;
  uint64_t charged = 0;
  uint64_t cap = UINT64_MAX;
};

inline constexpr uint64_t stop_check_interval = 4096;

extern constinit thread_local StepBudget step_budget;

uint64_t budget_steps();
void budget_set_limit(uint64_t limit);
bool budget_exceeded();
void budget_clear_exceeded();
// Installs the stop flag that this thread's counted operations and charges
// obey, or removes it (nullptr). The flag must outlive its installation.
void budget_set_stop(const std::atomic<bool>* stop);

// Counts one step; fails with Unsupported "work limit" once steps pass the
// limit. The first thing every counted operation does.
Fail error_work_limit();
// The checkpoint of `step_allowed`: whether the step just counted may run.
bool step_checkpoint();
inline bool step_allowed() {
  StepBudget& b = step_budget;
  if (++b.steps <= b.limit) return true;
  return step_checkpoint();
}

// The work done on this thread so far: steps plus charges (saturating).
uint64_t meter_reading();
// Charges `units` of work; false when the computation must end with
// `error_work_limit()`: a stop was requested or the cap is passed (the
// exceeded flag is then set). A loop charges before each stretch of work,
// so that what it does between two charges stays short.
bool meter_charge(uint64_t units);
// Whether the meter refuses all further work, without charging any.
bool meter_refuses();

// Bounds the work of one computation: the cap is `units` beyond the work
// done so far while the scope lives, then the previous cap again.
class MeterCap {
 public:
  explicit MeterCap(uint64_t units);
  ~MeterCap();
  MeterCap(const MeterCap&) = delete;
  MeterCap& operator=(const MeterCap&) = delete;

 private:
  uint64_t saved_;
};

}  // namespace qo
