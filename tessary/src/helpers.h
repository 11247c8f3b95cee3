// What the compiled procedures of every topic share: the finite-number
// check that opens most solve bodies, the exact fraction of a number's
// decimal text, the relative residuals of the checks, the split of an exact
// result into its output entries, and the subscript of a check's dicts.
//
// Plain functions over script values: they take their arguments by value or
// read them, keep no state and fail only with a ScriptError, which the
// calling procedure passes on.
#pragma once

#include <expected>
#include <string_view>
#include <utility>

#include "py.h"

// Binds `name` to the value of a Result expression, or returns its error
// from the enclosing function (which returns a Result of any type).
#define PROC_TRY(name, expr)                                                      \
  auto name##_result = (expr);                                                    \
  if (!name##_result) return std::unexpected(std::move(name##_result.error())); \
  auto name = std::move(*name##_result)

// Returns the error of a Result expression from the enclosing function and
// discards its value otherwise.
#define PROC_CHECK(expr)                                                         \
  do {                                                                           \
    auto proc_checked = (expr);                                                  \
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
// {"value": float(v)}, and for a Fraction also its "numerator" and
// "denominator" as Floats.
qo::PyResult proc_exact_value_parts(qo::Value v);

// dict[key] for a Str key, as the checks read their inputs and outputs: a
// missing key fails with a Key error naming it, which the wrapper turns into
// a failed check.
qo::PyResult proc_subscript(const qo::Value& dict, std::string_view key);

}  // namespace tessary
