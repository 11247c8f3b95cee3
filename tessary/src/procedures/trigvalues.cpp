// sin, cos and tan from one of them and the quadrant; the solutions of
// f(n x) = k over one turn.
//
// The quadrant gives the signs (all, sin, tan, cos positive in I to IV); a
// given value whose sign the quadrant contradicts, or a sine or cosine on an
// axis, is refused rather than answered for a neighbouring quadrant. The
// missing value comes from sin² + cos² = 1 with 1 − v² formed as
// (1 − v)(1 + v), which keeps its digits when |v| is near 1.
//
// An equation over one turn has at most two roots per period of f, found in
// degrees from the principal value and its partner (180 − a, −a, a + 180)
// and reduced into [0, 360); a root within 1e-9 of 360 is 0, and roots
// within 1e-9 of each other are one. Each root then gives n solutions
// (r + 360 m) / n. |k| > 1 for sin or cos is answered with no solutions.
// The check takes the sine and cosine of n·x, in degrees after an exact
// reduction, and tests tan(n x) = k as sin(n x) − k·cos(n x) = 0 over
// sqrt(1 + k²), which is the sine of the angle by which n·x misses atan k:
// the tangent itself, near a right angle, would magnify the rounding of x.
#include "procedures/trigvalues.h"

#include <algorithm>
#include <string>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

constexpr double kPi = 3.141592653589793;

qo::Value int_tuple(std::initializer_list<int64_t> items) {
  std::vector<qo::Value> values;
  for (int64_t item : items) values.push_back(qo::value_int(item));
  return qo::value_tuple(std::move(values));
}

struct QuadrantSigns {
  qo::Value sin_sign;
  qo::Value cos_sign;
};

// The signs of sin and cos in the quadrant: sin positive in I and II, cos
// in I and IV.
qo::Result<QuadrantSigns> quadrant_signs(const qo::Value& quadrant) {
  PROC_TRY(upper, qo::value_contains(int_tuple({1, 2}), quadrant));
  PROC_TRY(right, qo::value_contains(int_tuple({1, 4}), quadrant));
  return QuadrantSigns{qo::value_int(upper ? 1 : -1), qo::value_int(right ? 1 : -1)};
}

// Whether v and the sign are both positive or both not.
qo::Result<bool> same_sign(const qo::Value& v, const qo::Value& sign) {
  PROC_TRY(positive, calc_lt(0, v));
  PROC_TRY(sign_positive, calc_lt(0, sign));
  return positive == sign_positive;
}

// "sine is negative in quadrant 3": the sign the quadrant requires.
qo::Fail wrong_sign(const char* function_word, const qo::Value& sign, const qo::Value& quadrant) {
  const bool positive = qo::value_to_float(sign).value_or(0) > 0;
  return qo::error_value(std::string(function_word) + " is " + (positive ? "positive" : "negative") + " in quadrant " +
                         qo::value_str(quadrant));
}

struct SinCos {
  qo::Value s;
  qo::Value c;
};

// sin t and cos t from the given value of func, refusing a value whose sign
// the quadrant contradicts.
qo::Result<SinCos> sin_and_cos(const qo::Value& func, const qo::Value& value, const QuadrantSigns& signs,
                               const qo::Value& quadrant) {
  Calc v = value;
  auto complement = [&v] { return calc_math(qo::MathFn::Sqrt, (1 - v) * (1 + v)); };
  if (qo::value_eq(func, proc_str("sin"))) {
    PROC_TRY(agrees, same_sign(value, signs.sin_sign));
    if (!agrees) return wrong_sign("sine", signs.sin_sign, quadrant);
    PROC_TRY(c, (signs.cos_sign * complement()).result());
    return SinCos{value, c};
  }
  if (qo::value_eq(func, proc_str("cos"))) {
    PROC_TRY(agrees, same_sign(value, signs.cos_sign));
    if (!agrees) return wrong_sign("cosine", signs.cos_sign, quadrant);
    PROC_TRY(s, (signs.sin_sign * complement()).result());
    return SinCos{s, value};
  }
  PROC_TRY(tan_sign, qo::value_mul(signs.sin_sign, signs.cos_sign));
  PROC_TRY(agrees, same_sign(value, tan_sign));
  if (!agrees) return wrong_sign("tangent", tan_sign, quadrant);
  // hypot(1, tan) rather than sqrt(1 + tan²): the square of a tangent
  // beyond 1e154 would overflow although every value fits.
  PROC_TRY(c, (signs.cos_sign / calc_hypot(1.0, v)).result());
  PROC_TRY(s, (v * c).result());
  return SinCos{s, c};
}

qo::PyResult trig_values_from_one_residual(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(given_quadrant, calc_item(inputs, "quadrant").result());
  PROC_TRY(quadrant, qo::builtin_int(given_quadrant));
  PROC_TRY(s, calc_item(outputs, "sin").result());
  PROC_TRY(c, calc_item(outputs, "cos").result());
  PROC_TRY(signs, quadrant_signs(quadrant));
  PROC_TRY(sin_agrees, same_sign(s, signs.sin_sign));
  PROC_TRY(cos_agrees, same_sign(c, signs.cos_sign));
  if (!sin_agrees || !cos_agrees) return qo::value_float(1.0);
  PROC_TRY(tan, calc_item(outputs, "tan").result());
  PROC_TRY(func, calc_item(inputs, "func").result());
  const qo::Value known_values = qo::value_dict({{proc_str("sin"), s}, {proc_str("cos"), c}, {proc_str("tan"), tan}});
  PROC_TRY(known, qo::value_getitem(known_values, func));
  PROC_TRY(value, calc_item(inputs, "value").result());
  PROC_TRY(tan_times_cos, (Calc(tan) * c).result());
  Calc S = s;
  Calc C = c;
  Calc t1 = calc_abs((S * S + C * C) - 1);
  Calc t2 = proc_relative_residual(known, value);
  Calc t3 = proc_relative_residual(tan_times_cos, s);
  Calc t4 = calc_abs(calc_item(outputs, "sin2") - (2 * S) * C);
  Calc t5 = calc_abs(calc_item(outputs, "cos2") - (C * C - S * S));
  return ((((t1 + t2) + t3) + t4) + t5).result();
}

// ---------------------------------------------------------------------------
// Equations over one turn

Calc degrees_of(qo::MathFn inverse, const qo::Value& k) {
  return calc_math(qo::MathFn::Degrees, calc_math(inverse, k));
}

// The two base angles of one period in degrees, none when sin or cos would
// have to pass 1.
qo::Result<std::vector<qo::Value>> base_angles(const qo::Value& func, const qo::Value& k) {
  if (qo::value_eq(func, proc_str("tan"))) {
    PROC_TRY(a, degrees_of(qo::MathFn::Atan, k).result());
    PROC_TRY(b, (degrees_of(qo::MathFn::Atan, k) + 180).result());
    return std::vector<qo::Value>{a, b};
  }
  PROC_TRY(beyond, calc_lt(1, calc_abs(k)));
  if (beyond) return std::vector<qo::Value>{};
  const bool sine = qo::value_eq(func, proc_str("sin"));
  Calc a = qo::value_eq(k, qo::value_int(1))    ? Calc(sine ? 90.0 : 0.0)
           : qo::value_eq(k, qo::value_int(-1)) ? (sine ? -Calc(90.0) : Calc(180.0))
                                                : degrees_of(sine ? qo::MathFn::Asin : qo::MathFn::Acos, k);
  PROC_TRY(first, a.result());
  PROC_TRY(second, (sine ? 180 - a : -a).result());
  return std::vector<qo::Value>{first, second};
}

// The bases reduced into [0, 360), a hair below 360 read as 0, and each
// kept unless it lies within 1e-9 of one kept before it.
qo::Result<std::vector<qo::Value>> distinct_roots(const std::vector<qo::Value>& bases) {
  std::vector<qo::Value> roots;
  for (const qo::Value& base : bases) {
    PROC_TRY(reduced, (Calc(base) % 360.0).result());
    PROC_TRY(wraps, calc_lt(360.0 - Calc(1e-9), reduced));
    const qo::Value u = wraps ? qo::value_float(0.0) : reduced;
    bool repeated = false;
    for (const qo::Value& r : roots) {
      PROC_TRY(near, calc_lt(calc_abs(Calc(u) - r), 1e-9));
      repeated = repeated || near;
    }
    if (!repeated) roots.push_back(u);
  }
  return roots;
}

// Every (r + 360 m) / n for m from 0 to n − 1, ascending, in the unit.
qo::PyResult all_solutions(const std::vector<qo::Value>& roots, const qo::Value& n, const qo::Value& unit) {
  PROC_TRY(periods, qo::value_to_i64(n));
  std::vector<qo::Value> solutions;
  for (const qo::Value& r : roots) {
    for (int64_t m = 0; m < periods; ++m) {
      PROC_TRY(x, ((r + 360.0 * Calc(qo::value_int(m))) / n).result());
      solutions.push_back(std::move(x));
    }
  }
  // Every solution is a Float, finite since k is.
  std::ranges::stable_sort(solutions, {}, [](const qo::Value& x) { return x.as_f64(); });
  if (!qo::value_eq(unit, proc_str("radians"))) return qo::value_list(std::move(solutions));
  for (qo::Value& x : solutions) {
    PROC_TRY(radians, qo::math_apply(qo::MathFn::Radians, x));
    x = std::move(radians);
  }
  return qo::value_list(std::move(solutions));
}

// inputs.get(name, fallback).
qo::PyResult input_or(const qo::Value& inputs, std::string_view name, qo::Value fallback) {
  PROC_TRY(present, qo::value_contains(inputs, proc_str(name)));
  if (!present) return fallback;
  return proc_subscript(inputs, name);
}

// The roots one period of f must hold: 2 for tan, for sin and cos 2, 1 or 0
// as |k| is below, at or above 1.
qo::Result<int64_t> roots_per_period(const qo::Value& func, const qo::Value& k) {
  if (qo::value_eq(func, proc_str("tan"))) return 2;
  PROC_TRY(size, qo::builtin_abs(k));
  PROC_TRY(inside, calc_lt(size, 1));
  if (inside) return 2;
  return qo::value_eq(size, qo::value_int(1)) ? 1 : 0;
}

// Whether x lies outside [0, period) or not beyond its predecessor by more
// than 1e-12 of the period.
qo::Result<bool> misplaced(const qo::Value& x, const qo::Value* previous, const qo::Value& period) {
  PROC_TRY(inside, calc_within(0, Bound::Closed, x, Bound::Open, period));
  if (!inside) return true;
  if (!previous) return false;
  return calc_le(x, *previous + 1e-12 * Calc(period));
}

}  // namespace

const qo::Value& proc_trig_funcs_init() {
  thread_local const qo::Value funcs = qo::value_list({proc_str("sin"), proc_str("cos"), proc_str("tan")});
  return funcs;
}

qo::PyResult trig_values_from_one_solve(qo::Value func, qo::Value value, qo::Value quadrant) {
  PROC_CHECK(proc_number_input(calc_dict({{"value", value}})));
  PROC_TRY(q, qo::builtin_int(quadrant));
  PROC_TRY(known_func, qo::value_contains(proc_trig_funcs_init(), func));
  PROC_TRY(known, known_func ? qo::value_contains(int_tuple({1, 2, 3, 4}), q) : qo::Result<bool>(false));
  if (!known) return qo::error_value("func is sin, cos or tan; the quadrant is 1, 2, 3 or 4");
  PROC_TRY(signs, quadrant_signs(q));
  PROC_TRY(sine_or_cosine, qo::value_contains(qo::value_tuple({proc_str("sin"), proc_str("cos")}), func));
  if (sine_or_cosine) {
    PROC_TRY(size, qo::builtin_abs(value));
    PROC_TRY(inside, calc_within(0, Bound::Open, size, Bound::Open, 1));
    if (!inside)
      return qo::error_value("a sine or cosine strictly inside a quadrant lies strictly between -1 and 1 and is not 0");
  }
  if (qo::value_eq(func, proc_str("tan")) && proc_is_zero(value))
    return qo::error_value("tan = 0 is on an axis, not inside a quadrant");
  PROC_TRY(basic, sin_and_cos(func, value, signs, q));
  Calc s = basic.s;
  Calc c = basic.c;
  PROC_TRY(tan, (s / c).result());
  PROC_TRY(sin2, ((2 * s) * c).result());
  PROC_TRY(cos2, ((c - s) * (c + s)).result());
  return calc_dict({{"sin", basic.s}, {"cos", basic.c}, {"tan", tan}, {"sin2", sin2}, {"cos2", cos2}});
}

double trig_values_from_one_check(const qo::Value& inputs, const qo::Value& outputs) {
  return proc_residual_or_nan(trig_values_from_one_residual(inputs, outputs));
}

qo::PyResult trig_equation_interval_solve(qo::Value func, qo::Value k, qo::Value n, qo::Value unit) {
  PROC_CHECK(proc_number_input(calc_dict({{"k", k}})));
  PROC_TRY(periods, qo::builtin_int(n));
  PROC_TRY(known_func, qo::value_contains(proc_trig_funcs_init(), func));
  PROC_TRY(known, known_func ? qo::value_contains(proc_angle_units_init(), unit) : qo::Result<bool>(false));
  if (!known) return qo::error_value("func is sin, cos or tan; unit is degrees or radians");
  PROC_TRY(in_range, calc_within(1, Bound::Closed, periods, Bound::Closed, 12));
  if (!in_range) return qo::error_value("the multiple n of x must be a whole number from 1 to 12");
  PROC_TRY(bases, base_angles(func, k));
  PROC_TRY(roots, distinct_roots(bases));
  PROC_TRY(solutions, all_solutions(roots, periods, unit));
  PROC_TRY(count, qo::builtin_float(qo::value_int(static_cast<int64_t>(solutions.seq().items.size()))));
  return calc_dict({{"count", count}, {"solutions", solutions}});
}

qo::PyResult trig_equation_interval_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(func, proc_subscript(inputs, "func"));
  PROC_TRY(k, proc_subscript(inputs, "k"));
  PROC_TRY(given_n, input_or(inputs, "n", qo::value_int(1)));
  PROC_TRY(n, qo::builtin_int(given_n));
  PROC_TRY(unit, input_or(inputs, "unit", proc_str("degrees")));
  PROC_TRY(per_period, roots_per_period(func, k));
  PROC_TRY(solutions_value, proc_subscript(outputs, "solutions"));
  PROC_TRY(count, proc_subscript(outputs, "count"));
  PROC_TRY(solutions, qo::value_collect(solutions_value));
  const qo::Value length = qo::value_int(static_cast<int64_t>(solutions.size()));
  PROC_TRY(expected, (qo::value_int(per_period) * Calc(n)).result());
  if (!qo::value_eq(count, length) || !qo::value_eq(length, expected)) return qo::value_float(1.0);
  const bool degrees = qo::value_eq(unit, proc_str("degrees"));
  PROC_TRY(period, degrees ? qo::PyResult(qo::value_float(360.0)) : (2 * Calc(kPi)).result());
  Calc worst = 0.0;
  for (size_t i = 0; i < solutions.size(); ++i) {
    PROC_TRY(out_of_place, misplaced(solutions[i], i > 0 ? &solutions[i - 1] : nullptr, period));
    if (out_of_place) return qo::value_float(1.0);
    Calc theta = n * Calc(solutions[i]);
    Calc sine = degrees ? calc_sin_deg(theta) : calc_math(qo::MathFn::Sin, theta);
    Calc cosine = degrees ? calc_cos_deg(theta) : calc_math(qo::MathFn::Cos, theta);
    Calc miss = qo::value_eq(func, proc_str("tan"))   ? calc_abs(sine - k * cosine) / calc_hypot(1.0, k)
                : qo::value_eq(func, proc_str("sin")) ? calc_abs(sine - k) / calc_max({1.0, calc_abs(k)})
                                                      : calc_abs(cosine - k) / calc_max({1.0, calc_abs(k)});
    worst = calc_max({worst, miss});
  }
  return worst.result();
}

}  // namespace tessary
