// Function formulas and the domain of a square root over a linear
// expression.
//
// Formulas are read exactly by the shared formula reader: a number put in
// for x counts as the decimal it is written as, and a rational inner value
// of a composition enters the outer formula unrounded, so f(g(x0)) is exact
// whenever both steps stay rational. Of a function in two pieces only the
// piece that holds at the point is read, so a fault in the other never
// matters. A value that is not defined is refused in one sentence naming
// the point. The domain is decided on the exact
// decimal values of the coefficients, so 0.3/0.1 is the boundary 3 and a
// removed point equal to the boundary is recognised as equal.
#include "procedures/functions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/formula.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/format.h"
#include "qo/runtime/methods.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// ---------------------------------------------------------------------------
// Formulas

// x as the "g" format writes it: 3.0 as "3", 1/3 as "0.333333"; a value
// that is not a number as its str.
std::string point_text(const qo::Value& x) {
  auto text = qo::value_format(x, "g");
  if (!text) return qo::value_str(x);
  return std::move(*text);
}

// A Value refusal of `attempt` restated as lead + x + tail + its reason;
// any other failure passes through.
qo::PyResult undefined_at(qo::PyResult attempt, std::string_view lead, const qo::Value& x, std::string_view tail) {
  if (attempt || attempt.error().kind != qo::ErrorKind::Value) return attempt;
  return qo::error_value(std::string(lead) + point_text(x) + std::string(tail) + attempt.error().message);
}

qo::PyResult read_at(const qo::Value& formula, const qo::Value& x) {
  return proc_read_formula(formula, qo::value_dict({{proc_str("x"), x}}), proc_str("x"));
}

// A value the reader gave, passed on as itself when exact, else as a Float.
qo::PyResult passed_on(const qo::Value& u) {
  if (u.is(qo::Kind::Fraction)) return u;
  return qo::builtin_float(u);
}

qo::PyResult evaluated(const qo::Value& expression, const qo::Value& x) {
  PROC_TRY(r, proc_check_function_formula(expression, x));
  return proc_exact_value_parts(r);
}

// |parts − exact| / max(1, |exact|), exactly, for the numerator and
// denominator that the outputs carry as doubles.
qo::PyResult parts_gap(const qo::Value& outputs, const qo::Value& exact) {
  PROC_TRY(numerator, proc_subscript(outputs, "numerator"));
  PROC_TRY(denominator, proc_subscript(outputs, "denominator"));
  PROC_TRY(gap, proc_parts_gap(numerator, denominator, exact));
  return qo::builtin_float(gap);
}

// (inner, outer) formulas for the order text.
std::pair<qo::Value, qo::Value> composition_order(const qo::Value& f, const qo::Value& g, const qo::Value& order) {
  if (qo::value_eq(order, proc_str("f(g(x))"))) return {g, f};
  return {f, g};
}

// (u, v): the inner value at x and the outer value at u.
qo::Result<std::pair<qo::Value, qo::Value>> composed(const qo::Value& inner, const qo::Value& outer,
                                                     const qo::Value& x) {
  PROC_TRY(u, proc_check_function_formula(inner, x));
  PROC_TRY(w, passed_on(u));
  PROC_TRY(v, proc_check_function_formula(outer, w));
  return std::pair{std::move(u), std::move(v)};
}

// Whether x lies in the left piece: x < c, or x <= c for "<=".
qo::Result<bool> in_left_piece(const qo::Value& left_rel, const qo::Value& c, const qo::Value& x) {
  if (qo::value_eq(left_rel, proc_str("<"))) return qo::value_lt(x, c);
  return qo::value_le(x, c);
}

// ---------------------------------------------------------------------------
// Domain

// −exact(q) / exact(p): where p·x + q is 0, exactly.
qo::PyResult exact_zero_of(const qo::Value& p, const qo::Value& q) {
  PROC_TRY(exact_q, proc_exact_fraction(q));
  PROC_TRY(exact_p, proc_exact_fraction(p));
  PROC_TRY(minus_q, qo::value_neg(exact_q));
  return qo::value_truediv(minus_q, exact_p);
}

const char* side_of(bool opens_right, bool strict) {
  if (opens_right) return strict ? ">" : ">=";
  return strict ? "<" : "<=";
}

// The zero X of the denominator when it lies in the radicand's set, else
// None: beyond the boundary B on the open side, or B itself when the set
// holds its end.
qo::PyResult removed_point(const qo::Value& c, const qo::Value& d, const qo::Value& boundary, bool opens_right,
                           bool strict) {
  if (proc_is_zero(c)) return qo::value_none();
  PROC_TRY(x, exact_zero_of(c, d));
  PROC_TRY(beyond, opens_right ? qo::value_lt(boundary, x) : qo::value_lt(x, boundary));
  if (beyond || (!strict && qo::value_eq(x, boundary))) return x;
  return qo::value_none();
}

qo::Result<std::string> number_text(const qo::Value& v) {
  PROC_TRY(text, domain_sqrt_over_linear_fmt(v));
  return std::string(text.text());
}

// The interval notation of the domain, the removed point cut out of it.
qo::Result<std::string> domain_text(const qo::Value& boundary, const qo::Value& removed, bool opens_right,
                                    bool strict) {
  PROC_TRY(b, number_text(boundary));
  const bool at_end = !removed.is(qo::Kind::None) && qo::value_eq(removed, boundary);
  if (opens_right) {
    std::string left = (strict || at_end) ? "(" : "[";
    if (removed.is(qo::Kind::None) || at_end) return left + b + ", inf)";
    PROC_TRY(x, number_text(removed));
    return left + b + ", " + x + ") U (" + x + ", inf)";
  }
  std::string right = (strict || at_end) ? ")" : "]";
  if (removed.is(qo::Kind::None) || at_end) return "(-inf, " + b + right;
  PROC_TRY(x, number_text(removed));
  return "(-inf, " + x + ") U (" + x + ", " + b + right;
}

// |p·v + q| / max(1.0, scales...): how far v is from the zero of p·x + q.
qo::PyResult linear_gap(const qo::Value& p, const qo::Value& q, const qo::Value& v, bool scale_by_product) {
  PROC_TRY(pv, qo::value_mul(p, v));
  PROC_TRY(sum, qo::value_add(pv, q));
  PROC_TRY(size, qo::builtin_abs(sum));
  PROC_TRY(q_size, qo::builtin_abs(q));
  PROC_TRY(pv_size, qo::builtin_abs(pv));
  PROC_TRY(scale, scale_by_product ? qo::builtin_max({qo::value_float(1.0), q_size, pv_size})
                                   : qo::builtin_max({qo::value_float(1.0), q_size}));
  return qo::value_truediv(size, scale);
}

}  // namespace

qo::PyResult evaluate_function_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(expression, proc_subscript(inputs, "expression"));
  PROC_TRY(x, proc_subscript(inputs, "x"));
  PROC_TRY(exact, read_at(expression, x));
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(exact_float, qo::builtin_float(exact));
  PROC_TRY(residual, proc_relative_residual(value, exact_float));
  PROC_TRY(denominator, qo::dict_get(outputs, proc_str("denominator")));
  if (!exact.is(qo::Kind::Fraction) || !qo::value_truthy(denominator)) return residual;
  PROC_TRY(gap, parts_gap(outputs, exact));
  return qo::value_add(residual, gap);
}

qo::PyResult composite_function_value_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(f, proc_subscript(inputs, "f"));
  PROC_TRY(g, proc_subscript(inputs, "g"));
  PROC_TRY(order, proc_subscript(inputs, "order"));
  PROC_TRY(x, proc_subscript(inputs, "x"));
  auto [inner, outer] = composition_order(f, g, order);
  PROC_TRY(u, read_at(inner, x));
  PROC_TRY(w, passed_on(u));
  PROC_TRY(v, read_at(outer, w));
  PROC_TRY(inner_out, proc_subscript(outputs, "inner"));
  PROC_TRY(value_out, proc_subscript(outputs, "value"));
  PROC_TRY(u_float, qo::builtin_float(u));
  PROC_TRY(v_float, qo::builtin_float(v));
  PROC_TRY(inner_gap, proc_relative_residual(inner_out, u_float));
  PROC_TRY(value_gap, proc_relative_residual(value_out, v_float));
  return qo::value_add(inner_gap, value_gap);
}

qo::PyResult piecewise_evaluate_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(x, proc_subscript(inputs, "x"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(left_rel, proc_subscript(inputs, "left_rel"));
  PROC_TRY(left, in_left_piece(left_rel, c, x));
  PROC_TRY(piece, proc_subscript(outputs, "piece"));
  if (!qo::value_eq(piece, qo::value_float(left ? 1.0 : 2.0))) return qo::value_float(1.0);
  PROC_TRY(formula, proc_subscript(inputs, left ? "e1" : "e2"));
  PROC_TRY(exact, read_at(formula, x));
  PROC_TRY(f, qo::builtin_float(exact));
  PROC_TRY(value, proc_subscript(outputs, "value"));
  return proc_relative_residual(value, f);
}

qo::PyResult evaluate_function_solve(qo::Value expression, qo::Value x) {
  return undefined_at(evaluated(expression, x), "f(", x, ") is not defined: ");
}

qo::PyResult composite_function_value_solve(qo::Value f, qo::Value g, qo::Value x, qo::Value order) {
  auto [inner, outer] = composition_order(f, g, order);
  auto values = composed(inner, outer, x);
  if (!values) {
    return undefined_at(std::unexpected(std::move(values.error())), "the composition is not defined at x = ", x, ": ");
  }
  PROC_TRY(u, qo::builtin_float(values->first));
  PROC_TRY(v, qo::builtin_float(values->second));
  return qo::value_dict({{proc_str("inner"), std::move(u)}, {proc_str("value"), std::move(v)}});
}

qo::PyResult piecewise_evaluate_solve(qo::Value e1, qo::Value left_rel, qo::Value c, qo::Value e2, qo::Value x) {
  PROC_CHECK(proc_number_input(qo::value_dict({{proc_str("c"), c}, {proc_str("x"), x}})));
  PROC_TRY(known, qo::value_contains(qo::value_tuple({proc_str("<"), proc_str("<=")}), left_rel));
  if (!known) return qo::error_value("the first piece must be for x < c or x <= c");
  PROC_TRY(left, in_left_piece(left_rel, c, x));
  PROC_TRY(v, undefined_at(proc_check_function_formula(left ? e1 : e2, x), "f(", x, ") is not defined: "));
  PROC_TRY(value, qo::builtin_float(v));
  return qo::value_dict(
      {{proc_str("value"), std::move(value)}, {proc_str("piece"), qo::value_float(left ? 1.0 : 2.0)}});
}

qo::PyResult domain_sqrt_over_linear_fmt(const qo::Value& v) {
  PROC_TRY(x, qo::builtin_float(v));
  PROC_TRY(text, qo::value_format(x, ".10g"));
  return proc_str(text);
}

qo::PyResult domain_sqrt_over_linear_domain(const qo::Value& a, const qo::Value& b, const qo::Value& c,
                                            const qo::Value& d, bool strict) {
  PROC_TRY(boundary, exact_zero_of(a, b));
  PROC_TRY(opens_right, qo::value_lt(qo::value_int(0), a));
  PROC_TRY(removed, removed_point(c, d, boundary, opens_right, strict));
  PROC_TRY(text, domain_text(boundary, removed, opens_right, strict));
  return qo::value_tuple(
      {std::move(boundary), proc_str(side_of(opens_right, strict)), std::move(removed), proc_str(text)});
}

qo::PyResult domain_sqrt_over_linear_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d,
                                           qo::Value root_in_denominator) {
  PROC_CHECK(proc_number_input(
      qo::value_dict({{proc_str("a"), a}, {proc_str("b"), b}, {proc_str("c"), c}, {proc_str("d"), d}})));
  if (proc_is_zero(a)) return qo::error_value("a must not be 0 (no x under the root)");
  if (proc_is_zero(c) && proc_is_zero(d)) return qo::error_value("the denominator is 0 for every x");
  PROC_TRY(built, domain_sqrt_over_linear_domain(a, b, c, d, qo::value_truthy(root_in_denominator)));
  const std::vector<qo::Value> parts = built.seq().items;
  PROC_TRY(boundary, qo::builtin_float(parts[0]));
  qo::Value excluded = qo::value_none();
  if (!parts[2].is(qo::Kind::None)) {
    PROC_TRY(point, qo::builtin_float(parts[2]));
    excluded = std::move(point);
  }
  return qo::value_dict({{proc_str("boundary"), std::move(boundary)},
                         {proc_str("side"), parts[1]},
                         {proc_str("excluded"), std::move(excluded)},
                         {proc_str("domain"), parts[3]}});
}

qo::PyResult domain_sqrt_over_linear_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(d, proc_subscript(inputs, "d"));
  PROC_TRY(root_in_denominator, qo::dict_get(inputs, proc_str("root_in_denominator")));
  PROC_TRY(built, domain_sqrt_over_linear_domain(a, b, c, d, qo::value_truthy(root_in_denominator)));
  const std::vector<qo::Value> parts = built.seq().items;
  PROC_TRY(boundary, proc_subscript(outputs, "boundary"));
  PROC_TRY(r, linear_gap(a, b, boundary, true));
  PROC_TRY(side, proc_subscript(outputs, "side"));
  PROC_TRY(domain, proc_subscript(outputs, "domain"));
  const int wrong = int(!qo::value_eq(side, parts[1])) + int(!qo::value_eq(domain, parts[3]));
  PROC_TRY(residual, qo::value_add(r, qo::value_int(wrong)));
  PROC_TRY(excluded, proc_subscript(outputs, "excluded"));
  const bool none_expected = parts[2].is(qo::Kind::None);
  if (none_expected != excluded.is(qo::Kind::None)) return qo::value_add(residual, qo::value_float(1.0));
  if (none_expected) return residual;
  PROC_TRY(gap, linear_gap(c, d, excluded, false));
  return qo::value_add(residual, gap);
}

}  // namespace tessary
