// Distance from a point to a line, and the intercepts of a line.
//
// The norm of (a, b) is taken by hypot, so coefficients of any finite size
// give a finite, non-zero norm and the solve body never overflows in a
// square. The check squares that norm to find the foot of the
// perpendicular; where the square leaves the normal double range the check
// fails and the answer is withheld rather than shown unverified. A line
// parallel to an axis has no intercept on it and is refused; an intercept
// beyond the double range is not refused but fails its check.
#include "procedures/lines.h"

#include <utility>

#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// (a·x + b·y) + c, the products in this order.
qo::PyResult line_value(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& x,
                        const qo::Value& y) {
  PROC_TRY(ax, qo::value_mul(a, x));
  PROC_TRY(by, qo::value_mul(b, y));
  PROC_TRY(sum, qo::value_add(ax, by));
  return qo::value_add(sum, c);
}

// p + coefficient·t, one coordinate of the foot.
qo::PyResult along(const qo::Value& p, const qo::Value& coefficient, const qo::Value& t) {
  PROC_TRY(step, qo::value_mul(coefficient, t));
  return qo::value_add(p, step);
}

// |p·v − c|: how far a·x = c (or b·y = c) is from holding.
qo::PyResult intercept_gap(const qo::Value& p, const qo::Value& v, const qo::Value& c) {
  PROC_TRY(pv, qo::value_mul(p, v));
  PROC_TRY(difference, qo::value_sub(pv, c));
  return qo::builtin_abs(difference);
}

}  // namespace

qo::PyResult line_intercepts_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(x_intercept, proc_subscript(outputs, "x_intercept"));
  PROC_TRY(y_intercept, proc_subscript(outputs, "y_intercept"));
  PROC_TRY(slope, proc_subscript(outputs, "slope"));
  PROC_TRY(x_gap, intercept_gap(a, x_intercept, c));
  PROC_TRY(y_gap, intercept_gap(b, y_intercept, c));
  PROC_TRY(gaps, qo::value_add(x_gap, y_gap));
  PROC_TRY(c_size, qo::builtin_abs(c));
  PROC_TRY(c_scale, qo::builtin_max({qo::value_float(1.0), c_size}));
  PROC_TRY(intercept_part, qo::value_truediv(gaps, c_scale));
  PROC_TRY(slope_b, qo::value_mul(slope, b));
  PROC_TRY(slope_sum, qo::value_add(slope_b, a));
  PROC_TRY(slope_size, qo::builtin_abs(slope_sum));
  PROC_TRY(a_size, qo::builtin_abs(a));
  PROC_TRY(a_scale, qo::builtin_max({qo::value_float(1.0), a_size}));
  PROC_TRY(slope_part, qo::value_truediv(slope_size, a_scale));
  return qo::value_add(intercept_part, slope_part);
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
  PROC_TRY(s, line_value(a, b, c, x0, y0));
  PROC_TRY(size, qo::builtin_abs(s));
  PROC_TRY(norm, qo::math_hypot(a, b));
  PROC_TRY(distance, qo::value_truediv(size, norm));
  return qo::value_dict({{proc_str("distance"), std::move(distance)}});
}

qo::PyResult distance_point_to_line_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(x0, proc_subscript(inputs, "x0"));
  PROC_TRY(y0, proc_subscript(inputs, "y0"));
  PROC_TRY(r, qo::math_hypot(a, b));
  PROC_TRY(offset, line_value(a, b, c, x0, y0));
  PROC_TRY(toward, qo::value_neg(offset));
  PROC_TRY(r2, qo::value_mul(r, r));
  PROC_TRY(t, qo::value_truediv(toward, r2));
  PROC_TRY(fx, along(x0, a, t));
  PROC_TRY(fy, along(y0, b, t));
  PROC_TRY(d, proc_subscript(outputs, "distance"));
  PROC_TRY(dx, qo::value_sub(fx, x0));
  PROC_TRY(dy, qo::value_sub(fy, y0));
  PROC_TRY(length, qo::math_hypot(dx, dy));
  PROC_TRY(length_gap, qo::value_sub(d, length));
  PROC_TRY(length_size, qo::builtin_abs(length_gap));
  PROC_TRY(length_scale, qo::builtin_max({qo::value_float(1.0), d}));
  PROC_TRY(e1, qo::value_truediv(length_size, length_scale));
  PROC_TRY(afx, qo::value_mul(a, fx));
  PROC_TRY(bfy, qo::value_mul(b, fy));
  PROC_TRY(on_line, line_value(a, b, c, fx, fy));
  PROC_TRY(off, qo::builtin_abs(on_line));
  PROC_TRY(abs_c, qo::builtin_abs(c));
  PROC_TRY(abs_afx, qo::builtin_abs(afx));
  PROC_TRY(abs_bfy, qo::builtin_abs(bfy));
  PROC_TRY(off_scale, qo::builtin_max({qo::value_float(1.0), abs_c, abs_afx, abs_bfy}));
  PROC_TRY(e2, qo::value_truediv(off, off_scale));
  return qo::value_add(e1, e2);
}

}  // namespace tessary
