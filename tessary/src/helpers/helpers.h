// What the compiled procedures of every topic share: the finite-number
// check that opens most solve bodies, the exact fraction of a number's
// decimal text, the relative residuals of the checks, the split of an exact
// result into its output entries, the subscript of a check's dicts, and the
// number attributes the procedures read (the builtins are the runtime's).
//
// Plain functions over script values: they take their arguments by value or
// read them, keep no state and fail only with a ScriptError, which the
// calling procedure passes on.
#pragma once

#include <expected>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/runtime/operations.h"

// Binds `name` to the value of a Result expression, or returns its error
// from the enclosing function (which returns a Result of any type).
#define PROC_TRY(name, expr)                                                    \
  auto name##_result = (expr);                                                  \
  if (!name##_result) return std::unexpected(std::move(name##_result.error())); \
  auto name = std::move(*name##_result)

// Returns the error of a Result expression from the enclosing function and
// discards its value otherwise.
#define PROC_CHECK(expr)                                                        \
  do {                                                                          \
    auto proc_checked = (expr);                                                 \
    if (!proc_checked) return std::unexpected(std::move(proc_checked.error())); \
  } while (false)

namespace tessary {

// None when every value of the Dict is an Int, BigInt or finite Float (never
// a Bool); otherwise a Value error "{name} must be a finite number" naming
// the first failing entry in the Dict's order.
qo::PyResult proc_number_input(qo::Value named);
// The exact Fraction that the number's shortest decimal text denotes: 0.1
// gives 1/10, not the binary value of the double.
qo::PyResult proc_exact_fraction(qo::Value x);
// |a - b| / max(1, |a|, |b|) over real or complex numbers, as a Float.
qo::PyResult proc_relative_residual(qo::Value a, qo::Value b);
// |value - target| / max(1, |target|): the gap of a recomputed value from
// its target, measured against the target alone.
qo::PyResult proc_relative_gap(qo::Value value, qo::Value target);
// |value - target| / max(1, |target|) with the runtime's operators and the
// Int 1, so exact values give an exact quotient: only its final conversion
// to a Float rounds.
qo::PyResult proc_exact_gap(const qo::Value& value, const qo::Value& target);
// Fraction(int(numerator), int(denominator)), reduced, with the
// denominator made positive; the caller refuses a zero denominator.
qo::PyResult proc_fraction_of(const qo::Value& numerator, const qo::Value& denominator);
// |Fraction(numerator, denominator) - exact| / max(1, |exact|), exactly: 0
// unless the rounding of the answer's parts to doubles lost something.
qo::PyResult proc_parts_gap(const qo::Value& numerator, const qo::Value& denominator, const qo::Value& exact);
// |gap| / max(1.0, |s| for s in sizes), the sizes in the order given: a
// difference measured against the terms it came from.
qo::PyResult proc_scaled_gap(const qo::Value& gap, std::initializer_list<qo::Value> sizes);
// {"value": float(v)}, and for a Fraction also its "numerator" and
// "denominator" as Floats, infinite past the range of doubles.
qo::PyResult proc_exact_value_parts(qo::Value v);

// A Str of the text: the keys of result dicts and the words of answers.
qo::Value proc_str(std::string_view text);
// Whether v == 0 by script equality, so 0.0, -0.0 and a zero Fraction match.
bool proc_is_zero(const qo::Value& v);
// Whether v is not a Float infinity or NaN: the test a result passes before
// it is shown as a number.
bool proc_is_finite(const qo::Value& v);

// dict[key] for a Str key, as the checks read their inputs and outputs: a
// missing key fails with a Key error naming it, which the wrapper turns into
// a failed check.
qo::PyResult proc_subscript(const qo::Value& dict, std::string_view key);
// The calling thread's List ["degrees", "radians"], the two angle units.
const qo::Value& proc_angle_units_init();
// The numerator and denominator attributes of an Int or a Fraction.
qo::PyResult proc_numerator(const qo::Value& v);
qo::PyResult proc_denominator(const qo::Value& v);

}  // namespace tessary
