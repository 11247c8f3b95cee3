// The percent procedures: what percent a part is, the whole from a part,
// a percent of a number and a percent change.
//
// Every solve body first refuses inputs that are not finite numbers, then
// computes in the runtime's operators: 100 × part ÷ whole rather than
// part ÷ whole × 100, since the two differ in the last bit (1 of 3 is
// 33.333333333333336 percent, not 33.33333333333333). An overflow is not
// refused here: its infinite answer fails the check and is withheld.
#include "arithmetic.h"

#include <string_view>
#include <utility>

#include "helpers.h"
#include "wrap.h"

namespace tessary {

namespace {

qo::Value str(std::string_view text) { return qo::value_from_str(text); }

qo::PyResult check_pair(std::string_view first, const qo::Value& a, std::string_view second, const qo::Value& b) {
  return proc_number_input(qo::value_dict({{str(first), a}, {str(second), b}}));
}

// Whether the value equals the Int 0 by script equality, so 0.0 and -0.0
// match too.
bool is_zero(const qo::Value& v) { return qo::value_eq(v, qo::value_int(0)); }

// 100 × x, with the Int 100 on the left as the procedures write it.
qo::PyResult hundred_times(const qo::Value& x) { return qo::value_mul(qo::value_int(100), x); }

// "increase", "decrease" or "no change" from the old value to the new one.
qo::PyResult change_direction(const qo::Value& old_value, const qo::Value& new_value) {
  PROC_TRY(rising, qo::value_lt(old_value, new_value));
  if (rising) return str("increase");
  PROC_TRY(falling, qo::value_lt(new_value, old_value));
  return str(falling ? "decrease" : "no change");
}

// The relative residual of a product recomputed from an output against the
// same product from the inputs: out[output] × in[input] against 100 × in[base].
qo::PyResult product_residual(const qo::Value& in, const qo::Value& out, std::string_view output,
                              std::string_view input, std::string_view base) {
  PROC_TRY(answer, proc_subscript(out, output));
  PROC_TRY(factor, proc_subscript(in, input));
  PROC_TRY(lhs, qo::value_mul(answer, factor));
  PROC_TRY(given, proc_subscript(in, base));
  PROC_TRY(rhs, hundred_times(given));
  return proc_relative_residual(std::move(lhs), std::move(rhs));
}

qo::PyResult what_percent_check(const qo::Value& in, const qo::Value& out) {
  return product_residual(in, out, "percent", "whole", "part");
}

qo::PyResult percent_of_what_check(const qo::Value& in, const qo::Value& out) {
  return product_residual(in, out, "whole", "p", "part");
}

// Measured against p × x alone: the recomputed 100 × result takes no part
// in the scale.
qo::PyResult percent_of_number_check(const qo::Value& in, const qo::Value& out) {
  PROC_TRY(result, proc_subscript(out, "result"));
  PROC_TRY(lhs, qo::value_mul(result, qo::value_int(100)));
  PROC_TRY(p, proc_subscript(in, "p"));
  PROC_TRY(x, proc_subscript(in, "x"));
  PROC_TRY(rhs, qo::value_mul(p, x));
  return proc_relative_gap(std::move(lhs), std::move(rhs));
}

// The three outputs checked one by one and their residuals summed, a wrong
// direction word counting 1.
qo::PyResult percent_change_check(const qo::Value& in, const qo::Value& out) {
  PROC_TRY(old_value, proc_subscript(in, "old"));
  PROC_TRY(new_value, proc_subscript(in, "new"));
  PROC_TRY(change, proc_subscript(out, "percent_change"));
  PROC_TRY(lhs, qo::value_mul(change, old_value));
  PROC_TRY(step, qo::value_sub(new_value, old_value));
  PROC_TRY(rhs, hundred_times(step));
  PROC_TRY(r1, proc_relative_residual(std::move(lhs), std::move(rhs)));
  PROC_TRY(difference, proc_subscript(out, "difference"));
  PROC_TRY(given_step, qo::value_sub(new_value, old_value));
  PROC_TRY(r2, proc_relative_residual(std::move(difference), std::move(given_step)));
  PROC_TRY(direction, proc_subscript(out, "direction"));
  PROC_TRY(expected, change_direction(old_value, new_value));
  qo::Value r3 = qo::value_bool(!qo::value_eq(direction, expected));
  PROC_TRY(sum, qo::value_add(r1, r2));
  return qo::value_add(sum, r3);
}

}  // namespace

qo::PyResult what_percent_solve(qo::Value part, qo::Value whole) {
  PROC_CHECK(check_pair("part", part, "whole", whole));
  if (is_zero(whole)) return qo::error_value("the whole must not be 0");
  PROC_TRY(scaled, hundred_times(part));
  PROC_TRY(percent, qo::value_truediv(scaled, whole));
  return qo::value_dict({{str("percent"), std::move(percent)}});
}

qo::NativeResult what_percent_wrap(qo::PyResult solved, const qo::InputMap& inputs) {
  return proc_wrap(std::move(solved), inputs, what_percent_check);
}

qo::PyResult percent_of_what_solve(qo::Value part, qo::Value p) {
  PROC_CHECK(check_pair("part", part, "p", p));
  if (is_zero(p)) return qo::error_value("p must not be 0 (0% of every number is 0)");
  PROC_TRY(scaled, qo::value_mul(part, qo::value_int(100)));
  PROC_TRY(whole, qo::value_truediv(scaled, p));
  return qo::value_dict({{str("whole"), std::move(whole)}});
}

qo::NativeResult percent_of_what_wrap(qo::PyResult solved, const qo::InputMap& inputs) {
  return proc_wrap(std::move(solved), inputs, percent_of_what_check);
}

qo::PyResult percent_of_number_solve(qo::Value p, qo::Value x) {
  PROC_CHECK(check_pair("p", p, "x", x));
  PROC_TRY(product, qo::value_mul(p, x));
  PROC_TRY(result, qo::value_truediv(product, qo::value_int(100)));
  return qo::value_dict({{str("result"), std::move(result)}});
}

qo::NativeResult percent_of_number_wrap(qo::PyResult solved, const qo::InputMap& inputs) {
  return proc_wrap(std::move(solved), inputs, percent_of_number_check);
}

qo::PyResult percent_change_solve(qo::Value old_value, qo::Value new_value) {
  PROC_CHECK(check_pair("old", old_value, "new", new_value));
  PROC_TRY(not_positive, qo::value_le(old_value, qo::value_int(0)));
  if (not_positive)
    return qo::error_value("the original value must be positive (a percent change is measured from it)");
  PROC_TRY(difference, qo::value_sub(new_value, old_value));
  PROC_TRY(scaled, hundred_times(difference));
  PROC_TRY(percent_change, qo::value_truediv(scaled, old_value));
  PROC_TRY(direction, change_direction(old_value, new_value));
  return qo::value_dict({{str("percent_change"), std::move(percent_change)},
                         {str("difference"), std::move(difference)},
                         {str("direction"), std::move(direction)}});
}

qo::NativeResult percent_change_wrap(qo::PyResult solved, const qo::InputMap& inputs) {
  return proc_wrap(std::move(solved), inputs, percent_change_check);
}

}  // namespace tessary
