// Series, partial fractions, three linear equations and integer factoring.
//
// The series is a single double formula; the cover-up rule is formed
// exactly from the doubles and rounded once, so that neither a product past
// the doubles nor a cancelling sum spoils a coefficient that fits. The linear
// system is eliminated on the exact values of the entries as written, so a
// system of decimals is solved as the decimals say, and the first nonzero
// pivot serves because exact arithmetic loses nothing to a small one. The
// factoring takes out the common factor with the sign of a, then reads the
// two primitive factors off the exact rational roots (Gauss's lemma makes
// their leading coefficients multiply to the primitive one).
#include "procedures/algebra.h"

#include <string_view>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/frame.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/divmod.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/math_module.h"

namespace tessary {

namespace {

qo::Value float_one() { return qo::value_float(1.0); }

// (p root + q) / (root - other): the numerator over x - root, exactly,
// then rounded once as the output `symbol`.
qo::PyResult cover_up(const qo::Value& p, const qo::Value& q, const qo::Value& root, const qo::Value& other,
                      std::string_view symbol) {
  std::vector<Calc> e;
  for (const qo::Value& v : {p, q, root, other}) {
    PROC_TRY(exact, proc_exact_binary(v));
    e.emplace_back(std::move(exact));
  }
  PROC_TRY(value, ((e[0] * e[2] + e[1]) / (e[2] - e[3])).result());
  return proc_round_exact(value, symbol);
}

const char* const kShape = "the augmented matrix must have 3 rows of 4 numbers (a, b, c | d)";

// Row r minus f times the pivot row, entry by entry.
qo::Result<std::vector<qo::Value>> row_minus(const std::vector<qo::Value>& row, const qo::Value& f,
                                             const std::vector<qo::Value>& pivot) {
  std::vector<qo::Value> out;
  for (size_t k = 0; k < std::min(row.size(), pivot.size()); ++k) {
    PROC_TRY(product, qo::value_mul(f, pivot[k]));
    PROC_TRY(entry, qo::value_sub(row[k], product));
    out.push_back(std::move(entry));
  }
  return out;
}

// Clears column `col` in every row but the pivot row, after the pivot row
// is swapped into place.
qo::Result<void> eliminate_column(std::vector<std::vector<qo::Value>>& m, size_t col) {
  size_t pivot = col;
  while (pivot < m.size() && proc_is_zero(m[pivot][col])) ++pivot;
  if (pivot == m.size()) {
    return std::unexpected(qo::error_value("the system has no unique solution (its determinant is 0)").error());
  }
  std::swap(m[col], m[pivot]);
  for (size_t r = 0; r < m.size(); ++r) {
    if (r == col || proc_is_zero(m[r][col])) continue;
    PROC_TRY(f, qo::value_truediv(m[r][col], m[col][col]));
    PROC_TRY(row, row_minus(m[r], f, m[col]));
    m[r] = std::move(row);
  }
  return {};
}

// The largest relative error of the equations at (x, y, z), in doubles.
qo::PyResult worst_equation(const qo::Value& rows, const std::vector<qo::Value>& xyz) {
  PROC_TRY(equations, qo::value_collect(rows));
  qo::Value worst = qo::value_float(0.0);
  for (const qo::Value& row : equations) {
    std::vector<qo::Value> terms;
    for (int64_t i = 0; i < 3; ++i) {
      PROC_TRY(coefficient, qo::value_getitem(row, qo::value_int(i)));
      PROC_TRY(term, qo::value_mul(coefficient, xyz[static_cast<size_t>(i)]));
      terms.push_back(std::move(term));
    }
    PROC_TRY(lhs, qo::builtin_sum(qo::value_list(terms)));
    PROC_TRY(term_sizes, proc_map(qo::value_list(terms), qo::builtin_abs));
    PROC_TRY(sizes, qo::builtin_sum(qo::value_list(term_sizes)));
    PROC_TRY(d, qo::value_getitem(row, qo::value_int(3)));
    PROC_TRY(d_size, qo::builtin_abs(d));
    PROC_TRY(all_sizes, qo::value_add(sizes, d_size));
    PROC_TRY(scale, qo::builtin_max({float_one(), all_sizes}));
    PROC_TRY(gap, qo::value_sub(lhs, d));
    PROC_TRY(gap_size, qo::builtin_abs(gap));
    PROC_TRY(error, qo::value_truediv(gap_size, scale));
    PROC_TRY(next_worst, qo::builtin_max({worst, error}));
    worst = std::move(next_worst);
  }
  return worst;
}

// The common factor of a, b, c with the sign of a.
qo::PyResult signed_common_factor(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_TRY(ab, qo::math_gcd2(a, b));
  PROC_TRY(g, qo::math_gcd2(ab, c));
  PROC_TRY(positive, qo::value_lt(qo::value_int(0), a));
  return qo::value_mul(g, qo::value_int(positive ? 1 : -1));
}

// The factor m x + n with m x + n = m (x - root): (m, n).
qo::Result<std::pair<qo::Value, qo::Value>> factor_of_root(const qo::Value& numerator, const qo::Value& denominator) {
  const qo::Value args[] = {numerator, denominator};
  PROC_TRY(root, qo::rat_fraction_new(args));
  PROC_TRY(m, proc_denominator(root));
  PROC_TRY(top, proc_numerator(root));
  PROC_TRY(n, qo::value_neg(top));
  return std::pair{std::move(m), std::move(n)};
}

// The leading part of the factored form: nothing for 1, "-" for -1.
std::string common_factor_text(const qo::Value& g) {
  if (qo::value_eq(g, qo::value_int(1))) return "";
  if (qo::value_eq(g, qo::value_int(-1))) return "-";
  return qo::value_str(g);
}

// Whether a claimed factoring breaks its own promises: whole numbers,
// positive and primitive factors, the first root at most the second.
qo::Result<bool> factors_malformed(const std::vector<qo::Value>& f) {
  const qo::Value& p = f[1];
  const qo::Value& q = f[2];
  const qo::Value& r = f[3];
  const qo::Value& s = f[4];
  std::vector<qo::Value> whole;
  bool fractional = false;
  for (const qo::Value& v : f) {
    PROC_TRY(truncated, qo::builtin_int(v));
    fractional = fractional || !qo::value_eq(truncated, v);
    whole.push_back(std::move(truncated));
  }
  if (fractional) return true;
  PROC_TRY(p_low, qo::value_le(p, qo::value_int(0)));
  if (p_low) return true;
  PROC_TRY(r_low, qo::value_le(r, qo::value_int(0)));
  if (r_low) return true;
  for (auto [m, n] : {std::pair{1, 2}, std::pair{3, 4}}) {
    PROC_TRY(g, qo::math_gcd2(whole[m], whole[n]));
    if (!qo::value_eq(g, qo::value_int(1))) return true;
  }
  PROC_TRY(minus_s, qo::value_neg(s));
  PROC_TRY(minus_q, qo::value_neg(q));
  PROC_TRY(first, qo::builtin_int(minus_q));
  PROC_TRY(second, qo::builtin_int(minus_s));
  const qo::Value first_args[] = {first, whole[1]};
  const qo::Value second_args[] = {second, whole[3]};
  PROC_TRY(first_root, qo::rat_fraction_new(first_args));
  PROC_TRY(second_root, qo::rat_fraction_new(second_args));
  return qo::value_lt(second_root, first_root);
}

// [(g p) r, g ((p s) + (q r)), (g q) s]: the expanded coefficients.
qo::Result<std::vector<qo::Value>> expanded(const std::vector<qo::Value>& f) {
  const qo::Value& g = f[0];
  PROC_TRY(gp, qo::value_mul(g, f[1]));
  PROC_TRY(leading, qo::value_mul(gp, f[3]));
  PROC_TRY(ps, qo::value_mul(f[1], f[4]));
  PROC_TRY(qr, qo::value_mul(f[2], f[3]));
  PROC_TRY(inner, qo::value_add(ps, qr));
  PROC_TRY(middle, qo::value_mul(g, inner));
  PROC_TRY(gq, qo::value_mul(g, f[2]));
  PROC_TRY(constant, qo::value_mul(gq, f[4]));
  return std::vector<qo::Value>{leading, middle, constant};
}

}  // namespace

qo::PyResult infinite_geometric_series_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(s, proc_subscript(outputs, "sum"));
  PROC_TRY(r, proc_subscript(inputs, "r"));
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(factor, qo::value_sub(qo::value_int(1), r));
  PROC_TRY(product, qo::value_mul(s, factor));
  PROC_TRY(gap, qo::value_sub(product, a));
  return proc_scaled_gap(gap, {a});
}

qo::PyResult partial_fractions_linear_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(found, proc_subscripts(outputs, {"A", "B"}));
  PROC_TRY(given, proc_subscripts(inputs, {"p", "q", "r1", "r2"}));
  // Over the exact values of the doubles: A + B, A·r2 and B·r1 may pass the
  // largest double although every term fits.
  std::vector<qo::Value> e;
  for (const qo::Value& v : {found[0], found[1], given[0], given[1], given[2], given[3]}) {
    PROC_TRY(exact, proc_exact_binary(v));
    e.push_back(std::move(exact));
  }
  const qo::Value& A = e[0];
  const qo::Value& B = e[1];
  const qo::Value& p = e[2];
  const qo::Value& q = e[3];
  PROC_TRY(sum, qo::value_add(A, B));
  PROC_TRY(x_gap, qo::value_sub(sum, p));
  PROC_TRY(e1, proc_scaled_gap(x_gap, {p, A, B}));
  PROC_TRY(minus_a, qo::value_neg(A));
  PROC_TRY(a_term, qo::value_mul(minus_a, e[5]));
  PROC_TRY(b_term, qo::value_mul(B, e[4]));
  PROC_TRY(constant, qo::value_sub(a_term, b_term));
  PROC_TRY(constant_gap, qo::value_sub(constant, q));
  PROC_TRY(a_r2, qo::value_mul(A, e[5]));
  PROC_TRY(b_r1, qo::value_mul(B, e[4]));
  PROC_TRY(e2, proc_scaled_gap(constant_gap, {q, a_r2, b_r1}));
  PROC_TRY(total, qo::value_add(e1, e2));
  return qo::builtin_float(total);
}

qo::PyResult linear_system_3x3_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(xyz, proc_subscripts(outputs, {"x", "y", "z"}));
  PROC_TRY(rows, proc_subscript(inputs, "augmented"));
  return worst_equation(rows, xyz);
}

qo::PyResult infinite_geometric_series_solve(qo::Value a, qo::Value r) {
  PROC_CHECK(proc_finite_inputs({{"a", a}, {"r", r}}));
  PROC_TRY(size, qo::builtin_abs(r));
  PROC_TRY(converges, qo::value_lt(size, qo::value_int(1)));
  if (!converges) return qo::error_value("the series diverges unless |r| < 1");
  PROC_TRY(rest, qo::value_sub(qo::value_int(1), r));
  PROC_TRY(sum, qo::value_truediv(a, rest));
  return proc_dict({{"sum", sum}});
}

qo::PyResult partial_fractions_linear_solve(qo::Value p, qo::Value q, qo::Value r1, qo::Value r2) {
  PROC_CHECK(proc_finite_inputs({{"p", p}, {"q", q}, {"r1", r1}, {"r2", r2}}));
  if (qo::value_eq(r1, r2)) {
    return qo::error_value("the two linear factors must be different (repeated factors need another form)");
  }
  PROC_TRY(A, cover_up(p, q, r1, r2, "A"));
  PROC_TRY(B, cover_up(p, q, r2, r1, "B"));
  return proc_dict({{"A", A}, {"B", B}});
}

qo::PyResult linear_system_3x3_solve(qo::Value augmented) {
  PROC_TRY(rows, qo::value_collect(augmented));
  if (rows.size() != 3) return qo::error_value(kShape);
  std::vector<size_t> lengths;
  for (const qo::Value& row : rows) {
    PROC_TRY(entries, qo::value_collect(row));
    lengths.push_back(entries.size());
  }
  if (std::ranges::any_of(lengths, [](size_t n) { return n != 4; })) return qo::error_value(kShape);
  PROC_TRY(solution, linear_system_3x3_eliminate(augmented));
  PROC_TRY(floats, proc_floats(solution));
  const std::vector<qo::Value>& xyz = floats.seq().items;
  return proc_dict({{"x", xyz[0]}, {"y", xyz[1]}, {"z", xyz[2]}});
}

qo::PyResult linear_system_3x3_eliminate(const qo::Value& augmented) {
  PROC_TRY(rows, qo::value_collect(augmented));
  const size_t n = rows.size();
  std::vector<std::vector<qo::Value>> m;
  for (const qo::Value& row : rows) {
    PROC_TRY(exact, proc_map(row, proc_exact_fraction));
    if (exact.size() <= n) return qo::error_index();
    m.push_back(std::move(exact));
  }
  for (size_t col = 0; col < n; ++col) PROC_CHECK(eliminate_column(m, col));
  std::vector<qo::Value> unknowns;
  for (size_t i = 0; i < n; ++i) {
    PROC_TRY(value, qo::value_truediv(m[i][n], m[i][i]));
    unknowns.push_back(std::move(value));
  }
  return qo::value_list(std::move(unknowns));
}

qo::PyResult factor_quadratic_integer_factor_text(const qo::Value& m, const qo::Value& n) {
  std::string text = qo::value_eq(m, qo::value_int(1)) ? "x" : qo::value_str(m) + "x";
  PROC_TRY(positive, qo::value_lt(qo::value_int(0), n));
  PROC_TRY(negative, qo::value_lt(n, qo::value_int(0)));
  if (positive) return proc_str(text + " + " + qo::value_str(n));
  if (!negative) return proc_str(text);
  PROC_TRY(size, qo::value_neg(n));
  return proc_str(text + " - " + qo::value_str(size));
}

qo::PyResult factor_quadratic_integer_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_TRY(ia, qo::builtin_int(a));
  PROC_TRY(ib, qo::builtin_int(b));
  PROC_TRY(ic, qo::builtin_int(c));
  if (proc_is_zero(ia)) return qo::error_value("a must not be 0 (not a quadratic)");
  PROC_TRY(g, signed_common_factor(ia, ib, ic));
  PROC_TRY(A, qo::value_floordiv(ia, g));
  PROC_TRY(B, qo::value_floordiv(ib, g));
  PROC_TRY(C, qo::value_floordiv(ic, g));
  PROC_TRY(bb, qo::value_mul(B, B));
  PROC_TRY(four_a, qo::value_mul(qo::value_int(4), A));
  PROC_TRY(four_ac, qo::value_mul(four_a, C));
  PROC_TRY(discriminant, qo::value_sub(bb, four_ac));
  const char* const no_factors =
      "this quadratic does not factor over the integers (its discriminant is not a perfect square)";
  PROC_TRY(negative, qo::value_lt(discriminant, qo::value_int(0)));
  if (negative) return qo::error_value(no_factors);
  PROC_TRY(t, qo::math_isqrt(discriminant));
  PROC_TRY(square, qo::value_pow(t, qo::value_int(2)));
  if (!qo::value_eq(square, discriminant)) return qo::error_value(no_factors);
  PROC_TRY(minus_b, qo::value_neg(B));
  PROC_TRY(two_a, qo::value_mul(qo::value_int(2), A));
  PROC_TRY(low, qo::value_sub(minus_b, t));
  PROC_TRY(high, qo::value_add(minus_b, t));
  PROC_TRY(first, factor_of_root(low, two_a));
  PROC_TRY(second, factor_of_root(high, two_a));
  const auto& [p, q] = first;
  const auto& [r, s] = second;
  PROC_TRY(pr, qo::value_mul(p, r));
  if (!qo::value_eq(pr, A)) return qo::error_value("internal: the factors do not reproduce the leading coefficient");
  PROC_TRY(first_text, factor_quadratic_integer_factor_text(p, q));
  PROC_TRY(second_text, factor_quadratic_integer_factor_text(r, s));
  const std::string factored =
      common_factor_text(g) + "(" + qo::value_str(first_text) + ")(" + qo::value_str(second_text) + ")";
  PROC_TRY(numbers, proc_floats(qo::value_list({g, p, q, r, s})));
  const std::vector<qo::Value>& f = numbers.seq().items;
  return proc_dict({{"g", f[0]}, {"p", f[1]}, {"q", f[2]}, {"r", f[3]}, {"s", f[4]}, {"factored", proc_str(factored)}});
}

qo::PyResult factor_quadratic_integer_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(f, proc_subscripts(outputs, {"g", "p", "q", "r", "s"}));
  PROC_TRY(malformed, factors_malformed(f));
  if (malformed) return qo::value_float(1.0);
  PROC_TRY(coefficients, expanded(f));
  PROC_TRY(given, proc_subscripts(inputs, {"a", "b", "c"}));
  std::vector<qo::Value> errors;
  for (size_t i = 0; i < 3; ++i) {
    PROC_TRY(gap, qo::value_sub(coefficients[i], given[i]));
    PROC_TRY(error, proc_scaled_gap(gap, {given[i]}));
    errors.push_back(std::move(error));
  }
  return qo::builtin_max({qo::value_list(errors)});
}

}  // namespace tessary
