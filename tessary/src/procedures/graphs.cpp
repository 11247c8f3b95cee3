// Inverse linear functions and transformations of a graph.
//
// Both are a few double operations. The checks read an optional input with
// the same default the dispatcher supplied to the solve body, since the
// defaults never reach the check's inputs; an inverse asked for a value
// that does not give one fails its check rather than pass silently.
#include "procedures/graphs.h"

#include <string_view>
#include <utility>

#include "helpers/frame.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/methods.h"

namespace tessary {

namespace {

// dict.get(key, fallback).
qo::PyResult get_or(const qo::Value& dict, std::string_view key, qo::Value fallback) {
  PROC_TRY(value, qo::call_method(dict, "get", {proc_str(key)}));
  if (value.is(qo::Kind::None)) return fallback;
  return value;
}

// |value| / max(1.0, |first|, |second|): a second scale of 0.0 leaves the
// maximum as it is.
qo::PyResult relative_to(const qo::Value& value, const qo::Value& first, const qo::Value& second) {
  return proc_scaled_gap(value, {first, second});
}

qo::PyResult relative_to(const qo::Value& value, const qo::Value& scale) {
  return relative_to(value, scale, qo::value_float(0.0));
}

// The term of the inverse's value at y: |a·value + b − y| / max(1, |y|,
// |b|), or 1.0 when the outputs give no value.
qo::PyResult inverse_value_gap(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& a,
                               const qo::Value& y) {
  PROC_TRY(present, qo::value_contains(outputs, proc_str("value")));
  if (!present) return qo::value_float(1.0);
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(image, qo::value_mul(a, value));
  PROC_TRY(shifted, qo::value_add(image, b));
  PROC_TRY(difference, qo::value_sub(shifted, y));
  return relative_to(difference, y, b);
}

}  // namespace

qo::PyResult inverse_linear_function_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(slope, proc_subscript(outputs, "inv_slope"));
  PROC_TRY(intercept, proc_subscript(outputs, "inv_intercept"));
  PROC_TRY(a_slope, qo::value_mul(a, slope));
  PROC_TRY(slope_gap, qo::value_sub(a_slope, qo::value_int(1)));
  PROC_TRY(slope_term, qo::builtin_abs(slope_gap));
  PROC_TRY(a_intercept, qo::value_mul(a, intercept));
  PROC_TRY(intercept_gap, qo::value_add(a_intercept, b));
  PROC_TRY(intercept_term, relative_to(intercept_gap, b));
  PROC_TRY(r, qo::value_add(slope_term, intercept_term));
  PROC_TRY(y, qo::call_method(inputs, "get", {proc_str("y")}));
  if (y.is(qo::Kind::None)) return r;
  PROC_TRY(value_term, inverse_value_gap(inputs, outputs, a, y));
  return qo::value_add(r, value_term);
}

qo::PyResult graph_transformation_point_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(B, get_or(inputs, "B", qo::value_float(1.0)));
  PROC_TRY(x_new, proc_subscript(outputs, "x_new"));
  PROC_TRY(h, get_or(inputs, "h", qo::value_float(0.0)));
  PROC_TRY(x0, proc_subscript(inputs, "x0"));
  PROC_TRY(unshifted, qo::value_sub(x_new, h));
  PROC_TRY(back, qo::value_mul(unshifted, B));
  PROC_TRY(x_gap, qo::value_sub(back, x0));
  PROC_TRY(e_x, relative_to(x_gap, x0));
  PROC_TRY(y_new, proc_subscript(outputs, "y_new"));
  PROC_TRY(A, get_or(inputs, "A", qo::value_float(1.0)));
  PROC_TRY(y0, proc_subscript(inputs, "y0"));
  PROC_TRY(k, get_or(inputs, "k", qo::value_float(0.0)));
  PROC_TRY(stretched, qo::value_mul(A, y0));
  PROC_TRY(expected_y, qo::value_add(stretched, k));
  PROC_TRY(e_y, proc_relative_residual(y_new, expected_y));
  return qo::value_add(e_x, e_y);
}

qo::PyResult inverse_linear_function_solve(qo::Value a, qo::Value b, qo::Value y) {
  PROC_CHECK(proc_finite_inputs({{"a", a}, {"b", b}}));
  if (proc_is_zero(a)) return qo::error_value("a must not be 0 (a constant function has no inverse)");
  PROC_TRY(slope, qo::value_truediv(qo::value_int(1), a));
  PROC_TRY(minus_b, qo::value_neg(b));
  PROC_TRY(intercept, qo::value_truediv(minus_b, a));
  qo::Value outputs = proc_dict({{"inv_slope", std::move(slope)}, {"inv_intercept", std::move(intercept)}});
  if (y.is(qo::Kind::None)) return outputs;
  PROC_CHECK(proc_finite_inputs({{"y", y}}));
  PROC_TRY(shifted, qo::value_sub(y, b));
  PROC_TRY(value, qo::value_truediv(shifted, a));
  PROC_CHECK(qo::value_setitem(outputs, proc_str("value"), std::move(value)));
  return outputs;
}

qo::PyResult graph_transformation_point_solve(qo::Value x0, qo::Value y0, qo::Value A, qo::Value B, qo::Value h,
                                              qo::Value k) {
  PROC_CHECK(proc_finite_inputs({{"x0", x0}, {"y0", y0}, {"A", A}, {"B", B}, {"h", h}, {"k", k}}));
  if (proc_is_zero(A) || proc_is_zero(B)) return qo::error_value("A and B must not be 0 (the graph would collapse)");
  PROC_TRY(compressed, qo::value_truediv(x0, B));
  PROC_TRY(x_new, qo::value_add(compressed, h));
  PROC_TRY(stretched, qo::value_mul(A, y0));
  PROC_TRY(y_new, qo::value_add(stretched, k));
  return proc_dict({{"x_new", std::move(x_new)}, {"y_new", std::move(y_new)}});
}

}  // namespace tessary
