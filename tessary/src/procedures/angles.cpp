// Angle measure and the exact values on the unit circle.
//
// Degrees become radians through the double nearest to pi, while the
// multiple of pi is taken exactly from the decimal as typed (33.3 degrees is
// 37pi/200, not the binary value's ratio), and only ratios over at most 360
// get a text. Radians become degrees with the same double pi; a result
// within 1e-11 of itself of a value with nine decimals snaps onto it, so
// that 5pi/6 typed as a double reads 150.0. The unit circle answers
// only whole multiples of 30 or 45 degrees, from two small tables of the
// reference angles' exact texts and nearest doubles; the check reads the
// texts back into numbers, so a text that disagrees with its number is
// caught as surely as a wrong number.
#include "procedures/angles.h"

#include <string>
#include <string_view>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/divmod.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/re.h"
#include "qo/runtime/round.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

constexpr double kPi = 3.141592653589793;

// The texts the solve bodies write: a multiple of pi, and an exact value
// of the unit circle (single digits only).
constexpr std::string_view pi_multiple_pattern = "(-?)(\\d*)pi(?:/(\\d+))?|0";
constexpr std::string_view unit_circle_pattern = "(?:sqrt\\((\\d)\\)|(\\d))(?:/(\\d))?";

// re.fullmatch(pattern, text): a Match or None.
qo::PyResult fullmatch(std::string_view pattern, const qo::Value& text) {
  auto compiled = qo::re_compile(pattern, 0);
  if (!compiled) return compiled;
  return qo::re_match(*compiled, qo::ReAnchor::Fullmatch, text, 0, std::nullopt);
}

// Group g's text, empty when the group did not take part.
std::string group_text(const qo::Value& match, int64_t g) {
  auto text = qo::match_group_value(match, qo::value_int(g));
  return text && text->is(qo::Kind::Str) ? text->text() : std::string();
}

// An exact text "[-][N]pi[/D]" read as the Fraction ±N/D (N and D 1 when
// absent), "0" as 0; None for any other text.
qo::PyResult exact_pi_multiple(const qo::Value& exact) {
  PROC_TRY(m, fullmatch(pi_multiple_pattern, exact));
  if (m.is(qo::Kind::None)) return m;
  if (exact.text() == "0") return qo::value_from_rational(qo::ExactRational(0));
  const std::string sign = group_text(m, 1);
  const std::string numerator = group_text(m, 2);
  const std::string denominator = group_text(m, 3);
  PROC_TRY(n, numerator.empty() ? qo::PyResult(qo::value_int(1)) : qo::builtin_int(proc_str(numerator)));
  PROC_TRY(d, denominator.empty() ? qo::PyResult(qo::value_int(1)) : qo::builtin_int(proc_str(denominator)));
  if (proc_is_zero(d)) return qo::error_zero_division();
  PROC_TRY(signed_n, sign.empty() ? qo::PyResult(n) : qo::value_neg(n));
  return proc_fraction_of(signed_n, d);
}

// "3pi/4", "-pi", "2pi", "0" for the exact multiple q of pi.
qo::PyResult pi_text(const qo::Value& q) {
  PROC_TRY(n, proc_numerator(q));
  PROC_TRY(d, proc_denominator(q));
  if (proc_is_zero(n)) return proc_str("0");
  PROC_TRY(negative, qo::value_lt(n, qo::value_int(0)));
  PROC_TRY(magnitude, qo::builtin_abs(n));
  std::string text = negative ? "-" : "";
  if (!qo::value_eq(magnitude, qo::value_int(1))) text += qo::value_str(magnitude);
  text += "pi";
  if (!qo::value_eq(d, qo::value_int(1))) text += "/" + qo::value_str(d);
  return proc_str(text);
}

// ---------------------------------------------------------------------------
// The unit circle

qo::Value exact_pair(const char* text, qo::Value number) {
  return qo::value_tuple({proc_str(text), std::move(number)});
}

// Whether deg is a whole number of degrees that is a multiple of 30 or 45.
qo::Result<bool> unit_circle_whole_multiple(const qo::Value& deg, const qo::Value& k) {
  if (!qo::value_eq(deg, k)) return false;
  for (int64_t step : {30, 45}) {
    PROC_TRY(rest, qo::value_mod(k, qo::value_int(step)));
    if (proc_is_zero(rest)) return true;
  }
  return false;
}

struct Quadrant {
  qo::Value reference;
  qo::Value sin_sign;
  qo::Value cos_sign;
};

// The reference angle and the signs of sin and cos for a in 0 … 359; each
// bound belongs to the quadrant below it.
qo::Result<Quadrant> unit_circle_quadrant(const qo::Value& a) {
  const qo::Value one = qo::value_int(1);
  const qo::Value minus_one = qo::value_int(-1);
  PROC_TRY(first, qo::value_le(a, qo::value_int(90)));
  if (first) return Quadrant{a, one, one};
  PROC_TRY(second, qo::value_le(a, qo::value_int(180)));
  if (second) {
    PROC_TRY(r, qo::value_sub(qo::value_int(180), a));
    return Quadrant{r, one, minus_one};
  }
  PROC_TRY(third, qo::value_le(a, qo::value_int(270)));
  if (third) {
    PROC_TRY(r, qo::value_sub(a, qo::value_int(180)));
    return Quadrant{r, minus_one, minus_one};
  }
  PROC_TRY(r, qo::value_sub(qo::value_int(360), a));
  return Quadrant{r, minus_one, one};
}

// table[reference] with the sign applied.
qo::Result<std::pair<qo::Value, qo::Value>> signed_entry(const qo::Value& table, const qo::Value& reference,
                                                         const qo::Value& sign) {
  PROC_TRY(pair, qo::value_getitem(table, reference));
  PROC_TRY(signed_pair, unit_circle_exact_signed(pair, sign));
  PROC_TRY(items, qo::value_collect(signed_pair));
  return std::pair{items[0], items[1]};
}

// The error a Match method raises on the None of a failed match.
qo::Fail no_match() { return qo::error_type("'NoneType' object has no attribute 'group'"); }

qo::PyResult unit_circle_exact_residual(const qo::Value& inputs, const qo::Value& outputs) {
  Calc deg = calc_item(inputs, "deg");
  Calc s = calc_sin_deg(deg);
  Calc c = calc_cos_deg(deg);
  PROC_TRY(sum, (calc_abs(calc_item(outputs, "sin") - s) + calc_abs(calc_item(outputs, "cos") - c)).result());
  Calc r = sum;
  PROC_TRY(tan, proc_subscript(outputs, "tan"));
  PROC_TRY(vertical, calc_lt(calc_abs(c), 1e-12));
  if (tan.is(qo::Kind::None) != vertical) return qo::value_float(1.0);
  if (!tan.is(qo::Kind::None)) {
    Calc t = s / c;
    r = r + calc_abs(Calc(tan) - t) / calc_max({1.0, calc_abs(t)});
  }
  for (std::string name : {"sin", "cos", "tan"}) {
    PROC_TRY(text, proc_subscript(outputs, name + "_exact"));
    PROC_TRY(v, unit_circle_exact_read_exact(text));
    PROC_TRY(given, proc_subscript(outputs, name));
    if (v.is(qo::Kind::None) != given.is(qo::Kind::None)) return qo::value_float(1.0);
    if (v.is(qo::Kind::None)) continue;
    PROC_TRY(far, calc_lt(1e-15, calc_abs(Calc(v) - given)));
    if (far) return qo::value_float(1.0);
  }
  return r.result();
}

}  // namespace

// Both conversions back, each relative to the angle, plus the exact text's
// distance from the typed decimal; a text the reader cannot place costs 1.
qo::PyResult deg_to_rad_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc deg = calc_item(inputs, "deg");
  Calc radians = proc_subscript(outputs, "radians");
  Calc pi_multiple = proc_subscript(outputs, "pi_multiple");
  PROC_TRY(exact, proc_subscript(outputs, "exact"));
  Calc e1 = calc_abs((radians / kPi) * 180 - deg) / calc_max({1.0, calc_abs(deg)});
  Calc e2 = calc_abs(pi_multiple * 180 - deg) / calc_max({1.0, calc_abs(deg)});
  PROC_TRY(r, (e1 + e2).result());
  if (!qo::value_truthy(exact)) return r;
  PROC_TRY(v, exact_pi_multiple(exact));
  if (v.is(qo::Kind::None)) return (1.0 + Calc(r)).result();
  PROC_TRY(given, deg.result());
  PROC_TRY(gap, calc_abs(Calc(v) * 180 - proc_exact_fraction(given)).result());
  return (Calc(r) + qo::builtin_float(gap)).result();
}

qo::PyResult rad_to_deg_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc rad = proc_subscript(inputs, "rad");
  Calc degrees = proc_subscript(outputs, "degrees");
  return (calc_abs((degrees / 180) * kPi - rad) / calc_max({1.0, calc_abs(rad)})).result();
}

namespace {

// x × f ÷ d, the product first; (x ÷ d) × f where the product overflows
// although the quotient need not.
Calc scaled_angle(const Calc& x, double f, double d) {
  Calc product = x * f;
  PROC_TRY(value, product.result());
  if (proc_is_finite(value)) return product / d;
  return (x / d) * f;
}

}  // namespace

qo::PyResult deg_to_rad_solve(qo::Value deg) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("deg"), deg}})));
  PROC_TRY(q, (Calc(proc_exact_fraction(deg)) / 180).result());
  qo::Value exact = proc_str("");
  PROC_TRY(d, proc_denominator(q));
  PROC_TRY(small, qo::value_le(d, qo::value_int(360)));
  if (small) {
    PROC_TRY(text, pi_text(q));
    exact = std::move(text);
  }
  PROC_TRY(radians, scaled_angle(deg, kPi, 180).result());
  PROC_CHECK(proc_refuse_underflow(radians, deg, "radians"));
  PROC_TRY(pi_multiple, proc_round_exact(q, "pi_multiple"));
  return qo::value_dict({{proc_str("radians"), std::move(radians)},
                         {proc_str("pi_multiple"), std::move(pi_multiple)},
                         {proc_str("exact"), std::move(exact)}});
}

qo::PyResult rad_to_deg_solve(qo::Value rad) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("rad"), rad}})));
  PROC_TRY(x, scaled_angle(rad, 180, kPi).result());
  PROC_CHECK(proc_refuse_underflow(x, rad, "degrees"));
  PROC_TRY(r9, qo::value_round(x, 9));
  // The conversion errs by a few units in the last place of x, so the snap
  // moves x by at most 1e-11 of itself: it clears that error at every size
  // while a small angle keeps its digits. A fixed 1e-11 degrees below one
  // degree would show 1e-13 rad as 0 degrees and 1.00001e-9 degrees as
  // 1e-9, answers wrong by all or a hundred-thousandth of their size.
  PROC_TRY(near, calc_le(calc_abs(Calc(x) - r9), 1e-11 * calc_abs(x)));
  PROC_TRY(degrees, near ? (Calc(r9) + 0.0).result() : qo::PyResult(x));
  return qo::value_dict({{proc_str("degrees"), std::move(degrees)}});
}

const qo::Value& unit_circle_exact_sin_table_init() {
  thread_local const qo::Value table = qo::value_dict({
      {qo::value_int(0), exact_pair("0", qo::value_float(0.0))},
      {qo::value_int(30), exact_pair("1/2", qo::value_float(0.5))},
      {qo::value_int(45), exact_pair("sqrt(2)/2", qo::value_float(0.7071067811865476))},
      {qo::value_int(60), exact_pair("sqrt(3)/2", qo::value_float(0.8660254037844386))},
      {qo::value_int(90), exact_pair("1", qo::value_float(1.0))},
  });
  return table;
}

const qo::Value& unit_circle_exact_tan_table_init() {
  thread_local const qo::Value table = qo::value_dict({
      {qo::value_int(0), exact_pair("0", qo::value_float(0.0))},
      {qo::value_int(30), exact_pair("sqrt(3)/3", qo::value_float(0.5773502691896257))},
      {qo::value_int(45), exact_pair("1", qo::value_float(1.0))},
      {qo::value_int(60), exact_pair("sqrt(3)", qo::value_float(1.7320508075688772))},
      {qo::value_int(90), exact_pair("undefined", qo::value_none())},
  });
  return table;
}

qo::PyResult unit_circle_exact_signed(const qo::Value& pair, const qo::Value& sign) {
  PROC_TRY(items, qo::value_collect(pair));
  const qo::Value& text = items[0];
  const qo::Value& number = items[1];
  if (number.is(qo::Kind::None)) return qo::value_tuple({text, number});
  PROC_TRY(negative, qo::value_lt(sign, qo::value_int(0)));
  if (negative && !proc_is_zero(number)) {
    PROC_TRY(negated, qo::value_neg(number));
    return qo::value_tuple({proc_str("-" + qo::value_str(text)), std::move(negated)});
  }
  PROC_TRY(cleared, qo::value_add(number, qo::value_float(0.0)));
  return qo::value_tuple({text, std::move(cleared)});
}

qo::PyResult unit_circle_exact_solve(qo::Value deg) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("deg"), deg}})));
  PROC_TRY(k, qo::builtin_int(deg));
  PROC_TRY(accepted, unit_circle_whole_multiple(deg, k));
  if (!accepted) return qo::error_value("exact values are given for multiples of 30 or 45 degrees (pi/6 or pi/4)");
  PROC_TRY(a, qo::value_mod(k, qo::value_int(360)));
  PROC_TRY(quadrant, unit_circle_quadrant(a));
  const qo::Value& sines = unit_circle_exact_sin_table_init();
  PROC_TRY(sin, signed_entry(sines, quadrant.reference, quadrant.sin_sign));
  PROC_TRY(complement, qo::value_sub(qo::value_int(90), quadrant.reference));
  PROC_TRY(cos, signed_entry(sines, complement, quadrant.cos_sign));
  PROC_TRY(tan_sign, qo::value_mul(quadrant.sin_sign, quadrant.cos_sign));
  PROC_TRY(tan, signed_entry(unit_circle_exact_tan_table_init(), quadrant.reference, tan_sign));
  PROC_TRY(reference_angle, qo::builtin_float(quadrant.reference));
  return qo::value_dict({{proc_str("sin"), sin.second},
                         {proc_str("cos"), cos.second},
                         {proc_str("tan"), tan.second},
                         {proc_str("sin_exact"), sin.first},
                         {proc_str("cos_exact"), cos.first},
                         {proc_str("tan_exact"), tan.first},
                         {proc_str("reference_angle"), std::move(reference_angle)}});
}

qo::PyResult unit_circle_exact_read_exact(const qo::Value& text) {
  if (!text.is(qo::Kind::Str)) return qo::error_type("expected string or bytes-like object");
  std::string_view rest = text.text();
  if (rest == "undefined") return qo::value_none();
  const int64_t sign = rest.starts_with("-") ? -1 : 1;
  while (rest.starts_with("-")) rest.remove_prefix(1);
  PROC_TRY(m, fullmatch(unit_circle_pattern, proc_str(rest)));
  if (m.is(qo::Kind::None)) return no_match();
  const std::string root = group_text(m, 1);
  PROC_TRY(whole, qo::builtin_int(proc_str(root.empty() ? group_text(m, 2) : root)));
  PROC_TRY(numerator, root.empty() ? qo::PyResult(whole) : qo::math_apply(qo::MathFn::Sqrt, whole));
  const std::string below = group_text(m, 3);
  PROC_TRY(denominator, below.empty() ? qo::PyResult(qo::value_int(1)) : qo::builtin_int(proc_str(below)));
  return (qo::value_int(sign) * (Calc(numerator) / denominator)).result();
}

double unit_circle_exact_check(const qo::Value& inputs, const qo::Value& outputs) {
  return proc_residual_or_nan(unit_circle_exact_residual(inputs, outputs));
}

}  // namespace tessary
