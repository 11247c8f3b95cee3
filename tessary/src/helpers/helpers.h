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
#include <string>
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
// The exact value of a real number: an Int as it is, a Float as the
// Fraction of its double (not of its decimal text), a Fraction as it is. A
// check forms a difference that cancels from such values, so that only its
// final conversion to a Float rounds.
qo::PyResult proc_exact_binary(const qo::Value& x);
// The words of the refusals of an answer beyond the range of doubles,
// naming the output: "with these inputs, {symbol} comes out larger than the
// largest number this program can represent (about 1e308)", and "… smaller
// than the smallest number this program can represent (about 1e-308): it is
// effectively zero".
std::string proc_too_large(std::string_view symbol);
std::string proc_too_small(std::string_view symbol);
// None, or the refusal (proc_too_small) of a result `rounded` that lies
// below the normal doubles although the value it rounds, `exact`, is not 0:
// its digits went to underflow.
qo::PyResult proc_refuse_underflow(const qo::Value& rounded, const qo::Value& exact, std::string_view symbol);
// float(exact) for an exact Int or Fraction, refused in words when it
// underflows (proc_refuse_underflow) or lies past the doubles
// (proc_too_large).
qo::PyResult proc_round_exact(const qo::Value& exact, std::string_view symbol);
// An exact whole number as an output: a Float while the double holds it
// exactly (up to 2^53), else the Int itself, so that no digit is lost.
qo::PyResult proc_whole_output(const qo::Value& n);
// p × q ÷ d, the product first, as the procedures write it; where that
// product overflows although the quotient need not, (p ÷ d) × q instead.
qo::PyResult proc_product_over(const qo::Value& p, const qo::Value& q, const qo::Value& d);
// {"value": float(v)}, and for a Fraction also its "numerator" and
// "denominator", each rounded to the nearest double.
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
