// Logarithms, the laws of logarithms and logarithmic equations.
//
// A logarithm is a quotient of logarithms of one kind, base-2 or base-10
// where the base is 2 or 10 so that powers of those bases come out exact;
// when the number is exactly a whole power (at most the 60th) of a whole
// base, judged on the decimals as written, the answer is that exponent
// exactly, whatever the last bit of the quotient. In a logarithmic equation
// b^k − d is formed at 40 digits, so that x keeps its digits where b^k and d
// nearly cancel and b^k may lie beyond the doubles; only an x beyond them is
// refused. The check tests c·x + d = b^k at the same precision, against the
// size of those terms, rather than taking a logarithm of the small
// difference. A combination p·u + q·v is formed
// exactly and rounded once.
#include "procedures/logarithms.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/frame.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"
#include "qo/runtime/round.h"

namespace tessary {

namespace {

// b <= 0 or b == 1: no logarithm has this base.
qo::Result<bool> unfit_base(const qo::Value& b) {
  PROC_TRY(not_positive, qo::value_le(b, qo::value_int(0)));
  return not_positive || qo::value_eq(b, qo::value_int(1));
}

const char* const kBaseRefusal = "the base must be positive and not 1";

// log2 for base 2, log10 for base 10, the natural logarithm otherwise.
qo::MathFn log_kind(const qo::Value& b) {
  if (qo::value_eq(b, qo::value_int(2))) return qo::MathFn::Log2;
  if (qo::value_eq(b, qo::value_int(10))) return qo::MathFn::Log10;
  return qo::MathFn::Log;
}

// Whether Fraction(int(b)) ** n equals the exact decimal of x, for a whole
// base b and |n| <= 60.
qo::Result<bool> exact_power(const qo::Value& b, const qo::Value& x, int64_t n) {
  PROC_TRY(base, qo::builtin_int(b));
  PROC_TRY(power, qo::rat_pow_checked(qo::ExactRational(*qo::value_to_int(base)), n));
  PROC_TRY(exact_x, proc_exact_fraction(x));
  return qo::value_eq(qo::value_from_rational(std::move(power)), exact_x);
}

// The quotient, or its nearest integer when that integer is the exact
// logarithm of the decimal x to the whole base b.
qo::PyResult snapped(const qo::Value& value, const qo::Value& b, const qo::Value& x) {
  PROC_TRY(nearest, qo::value_round(value));
  PROC_TRY(gap, qo::value_sub(value, nearest));
  PROC_TRY(gap_size, qo::builtin_abs(gap));
  PROC_TRY(close, qo::value_lt(gap_size, qo::value_float(1e-12)));
  if (!close) return value;
  PROC_TRY(whole_base, qo::builtin_int(b));
  if (!qo::value_eq(b, whole_base)) return value;
  if (!nearest.is(qo::Kind::Int) || std::abs(nearest.as_i64()) > 60) return value;
  PROC_TRY(exact, exact_power(b, x, nearest.as_i64()));
  if (!exact) return value;
  return qo::value_float(static_cast<double>(nearest.as_i64()));
}

// p·u + q·v, the products in this order, and |p·u| + |q·v|.
qo::Result<std::pair<qo::Value, qo::Value>> combined(const qo::Value& u, const qo::Value& v, const qo::Value& p,
                                                     const qo::Value& q) {
  PROC_TRY(pu, qo::value_mul(p, u));
  PROC_TRY(qv, qo::value_mul(q, v));
  PROC_TRY(sum, qo::value_add(pu, qv));
  PROC_TRY(pu_size, qo::builtin_abs(pu));
  PROC_TRY(qv_size, qo::builtin_abs(qv));
  PROC_TRY(sizes, qo::value_add(pu_size, qv_size));
  return std::pair{std::move(sum), std::move(sizes)};
}

// The digits of the arbitrary-precision floats that b^k − d is formed with.
constexpr int64_t kPowerDigits = 40;

// b^k as an arbitrary-precision float, at the precision in force: it holds
// powers far beyond the doubles either way.
qo::PyResult mpf_power(const qo::Value& b, const qo::Value& k) {
  PROC_TRY(base, qo::mpmath_mpf(b));
  PROC_TRY(power, qo::mpmath_mpf(k));
  return qo::value_pow(base, power);
}

}  // namespace

qo::PyResult log_evaluate_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(x, proc_subscript(inputs, "x"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(ln_x, qo::math_apply(qo::MathFn::Log, x));
  PROC_TRY(ln_b, qo::math_apply(qo::MathFn::Log, b));
  PROC_TRY(scaled, qo::value_mul(value, ln_b));
  PROC_TRY(difference, qo::value_sub(ln_x, scaled));
  return proc_scaled_gap(difference, {ln_x});
}

qo::PyResult log_laws_combine_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(u, proc_subscript(inputs, "u"));
  PROC_TRY(v, proc_subscript(inputs, "v"));
  PROC_TRY(p, proc_subscript(inputs, "p"));
  PROC_TRY(q, proc_subscript(inputs, "q"));
  PROC_TRY(expected, combined(u, v, p, q));
  PROC_TRY(difference, qo::value_sub(value, expected.first));
  PROC_TRY(size, qo::builtin_abs(difference));
  PROC_TRY(scale, qo::builtin_max({qo::value_float(1.0), expected.second}));
  return qo::value_truediv(size, scale);
}

qo::PyResult log_equation_linear_argument_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(x, proc_subscript(outputs, "x"));
  PROC_TRY(d, proc_subscript(inputs, "d"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(k, proc_subscript(inputs, "k"));
  // c·x + d against b^k in the arbitrary-precision floats: b^k may lie far
  // beyond the doubles, and c·x + d may cancel to far less than its terms
  // (to 0 or below where b^k is far smaller than d).
  qo::MpfPrecisionScope restore;
  PROC_CHECK(qo::mpf_set_dps(qo::value_int(kPowerDigits)));
  PROC_TRY(power, mpf_power(b, k));
  PROC_TRY(cx, (Calc(qo::mpmath_mpf(c)) * qo::mpmath_mpf(x)).result());
  PROC_TRY(gap, ((Calc(cx) + qo::mpmath_mpf(d)) - power).result());
  PROC_TRY(residual, proc_scaled_gap(gap, {cx, d, power}));
  return qo::builtin_float(residual);
}

qo::PyResult log_evaluate_solve(qo::Value b, qo::Value x) {
  PROC_CHECK(proc_finite_inputs({{"b", b}, {"x", x}}));
  PROC_TRY(bad_base, unfit_base(b));
  if (bad_base) return qo::error_value(kBaseRefusal);
  PROC_TRY(not_positive, qo::value_le(x, qo::value_int(0)));
  if (not_positive) return qo::error_value("the logarithm is defined only for positive numbers");
  const qo::MathFn kind = log_kind(b);
  PROC_TRY(log_x, qo::math_apply(kind, x));
  PROC_TRY(log_b, qo::math_apply(kind, b));
  PROC_TRY(quotient, qo::value_truediv(log_x, log_b));
  PROC_TRY(value, snapped(quotient, b, x));
  return proc_dict({{"value", std::move(value)}});
}

qo::PyResult log_laws_combine_solve(qo::Value u, qo::Value v, qo::Value p, qo::Value q) {
  PROC_CHECK(proc_finite_inputs({{"u", u}, {"v", v}, {"p", p}, {"q", q}}));
  std::vector<Calc> e;
  for (const qo::Value& given : {u, v, p, q}) {
    PROC_TRY(exact, proc_exact_binary(given));
    e.emplace_back(std::move(exact));
  }
  PROC_TRY(exact, (e[2] * e[0] + e[3] * e[1]).result());
  PROC_TRY(value, proc_round_exact(exact, "value"));
  return proc_dict({{"value", std::move(value)}});
}

qo::PyResult log_equation_linear_argument_solve(qo::Value b, qo::Value c, qo::Value d, qo::Value k) {
  PROC_CHECK(proc_finite_inputs({{"b", b}, {"c", c}, {"d", d}, {"k", k}}));
  PROC_TRY(bad_base, unfit_base(b));
  if (bad_base) return qo::error_value(kBaseRefusal);
  if (proc_is_zero(c)) return qo::error_value("c must not be 0 (no x inside the logarithm)");
  // b^k − d in the arbitrary-precision floats: no power overflows or
  // underflows there, and a solution beyond the doubles is refused in words
  // as it is rounded.
  qo::MpfPrecisionScope restore;
  PROC_CHECK(qo::mpf_set_dps(qo::value_int(kPowerDigits)));
  qo::PyResult power = mpf_power(b, k);
  // A power past even the arbitrary-precision floats' range puts x, which
  // differs from it by d and a factor c, past the doubles.
  if (!power && power.error().kind == qo::ErrorKind::Overflow) return qo::error_value(proc_too_large("x"));
  PROC_TRY(argument, std::move(power));
  PROC_TRY(shifted, qo::value_sub(argument, d));
  PROC_TRY(quotient, qo::value_truediv(shifted, c));
  // b^k is never 0: with d = 0 a zero quotient is a power below even the
  // arbitrary-precision floats' range, and x underflows with it.
  if (proc_is_zero(d) && proc_is_zero(quotient)) return qo::error_value(proc_too_small("x"));
  PROC_TRY(x, proc_round_exact(quotient, "x"));
  return proc_dict({{"x", std::move(x)}});
}

}  // namespace tessary
