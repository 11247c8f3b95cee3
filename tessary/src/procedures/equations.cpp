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

#include "helpers/calc.h"
#include "helpers/frame.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/format.h"
#include "qo/runtime/methods.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"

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

// The irrational root (-v + s sqrt(disc)) / (2u), computed at 40 digits of
// arbitrary-precision floats, whose exponents do not overflow where u = c²
// or disc lie beyond the doubles; the root nearer zero is taken as
// 2w / (-v - s sqrt(disc)) so that it does not cancel. Rounded once.
qo::PyResult scaled_irrational_root(const Squared& e, const qo::Value& s, const qo::Value& discriminant) {
  qo::MpfPrecisionScope restore;
  PROC_CHECK(qo::mpf_set_dps(int_value(40)));
  PROC_TRY(u, qo::mpmath_mpf(e.u));
  PROC_TRY(v, qo::mpmath_mpf(e.v));
  PROC_TRY(w, qo::mpmath_mpf(e.w));
  PROC_TRY(exact_disc, qo::mpmath_mpf(discriminant));
  PROC_TRY(root, qo::mpmath_sqrt(exact_disc));
  PROC_TRY(v_sign, sign_of(e.v));
  // -v and s·sqrt(disc) have the same sign, or v is 0: no cancellation.
  const bool direct = proc_is_zero(e.v) || !qo::value_eq(s, v_sign);
  Calc far = -Calc(v) - Calc(s) * root;
  Calc x = direct ? (-Calc(v) + Calc(s) * root) / (2 * Calc(u)) : (2 * Calc(w)) / far;
  return calc_float(x).result();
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
  PROC_TRY(value, scaled_irrational_root(e, s, discriminant));
  if (!proc_is_finite(value)) return qo::error_value(proc_too_large("a root of the squared equation"));
  PROC_CHECK(proc_refuse_underflow(value, e.w, "a root of the squared equation"));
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

// How far a solution x is from satisfying the equation, or None when
// c x + d is clearly negative there. The equation is tested squared,
// a x + b = (c x + d)², formed exactly from the doubles and measured against
// the size of its terms a x, b and (c x + d)², and of the change the
// rounding of c x makes in the square, |c x|·max(|c x + d|, 2^−52·|c x|):
// where a x + b nearly cancels, its square root would magnify the rounding
// of x, and where c x + d cancels below that rounding, its square is lost.
qo::PyResult solution_error(const std::vector<qo::Value>& g, const qo::Value& x) {
  std::vector<Calc> e;
  for (const qo::Value& v : {g[0], g[1], g[2], g[3], x}) {
    PROC_TRY(exact, proc_exact_binary(v));
    e.emplace_back(std::move(exact));
  }
  const Calc &a = e[0], &b = e[1], &c = e[2], &d = e[3], &X = e[4];
  PROC_TRY(right, calc_float(c * X + d).result());
  PROC_TRY(cx, calc_float(c * X).result());
  PROC_TRY(floor, (Calc(-1e-12) * calc_max({1.0, calc_abs(cx), calc_abs(g[3])})).result());
  PROC_TRY(negative, qo::value_lt(right, floor));
  if (negative) return qo::value_none();
  Calc square = (c * X + d) * (c * X + d);
  PROC_TRY(gap, ((a * X + b) - square).result());
  PROC_TRY(ax, calc_float(a * X).result());
  PROC_TRY(square_size, calc_float(square).result());
  PROC_TRY(spread, (calc_abs(cx) * calc_max({calc_abs(right), Calc(2.220446049250313e-16) * calc_abs(cx)})).result());
  PROC_TRY(residual, proc_scaled_gap(gap, {ax, g[1], square_size, spread}));
  return qo::builtin_float(residual);
}

// The number of distinct real roots of the squared equation, from the
// exact values of the inputs as written: squares formed in doubles would
// underflow or round a discriminant of 0 away from it.
qo::PyResult expected_root_count(const std::vector<qo::Value>& g) {
  PROC_TRY(exact, exact_all({g[0], g[1], g[2], g[3]}));
  const Calc a = exact[0], b = exact[1], c = exact[2], d = exact[3];
  PROC_TRY(u, (c * c).result());
  PROC_TRY(v, ((2 * c) * d - a).result());
  PROC_TRY(w, (d * d - b).result());
  if (proc_is_zero(u)) return int_value(proc_is_zero(v) ? 0 : 1);
  PROC_TRY(vv, qo::value_pow(v, int_value(2)));
  PROC_TRY(four_u, qo::value_mul(int_value(4), u));
  PROC_TRY(four_uw, qo::value_mul(four_u, w));
  PROC_TRY(discriminant, qo::value_sub(vv, four_uw));
  return radical_equation_check_cmp(discriminant);
}

qo::Result<size_t> length_of(const qo::Value& list) {
  PROC_TRY(items, qo::value_collect(list));
  return items.size();
}

}  // namespace

// a(x + d) − c(x + b), formed exactly from the doubles, against the size of
// its four terms a·x, a·d, c·x and c·b: where x + d cancels, the product
// a(x + d) is far smaller than the terms it came from. Whether a
// denominator vanishes is the solve body's exact test: the rounded x of an
// answer whose x + b is tiny may make x + b exactly 0 in doubles.
qo::PyResult rational_equation_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(x, proc_subscript(outputs, "x"));
  PROC_TRY(given, proc_subscripts(inputs, {"a", "b", "c", "d"}));
  std::vector<qo::Value> e;
  for (const qo::Value& v : {given[0], given[1], given[2], given[3], x}) {
    PROC_TRY(exact, proc_exact_binary(v));
    e.push_back(std::move(exact));
  }
  const Calc A = e[0], B = e[1], C = e[2], D = e[3], X = e[4];
  PROC_TRY(gap, (A * (X + D) - C * (X + B)).result());
  std::vector<qo::Value> terms;
  for (const Calc& term : {A * X, A * D, C * X, C * B}) {
    PROC_TRY(size, calc_float(calc_abs(term)).result());
    terms.push_back(std::move(size));
  }
  PROC_TRY(residual, proc_scaled_gap(gap, {terms[0], terms[1], terms[2], terms[3]}));
  return qo::builtin_float(residual);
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
  PROC_TRY(extraneous_value, qo::dict_get(outputs, proc_str("extraneous")));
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
