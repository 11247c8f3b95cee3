// Inverse linear functions and transformations of a graph.
//
// Both are a few operations formed exactly from the doubles and rounded
// once, so a shift that cancels a large term keeps its digits; the checks
// form their differences exactly as well, measured against the terms they
// compare. The checks read an optional input with
// the same default the dispatcher supplied to the solve body, since the
// defaults never reach the check's inputs; an inverse asked for a value
// that does not give one fails its check rather than pass silently.
#include "procedures/graphs.h"

#include <string_view>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/frame.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/methods.h"

namespace tessary {

namespace {

// dict.get(key, fallback).
qo::PyResult get_or(const qo::Value& dict, std::string_view key, qo::Value fallback) {
  PROC_TRY(value, qo::dict_get(dict, proc_str(key)));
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
// |b|), over exact values, or 1.0 when the outputs give no value.
qo::PyResult inverse_value_gap(const qo::Value& outputs, const qo::Value& a, const qo::Value& b, const qo::Value& y) {
  PROC_TRY(present, qo::value_contains(outputs, proc_str("value")));
  if (!present) return qo::value_float(1.0);
  PROC_TRY(given, proc_subscript(outputs, "value"));
  PROC_TRY(value, proc_exact_binary(given));
  PROC_TRY(image, qo::value_mul(a, value));
  PROC_TRY(shifted, qo::value_add(image, b));
  PROC_TRY(difference, qo::value_sub(shifted, y));
  return relative_to(difference, y, b);
}

// The output `symbol` as float(f(exact x, exact y, …)): the formula over
// the exact values of the doubles, rounded once.
template <class F>
qo::PyResult exact_then_rounded(std::string_view symbol, std::initializer_list<qo::Value> values, F formula) {
  std::vector<Calc> exact;
  for (const qo::Value& v : values) {
    PROC_TRY(e, proc_exact_binary(v));
    exact.emplace_back(std::move(e));
  }
  PROC_TRY(value, formula(exact).result());
  return proc_round_exact(value, symbol);
}

}  // namespace

qo::PyResult inverse_linear_function_check(const qo::Value& inputs, const qo::Value& outputs) {
  // Over the exact values of the doubles: a·(−b/a) rounds to −b, which may
  // be the largest double, and a product past it would read as infinite.
  PROC_TRY(a_given, proc_subscript(inputs, "a"));
  PROC_TRY(b_given, proc_subscript(inputs, "b"));
  PROC_TRY(slope_given, proc_subscript(outputs, "inv_slope"));
  PROC_TRY(intercept_given, proc_subscript(outputs, "inv_intercept"));
  PROC_TRY(a, proc_exact_binary(a_given));
  PROC_TRY(b, proc_exact_binary(b_given));
  PROC_TRY(slope, proc_exact_binary(slope_given));
  PROC_TRY(intercept, proc_exact_binary(intercept_given));
  PROC_TRY(a_slope, qo::value_mul(a, slope));
  PROC_TRY(slope_gap, qo::value_sub(a_slope, qo::value_int(1)));
  PROC_TRY(slope_term, qo::builtin_abs(slope_gap));
  PROC_TRY(a_intercept, qo::value_mul(a, intercept));
  PROC_TRY(intercept_gap, qo::value_add(a_intercept, b));
  PROC_TRY(intercept_term, relative_to(intercept_gap, b));
  PROC_TRY(r, qo::value_add(slope_term, intercept_term));
  PROC_TRY(y_given, qo::dict_get(inputs, proc_str("y")));
  if (y_given.is(qo::Kind::None)) return qo::builtin_float(r);
  PROC_TRY(y, proc_exact_binary(y_given));
  PROC_TRY(value_term, inverse_value_gap(outputs, a, b, y));
  PROC_TRY(total, qo::value_add(r, value_term));
  return qo::builtin_float(total);
}

qo::PyResult graph_transformation_point_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(B, get_or(inputs, "B", qo::value_float(1.0)));
  PROC_TRY(x_new, proc_subscript(outputs, "x_new"));
  PROC_TRY(h, get_or(inputs, "h", qo::value_float(0.0)));
  PROC_TRY(x0, proc_subscript(inputs, "x0"));
  // (x_new − h)·B = x0, exactly, against the terms x_new·B, h·B and x0.
  Calc eB = proc_exact_binary(B);
  PROC_TRY(x_term, (proc_exact_binary(x_new) * eB).result());
  PROC_TRY(h_term, (proc_exact_binary(h) * eB).result());
  PROC_TRY(x_gap, ((Calc(x_term) - h_term) - proc_exact_binary(x0)).result());
  PROC_TRY(e_x, proc_scaled_gap(x_gap, {x_term, h_term, x0}));
  PROC_TRY(y_new, proc_subscript(outputs, "y_new"));
  PROC_TRY(A, get_or(inputs, "A", qo::value_float(1.0)));
  PROC_TRY(y0, proc_subscript(inputs, "y0"));
  PROC_TRY(k, get_or(inputs, "k", qo::value_float(0.0)));
  // y_new = A·y0 + k, exactly, against the terms y_new, A·y0 and k.
  PROC_TRY(stretched, (proc_exact_binary(A) * proc_exact_binary(y0)).result());
  PROC_TRY(y_gap, ((proc_exact_binary(y_new) - stretched) - proc_exact_binary(k)).result());
  PROC_TRY(e_y, proc_scaled_gap(y_gap, {y_new, stretched, k}));
  return calc_float(Calc(e_x) + e_y).result();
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
  PROC_TRY(value,
           exact_then_rounded("value", {y, b, a}, [](const std::vector<Calc>& e) { return (e[0] - e[1]) / e[2]; }));
  PROC_CHECK(qo::value_setitem(outputs, proc_str("value"), std::move(value)));
  return outputs;
}

qo::PyResult graph_transformation_point_solve(qo::Value x0, qo::Value y0, qo::Value A, qo::Value B, qo::Value h,
                                              qo::Value k) {
  PROC_CHECK(proc_finite_inputs({{"x0", x0}, {"y0", y0}, {"A", A}, {"B", B}, {"h", h}, {"k", k}}));
  if (proc_is_zero(A) || proc_is_zero(B)) return qo::error_value("A and B must not be 0 (the graph would collapse)");
  PROC_TRY(x_new,
           exact_then_rounded("x_new", {x0, B, h}, [](const std::vector<Calc>& e) { return e[0] / e[1] + e[2]; }));
  PROC_TRY(y_new,
           exact_then_rounded("y_new", {A, y0, k}, [](const std::vector<Calc>& e) { return e[0] * e[1] + e[2]; }));
  return proc_dict({{"x_new", std::move(x_new)}, {"y_new", std::move(y_new)}});
}

}  // namespace tessary
