// Synthetic division, long division and the rational roots of polynomials.
//
// Division works on the exact Fractions of the coefficients as written, so
// 1, 0.1 divided by x - 0.2 leaves exactly 0.3, and only the finished
// coefficients become doubles. The rational root search is exhaustive:
// every ±p/q with p dividing the constant and q the leading coefficient is
// evaluated exactly, after the zero roots are taken out. Its check does not
// repeat the search: it divides the claimed roots out and proves that the
// rest has no rational root, which catches a missing root as well as a
// wrong one.
//
// Most candidates are not roots, and the inputs allow 401,408 of them, so
// each is first tried on machine integers modulo the prime 2^61 - 1: the
// value q^n * P(p/q) = sum of a_i p^(n-i) q^i is an integer, and when it is
// not zero modulo the prime it is not zero, so the candidate is no root.
// Only a candidate that passes (a root, or very rarely a multiple of the
// prime) is built as a Fraction and evaluated exactly, so the roots, their
// order and every result are those of the exhaustive exact search. Where
// the candidates run into the hundreds of thousands, a table of the
// polynomial's roots modulo a small prime turns most of them away first
// with one product and a lookup, and only the denominators that keep p/q
// within the bounds on the roots' sizes are visited at all.
#include "procedures/polynomials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "helpers/frame.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/divmod.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/methods.h"

namespace tessary {

namespace {

qo::PyResult exact_of(const qo::Value& x) { return proc_exact_fraction(x); }

// The exact coefficients of a polynomial, leading zeros removed.
qo::Result<std::vector<qo::Value>> exact_polynomial(const qo::Value& coefficients) {
  PROC_TRY(exact, proc_map(coefficients, exact_of));
  PROC_TRY(stripped, proc_strip_leading_zeros(qo::value_list(std::move(exact))));
  return stripped.seq().items;
}

// The double coefficients of a polynomial, leading zeros removed.
qo::Result<std::vector<qo::Value>> float_polynomial(const qo::Value& coefficients) {
  PROC_TRY(floats, proc_floats(coefficients));
  PROC_TRY(stripped, proc_strip_leading_zeros(floats));
  return stripped.seq().items;
}

qo::PyResult float_list(std::vector<qo::Value> items) { return proc_floats(qo::value_list(std::move(items))); }

// max(|x| for x in items).
qo::PyResult largest_size(const std::vector<qo::Value>& items) {
  PROC_TRY(sizes, proc_map(qo::value_list(items), qo::builtin_abs));
  return qo::builtin_max({qo::value_list(sizes)});
}

qo::PyResult fraction_of(const qo::Value& p, const qo::Value& q) {
  const qo::Value args[] = {p, q};
  return qo::rat_fraction_new(args);
}

qo::Value fraction_zero() { return qo::value_from_rational(qo::ExactRational(0)); }

// Horner's scheme from the Fraction 0, so the value is a Fraction even for
// no coefficients at all.
qo::PyResult horner(std::span<const qo::Value> coefficients, const qo::Value& x) {
  qo::Value acc = fraction_zero();
  for (const qo::Value& a : coefficients) {
    PROC_TRY(product, qo::value_mul(acc, x));
    PROC_TRY(next, qo::value_add(product, a));
    acc = std::move(next);
  }
  return acc;
}

qo::Result<bool> is_root(const std::vector<qo::Value>& coefficients, const qo::Value& x) {
  PROC_TRY(value, horner(coefficients, x));
  return proc_is_zero(value);
}

bool holds(const std::vector<qo::Value>& items, const qo::Value& v) {
  return std::ranges::any_of(items, [&](const qo::Value& item) { return qo::value_eq(item, v); });
}

// Arithmetic modulo the Mersenne prime 2^61 - 1, folded without division.
constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;

uint64_t fold(uint64_t x) {
  uint64_t r = (x & kPrime) + (x >> 61);
  return r >= kPrime ? r - kPrime : r;
}

uint64_t mul_mod(uint64_t a, uint64_t b) {
  const unsigned __int128 z = static_cast<unsigned __int128>(a) * b;
  const uint64_t low = static_cast<uint64_t>(z) & kPrime;
  const uint64_t high = static_cast<uint64_t>(z >> 61);
  return fold(low + high);
}

uint64_t residue(int64_t a) {
  const int64_t r = a % static_cast<int64_t>(kPrime);
  return static_cast<uint64_t>(r < 0 ? r + static_cast<int64_t>(kPrime) : r);
}

// The residues of a list of Ints; none when an entry is not an Int, and
// then every candidate is evaluated exactly.
std::optional<std::vector<uint64_t>> residues(const std::vector<qo::Value>& items) {
  std::vector<uint64_t> out;
  out.reserve(items.size());
  for (const qo::Value& v : items) {
    if (!v.is(qo::Kind::Int)) return std::nullopt;
    out.push_back(residue(v.as_i64()));
  }
  return out;
}

// The coefficients a_k q^k modulo the prime, for one denominator q.
std::vector<uint64_t> scaled_by_powers(const std::vector<uint64_t>& a, uint64_t q) {
  std::vector<uint64_t> out;
  out.reserve(a.size());
  uint64_t q_power = 1;
  for (uint64_t a_k : a) {
    out.push_back(mul_mod(a_k, q_power));
    q_power = mul_mod(q_power, q);
  }
  return out;
}

// Whether q^n * P(p/q) is zero modulo the prime, by Horner's rule in p over
// the coefficients a_k q^k: false proves p/q no root.
bool may_be_root(const std::vector<uint64_t>& scaled, uint64_t p) {
  uint64_t acc = 0;
  for (uint64_t b : scaled) acc = fold(mul_mod(acc, p) + b);
  return acc == 0;
}

// Cauchy's bounds on the size of the nonzero roots of an integer
// polynomial a_0 x^n + ... + a_n, a_0 and a_n not zero: every root x has
// |x| < 1 + max|a_1..a_n| / |a_0|, and 1/x, a root of the reversed
// polynomial, has |1/x| < 1 + max|a_0..a_(n-1)| / |a_n|. A candidate p/q
// outside them is no root and is skipped without evaluation.
struct RootBounds {
  __int128 lead = 1, upper = 0;      // |x| <= upper / lead
  __int128 constant = 1, lower = 0;  // |1/x| <= lower / constant
};

__int128 magnitude(int64_t a) { return a < 0 ? -static_cast<__int128>(a) : static_cast<__int128>(a); }

RootBounds root_bounds(const std::vector<qo::Value>& c) {
  RootBounds b;
  b.lead = magnitude(c.front().as_i64());
  b.constant = magnitude(c.back().as_i64());
  __int128 rest_of_lead = 0, rest_of_constant = 0;
  for (size_t k = 0; k < c.size(); ++k) {
    const __int128 size = magnitude(c[k].as_i64());
    if (k > 0) rest_of_lead = std::max(rest_of_lead, size);
    if (k + 1 < c.size()) rest_of_constant = std::max(rest_of_constant, size);
  }
  b.upper = b.lead + rest_of_lead;
  b.lower = b.constant + rest_of_constant;
  return b;
}

// The indices [first, last) of the denominators, ascending and positive,
// for which |p/q| lies within the bounds: |x| <= upper / lead holds from
// some q on and |1/x| <= lower / constant up to some q, so those q are one
// run of the list, found by two binary searches instead of a test per q.
std::pair<size_t, size_t> denominators_within(const RootBounds& b, int64_t p, const std::vector<int64_t>& qs) {
  const auto first = std::partition_point(qs.begin(), qs.end(), [&](int64_t q) {
    return static_cast<__int128>(p) * b.lead > static_cast<__int128>(q) * b.upper;
  });
  const auto last = std::partition_point(first, qs.end(), [&](int64_t q) {
    return static_cast<__int128>(q) * b.constant <= static_cast<__int128>(p) * b.lower;
  });
  return {size_t(first - qs.begin()), size_t(last - qs.begin())};
}

// A second sieve, in front of the first, for searches with many
// candidates. Modulo a small prime l, q^n * P(p/q) = q^n * P(p * q^-1) for
// q not a multiple of l, so p/q can be a root only where P has a root
// modulo l. A table of P's values at every residue, built once per search,
// then settles a candidate with one product and a lookup; it lets through
// about one non-root in l. A q that l divides goes to the first sieve alone.
constexpr uint64_t kSmallPrime = 1021;

uint64_t small_residue(int64_t a) {
  const int64_t r = a % static_cast<int64_t>(kSmallPrime);
  return static_cast<uint64_t>(r < 0 ? r + static_cast<int64_t>(kSmallPrime) : r);
}

// x^-1 modulo l for every x from 1 to l - 1, from l = (l / x)·x + l % x.
constexpr std::array<uint16_t, kSmallPrime> kSmallInverses = [] {
  std::array<uint16_t, kSmallPrime> inverse{0, 1};
  for (uint64_t x = 2; x < kSmallPrime; ++x)
    inverse[x] = uint16_t((kSmallPrime - kSmallPrime / x) * inverse[kSmallPrime % x] % kSmallPrime);
  return inverse;
}();

struct SmallPrimeSieve {
  std::vector<bool> root_at;         // P(r) = 0 modulo l
  std::vector<uint64_t> p_residues;  // p modulo l
  std::vector<uint64_t> q_inverses;  // q^-1 modulo l; 0 where l divides q
};

SmallPrimeSieve small_prime_sieve(const std::vector<qo::Value>& c, const std::vector<int64_t>& ps,
                                  const std::vector<int64_t>& qs) {
  SmallPrimeSieve sieve;
  std::vector<uint64_t> a;
  for (const qo::Value& coefficient : c) a.push_back(small_residue(coefficient.as_i64()));
  sieve.root_at.resize(kSmallPrime);
  for (uint64_t r = 0; r < kSmallPrime; ++r) {
    uint64_t acc = 0;
    for (uint64_t a_k : a) acc = (acc * r + a_k) % kSmallPrime;
    sieve.root_at[r] = acc == 0;
  }
  for (int64_t p : ps) sieve.p_residues.push_back(small_residue(p));
  for (int64_t q : qs) sieve.q_inverses.push_back(kSmallInverses[small_residue(q)]);
  return sieve;
}

// What the sieves know of the candidates of one search, when every number
// involved is an Int.
struct Sieves {
  std::vector<int64_t> ps;
  std::vector<int64_t> qs;
  std::vector<uint64_t> p_residues;
  std::vector<std::vector<uint64_t>> scaled;  // per q
  RootBounds bounds;
  std::optional<SmallPrimeSieve> small;
};

std::vector<int64_t> machine_ints(const std::vector<qo::Value>& items) {
  std::vector<int64_t> out;
  for (const qo::Value& v : items) out.push_back(v.as_i64());
  return out;
}

std::optional<Sieves> sieves_of(const std::vector<qo::Value>& c, const qo::Value& ps, const qo::Value& qs) {
  const std::optional<std::vector<uint64_t>> a = residues(c);
  std::optional<std::vector<uint64_t>> p_residues = residues(ps.seq().items);
  const std::optional<std::vector<uint64_t>> q_residues = residues(qs.seq().items);
  if (!a || !p_residues || !q_residues) return std::nullopt;
  Sieves s{machine_ints(ps.seq().items),
           machine_ints(qs.seq().items),
           std::move(*p_residues),
           {},
           root_bounds(c),
           std::nullopt};
  for (uint64_t q : *q_residues) s.scaled.push_back(scaled_by_powers(*a, q));
  // Building the table costs about as much as sieving l candidates.
  if (s.ps.size() * s.qs.size() >= 4 * kSmallPrime) s.small = small_prime_sieve(c, s.ps, s.qs);
  return s;
}

// Whether the small prime's table turns away both of ±p_i/q_j.
bool small_sieve_rejects_both(const Sieves& s, size_t i, size_t j) {
  if (!s.small || s.small->q_inverses[j] == 0) return false;
  const uint64_t r = s.small->p_residues[i] * s.small->q_inverses[j] % kSmallPrime;
  return !s.small->root_at[r] && !s.small->root_at[r == 0 ? 0 : kSmallPrime - r];
}

// Whether the candidate ±p_i/q_j passes both sieves.
bool sieves_pass(const Sieves& s, size_t i, size_t j, bool negative) {
  if (s.small && s.small->q_inverses[j] != 0) {
    const uint64_t r = s.small->p_residues[i] * s.small->q_inverses[j] % kSmallPrime;
    if (!s.small->root_at[negative && r != 0 ? kSmallPrime - r : r]) return false;
  }
  const uint64_t p_mod = negative ? fold(kPrime - s.p_residues[i]) : s.p_residues[i];
  return may_be_root(s.scaled[j], p_mod);
}

// The divisors of m >= 0, ascending, by trial division in machine
// integers: those up to the square root of m, then their cofactors.
std::vector<qo::Value> machine_divisors(int64_t m) {
  std::vector<qo::Value> low;
  std::vector<qo::Value> high;
  for (int64_t i = 1; i <= m / i; ++i) {
    if (m % i != 0) continue;
    low.push_back(qo::value_int(i));
    if (m / i != i) high.push_back(qo::value_int(m / i));
  }
  low.insert(low.end(), high.rbegin(), high.rend());
  return low;
}

// Whether some ±p/q, p dividing the constant term and q the leading
// coefficient, is a root not in `skip`; each new root found is added to
// `found` when it is given, else the first one ends the search.
qo::Result<bool> search_candidates(const std::vector<qo::Value>& c, std::vector<qo::Value>* found) {
  PROC_TRY(constant, qo::builtin_int(c.back()));
  PROC_TRY(leading, qo::builtin_int(c.front()));
  PROC_TRY(ps, rational_roots_divisors(constant));
  PROC_TRY(qs, rational_roots_divisors(leading));
  const std::optional<Sieves> sieves = sieves_of(c, ps, qs);
  for (size_t i = 0; i < ps.seq().items.size(); ++i) {
    const qo::Value& p = ps.seq().items[i];
    PROC_TRY(minus_p, qo::value_neg(p));
    auto [first, last] = sieves ? denominators_within(sieves->bounds, sieves->ps[i], sieves->qs)
                                : std::pair<size_t, size_t>(0, qs.seq().items.size());
    for (size_t j = first; j < last; ++j) {
      if (sieves && small_sieve_rejects_both(*sieves, i, j)) continue;
      const qo::Value& q = qs.seq().items[j];
      for (const qo::Value* numerator : {&p, static_cast<const qo::Value*>(&minus_p)}) {
        if (sieves && !sieves_pass(*sieves, i, j, numerator != &p)) continue;
        PROC_TRY(candidate, fraction_of(*numerator, q));
        if (found != nullptr && holds(*found, candidate)) continue;
        PROC_TRY(root, is_root(c, candidate));
        if (!root) continue;
        if (found == nullptr) return true;
        found->push_back(std::move(candidate));
      }
    }
  }
  return false;
}

// The quotient of c by x - e, e being a root: the remainder is dropped.
qo::Result<std::vector<qo::Value>> deflate(const std::vector<qo::Value>& c, const qo::Value& e) {
  std::vector<qo::Value> q{c.front()};
  for (size_t k = 1; k < c.size(); ++k) {
    PROC_TRY(product, qo::value_mul(q.back(), e));
    PROC_TRY(next, qo::value_add(c[k], product));
    q.push_back(std::move(next));
  }
  q.pop_back();
  return q;
}

// The primitive integer polynomial of a list of Fractions: times the lcm
// of the denominators, over the gcd of the results.
qo::Result<std::vector<qo::Value>> primitive_of(const std::vector<qo::Value>& rest) {
  PROC_TRY(denominators, proc_map(qo::value_list(rest), proc_denominator));
  PROC_TRY(d, qo::math_gcd_lcm("lcm", denominators));
  std::vector<qo::Value> ints;
  for (const qo::Value& a : rest) {
    PROC_TRY(scaled, qo::value_mul(a, d));
    PROC_TRY(whole, qo::builtin_int(scaled));
    ints.push_back(std::move(whole));
  }
  PROC_TRY(g, qo::math_gcd_lcm("gcd", ints));
  for (qo::Value& a : ints) {
    PROC_TRY(reduced, qo::value_floordiv(a, g));
    a = std::move(reduced);
  }
  return ints;
}

// Whether the listed roots are a set: no value twice.
bool distinct(const std::vector<qo::Value>& items) {
  for (size_t k = 0; k < items.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      if (qo::value_eq(items[j], items[k])) return false;
    }
  }
  return true;
}

// Whether the listed roots fail on their own: a count that disagrees, a
// duplicate, a value that is no root, or a double far from its exact root.
qo::Result<bool> listed_roots_wrong(const std::vector<qo::Value>& c, const std::vector<qo::Value>& exact,
                                    const qo::Value& outputs) {
  PROC_TRY(count, proc_subscript(outputs, "count"));
  if (!qo::value_eq(count, qo::value_int(static_cast<int64_t>(exact.size())))) return true;
  PROC_TRY(roots_value, proc_subscript(outputs, "roots"));
  PROC_TRY(roots, qo::value_collect(roots_value));
  if (roots.size() != exact.size() || !distinct(exact)) return true;
  bool wrong = false;
  for (const qo::Value& e : exact) {
    PROC_TRY(root, is_root(c, e));
    wrong = wrong || !root;
  }
  if (wrong) return true;
  for (size_t k = 0; k < exact.size(); ++k) {
    PROC_TRY(approximate, qo::builtin_float(exact[k]));
    PROC_TRY(residual, proc_relative_residual(approximate, roots[k]));
    PROC_TRY(far, qo::value_lt(qo::value_float(1e-15), residual));
    wrong = wrong || far;
  }
  return wrong;
}

// Whether a rational root of c is left once the listed ones are divided
// out as often as they divide.
qo::Result<bool> root_left_out(const std::vector<qo::Value>& c, const std::vector<qo::Value>& exact) {
  PROC_TRY(rest, proc_map(qo::value_list(c), [](const qo::Value& x) { return fraction_of(x, qo::value_int(1)); }));
  for (const qo::Value& e : exact) {
    while (rest.size() > 1) {
      PROC_TRY(root, is_root(rest, e));
      if (!root) break;
      PROC_TRY(quotient, deflate(rest, e));
      rest = std::move(quotient);
    }
  }
  if (rest.size() <= 1) return false;
  PROC_TRY(ints, primitive_of(rest));
  if (proc_is_zero(ints.back())) return true;
  return search_candidates(ints, nullptr);
}

qo::PyResult rational_roots_outputs(const qo::Value& roots) {
  const std::vector<qo::Value>& items = roots.seq().items;
  PROC_TRY(count, qo::builtin_float(qo::value_int(static_cast<int64_t>(items.size()))));
  PROC_TRY(floats, proc_floats(roots));
  std::vector<qo::Value> texts;
  for (const qo::Value& r : items) texts.push_back(proc_str(qo::value_str(r)));
  return proc_dict({{"count", count}, {"roots", floats}, {"roots_exact", qo::value_list(std::move(texts))}});
}

// The coefficients as Ints, refusing any that is not whole; all are
// tested before the refusal.
qo::Result<std::vector<qo::Value>> whole_coefficients(const std::vector<qo::Value>& c) {
  std::vector<qo::Value> ints;
  bool fractional = false;
  for (const qo::Value& x : c) {
    PROC_TRY(whole, qo::builtin_int(x));
    fractional = fractional || !qo::value_eq(x, whole);
    ints.push_back(std::move(whole));
  }
  if (fractional) return std::unexpected(qo::error_value("the coefficients must be whole numbers").error());
  return ints;
}

qo::Result<std::vector<qo::Value>> truncated_coefficients(const std::vector<qo::Value>& c) {
  return proc_map(qo::value_list(c), qo::builtin_int);
}

}  // namespace

qo::PyResult proc_strip_leading_zeros(const qo::Value& coefficients) {
  PROC_TRY(c, qo::value_collect(coefficients));
  size_t first = 0;
  while (true) {
    PROC_TRY(several, qo::value_lt(qo::value_int(1), qo::value_int(static_cast<int64_t>(c.size() - first))));
    if (!several || !proc_is_zero(c[first])) break;
    ++first;
  }
  return qo::value_list(std::vector<qo::Value>(c.begin() + static_cast<std::ptrdiff_t>(first), c.end()));
}

qo::PyResult proc_poly_eval_exact(const qo::Value& coefficients, const qo::Value& x) {
  PROC_TRY(c, qo::value_collect(coefficients));
  return horner(c, x);
}

qo::PyResult synthetic_division_solve(qo::Value coefficients, qo::Value r) {
  PROC_TRY(c, exact_polynomial(coefficients));
  PROC_CHECK(proc_finite_inputs({{"r", r}}));
  if (c.size() < 2) return qo::error_value("the dividend must have degree at least 1");
  PROC_TRY(rr, proc_exact_fraction(r));
  std::vector<qo::Value> row{c.front()};
  for (size_t k = 1; k < c.size(); ++k) {
    PROC_TRY(product, qo::value_mul(row.back(), rr));
    PROC_TRY(next, qo::value_add(c[k], product));
    row.push_back(std::move(next));
  }
  PROC_TRY(remainder, qo::builtin_float(row.back()));
  row.pop_back();
  PROC_TRY(quotient, float_list(std::move(row)));
  return proc_dict({{"quotient", quotient}, {"remainder", remainder}});
}

// Each coefficient of (x - r)·q + remainder is measured against the size of
// the terms that form it, so that a change in a small coefficient is not
// lost beside the largest one.
qo::PyResult synthetic_division_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(coefficients, proc_subscript(inputs, "coefficients"));
  PROC_TRY(p, float_polynomial(coefficients));
  PROC_TRY(quotient, proc_subscript(outputs, "quotient"));
  PROC_TRY(rem, proc_subscript(outputs, "remainder"));
  PROC_TRY(r, proc_subscript(inputs, "r"));
  PROC_TRY(q, qo::value_collect(quotient));
  if (q.size() + 1 != p.size()) return qo::value_float(1.0);
  PROC_TRY(rr, qo::builtin_float(r));
  double worst = 0.0;
  for (size_t k = 0; k < p.size(); ++k) {
    PROC_TRY(top, qo::builtin_float(k < q.size() ? q[k] : rem));
    PROC_TRY(below, qo::builtin_float(k > 0 ? q[k - 1] : qo::value_float(0.0)));
    const double shifted = rr.as_f64() * below.as_f64();
    const double want = p[k].as_f64();
    const double size = std::fabs(want) + std::fabs(top.as_f64()) + std::fabs(shifted);
    if (size == 0.0) continue;
    const double gap = std::fabs((top.as_f64() - shifted) - want) / size;
    if (std::isnan(gap)) return qo::value_float(gap);
    worst = std::max(worst, gap);
  }
  return qo::value_float(worst);
}

qo::PyResult polynomial_long_division_solve(qo::Value dividend, qo::Value divisor) {
  PROC_TRY(n, exact_polynomial(dividend));
  PROC_TRY(d, exact_polynomial(divisor));
  if (d.empty()) return qo::error_index();
  if (proc_is_zero(d.front())) return qo::error_value("the divisor must not be the zero polynomial");
  if (d.size() < 2) return qo::error_value("the divisor must have degree at least 1");
  if (n.size() < d.size()) {
    PROC_TRY(remainder, float_list(std::move(n)));
    return proc_dict({{"quotient", qo::value_list({qo::value_float(0.0)})}, {"remainder", remainder}});
  }
  std::vector<qo::Value> work = n;
  std::vector<qo::Value> q;
  const size_t steps = n.size() - d.size() + 1;
  for (size_t i = 0; i < steps; ++i) {
    PROC_TRY(coef, qo::value_truediv(work[i], d.front()));
    for (size_t j = 0; j < d.size(); ++j) {
      PROC_TRY(product, qo::value_mul(coef, d[j]));
      PROC_TRY(next, qo::value_sub(work[i + j], product));
      work[i + j] = std::move(next);
    }
    q.push_back(std::move(coef));
  }
  PROC_TRY(rest, proc_strip_leading_zeros(qo::value_list(
                     std::vector<qo::Value>(work.begin() + static_cast<std::ptrdiff_t>(steps), work.end()))));
  PROC_TRY(quotient, float_list(std::move(q)));
  PROC_TRY(remainder, proc_floats(rest));
  return proc_dict({{"quotient", quotient}, {"remainder", remainder}});
}

// Each coefficient of q·b + r is measured against the terms that form it, as
// synthetic division's are: a scale shared by all coefficients would let a
// wrong small one pass beside large ones.
qo::PyResult polynomial_long_division_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(dividend, proc_subscript(inputs, "dividend"));
  PROC_TRY(divisor, proc_subscript(inputs, "divisor"));
  PROC_TRY(a, float_polynomial(dividend));
  PROC_TRY(b, float_polynomial(divisor));
  PROC_TRY(quotient, proc_subscript(outputs, "quotient"));
  PROC_TRY(remainder, proc_subscript(outputs, "remainder"));
  PROC_TRY(q_values, proc_floats(quotient));
  PROC_TRY(r_values, proc_floats(remainder));
  const std::vector<qo::Value>& q = q_values.seq().items;
  const std::vector<qo::Value>& r = r_values.seq().items;
  if (r.size() >= b.size()) {
    const auto top = r.begin() + static_cast<std::ptrdiff_t>(r.size() - b.size() + 1);
    if (std::any_of(r.begin(), top, qo::value_truthy)) return qo::value_float(1.0);
  }
  const size_t product_size = q.empty() ? 0 : q.size() + b.size() - 1;
  const size_t m = std::max({product_size, r.size(), a.size()});
  // Coefficient k of a list of n counts from the top: it sits at n - m + k.
  auto at = [m](const std::vector<qo::Value>& v, size_t k) {
    return k + v.size() >= m ? v[k + v.size() - m].as_f64() : 0.0;
  };
  double worst = 0.0;
  for (size_t k = 0; k < m; ++k) {
    double sum = 0.0;
    double size = 0.0;
    for (size_t i = 0; i < q.size(); ++i) {
      if (k + product_size < m + i) break;
      const size_t j = k + product_size - m - i;
      if (j >= b.size()) continue;
      const double term = q[i].as_f64() * b[j].as_f64();
      sum += term;
      size += std::fabs(term);
    }
    const double rest = at(r, k);
    const double want = at(a, k);
    size += std::fabs(rest) + std::fabs(want);
    if (size == 0.0) continue;
    const double gap = std::fabs((sum + rest) - want) / size;
    if (std::isnan(gap)) return qo::value_float(gap);
    worst = std::max(worst, gap);
  }
  return qo::value_float(worst);
}

qo::PyResult rational_roots_divisors(const qo::Value& n) {
  PROC_TRY(m, qo::builtin_abs(n));
  if (m.is(qo::Kind::Int)) return qo::value_list(machine_divisors(m.as_i64()));
  PROC_TRY(root, qo::math_isqrt(m));
  PROC_TRY(last, qo::value_to_i64(root));
  std::vector<qo::Value> divisors;
  for (int64_t i = 1; i <= last; ++i) {
    const qo::Value divisor = qo::value_int(i);
    PROC_TRY(rest, qo::value_mod(m, divisor));
    if (!proc_is_zero(rest)) continue;
    PROC_TRY(cofactor, qo::value_floordiv(m, divisor));
    divisors.push_back(divisor);
    if (!qo::value_eq(cofactor, divisor)) divisors.push_back(std::move(cofactor));
  }
  return qo::builtin_sorted(qo::value_list(std::move(divisors)));
}

qo::PyResult rational_roots_candidates(const qo::Value& coefficients) {
  PROC_TRY(c, qo::value_collect(coefficients));
  std::vector<qo::Value> roots;
  while (c.size() > 1 && proc_is_zero(c.back())) {
    qo::Value zero = fraction_zero();
    if (!holds(roots, zero)) roots.push_back(std::move(zero));
    c.pop_back();
  }
  if (c.size() > 1) PROC_CHECK(search_candidates(c, &roots));
  return qo::builtin_sorted(qo::value_list(std::move(roots)));
}

qo::PyResult rational_roots_solve(qo::Value coefficients) {
  PROC_TRY(c, float_polynomial(coefficients));
  PROC_TRY(ints, whole_coefficients(c));
  if (ints.size() < 2) return qo::error_value("the polynomial must have degree at least 1");
  PROC_TRY(limit, qo::value_pow(qo::value_int(10), qo::value_int(7)));
  PROC_TRY(largest, largest_size(ints));
  PROC_TRY(too_large, qo::value_lt(limit, largest));
  if (too_large) return qo::error_value("coefficients are limited to 10^7 in size");
  PROC_TRY(roots, rational_roots_candidates(qo::value_list(std::move(ints))));
  return rational_roots_outputs(roots);
}

qo::PyResult rational_roots_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(coefficients, proc_subscript(inputs, "coefficients"));
  PROC_TRY(floats, float_polynomial(coefficients));
  PROC_TRY(c, truncated_coefficients(floats));
  PROC_TRY(texts_value, qo::dict_get(outputs, proc_str("roots_exact")));
  const qo::Value texts = texts_value.is(qo::Kind::None) ? qo::value_list({}) : texts_value;
  PROC_TRY(exact, proc_map(texts, [](const qo::Value& s) {
             const qo::Value args[] = {s};
             return qo::rat_fraction_new(args);
           }));
  PROC_TRY(wrong, listed_roots_wrong(c, exact, outputs));
  if (wrong) return qo::value_float(1.0);
  PROC_TRY(missing, root_left_out(c, exact));
  return qo::value_float(missing ? 1.0 : 0.0);
}

}  // namespace tessary
