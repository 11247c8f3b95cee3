// Quadratic and absolute-value inequalities.
//
// The roots of the quadratic come from the cancellation-free form of the
// formula, q = -(b + copysign(sqrt(D), b)) / 2 with the roots q/a and c/q
// (helpers/quadratic.h), so a root near 0 keeps its digits beside a large
// one; whether there are two is decided on the exact discriminant. Whether the set
// lies between the roots follows from the relation and the sign of a; for
// |a x + b| it follows from the relation alone, since a and -a with -b give
// the same absolute value. A double or complex root, a zero a and a bound
// c <= 0 are refused rather than given answers of another shape; points
// that coincide or overflow in doubles are not refused and fail the check.
#include "procedures/inequalities.h"

#include <string>
#include <utility>
#include <vector>

#include "helpers/frame.h"
#include "helpers/quadratic.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/format.h"

namespace tessary {

namespace {

// Whether the relation is one of `first` and `second`.
qo::Result<bool> relation_in(const qo::Value& rel, std::string_view first, std::string_view second) {
  return qo::value_contains(qo::value_tuple({proc_str(first), proc_str(second)}), rel);
}

qo::Result<std::string> proc_fmt_10g(const qo::Value& v) { return qo::value_format(v, ".10g"); }

// Whether a quadratic with leading coefficient a is rel 0 between its
// roots: below 0 there when a > 0.
qo::Result<bool> quadratic_between(const qo::Value& a, const qo::Value& rel) {
  PROC_TRY(below, relation_in(rel, "<", "<="));
  PROC_TRY(upward, qo::value_lt(qo::value_int(0), a));
  return below == upward;
}

qo::Value region_word(bool between) { return proc_str(between ? "between" : "outside"); }

// The outputs both procedures give: the two points sorted under their
// keys, the region and the text of the set.
qo::PyResult inequality_outputs(std::string_view low_key, std::string_view high_key, qo::Value p1, qo::Value p2,
                                const qo::Value& rel, bool between) {
  PROC_TRY(sorted, qo::builtin_sorted(qo::value_list({std::move(p1), std::move(p2)})));
  const qo::Value low = sorted.seq().items[0];
  const qo::Value high = sorted.seq().items[1];
  PROC_TRY(solution, proc_solution_set_text(low, high, rel, qo::value_bool(between)));
  return proc_dict({{low_key, low}, {high_key, high}, {"region", region_word(between)}, {"solution", solution}});
}

// 1 when the region word is not the expected one, else 0.
qo::PyResult wrong_region(const qo::Value& outputs, bool between) {
  PROC_TRY(region, proc_subscript(outputs, "region"));
  return qo::value_bool(!qo::value_eq(region, region_word(between)));
}

// |sum(terms)| / (sum of |term|, or 1.0 when that is 0).
qo::PyResult relative_sum(const std::vector<qo::Value>& terms) {
  PROC_TRY(sum, qo::builtin_sum(qo::value_list(terms)));
  PROC_TRY(sizes, proc_map(qo::value_list(terms), qo::builtin_abs));
  PROC_TRY(size, qo::builtin_sum(qo::value_list(sizes)));
  PROC_TRY(value, qo::builtin_abs(sum));
  return qo::value_truediv(value, qo::value_truthy(size) ? size : qo::value_float(1.0));
}

// How far x is from a root of a x^2 + b x + c, relative to the terms.
qo::PyResult quadratic_root_error(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& x) {
  PROC_TRY(ax, qo::value_mul(a, x));
  PROC_TRY(axx, qo::value_mul(ax, x));
  PROC_TRY(bx, qo::value_mul(b, x));
  return relative_sum({axx, bx, c});
}

// |(r1 + r2) + b/a| / max(1.0, |b/a|, |r1|, |r2|): Vieta's sum of the
// roots, measured against the roots too, since two large roots of opposite
// signs sum to a small b/a.
qo::PyResult root_sum_error(const qo::Value& a, const qo::Value& b, const qo::Value& r1, const qo::Value& r2) {
  PROC_TRY(sum, qo::value_add(r1, r2));
  PROC_TRY(ratio, qo::value_truediv(b, a));
  PROC_TRY(gap, qo::value_add(sum, ratio));
  return proc_scaled_gap(gap, {ratio, r1, r2});
}

// || a x + b | - c| / m: how far x is from a boundary point.
qo::PyResult boundary_error(const qo::Value& ax_b, const qo::Value& c, const qo::Value& m) {
  PROC_TRY(size, qo::builtin_abs(ax_b));
  PROC_TRY(gap, qo::value_sub(size, c));
  PROC_TRY(numerator, qo::builtin_abs(gap));
  return qo::value_truediv(numerator, m);
}

// max(1.0, c, |a·lower|, |a·upper|, |b|): the size of the terms the
// boundary tests compare, so that a·x + b, which cancels to ±c where b is
// large, is measured against them and not against c alone.
qo::PyResult boundary_scale(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& lower,
                            const qo::Value& upper) {
  PROC_TRY(a_lower, qo::value_mul(a, lower));
  PROC_TRY(a_upper, qo::value_mul(a, upper));
  std::vector<qo::Value> sizes{qo::value_float(1.0), c};
  for (const qo::Value& v : {a_lower, a_upper, b}) {
    PROC_TRY(size, qo::builtin_abs(v));
    sizes.push_back(std::move(size));
  }
  return qo::builtin_max({qo::value_list(std::move(sizes))});
}

qo::PyResult linear_value(const qo::Value& a, const qo::Value& b, const qo::Value& x) {
  PROC_TRY(ax, qo::value_mul(a, x));
  return qo::value_add(ax, b);
}

}  // namespace

qo::PyResult proc_solution_set_text(const qo::Value& lo, const qo::Value& hi, const qo::Value& rel,
                                    const qo::Value& between) {
  PROC_TRY(strict, relation_in(rel, "<", ">"));
  PROC_TRY(low, proc_fmt_10g(lo));
  PROC_TRY(high, proc_fmt_10g(hi));
  if (qo::value_truthy(between)) {
    const std::string op = strict ? "<" : "<=";
    return proc_str(low + " " + op + " x " + op + " " + high);
  }
  const std::string left = strict ? "<" : "<=";
  const std::string right = strict ? ">" : ">=";
  return proc_str("x " + left + " " + low + " or x " + right + " " + high);
}

qo::PyResult quadratic_inequality_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value rel) {
  PROC_CHECK(proc_finite_inputs({{"a", a}, {"b", b}, {"c", c}}));
  if (proc_is_zero(a)) return qo::error_value("a must not be 0 (not a quadratic)");
  PROC_TRY(discriminant, proc_exact_discriminant(a, b, c));
  PROC_TRY(no_two_roots, qo::value_le(discriminant, qo::value_int(0)));
  if (no_two_roots) {
    return qo::error_value(
        "refused: the quadratic has no two distinct real roots (this capability answers that case only)");
  }
  PROC_TRY(roots, proc_quadratic_real_roots(a, b, c, "r1", "r2"));
  PROC_TRY(between, quadratic_between(a, rel));
  return inequality_outputs("r1", "r2", roots.seq().items[0], roots.seq().items[1], rel, between);
}

qo::PyResult quadratic_inequality_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(rel, proc_subscript(inputs, "rel"));
  PROC_TRY(r1, proc_subscript(outputs, "r1"));
  PROC_TRY(r2, proc_subscript(outputs, "r2"));
  qo::Value r = qo::value_float(0.0);
  for (const qo::Value& x : {r1, r2}) {
    PROC_TRY(error, quadratic_root_error(a, b, c, x));
    PROC_TRY(worst, qo::builtin_max({r, error}));
    r = std::move(worst);
  }
  PROC_TRY(vieta, root_sum_error(a, b, r1, r2));
  PROC_TRY(misordered, qo::value_le(r2, r1));
  PROC_TRY(between, quadratic_between(a, rel));
  PROC_TRY(region, wrong_region(outputs, between));
  PROC_TRY(flags, qo::value_add(qo::value_bool(misordered), region));
  return qo::builtin_sum(qo::value_list({r, vieta, flags}));
}

qo::PyResult abs_linear_inequality_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value rel) {
  PROC_CHECK(proc_finite_inputs({{"a", a}, {"b", b}, {"c", c}}));
  if (proc_is_zero(a)) return qo::error_value("a must not be 0 (no x inside the absolute value)");
  PROC_TRY(empty_or_all, qo::value_le(c, qo::value_int(0)));
  if (empty_or_all) {
    return qo::error_value("c must be positive (with c <= 0 the solution set is empty, a point or every x)");
  }
  PROC_TRY(minus_c, qo::value_neg(c));
  PROC_TRY(low_gap, qo::value_sub(minus_c, b));
  PROC_TRY(p1, qo::value_truediv(low_gap, a));
  PROC_TRY(high_gap, qo::value_sub(c, b));
  PROC_TRY(p2, qo::value_truediv(high_gap, a));
  PROC_TRY(between, relation_in(rel, "<", "<="));
  return inequality_outputs("lower", "upper", std::move(p1), std::move(p2), rel, between);
}

qo::PyResult abs_linear_inequality_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(c, proc_subscript(inputs, "c"));
  PROC_TRY(rel, proc_subscript(inputs, "rel"));
  PROC_TRY(lower, proc_subscript(outputs, "lower"));
  PROC_TRY(upper, proc_subscript(outputs, "upper"));
  PROC_TRY(m, boundary_scale(a, b, c, lower, upper));
  PROC_TRY(at_lower, linear_value(a, b, lower));
  PROC_TRY(at_upper, linear_value(a, b, upper));
  PROC_TRY(t1, boundary_error(at_lower, c, m));
  PROC_TRY(t2, boundary_error(at_upper, c, m));
  PROC_TRY(opposite, qo::value_add(at_lower, at_upper));
  PROC_TRY(opposite_size, qo::builtin_abs(opposite));
  PROC_TRY(t3, qo::value_truediv(opposite_size, m));
  PROC_TRY(misordered, qo::value_lt(upper, lower));
  PROC_TRY(between, relation_in(rel, "<", "<="));
  PROC_TRY(region, wrong_region(outputs, between));
  PROC_TRY(t12, qo::value_add(t1, t2));
  PROC_TRY(flags, qo::value_add(qo::value_bool(misordered), region));
  return qo::builtin_sum(qo::value_list({t12, t3, flags}));
}

}  // namespace tessary
