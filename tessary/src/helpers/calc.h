// Formulas over script values written as formulas.
//
// A Calc holds the result of a runtime operation: a value or the
// ScriptError that stopped the computation. The operators and functions
// below call the runtime's own operators (so Float arithmetic is in doubles
// and each + - * / and comparison counts a work step) and pass the first
// error on, so a check reads `abs(m * cos(t) - x) / max(1.0, m)` and still
// fails with the runtime's error, such as the work limit, when one occurs.
// Nothing here keeps state.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "qo/runtime/math_module.h"
#include "qo/runtime/operations.h"

namespace tessary {

class Calc {
 public:
  Calc(qo::PyResult result) : result_(std::move(result)) {}  // NOLINT: a result is a Calc
  Calc(qo::Value value) : result_(std::move(value)) {}       // NOLINT: so is a value
  // An error, so that PROC_TRY may return from a function giving a Calc.
  Calc(std::unexpected<qo::ScriptError> error) : result_(std::move(error)) {}  // NOLINT
  // A double is a Float and an integer an Int, as literals are in a script.
  Calc(double x) : result_(qo::value_float(x)) {}  // NOLINT
  template <class I>
  requires(std::integral<I> && !std::same_as<I, bool>) Calc(I n)
      : result_(qo::value_int(static_cast<int64_t>(n))) {}  // NOLINT

  bool ok() const { return result_.has_value(); }
  const qo::PyResult& result() const& { return result_; }
  qo::PyResult result() && { return std::move(result_); }

 private:
  qo::PyResult result_;
};

Calc operator+(const Calc& a, const Calc& b);
Calc operator-(const Calc& a, const Calc& b);
Calc operator*(const Calc& a, const Calc& b);
Calc operator/(const Calc& a, const Calc& b);
Calc operator-(const Calc& a);
// a % b with floor semantics.
Calc operator%(const Calc& a, const Calc& b);
// a ** b.
Calc calc_pow(const Calc& a, const Calc& b);

// abs, the first of the largest and the first of the smallest, as the
// builtins give them.
Calc calc_abs(const Calc& a);
Calc calc_max(std::initializer_list<Calc> values);
Calc calc_min(std::initializer_list<Calc> values);
// math.<f>(a) of one argument, math.hypot(x, y) and math.atan2(y, x).
Calc calc_math(qo::MathFn f, const Calc& a);
Calc calc_hypot(const Calc& x, const Calc& y);
Calc calc_atan2(const Calc& y, const Calc& x);
// sin and cos of an angle in degrees, as Floats: exact at every multiple of
// 90 degrees, and as accurate near 180 or 360 degrees, or for an angle of
// millions of turns, as near 0.
Calc calc_sin_deg(const Calc& degrees);
Calc calc_cos_deg(const Calc& degrees);
// degrees(atan2(y, x)): the angle of the point (x, y) from the positive
// x-axis in degrees, in [-180, 180].
Calc calc_atan2_degrees(const Calc& y, const Calc& x);
// degrees(acos(max(-1.0, min(1.0, ratio)))): the clamp keeps a cosine that
// rounding pushed past ±1 inside the arc cosine's domain.
Calc calc_acos_degrees(const Calc& ratio);
// complex(re, im).
Calc calc_complex(const Calc& re, const Calc& im);
// float(a).
Calc calc_float(const Calc& a);

// |a - b| / max(1.0, |a|, |b|), the procedures' relative residual.
Calc calc_rel(const Calc& a, const Calc& b);
// dict[key] for a Str key; a missing key is a Key error.
Calc calc_item(const qo::Value& dict, std::string_view key);

// A result Dict with Str keys, in the order given.
qo::Value calc_dict(std::initializer_list<std::pair<std::string_view, qo::Value>> entries);

// a < b and a <= b.
qo::Result<bool> calc_lt(const Calc& a, const Calc& b);
qo::Result<bool> calc_le(const Calc& a, const Calc& b);

// Whether an end of a range belongs to it.
enum class Bound { Open, Closed };
// The chained comparison low < x < high, each end `<` when Open and `<=`
// when Closed; the upper test runs only when the lower one holds.
qo::Result<bool> calc_within(const Calc& low, Bound lower, const Calc& x, Bound upper, const Calc& high);

}  // namespace tessary
