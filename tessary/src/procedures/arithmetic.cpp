// The percent procedures: what percent a part is, the whole from a part,
// a percent of a number and a percent change; arithmetic with two
// fractions; and the exact value of a typed arithmetic expression.
//
// Every solve body first refuses inputs that are not finite numbers, then
// computes in the runtime's operators: 100 × part ÷ whole rather than
// part ÷ whole × 100, since the two differ in the last bit (1 of 3 is
// 33.333333333333336 percent, not 33.33333333333333). Where that first
// product overflows although the answer fits, the division comes first
// instead; an answer beyond the doubles is refused as too large by the
// result wrapper.
// Fractions are combined exactly by the runtime's Fractions, which are
// always in lowest terms with a positive denominator; the check recomputes
// the result by the schoolbook formulas on plain integers instead.
//
// A typed expression passes a gate of admitted characters before the shared
// formula reader evaluates it exactly; its check reads the expression afresh
// and also measures what the numerator and denominator lost on their way to
// doubles.
#include "procedures/arithmetic.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/formula.h"
#include "helpers/formulatext.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/re.h"
#include "qo/base/text.h"
#include "qo/runtime/methods.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

qo::PyResult check_pair(std::string_view first, const qo::Value& a, std::string_view second, const qo::Value& b) {
  return proc_number_input(qo::value_dict({{proc_str(first), a}, {proc_str(second), b}}));
}

// 100 × x, with the Int 100 on the left as the procedures write it.
qo::PyResult hundred_times(const qo::Value& x) { return qo::value_mul(qo::value_int(100), x); }

// "increase", "decrease" or "no change" from the old value to the new one.
qo::PyResult change_direction(const qo::Value& old_value, const qo::Value& new_value) {
  PROC_TRY(rising, qo::value_lt(old_value, new_value));
  if (rising) return proc_str("increase");
  PROC_TRY(falling, qo::value_lt(new_value, old_value));
  return proc_str(falling ? "decrease" : "no change");
}

// The relative residual of answer × factor against 100 × base; where either
// product overflows, of (answer ÷ 100) × factor against base, which holds
// the same relation a hundred times smaller.
qo::PyResult hundredfold_residual(const qo::Value& answer, const qo::Value& factor, const qo::Value& base) {
  PROC_TRY(lhs, qo::value_mul(answer, factor));
  PROC_TRY(rhs, hundred_times(base));
  if (proc_is_finite(lhs) && proc_is_finite(rhs)) return proc_relative_residual(std::move(lhs), std::move(rhs));
  PROC_TRY(hundredth, qo::value_truediv(answer, qo::value_int(100)));
  PROC_TRY(smaller, qo::value_mul(hundredth, factor));
  return proc_relative_residual(std::move(smaller), base);
}

// The residual of out[output] × in[input] = 100 × in[base].
qo::PyResult product_residual(const qo::Value& in, const qo::Value& out, std::string_view output,
                              std::string_view input, std::string_view base) {
  PROC_TRY(answer, proc_subscript(out, output));
  PROC_TRY(factor, proc_subscript(in, input));
  PROC_TRY(given, proc_subscript(in, base));
  return hundredfold_residual(answer, factor, given);
}

// The four operations keyed by their signs, each computed before the one
// asked for is looked up; a quotient by 0 is None.
qo::PyResult fraction_results(const qo::Value& f1, const qo::Value& f2) {
  PROC_TRY(sum, qo::value_add(f1, f2));
  PROC_TRY(difference, qo::value_sub(f1, f2));
  PROC_TRY(product, qo::value_mul(f1, f2));
  qo::Value quotient = qo::value_none();
  if (qo::value_truthy(f2)) {
    PROC_TRY(divided, qo::value_truediv(f1, f2));
    quotient = std::move(divided);
  }
  return qo::value_dict({{proc_str("+"), std::move(sum)},
                         {proc_str("-"), std::move(difference)},
                         {proc_str("*"), std::move(product)},
                         {proc_str("/"), std::move(quotient)}});
}

qo::PyResult integer_pair(qo::PyResult numerator, qo::PyResult denominator) {
  if (!numerator) return numerator;
  if (!denominator) return denominator;
  return qo::value_tuple({std::move(*numerator), std::move(*denominator)});
}

// Whether a double holds a whole number: x == int(x).
qo::Result<bool> is_whole(const qo::Value& x) {
  PROC_TRY(whole, qo::builtin_int(x));
  return qo::value_eq(x, whole);
}

// Whether n/dd is not a reduced fraction with a positive denominator,
// tested in the order: sign, wholeness of each, common divisor.
qo::Result<bool> not_lowest_terms(const qo::Value& n, const qo::Value& dd) {
  PROC_TRY(not_positive, qo::value_le(dd, qo::value_int(0)));
  if (not_positive) return true;
  PROC_TRY(whole_n, is_whole(n));
  if (!whole_n) return true;
  PROC_TRY(whole_dd, is_whole(dd));
  if (!whole_dd) return true;
  PROC_TRY(int_n, qo::builtin_int(n));
  PROC_TRY(int_dd, qo::builtin_int(dd));
  PROC_TRY(divisor, qo::math_gcd2(int_n, int_dd));
  return !qo::value_eq(divisor, qo::value_int(1));
}

qo::PyResult fraction_arithmetic_residual(const qo::Value& inputs, const qo::Value& outputs) {
  std::vector<qo::Value> terms;
  for (std::string_view name : {"a", "b", "c", "d"}) {
    PROC_TRY(given, proc_subscript(inputs, name));
    PROC_TRY(term, qo::builtin_int(given));
    terms.push_back(std::move(term));
  }
  PROC_TRY(op, proc_subscript(inputs, "op"));
  PROC_TRY(expected, fraction_arithmetic_apply(terms[0], terms[1], terms[2], terms[3], op));
  const qo::Value& en = expected.seq().items[0];
  const qo::Value& ed = expected.seq().items[1];
  PROC_TRY(n, proc_subscript(outputs, "numerator"));
  PROC_TRY(dd, proc_subscript(outputs, "denominator"));
  PROC_TRY(refused, not_lowest_terms(n, dd));
  if (refused) return qo::value_float(1.0);
  PROC_TRY(answer_cross, qo::value_mul(n, ed));
  PROC_TRY(expected_cross, qo::value_mul(en, dd));
  PROC_TRY(cross, proc_relative_gap(std::move(answer_cross), std::move(expected_cross)));
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(quotient, qo::value_truediv(n, dd));
  PROC_TRY(value_gap, proc_relative_residual(std::move(value), std::move(quotient)));
  return qo::value_add(cross, value_gap);
}

qo::PyResult not_an_arithmetic_expression() {
  return qo::error_value("only numbers, + - * / ^ and parentheses are allowed");
}

// Digits, white space and the signs of arithmetic, at least one. A letter
// never passes, so neither does a named constant, a function or a word the
// normalisation wrote for a sign.
const qo::PyResult& order_of_operations_allowed_init() {
  static thread_local const qo::PyResult allowed = qo::re_compile("^[\\d\\s.+\\-*/^()\\[\\]]+$", 0);
  return allowed;
}

qo::PyResult read_arithmetic(const qo::Value& expression) {
  return proc_read_formula(expression, qo::value_none(), qo::value_none());
}

}  // namespace

qo::PyResult what_percent_check(const qo::Value& in, const qo::Value& out) {
  return product_residual(in, out, "percent", "whole", "part");
}

qo::PyResult percent_of_what_check(const qo::Value& in, const qo::Value& out) {
  return product_residual(in, out, "whole", "p", "part");
}

// Measured against p × x alone: the recomputed 100 × result takes no part
// in the scale. Where p × x overflows, result against (p ÷ 100) × x.
qo::PyResult percent_of_number_check(const qo::Value& in, const qo::Value& out) {
  PROC_TRY(result, proc_subscript(out, "result"));
  PROC_TRY(lhs, qo::value_mul(result, qo::value_int(100)));
  PROC_TRY(p, proc_subscript(in, "p"));
  PROC_TRY(x, proc_subscript(in, "x"));
  PROC_TRY(rhs, qo::value_mul(p, x));
  if (proc_is_finite(lhs) && proc_is_finite(rhs)) return proc_relative_gap(std::move(lhs), std::move(rhs));
  PROC_TRY(hundredth, qo::value_truediv(p, qo::value_int(100)));
  PROC_TRY(smaller, qo::value_mul(hundredth, x));
  return proc_relative_gap(std::move(result), std::move(smaller));
}

// The three outputs checked one by one and their residuals summed, a wrong
// direction word counting 1.
qo::PyResult percent_change_check(const qo::Value& in, const qo::Value& out) {
  PROC_TRY(old_value, proc_subscript(in, "old"));
  PROC_TRY(new_value, proc_subscript(in, "new"));
  PROC_TRY(change, proc_subscript(out, "percent_change"));
  PROC_TRY(step, qo::value_sub(new_value, old_value));
  PROC_TRY(r1, hundredfold_residual(change, old_value, step));
  PROC_TRY(difference, proc_subscript(out, "difference"));
  PROC_TRY(given_step, qo::value_sub(new_value, old_value));
  PROC_TRY(r2, proc_relative_residual(std::move(difference), std::move(given_step)));
  PROC_TRY(direction, proc_subscript(out, "direction"));
  PROC_TRY(expected, change_direction(old_value, new_value));
  qo::Value r3 = qo::value_bool(!qo::value_eq(direction, expected));
  PROC_TRY(sum, qo::value_add(r1, r2));
  return qo::value_add(sum, r3);
}

qo::PyResult order_of_operations_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(expression, proc_subscript(inputs, "expression"));
  PROC_TRY(exact, read_arithmetic(expression));
  PROC_TRY(value, proc_subscript(outputs, "value"));
  PROC_TRY(exact_float, qo::builtin_float(exact));
  PROC_TRY(residual, proc_relative_residual(std::move(value), std::move(exact_float)));
  if (!exact.is(qo::Kind::Fraction)) return qo::builtin_float(residual);
  PROC_TRY(numerator, qo::dict_get(outputs, proc_str("numerator")));
  if (numerator.is(qo::Kind::None)) return qo::value_float(1.0);
  PROC_TRY(denominator, proc_subscript(outputs, "denominator"));
  PROC_TRY(not_positive, qo::value_le(denominator, qo::value_int(0)));
  if (not_positive) return qo::value_float(1.0);
  PROC_TRY(gap, proc_parts_gap(numerator, denominator, exact));
  PROC_TRY(sum, qo::value_add(residual, gap));
  return qo::builtin_float(sum);
}

qo::PyResult fraction_arithmetic_apply(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& d,
                                       const qo::Value& op) {
  PROC_TRY(ad, qo::value_mul(a, d));
  PROC_TRY(cb, qo::value_mul(c, b));
  PROC_TRY(bd, qo::value_mul(b, d));
  PROC_TRY(sum, integer_pair(qo::value_add(ad, cb), bd));
  PROC_TRY(difference, integer_pair(qo::value_sub(ad, cb), bd));
  PROC_TRY(product, integer_pair(qo::value_mul(a, c), bd));
  PROC_TRY(quotient, integer_pair(ad, qo::value_mul(b, c)));
  qo::Value formulas = qo::value_dict({{proc_str("+"), std::move(sum)},
                                       {proc_str("-"), std::move(difference)},
                                       {proc_str("*"), std::move(product)},
                                       {proc_str("/"), std::move(quotient)}});
  return qo::value_getitem(formulas, op);
}

double fraction_arithmetic_check(const qo::Value& inputs, const qo::Value& outputs) {
  return proc_residual_or_nan(fraction_arithmetic_residual(inputs, outputs));
}

qo::PyResult fraction_arithmetic_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value op) {
  if (proc_is_zero(b) || proc_is_zero(d)) return qo::error_value("a denominator must not be 0");
  PROC_TRY(f1, proc_fraction_of(a, b));
  PROC_TRY(f2, proc_fraction_of(c, d));
  if (qo::value_eq(op, proc_str("/")) && proc_is_zero(f2)) return qo::error_value("division by the fraction 0");
  PROC_TRY(results, fraction_results(f1, f2));
  PROC_TRY(r, qo::value_getitem(results, op));
  PROC_TRY(numerator, proc_numerator(r));
  PROC_TRY(denominator, proc_denominator(r));
  PROC_TRY(numerator_output, proc_whole_output(numerator));
  PROC_TRY(denominator_output, proc_whole_output(denominator));
  PROC_TRY(value, qo::builtin_float(r));
  return qo::value_dict({{proc_str("numerator"), std::move(numerator_output)},
                         {proc_str("denominator"), std::move(denominator_output)},
                         {proc_str("value"), std::move(value)}});
}

qo::PyResult what_percent_solve(qo::Value part, qo::Value whole) {
  PROC_CHECK(check_pair("part", part, "whole", whole));
  if (proc_is_zero(whole)) return qo::error_value("the whole must not be 0");
  PROC_TRY(percent, proc_product_over(qo::value_int(100), part, whole));
  return qo::value_dict({{proc_str("percent"), std::move(percent)}});
}

qo::PyResult percent_of_what_solve(qo::Value part, qo::Value p) {
  PROC_CHECK(check_pair("part", part, "p", p));
  if (proc_is_zero(p)) return qo::error_value("p must not be 0 (0% of every number is 0)");
  PROC_TRY(whole, proc_product_over(part, qo::value_int(100), p));
  return qo::value_dict({{proc_str("whole"), std::move(whole)}});
}

qo::PyResult percent_of_number_solve(qo::Value p, qo::Value x) {
  PROC_CHECK(check_pair("p", p, "x", x));
  PROC_TRY(result, proc_product_over(p, x, qo::value_int(100)));
  return qo::value_dict({{proc_str("result"), std::move(result)}});
}

qo::PyResult percent_change_solve(qo::Value old_value, qo::Value new_value) {
  PROC_CHECK(check_pair("old", old_value, "new", new_value));
  PROC_TRY(not_positive, qo::value_le(old_value, qo::value_int(0)));
  if (not_positive)
    return qo::error_value("the original value must be positive (a percent change is measured from it)");
  PROC_TRY(difference, qo::value_sub(new_value, old_value));
  PROC_TRY(percent_change, proc_product_over(qo::value_int(100), difference, old_value));
  PROC_TRY(direction, change_direction(old_value, new_value));
  return qo::value_dict({{proc_str("percent_change"), std::move(percent_change)},
                         {proc_str("difference"), std::move(difference)},
                         {proc_str("direction"), std::move(direction)}});
}

qo::PyResult order_of_operations_solve(qo::Value expression) {
  if (!expression.is(qo::Kind::Str)) return not_an_arithmetic_expression();
  PROC_TRY(normal, proc_normalize_formula_text(expression));
  PROC_TRY(allowed, proc_pattern_matches(order_of_operations_allowed_init(),
                                         qo::text_replace(normal.text(), " divided by ", "/")));
  if (!allowed) return not_an_arithmetic_expression();
  // The reader gets the text as typed: it normalises and rewrites it itself.
  PROC_TRY(v, read_arithmetic(expression));
  return proc_exact_value_parts(std::move(v));
}

}  // namespace tessary
