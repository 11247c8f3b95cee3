// Distance from a point to a line, and the intercepts of a line.
//
// The norm of (a, b) is taken by hypot, so coefficients of any finite size
// give a finite, non-zero norm and the solve body never overflows in a
// square. The value a·x0 + b·y0 + c is formed exactly from the doubles and
// divided by the norm before it is rounded, so a point close to the line
// keeps the digits of its distance; the check measures d·|(a, b)| against
// that exact value. A line parallel to an axis has no intercept on it and
// is refused; an intercept beyond the double range is refused as too large
// by the result wrapper.
#include "procedures/lines.h"

#include <initializer_list>
#include <vector>

#include <utility>

#include "helpers/frame.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// |a·x + b·y + c| exactly, a Fraction of the doubles.
qo::PyResult exact_offset(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& x,
                          const qo::Value& y) {
  std::vector<qo::Value> exact;
  for (const qo::Value& v : {a, b, c, x, y}) {
    PROC_TRY(e, proc_exact_binary(v));
    exact.push_back(std::move(e));
  }
  PROC_TRY(ax, qo::value_mul(exact[0], exact[3]));
  PROC_TRY(by, qo::value_mul(exact[1], exact[4]));
  PROC_TRY(sum, qo::value_add(ax, by));
  PROC_TRY(offset, qo::value_add(sum, exact[2]));
  return qo::builtin_abs(offset);
}

// |p·v − c|: how far a·x = c (or b·y = c) is from holding.
qo::PyResult intercept_gap(const qo::Value& p, const qo::Value& v, const qo::Value& c) {
  PROC_TRY(pv, qo::value_mul(p, v));
  PROC_TRY(difference, qo::value_sub(pv, c));
  return qo::builtin_abs(difference);
}

// (|a·x − c| + |b·y − c|) / max(1, |c|) + |slope·b + a| / max(1, |a|),
// over the exact values of the doubles: a·x rounds to c, which may be the
// largest double, and a product past it would read as infinite.
qo::PyResult exact_intercepts_residual(std::initializer_list<qo::Value> given) {
  std::vector<qo::Value> e;
  for (const qo::Value& v : given) {
    PROC_TRY(exact, proc_exact_binary(v));
    e.push_back(std::move(exact));
  }
  const qo::Value& a = e[0];
  const qo::Value& b = e[1];
  const qo::Value& c = e[2];
  PROC_TRY(x_gap, intercept_gap(a, e[3], c));
  PROC_TRY(y_gap, intercept_gap(b, e[4], c));
  PROC_TRY(gaps, qo::value_add(x_gap, y_gap));
  PROC_TRY(c_size, qo::builtin_abs(c));
  PROC_TRY(c_scale, qo::builtin_max({qo::value_float(1.0), c_size}));
  PROC_TRY(intercept_part, qo::value_truediv(gaps, c_scale));
  PROC_TRY(slope_b, qo::value_mul(e[5], b));
  PROC_TRY(slope_sum, qo::value_add(slope_b, a));
  PROC_TRY(slope_size, qo::builtin_abs(slope_sum));
  PROC_TRY(a_size, qo::builtin_abs(a));
  PROC_TRY(a_scale, qo::builtin_max({qo::value_float(1.0), a_size}));
  PROC_TRY(slope_part, qo::value_truediv(slope_size, a_scale));
  PROC_TRY(total, qo::value_add(intercept_part, slope_part));
  return qo::builtin_float(total);
}

}  // namespace

qo::PyResult line_intercepts_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(x_intercept, proc_subscript(outputs, "x_intercept"));
  PROC_TRY(y_intercept, proc_subscript(outputs, "y_intercept"));
  PROC_TRY(slope, proc_subscript(outputs, "slope"));
  return exact_intercepts_residual({a, b, c, x_intercept, y_intercept, slope});
}

qo::PyResult line_intercepts_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("a"), a}, {proc_str("b"), b}, {proc_str("c"), c}})));
  if (proc_is_zero(a) || proc_is_zero(b))
    return qo::error_value(
        "a and b must both be nonzero (otherwise the line is parallel to an axis and misses one of them)");
  PROC_TRY(x_intercept, qo::value_truediv(c, a));
  PROC_TRY(y_intercept, qo::value_truediv(c, b));
  PROC_TRY(minus_a, qo::value_neg(a));
  PROC_TRY(slope, qo::value_truediv(minus_a, b));
  return qo::value_dict({{proc_str("x_intercept"), std::move(x_intercept)},
                         {proc_str("y_intercept"), std::move(y_intercept)},
                         {proc_str("slope"), std::move(slope)}});
}

qo::PyResult distance_point_to_line_solve(qo::Value x0, qo::Value y0, qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_number_input(qo::value_dict(
      {{proc_str("x0"), x0}, {proc_str("y0"), y0}, {proc_str("a"), a}, {proc_str("b"), b}, {proc_str("c"), c}})));
  if (proc_is_zero(a) && proc_is_zero(b)) return qo::error_value("a and b must not both be 0 (that is not a line)");
  PROC_TRY(size, exact_offset(a, b, c, x0, y0));
  PROC_TRY(norm, qo::math_hypot(a, b));
  PROC_TRY(exact_norm, proc_exact_binary(norm));
  PROC_TRY(quotient, qo::value_truediv(size, exact_norm));
  PROC_TRY(distance, proc_round_exact(quotient, "distance"));
  return qo::value_dict({{proc_str("distance"), std::move(distance)}});
}

// d·hypot(a, b) against |a·x0 + b·y0 + c| formed exactly: relative to that
// value (at least 1).
qo::PyResult distance_point_to_line_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(given, proc_subscripts(inputs, {"a", "b", "c", "x0", "y0"}));
  PROC_TRY(size, exact_offset(given[0], given[1], given[2], given[3], given[4]));
  PROC_TRY(norm, qo::math_hypot(given[0], given[1]));
  PROC_TRY(d, proc_subscript(outputs, "distance"));
  PROC_TRY(exact_d, proc_exact_binary(d));
  PROC_TRY(exact_norm, proc_exact_binary(norm));
  PROC_TRY(rebuilt, qo::value_mul(exact_d, exact_norm));
  PROC_TRY(gap, qo::value_sub(rebuilt, size));
  PROC_TRY(residual, proc_scaled_gap(gap, {size}));
  return qo::builtin_float(residual);
}

}  // namespace tessary
