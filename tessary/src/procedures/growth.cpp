// Exponential equations, doubling time, continuous growth and half-life
// decay.
//
// All four are closed formulas in doubles. The refusals guarantee that no
// logarithm meets a value at or below 0 and that e^(k·t) stays finite
// (|k·t| <= 700). The doubling time uses log1p(r/100) so that small rates
// keep their digits, and its check tests T·ln(1 + r/100) = ln 2 in that
// form too: (1 + r/100)^T with the sum rounded would lose them. Half-life
// decay is computed as 0.5^(t/T) and checked against 2^(−t/T), an
// independent form of the same law; an amount that falls below the normal
// doubles is refused as too small rather than shown as a rounded 0.
#include "procedures/growth.h"

#include <utility>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// |value − target| / max(1.0, |target|).
qo::PyResult gap_against(const qo::Value& value, const qo::Value& target) {
  PROC_TRY(difference, qo::value_sub(value, target));
  return proc_scaled_gap(difference, {target});
}

// n0 · e^(k·t).
qo::PyResult continuous_amount(const qo::Value& n0, const qo::Value& k, const qo::Value& t) {
  PROC_TRY(kt, qo::value_mul(k, t));
  PROC_TRY(growth, qo::math_apply(qo::MathFn::Exp, kt));
  return qo::value_mul(n0, growth);
}

// n0 <= 0, half_life <= 0 or t < 0, in this order.
qo::Result<bool> unfit_decay(const qo::Value& n0, const qo::Value& half_life, const qo::Value& t) {
  PROC_TRY(no_amount, qo::value_le(n0, qo::value_int(0)));
  if (no_amount) return true;
  PROC_TRY(no_half_life, qo::value_le(half_life, qo::value_int(0)));
  if (no_half_life) return true;
  return qo::value_lt(t, qo::value_int(0));
}

}  // namespace

// a·b^(cx + d) = k as (c·x + d)·ln b = ln|k| − ln|a|, against the size of
// the terms c·x·ln b, d·ln b, ln|k| and ln|a|: where c·x and d nearly
// cancel, the power of their rounded sum would magnify its rounding, and
// k/a itself may lie beyond the doubles.
qo::PyResult exponential_equation_general_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(inputs, "b");
  Calc c = calc_item(inputs, "c");
  Calc d = calc_item(inputs, "d");
  Calc k = calc_item(inputs, "k");
  Calc x = calc_item(outputs, "x");
  Calc log_base = calc_math(qo::MathFn::Log, b);
  Calc log_k = calc_math(qo::MathFn::Log, calc_abs(k));
  Calc log_a = calc_math(qo::MathFn::Log, calc_abs(a));
  Calc x_term = (c * x) * log_base;
  Calc d_term = d * log_base;
  PROC_TRY(gap, (((x_term + d_term) - log_k) + log_a).result());
  PROC_TRY(x_size, x_term.result());
  PROC_TRY(d_size, d_term.result());
  PROC_TRY(k_size, log_k.result());
  PROC_TRY(a_size, log_a.result());
  return proc_scaled_gap(gap, {x_size, d_size, k_size, a_size});
}

qo::PyResult doubling_time_percent_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(r, proc_subscript(inputs, "r"));
  PROC_TRY(periods, proc_subscript(outputs, "doubling_time"));
  PROC_TRY(estimate, proc_subscript(outputs, "rule_of_70_estimate"));
  PROC_TRY(rate, qo::value_truediv(r, qo::value_int(100)));
  PROC_TRY(log_growth, qo::math_apply(qo::MathFn::Log1p, rate));
  PROC_TRY(grown, qo::value_mul(periods, log_growth));
  PROC_TRY(log_two, qo::math_apply(qo::MathFn::Log, qo::value_int(2)));
  PROC_TRY(doubling, gap_against(grown, log_two));
  PROC_TRY(rule, qo::value_truediv(qo::value_int(70), r));
  PROC_TRY(estimate_gap, proc_relative_residual(estimate, rule));
  return qo::value_add(doubling, estimate_gap);
}

qo::PyResult continuous_growth_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n0, proc_subscript(inputs, "n0"));
  PROC_TRY(k, proc_subscript(inputs, "k"));
  PROC_TRY(t, proc_subscript(inputs, "t"));
  PROC_TRY(amount, proc_subscript(outputs, "amount"));
  PROC_TRY(expected, continuous_amount(n0, k, t));
  return proc_relative_residual(amount, expected);
}

qo::PyResult half_life_remaining_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n0, proc_subscript(inputs, "n0"));
  PROC_TRY(t, proc_subscript(inputs, "t"));
  PROC_TRY(half_life, proc_subscript(inputs, "half_life"));
  PROC_TRY(minus_t, qo::value_neg(t));
  PROC_TRY(halvings, qo::value_truediv(minus_t, half_life));
  PROC_TRY(factor, qo::value_pow(qo::value_int(2), halvings));
  PROC_TRY(expected, qo::value_mul(n0, factor));
  PROC_TRY(remaining, proc_subscript(outputs, "remaining"));
  PROC_TRY(fraction, proc_subscript(outputs, "fraction"));
  PROC_TRY(law, proc_relative_residual(remaining, expected));
  PROC_TRY(from_fraction, qo::value_mul(fraction, n0));
  PROC_TRY(agreement, proc_relative_residual(from_fraction, remaining));
  return qo::value_add(law, agreement);
}

qo::PyResult exponential_equation_general_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value k) {
  PROC_CHECK(proc_number_input(qo::value_dict(
      {{proc_str("a"), a}, {proc_str("b"), b}, {proc_str("c"), c}, {proc_str("d"), d}, {proc_str("k"), k}})));
  if (proc_is_zero(a) || proc_is_zero(c)) return qo::error_value("a and c must not be 0");
  PROC_TRY(no_base, qo::value_le(b, qo::value_int(0)));
  if (no_base || qo::value_eq(b, qo::value_int(1))) return qo::error_value("the base must be positive and not 1");
  PROC_TRY(q, qo::value_truediv(k, a));
  PROC_TRY(not_positive, qo::value_le(q, qo::value_int(0)));
  if (not_positive) return qo::error_value("no real solution: b^(cx + d) is positive, so k/a must be positive");
  // At 40 digits, so that x keeps its digits where the logarithm and d
  // nearly cancel.
  qo::MpfPrecisionScope restore;
  PROC_CHECK(qo::mpf_set_dps(qo::value_int(40)));
  PROC_TRY(exact_k, qo::mpmath_mpf(k));
  PROC_TRY(ratio, qo::value_truediv(exact_k, a));
  PROC_TRY(log_ratio, qo::mpmath_log(ratio));
  PROC_TRY(exact_b, qo::mpmath_mpf(b));
  PROC_TRY(log_base, qo::mpmath_log(exact_b));
  PROC_TRY(exponent, qo::value_truediv(log_ratio, log_base));
  PROC_TRY(shifted, qo::value_sub(exponent, d));
  PROC_TRY(quotient, qo::value_truediv(shifted, c));
  PROC_TRY(x, proc_round_exact(quotient, "x"));
  return qo::value_dict({{proc_str("x"), std::move(x)}});
}

namespace {

// A rate so small that the doubling time lies beyond the doubles, or that
// 1 + r/100 rounds to 1.
qo::PyResult doubling_time_too_large() {
  return qo::error_value(
      "the growth rate is too small: the doubling time is larger than the largest number this program can "
      "represent (about 1e308)");
}

}  // namespace

qo::PyResult doubling_time_percent_solve(qo::Value r) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("r"), r}})));
  PROC_TRY(not_positive, qo::value_le(r, qo::value_int(0)));
  if (not_positive) return qo::error_value("the growth rate must be positive");
  PROC_TRY(log_two, qo::math_apply(qo::MathFn::Log, qo::value_int(2)));
  PROC_TRY(rate, qo::value_truediv(r, qo::value_int(100)));
  PROC_TRY(log_growth, qo::math_apply(qo::MathFn::Log1p, rate));
  if (proc_is_zero(log_growth)) return doubling_time_too_large();
  PROC_TRY(periods, qo::value_truediv(log_two, log_growth));
  PROC_TRY(estimate, qo::value_truediv(qo::value_int(70), r));
  if (!proc_is_finite(periods) || !proc_is_finite(estimate)) return doubling_time_too_large();
  return qo::value_dict(
      {{proc_str("doubling_time"), std::move(periods)}, {proc_str("rule_of_70_estimate"), std::move(estimate)}});
}

qo::PyResult continuous_growth_solve(qo::Value n0, qo::Value k, qo::Value t) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("n0"), n0}, {proc_str("k"), k}, {proc_str("t"), t}})));
  PROC_TRY(kt, qo::value_mul(k, t));
  PROC_TRY(size, qo::builtin_abs(kt));
  PROC_TRY(too_large, qo::value_lt(qo::value_int(700), size));
  if (too_large) return qo::error_value("k*t is too large for a finite result");
  PROC_TRY(amount, continuous_amount(n0, k, t));
  PROC_CHECK(proc_refuse_underflow(amount, n0, "amount"));
  return qo::value_dict({{proc_str("amount"), std::move(amount)}});
}

qo::PyResult half_life_remaining_solve(qo::Value n0, qo::Value half_life, qo::Value t) {
  PROC_CHECK(proc_number_input(
      qo::value_dict({{proc_str("n0"), n0}, {proc_str("half_life"), half_life}, {proc_str("t"), t}})));
  PROC_TRY(unfit, unfit_decay(n0, half_life, t));
  if (unfit) return qo::error_value("the amount and the half-life must be positive and the time not negative");
  PROC_TRY(halvings, qo::value_truediv(t, half_life));
  PROC_TRY(fraction, qo::value_pow(qo::value_float(0.5), halvings));
  PROC_CHECK(proc_refuse_underflow(fraction, qo::value_int(1), "fraction"));
  PROC_TRY(remaining, qo::value_mul(n0, fraction));
  PROC_CHECK(proc_refuse_underflow(remaining, n0, "remaining"));
  return qo::value_dict({{proc_str("remaining"), std::move(remaining)}, {proc_str("fraction"), std::move(fraction)}});
}

}  // namespace tessary
