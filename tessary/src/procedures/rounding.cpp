// Rounding to significant figures or decimal places, and scientific
// notation.
//
// All of it is exact decimal arithmetic: the input double is replaced by the
// exact value of its shortest decimal text, so 2.675 is exactly 2675/1000
// and its half rounds up, although the double lies just below it. Powers
// of ten are exact Fractions, negative exponents included; only the
// finished result becomes a double. Each answer is checked on exact values
// read back from its output, whose shortest text is the rounded decimal.
#include "procedures/rounding.h"

#include <string_view>
#include <utility>

#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

qo::Value exact_int(int64_t n) { return qo::value_from_rational(qo::ExactRational(n)); }

// 10^e as an exact Fraction, for an Int e of either sign.
qo::PyResult power_of_ten(const qo::Value& e) { return qo::value_pow(exact_int(10), e); }

qo::PyResult shifted(const qo::Value& e, int64_t by) { return qo::value_add(e, qo::value_int(by)); }

// Whether lo <= n and n <= hi, the upper bound tested only when the lower
// one holds.
qo::Result<bool> within(const qo::Value& n, int64_t lo, int64_t hi) {
  PROC_TRY(above, qo::value_le(qo::value_int(lo), n));
  if (!above) return false;
  return qo::value_le(n, qo::value_int(hi));
}

qo::PyResult rounded_result(qo::PyResult rounded) {
  if (!rounded) return rounded;
  PROC_TRY(value, qo::builtin_float(*rounded));
  return qo::value_dict({{proc_str("rounded"), std::move(value)}});
}

qo::PyResult digit_count(const qo::Value& n) { return qo::value_int(int64_t(qo::value_str(n).size())); }

// The rounding unit of a significant-figures answer: 10^(e − N + 1), with e
// the leading digit's exponent of the exact input.
qo::PyResult significant_unit(const qo::Value& exact_x, const qo::Value& n) {
  PROC_TRY(e, proc_leading_digit_exponent(exact_x));
  PROC_TRY(places, shifted(n, -1));
  PROC_TRY(k, qo::value_sub(places, e));
  PROC_TRY(minus_k, qo::value_neg(k));
  return power_of_ten(minus_k);
}

qo::PyResult decimal_unit(const qo::Value&, const qo::Value& n) {
  PROC_TRY(minus_n, qo::value_neg(n));
  return power_of_ten(minus_n);
}

qo::PyResult one_plus(const qo::Value& gap) {
  PROC_TRY(gap_float, qo::builtin_float(gap));
  return qo::value_add(qo::value_float(1.0), gap_float);
}

using UnitOf = qo::PyResult (*)(const qo::Value& exact_x, const qo::Value& n);

// The answer R must be a whole multiple of the unit u, no further than half
// a unit from the input X, and a tie must have gone away from zero; any
// failure gives 1 plus the distance |R − X|.
qo::PyResult rounding_check(const qo::Value& inputs, const qo::Value& outputs, UnitOf unit_of) {
  PROC_TRY(x, proc_subscript(inputs, "x"));
  PROC_TRY(exact_x, proc_exact_fraction(x));
  PROC_TRY(n_given, proc_subscript(inputs, "n"));
  PROC_TRY(n, qo::builtin_int(n_given));
  PROC_TRY(rounded, proc_subscript(outputs, "rounded"));
  PROC_TRY(exact_r, proc_exact_fraction(rounded));
  PROC_TRY(unit, unit_of(exact_x, n));
  PROC_TRY(units, qo::value_truediv(exact_r, unit));
  PROC_TRY(units_denominator, proc_denominator(units));
  PROC_TRY(difference, qo::value_sub(exact_r, exact_x));
  PROC_TRY(gap, qo::builtin_abs(difference));
  if (!qo::value_eq(units_denominator, qo::value_int(1))) return one_plus(gap);
  PROC_TRY(half, qo::value_truediv(unit, qo::value_int(2)));
  PROC_TRY(too_far, qo::value_lt(half, gap));
  if (too_far) return one_plus(gap);
  if (!qo::value_eq(gap, half)) return qo::value_float(0.0);
  PROC_TRY(abs_r, qo::builtin_abs(exact_r));
  PROC_TRY(abs_x, qo::builtin_abs(exact_x));
  PROC_TRY(toward_zero, qo::value_lt(abs_r, abs_x));
  if (toward_zero) return one_plus(gap);
  return qo::value_float(0.0);
}

// Whether 1 <= |m| < 10, the lower bound tested first.
qo::Result<bool> mantissa_in_range(const qo::Value& m) {
  PROC_TRY(magnitude, qo::builtin_abs(m));
  PROC_TRY(at_least_one, qo::value_le(qo::value_int(1), magnitude));
  if (!at_least_one) return false;
  return qo::value_lt(magnitude, qo::value_int(10));
}

}  // namespace

qo::PyResult round_significant_figures_check(const qo::Value& inputs, const qo::Value& outputs) {
  return rounding_check(inputs, outputs, significant_unit);
}

qo::PyResult round_decimal_places_check(const qo::Value& inputs, const qo::Value& outputs) {
  return rounding_check(inputs, outputs, decimal_unit);
}

// The exponent must be whole and the mantissa within [1, 10) in magnitude;
// then m × 10^e, read back exactly, is measured against the number as
// written, relative to max(1, |x|), and rounded once to a double.
qo::PyResult scientific_notation_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(m, proc_subscript(outputs, "mantissa"));
  PROC_TRY(e, proc_subscript(outputs, "exponent"));
  PROC_TRY(whole_e, qo::builtin_int(e));
  if (!qo::value_eq(e, whole_e)) return qo::value_float(1.0);
  PROC_TRY(in_range, mantissa_in_range(m));
  if (!in_range) return qo::value_float(1.0);
  PROC_TRY(exact_m, proc_exact_fraction(m));
  PROC_TRY(power, power_of_ten(whole_e));
  PROC_TRY(recomputed, qo::value_mul(exact_m, power));
  PROC_TRY(x, proc_subscript(inputs, "x"));
  PROC_TRY(exact_x, proc_exact_fraction(x));
  PROC_TRY(difference, qo::value_sub(recomputed, exact_x));
  PROC_TRY(gap, qo::builtin_abs(difference));
  PROC_TRY(magnitude, qo::builtin_abs(exact_x));
  PROC_TRY(scale, qo::builtin_max({exact_int(1), magnitude}));
  PROC_TRY(relative, qo::value_truediv(gap, scale));
  return qo::builtin_float(relative);
}

// The digit counts of numerator and denominator give an estimate that is
// exact or one too large, so the first loop runs at most once and the
// second then finds nothing to do.
qo::PyResult proc_leading_digit_exponent(const qo::Value& v) {
  PROC_TRY(a, qo::builtin_abs(v));
  PROC_TRY(numerator, proc_numerator(a));
  PROC_TRY(denominator, proc_denominator(a));
  PROC_TRY(numerator_digits, digit_count(numerator));
  PROC_TRY(denominator_digits, digit_count(denominator));
  PROC_TRY(e, qo::value_sub(numerator_digits, denominator_digits));
  while (true) {
    PROC_TRY(floor_power, power_of_ten(e));
    PROC_TRY(below, qo::value_lt(a, floor_power));
    if (!below) break;
    PROC_TRY(lower, shifted(e, -1));
    e = std::move(lower);
  }
  while (true) {
    PROC_TRY(next, shifted(e, 1));
    PROC_TRY(ceiling_power, power_of_ten(next));
    PROC_TRY(reached, qo::value_le(ceiling_power, a));
    if (!reached) break;
    e = std::move(next);
  }
  return e;
}

qo::PyResult proc_round_half_away(const qo::Value& v, const qo::Value& k) {
  PROC_TRY(unit, power_of_ten(k));
  PROC_TRY(magnitude, qo::builtin_abs(v));
  PROC_TRY(scaled, qo::value_mul(magnitude, unit));
  PROC_TRY(half_up, qo::value_add(scaled, qo::value_from_rational(qo::ExactRational(1, 2))));
  PROC_TRY(q, qo::math_apply(qo::MathFn::Floor, half_up));
  PROC_TRY(non_negative, qo::value_le(qo::value_int(0), v));
  if (non_negative) return qo::value_truediv(q, unit);
  // Negating the whole count keeps a zero result unsigned.
  PROC_TRY(negated, qo::value_neg(q));
  return qo::value_truediv(negated, unit);
}

qo::PyResult round_significant_figures_solve(qo::Value x, qo::Value n) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("x"), x}})));
  PROC_TRY(figures, qo::builtin_int(n));
  if (qo::value_eq(x, qo::value_int(0))) return qo::error_value("0 has no significant figures to round to");
  PROC_TRY(in_range, within(figures, 1, 15));
  if (!in_range) return qo::error_value("the number of significant figures must be between 1 and 15");
  PROC_TRY(exact_x, proc_exact_fraction(x));
  PROC_TRY(e, proc_leading_digit_exponent(exact_x));
  PROC_TRY(places, shifted(figures, -1));
  PROC_TRY(k, qo::value_sub(places, e));
  return rounded_result(proc_round_half_away(exact_x, k));
}

qo::PyResult round_decimal_places_solve(qo::Value x, qo::Value n) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("x"), x}})));
  PROC_TRY(places, qo::builtin_int(n));
  PROC_TRY(in_range, within(places, -9, 12));
  if (!in_range) return qo::error_value("the number of decimal places must be between -9 and 12");
  PROC_TRY(exact_x, proc_exact_fraction(x));
  return rounded_result(proc_round_half_away(exact_x, places));
}

qo::PyResult scientific_notation_solve(qo::Value x) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("x"), x}})));
  if (qo::value_eq(x, qo::value_int(0)))
    return qo::error_value("0 has no scientific notation with a leading digit from 1 to 9");
  PROC_TRY(exact_x, proc_exact_fraction(x));
  PROC_TRY(e, proc_leading_digit_exponent(exact_x));
  PROC_TRY(power, power_of_ten(e));
  PROC_TRY(m, qo::value_truediv(exact_x, power));
  PROC_TRY(mantissa, qo::builtin_float(m));
  PROC_TRY(exponent, qo::builtin_float(e));
  return qo::value_dict({{proc_str("mantissa"), std::move(mantissa)}, {proc_str("exponent"), std::move(exponent)}});
}

}  // namespace tessary
