// Rational and radical equations.
//
// a / (x + b) = c / (x + d) becomes a (x + d) = c (x + b), one linear
// equation solved exactly; the candidate is compared exactly with the
// excluded values -b and -d, so -1/10 is caught even where the same formula
// in doubles would land one unit in the last place away from -0.1.
//
// sqrt(a x + b) = c x + d is squared into u x^2 + v x + w = 0 with
// u = c^2, v = 2cd - a, w = d^2 - b. A root is kept when c x + d >= 0,
// decided exactly even for an irrational root: with x = (-v + s sqrt(D)) /
// (2u), c x + d has the sign of p + q sqrt(D) where p = -c v + 2u d and
// q = s c, and that sign is settled by comparing p^2 with q^2 D. The
// radicand needs no test: at a root of the squared equation it is a square.
#include "procedures/equations.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "helpers/frame.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/format.h"
#include "qo/runtime/methods.h"

namespace tessary {

namespace {

qo::Value int_value(int64_t n) { return qo::value_int(n); }

qo::Result<std::vector<qo::Value>> exact_all(std::initializer_list<qo::Value> values) {
  std::vector<qo::Value> exact;
  for (const qo::Value& v : values) {
    PROC_TRY(fraction, proc_exact_fraction(v));
    exact.push_back(std::move(fraction));
  }
  return exact;
}

// The inputs a, b, c and d of an equation solved exactly: refused unless
// finite, then each the exact value of its decimal text.
qo::Result<std::vector<qo::Value>> exact_finite_abcd(const qo::Value& a, const qo::Value& b, const qo::Value& c,
                                                     const qo::Value& d) {
  PROC_CHECK(proc_finite_inputs({{"a", a}, {"b", b}, {"c", c}, {"d", d}}));
  return exact_all({a, b, c, d});
}

// (0 < t) - (t < 0).
qo::PyResult sign_of(const qo::Value& t) {
  PROC_TRY(positive, qo::value_lt(int_value(0), t));
  PROC_TRY(negative, qo::value_lt(t, int_value(0)));
  return int_value(int64_t(positive) - int64_t(negative));
}

// m x + k, the product first.
qo::PyResult linear_at(const qo::Value& m, const qo::Value& x, const qo::Value& k) {
  PROC_TRY(product, qo::value_mul(m, x));
  return qo::value_add(product, k);
}

// Whether c x + d >= 0 exactly at an exact x.
qo::Result<bool> right_side_not_negative(const qo::Value& C, const qo::Value& x, const qo::Value& D) {
  PROC_TRY(right, linear_at(C, x, D));
  return qo::value_le(int_value(0), right);
}

// The two lists of a radical equation's roots: kept and extraneous.
struct RootLists {
  std::vector<qo::Value> solutions;
  std::vector<qo::Value> extraneous;

  void add(bool admissible, qo::Value value) { (admissible ? solutions : extraneous).push_back(std::move(value)); }
};

// The one root of the squared equation when it is linear (c = 0).
qo::Result<void> linear_root(const qo::Value& v, const qo::Value& w, const qo::Value& C, const qo::Value& D,
                             RootLists& roots) {
  PROC_TRY(minus_w, qo::value_neg(w));
  PROC_TRY(x0, qo::value_truediv(minus_w, v));
  PROC_TRY(admissible, right_side_not_negative(C, x0, D));
  PROC_TRY(value, qo::builtin_float(x0));
  roots.add(admissible, std::move(value));
  return {};
}

// The integer square roots of the numerator and denominator of an exact
// discriminant, when both are perfect squares.
qo::Result<std::optional<std::pair<qo::Value, qo::Value>>> exact_root(const qo::Value& discriminant) {
  PROC_TRY(n, proc_numerator(discriminant));
  PROC_TRY(m, proc_denominator(discriminant));
  PROC_TRY(rn, qo::math_isqrt(n));
  PROC_TRY(rd, qo::math_isqrt(m));
  PROC_TRY(rn2, qo::value_mul(rn, rn));
  PROC_TRY(rd2, qo::value_mul(rd, rd));
  if (!qo::value_eq(rn2, n) || !qo::value_eq(rd2, m)) return std::nullopt;
  return std::pair{std::move(rn), std::move(rd)};
}

// The coefficients of the squared equation and the inputs it came from.
struct Squared {
  qo::Value u, v, w, C, D;
};

// The root (-v + s sqrt(disc)) / (2u) when u, v or disc lie beyond the
// doubles (a tiny c makes u = c² underflow): every term divided by |v|
// exactly first, and the root nearer zero taken as 2w / (-v - s sqrt(disc))
// so that it does not cancel. Used only where the direct form fails.
qo::PyResult scaled_irrational_root(const Squared& e, const qo::Value& s, const qo::Value& discriminant) {
  if (proc_is_zero(e.v)) {
    PROC_TRY(minus_w, qo::value_neg(e.w));
    PROC_TRY(ratio, qo::value_truediv(minus_w, e.u));
    PROC_TRY(ratio_float, qo::builtin_float(ratio));
    PROC_TRY(size, qo::math_call("sqrt", ratio_float));
    return qo::value_mul(s, size);
  }
  PROC_TRY(v_size, qo::builtin_abs(e.v));
  PROC_TRY(v_sign, sign_of(e.v));
  PROC_TRY(vv, qo::value_mul(e.v, e.v));
  PROC_TRY(scaled_disc, qo::value_truediv(discriminant, vv));
  PROC_TRY(scaled_disc_float, qo::builtin_float(scaled_disc));
  PROC_TRY(t, qo::math_call("sqrt", scaled_disc_float));
  // -v/|v| - sign(v) t: the sum without cancellation, of size at least 1.
  PROC_TRY(minus_v_sign, qo::value_neg(v_sign));
  PROC_TRY(signed_t, qo::value_mul(minus_v_sign, t));
  PROC_TRY(far, qo::value_add(minus_v_sign, signed_t));
  if (qo::value_eq(s, minus_v_sign)) {
    PROC_TRY(two_u, qo::value_mul(int_value(2), e.u));
    PROC_TRY(bottom, qo::value_truediv(two_u, v_size));
    PROC_TRY(bottom_float, qo::builtin_float(bottom));
    if (proc_is_zero(bottom_float)) return qo::value_float(far.as_f64() < 0 ? -INFINITY : INFINITY);
    return qo::value_truediv(far, bottom_float);
  }
  PROC_TRY(two_w, qo::value_mul(int_value(2), e.w));
  PROC_TRY(top, qo::value_truediv(two_w, v_size));
  PROC_TRY(top_float, qo::builtin_float(top));
  return qo::value_truediv(top_float, far);
}

// The root (-v + s sqrt(disc)) / (2u) when disc is a perfect square:
// exact, and so is its admissibility.
qo::Result<void> rational_root(const Squared& e, const qo::Value& s, const std::pair<qo::Value, qo::Value>& root,
                               RootLists& roots) {
  const qo::Value args[] = {root.first, root.second};
  PROC_TRY(size, qo::rat_fraction_new(args));
  PROC_TRY(signed_size, qo::value_mul(s, size));
  PROC_TRY(minus_v, qo::value_neg(e.v));
  PROC_TRY(top, qo::value_add(minus_v, signed_size));
  PROC_TRY(two_u, qo::value_mul(int_value(2), e.u));
  PROC_TRY(x, qo::value_truediv(top, two_u));
  PROC_TRY(admissible, right_side_not_negative(e.C, x, e.D));
  PROC_TRY(value, qo::builtin_float(x));
  roots.add(admissible, std::move(value));
  return {};
}

// The irrational root: its admissibility from the exact sign of
// p + q sqrt(disc), its value in doubles.
qo::Result<void> irrational_root(const Squared& e, const qo::Value& s, const qo::Value& discriminant,
                                 RootLists& roots) {
  PROC_TRY(minus_c, qo::value_neg(e.C));
  PROC_TRY(two_u, qo::value_mul(int_value(2), e.u));
  PROC_TRY(cv, qo::value_mul(minus_c, e.v));
  PROC_TRY(ud, qo::value_mul(two_u, e.D));
  PROC_TRY(p, qo::value_add(cv, ud));
  PROC_TRY(q, qo::value_mul(s, e.C));
  PROC_TRY(sign, radical_equation_exact_sign(p, q, discriminant));
  PROC_TRY(admissible, qo::value_le(int_value(0), sign));
  PROC_TRY(minus_v, qo::value_neg(e.v));
  PROC_TRY(minus_v_float, qo::builtin_float(minus_v));
  PROC_TRY(disc_float, qo::builtin_float(discriminant));
  PROC_TRY(root, qo::math_call("sqrt", disc_float));
  PROC_TRY(signed_root, qo::value_mul(s, root));
  PROC_TRY(top, qo::value_add(minus_v_float, signed_root));
  PROC_TRY(bottom, qo::builtin_float(two_u));
  const bool lost =
      proc_is_zero(bottom) || !proc_is_finite(top) || (proc_is_zero(disc_float) && !proc_is_zero(discriminant));
  if (!lost) {
    PROC_TRY(value, qo::value_truediv(top, bottom));
    if (proc_is_finite(value)) {
      roots.add(admissible, std::move(value));
      return {};
    }
  }
  PROC_TRY(value, scaled_irrational_root(e, s, discriminant));
  if (!proc_is_finite(value)) return qo::error_value("a root of the squared equation is too large for a finite number");
  roots.add(admissible, std::move(value));
  return {};
}

// Distinct values, sorted.
qo::Result<std::vector<qo::Value>> distinct_sorted(std::vector<qo::Value> items) {
  PROC_TRY(set, qo::value_to_set(qo::value_list(std::move(items))));
  PROC_TRY(members, qo::value_collect(set));
  PROC_TRY(sorted, qo::builtin_sorted(qo::value_list(std::move(members))));
  return sorted.seq().items;
}

// Both roots of the squared equation when it is quadratic.
qo::Result<void> quadratic_roots(const Squared& e, RootLists& roots) {
  PROC_TRY(vv, qo::value_mul(e.v, e.v));
  PROC_TRY(four_u, qo::value_mul(int_value(4), e.u));
  PROC_TRY(four_uw, qo::value_mul(four_u, e.w));
  PROC_TRY(discriminant, qo::value_sub(vv, four_uw));
  PROC_TRY(real, qo::value_le(int_value(0), discriminant));
  if (!real) return {};
  PROC_TRY(root, exact_root(discriminant));
  for (int64_t s : {-1, 1}) {
    if (root) {
      PROC_CHECK(rational_root(e, int_value(s), *root, roots));
    } else {
      PROC_CHECK(irrational_root(e, int_value(s), discriminant, roots));
    }
  }
  if (!proc_is_zero(discriminant)) return {};
  PROC_TRY(solutions, distinct_sorted(std::move(roots.solutions)));
  PROC_TRY(extraneous, distinct_sorted(std::move(roots.extraneous)));
  roots.solutions = std::move(solutions);
  roots.extraneous = std::move(extraneous);
  return {};
}

// How far a solution x is from satisfying the equation in doubles, or
// None when a x + b is clearly negative there.
qo::PyResult solution_error(const std::vector<qo::Value>& g, const qo::Value& x) {
  PROC_TRY(ax, qo::value_mul(g[0], x));
  PROC_TRY(y, qo::value_add(ax, g[1]));
  PROC_TRY(ax_size, qo::builtin_abs(ax));
  PROC_TRY(b_size, qo::builtin_abs(g[1]));
  PROC_TRY(y_scale, qo::builtin_max({qo::value_float(1.0), ax_size, b_size}));
  PROC_TRY(floor, qo::value_mul(qo::value_float(-1e-12), y_scale));
  PROC_TRY(negative, qo::value_lt(y, floor));
  if (negative) return qo::value_none();
  PROC_TRY(radicand, qo::builtin_max({qo::value_float(0.0), y}));
  PROC_TRY(rho, qo::math_call("sqrt", radicand));
  PROC_TRY(cx, qo::value_mul(g[2], x));
  PROC_TRY(right, qo::value_add(cx, g[3]));
  PROC_TRY(gap, qo::value_sub(rho, right));
  return proc_scaled_gap(gap, {rho, cx, g[3]});
}

// The number of distinct real roots of the squared equation, from the
// inputs in doubles.
qo::PyResult expected_root_count(const std::vector<qo::Value>& g) {
  const qo::Value& a = g[0];
  const qo::Value& b = g[1];
  const qo::Value& c = g[2];
  const qo::Value& d = g[3];
  PROC_TRY(u, qo::value_mul(c, c));
  PROC_TRY(two_c, qo::value_mul(int_value(2), c));
  PROC_TRY(two_cd, qo::value_mul(two_c, d));
  PROC_TRY(v, qo::value_sub(two_cd, a));
  PROC_TRY(dd, qo::value_mul(d, d));
  PROC_TRY(w, qo::value_sub(dd, b));
  if (proc_is_zero(u)) return int_value(proc_is_zero(v) ? 0 : 1);
  PROC_TRY(exact, exact_all({u, v, w}));
  PROC_TRY(vv, qo::value_pow(exact[1], int_value(2)));
  PROC_TRY(four_u, qo::value_mul(int_value(4), exact[0]));
  PROC_TRY(four_uw, qo::value_mul(four_u, exact[2]));
  PROC_TRY(discriminant, qo::value_sub(vv, four_uw));
  return radical_equation_check_cmp(discriminant);
}

qo::Result<size_t> length_of(const qo::Value& list) {
  PROC_TRY(items, qo::value_collect(list));
  return items.size();
}

}  // namespace

qo::PyResult rational_equation_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(x, proc_subscript(outputs, "x"));
  PROC_TRY(given, proc_subscripts(inputs, {"a", "b", "c", "d"}));
  PROC_TRY(left_denominator, qo::value_add(x, given[1]));
  if (proc_is_zero(left_denominator)) return qo::value_float(1.0);
  PROC_TRY(right_denominator, qo::value_add(x, given[3]));
  if (proc_is_zero(right_denominator)) return qo::value_float(1.0);
  PROC_TRY(left, qo::value_mul(given[0], right_denominator));
  PROC_TRY(right, qo::value_mul(given[2], left_denominator));
  PROC_TRY(gap, qo::value_sub(left, right));
  return proc_scaled_gap(gap, {left, right});
}

qo::PyResult rational_equation_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d) {
  PROC_TRY(exact, exact_finite_abcd(a, b, c, d));
  const qo::Value& A = exact[0];
  const qo::Value& B = exact[1];
  const qo::Value& C = exact[2];
  const qo::Value& D = exact[3];
  if (qo::value_eq(A, C)) {
    return qo::error_value("no unique solution (equal numerators: no solution or the same expression on both sides)");
  }
  PROC_TRY(cb, qo::value_mul(C, B));
  PROC_TRY(ad, qo::value_mul(A, D));
  PROC_TRY(top, qo::value_sub(cb, ad));
  PROC_TRY(bottom, qo::value_sub(A, C));
  PROC_TRY(x, qo::value_truediv(top, bottom));
  PROC_TRY(minus_b, qo::value_neg(B));
  PROC_TRY(minus_d, qo::value_neg(D));
  PROC_TRY(value, qo::builtin_float(x));
  if (qo::value_eq(x, minus_b) || qo::value_eq(x, minus_d)) {
    PROC_TRY(text, qo::value_format(value, "g"));
    return qo::error_value("no solution: the only candidate x = " + text + " makes a denominator 0 (extraneous)");
  }
  return proc_dict({{"x", value}});
}

qo::PyResult radical_equation_exact_sign(const qo::Value& p, const qo::Value& q, const qo::Value& r) {
  if (proc_is_zero(q) || proc_is_zero(r)) return sign_of(p);
  PROC_TRY(p_not_negative, qo::value_le(int_value(0), p));
  PROC_TRY(q_positive, qo::value_lt(int_value(0), q));
  if (p_not_negative && q_positive) return int_value(1);
  PROC_TRY(p_not_positive, qo::value_le(p, int_value(0)));
  PROC_TRY(q_negative, qo::value_lt(q, int_value(0)));
  if (p_not_positive && q_negative) return int_value(-1);
  PROC_TRY(pp, qo::value_mul(p, p));
  PROC_TRY(qq, qo::value_mul(q, q));
  PROC_TRY(qqr, qo::value_mul(qq, r));
  PROC_TRY(t, qo::value_sub(pp, qqr));
  if (proc_is_zero(t)) return int_value(0);
  PROC_TRY(rational_part_wins, qo::value_lt(int_value(0), t));
  return sign_of(rational_part_wins ? p : q);
}

qo::PyResult radical_equation_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d) {
  PROC_TRY(exact, exact_finite_abcd(a, b, c, d));
  const qo::Value& A = exact[0];
  const qo::Value& B = exact[1];
  const qo::Value& C = exact[2];
  const qo::Value& D = exact[3];
  if (proc_is_zero(A)) return qo::error_value("a must not be 0 (no x under the root)");
  PROC_TRY(u, qo::value_mul(C, C));
  PROC_TRY(two_c, qo::value_mul(int_value(2), C));
  PROC_TRY(two_cd, qo::value_mul(two_c, D));
  PROC_TRY(v, qo::value_sub(two_cd, A));
  PROC_TRY(dd, qo::value_mul(D, D));
  PROC_TRY(w, qo::value_sub(dd, B));
  RootLists roots;
  if (proc_is_zero(u)) {
    PROC_CHECK(linear_root(v, w, C, D, roots));
  } else {
    PROC_CHECK(quadratic_roots(Squared{u, v, w, C, D}, roots));
  }
  PROC_TRY(solutions, qo::builtin_sorted(qo::value_list(std::move(roots.solutions))));
  PROC_TRY(extraneous, qo::builtin_sorted(qo::value_list(std::move(roots.extraneous))));
  PROC_TRY(count, qo::builtin_float(int_value(static_cast<int64_t>(solutions.seq().items.size()))));
  return proc_dict({{"count", count}, {"solutions", solutions}, {"extraneous", extraneous}});
}

qo::PyResult radical_equation_check_cmp(const qo::Value& discriminant) {
  PROC_TRY(negative, qo::value_lt(discriminant, int_value(0)));
  if (negative) return int_value(0);
  return int_value(proc_is_zero(discriminant) ? 1 : 2);
}

qo::PyResult radical_equation_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(g, proc_subscripts(inputs, {"a", "b", "c", "d"}));
  PROC_TRY(count, proc_subscript(outputs, "count"));
  PROC_TRY(solutions_value, proc_subscript(outputs, "solutions"));
  PROC_TRY(solutions, qo::value_collect(solutions_value));
  if (!qo::value_eq(count, int_value(static_cast<int64_t>(solutions.size())))) return qo::value_float(1.0);
  qo::Value worst = qo::value_float(0.0);
  for (const qo::Value& x : solutions) {
    PROC_TRY(error, solution_error(g, x));
    if (error.is(qo::Kind::None)) return qo::value_float(1.0);
    PROC_TRY(next, qo::builtin_max({worst, error}));
    worst = std::move(next);
  }
  PROC_TRY(expected, expected_root_count(g));
  PROC_TRY(extraneous_value, qo::call_method(outputs, "get", {proc_str("extraneous")}));
  size_t extraneous = 0;
  if (!extraneous_value.is(qo::Kind::None)) {
    PROC_TRY(listed, length_of(extraneous_value));
    extraneous = listed;
  }
  const qo::Value listed = int_value(static_cast<int64_t>(solutions.size() + extraneous));
  if (!qo::value_eq(listed, expected)) return qo::value_float(1.0);
  return worst;
}

}  // namespace tessary
