// Canonical sums, products and powers over exact rationals.
//
// A sum collects like terms by their rest after the numeric coefficient; a
// product collects powers of one base. Both group by sorting (rest, value)
// pairs with the layer's stable sort and merging neighbours, which gives the
// order of an ordered map keyed by sym_cmp without one allocation per key;
// exact rational addition does not depend on the order in which
// coefficients arrive, so the totals are the same as the map's.
//
// Exact powers are estimated before they are computed: beyond
// `sym_power_bit_budget` bits a power stays a Pow node. Without that bound
// ((2**64)**64)**64... would ask GMP for 2**(64**6) and abort the process.
#include "symbolic/canonical.h"

#include "symbolic/functions.h"
#include "base/stable_sort.h"

namespace qo {

namespace {

SymNode num(ExactRational q) { return SymNode::number(std::move(q)); }
SymNode num(long n) { return SymNode::integer(n); }

bool is_zero(const ExactRational& q) { return sgn(q) == 0; }
bool is_one(const ExactRational& q) { return q == 1; }
bool is_integral(const ExactRational& q) { return mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0; }

template <class T>
void append_flattened(std::vector<SymNode>& out, T&& items, SymKind container) {
  for (auto& item : items) {
    if (item.is(container)) {
      for (const SymNode& inner : item.args()) out.push_back(inner);
    } else {
      out.push_back(std::move(item));
    }
  }
}

bool any_of_kind(const std::vector<SymNode>& items, SymKind kind) {
  for (const SymNode& item : items) {
    if (item.is(kind)) return true;
  }
  return false;
}

size_t count_of_kind(const std::vector<SymNode>& items, SymKind kind) {
  size_t n = 0;
  for (const SymNode& item : items) n += item.is(kind) ? 1 : 0;
  return n;
}

// A list of two or more canonical items, sorted and wrapped; nothing when
// `charge` ends the sort.
template <class Charge>
std::optional<SymNode> finish_add(std::vector<SymNode> terms, Charge& charge) {
  if (terms.empty()) return num(0L);
  if (terms.size() == 1) return std::move(terms[0]);
  if (!stable_sort_by(
          terms, [](const SymNode& a, const SymNode& b) { return sym_cmp(a, b) < 0; }, charge))
    return std::nullopt;
  return SymNode::raw_add(std::move(terms));
}

struct Collected {
  SymNode key;
  ExactRational coefficient;
};

// The canonical sum of `terms`, its sorts told their comparisons through
// `charge`; nothing when it ends one.
template <class Charge>
std::optional<SymNode> add_terms(std::vector<SymNode> terms, Charge charge) {
  std::vector<SymNode> work;
  work.reserve(terms.size());
  append_flattened(work, terms, SymKind::Add);
  if (any_of_kind(work, SymKind::NaN)) return SymNode::nan();
  size_t infinities = count_of_kind(work, SymKind::ComplexInfinity);
  if (infinities >= 2) return SymNode::nan();
  if (infinities == 1) return SymNode::complex_infinity();

  ExactRational constant(0);
  std::vector<Collected> collected;
  collected.reserve(work.size());
  for (const SymNode& term : work) {
    if (term.is(SymKind::Number)) {
      constant += term.number();
      continue;
    }
    auto [c, rest] = sym_split_numeric_term(term);
    collected.push_back({std::move(rest), std::move(c)});
  }
  if (!stable_sort_by(
          collected, [](const Collected& a, const Collected& b) { return sym_cmp(a.key, b.key) < 0; }, charge))
    return std::nullopt;

  std::vector<SymNode> out;
  out.reserve(collected.size() + 1);
  if (!is_zero(constant)) out.push_back(num(std::move(constant)));
  for (size_t i = 0; i < collected.size();) {
    ExactRational total = collected[i].coefficient;
    size_t j = i + 1;
    while (j < collected.size() && sym_eq(collected[j].key, collected[i].key)) total += collected[j++].coefficient;
    if (!is_zero(total)) out.push_back(sym_scale(total, std::move(collected[i].key)));
    i = j;
  }
  return finish_add(std::move(out), charge);
}

// The work meter's units for one comparison of two terms.
constexpr uint64_t term_comparison_units = 60;

bool charge_term_comparisons(size_t comparisons) { return meter_charge(comparisons * term_comparison_units); }

}  // namespace

SymNode sym_add(std::vector<SymNode> terms) {
  return *add_terms(std::move(terms), [](size_t) { return true; });
}

Result<SymNode> sym_add_metered(std::vector<SymNode> terms) {
  std::optional<SymNode> sum = add_terms(std::move(terms), charge_term_comparisons);
  if (!sum) return error_work_limit();
  return std::move(*sum);
}

Result<SymNode> sym_add_unlike_metered(std::vector<SymNode> terms) {
  auto charge = charge_term_comparisons;
  std::optional<SymNode> sum = finish_add(std::move(terms), charge);
  if (!sum) return error_work_limit();
  return std::move(*sum);
}

SymNode sym_add2(SymNode a, SymNode b) {
  std::vector<SymNode> terms;
  terms.reserve(2);
  terms.push_back(std::move(a));
  terms.push_back(std::move(b));
  return sym_add(std::move(terms));
}

SymNode sym_sub2(SymNode a, SymNode b) { return sym_add2(std::move(a), sym_neg(std::move(b))); }

SymNode sym_scale(const ExactRational& c, SymNode t) {
  if (is_zero(c)) return num(0L);
  if (t.is_number(1)) return num(c);
  if (is_one(c)) return t;
  if (t.is(SymKind::Add)) {
    std::vector<SymNode> terms;
    terms.reserve(t.args().size());
    for (const SymNode& u : t.args()) terms.push_back(sym_mul2(num(c), u));
    return sym_add(std::move(terms));
  }
  std::vector<SymNode> factors;
  factors.push_back(num(c));
  if (t.is(SymKind::Mul)) {
    factors.insert(factors.end(), t.args().begin(), t.args().end());
  } else {
    factors.push_back(std::move(t));
  }
  return SymNode::raw_mul(std::move(factors));
}

namespace {

struct PowerTerm {
  SymNode base;
  SymNode exponent;
};

PowerTerm power_view(const SymNode& factor) {
  if (factor.is(SymKind::Pow)) return {factor.base(), factor.exponent()};
  if (factor.is(SymKind::Func) && factor.func() == FuncKind::Exp) return {SymNode::e(), factor.arg()};
  return {factor, num(1L)};
}

// The exponent total of one base: its exponents summed in arrival order.
SymNode exponent_total(std::vector<PowerTerm>& terms, size_t from, size_t to) {
  if (to - from == 1) return std::move(terms[from].exponent);
  std::vector<SymNode> exponents;
  exponents.reserve(to - from);
  for (size_t k = from; k < to; ++k) exponents.push_back(std::move(terms[k].exponent));
  return sym_add(std::move(exponents));
}

SymNode distribute(const ExactRational& c, const SymNode& sum) {
  std::vector<SymNode> terms;
  terms.reserve(sum.args().size());
  for (const SymNode& u : sum.args()) terms.push_back(sym_mul2(num(c), u));
  return sym_add(std::move(terms));
}

}  // namespace

SymNode sym_mul(std::vector<SymNode> factors) {
  std::vector<SymNode> work;
  work.reserve(factors.size());
  append_flattened(work, factors, SymKind::Mul);
  if (any_of_kind(work, SymKind::NaN)) return SymNode::nan();
  bool infinite = any_of_kind(work, SymKind::ComplexInfinity);
  bool zero = false;
  for (const SymNode& f : work) zero = zero || f.is_number(0);
  if (infinite && zero) return SymNode::nan();
  if (infinite) return SymNode::complex_infinity();
  if (zero) return num(0L);

  ExactRational coefficient(1);
  std::vector<PowerTerm> powers;
  powers.reserve(work.size());
  for (const SymNode& f : work) {
    if (f.is(SymKind::Number)) {
      coefficient *= f.number();
      continue;
    }
    powers.push_back(power_view(f));
  }
  stable_sort_by(powers, [](const PowerTerm& a, const PowerTerm& b) { return sym_cmp(a.base, b.base) < 0; });

  std::vector<SymNode> out;
  out.reserve(powers.size());
  for (size_t i = 0; i < powers.size();) {
    size_t j = i + 1;
    while (j < powers.size() && sym_eq(powers[j].base, powers[i].base)) ++j;
    SymNode total = exponent_total(powers, i, j);
    SymNode p = sym_pow(std::move(powers[i].base), std::move(total));
    i = j;
    switch (p.kind()) {
      case SymKind::Number: coefficient *= p.number(); break;
      case SymKind::ComplexInfinity: return p;
      case SymKind::Mul:
        for (const SymNode& inner : p.args()) {
          if (inner.is(SymKind::Number)) {
            coefficient *= inner.number();
          } else {
            out.push_back(inner);
          }
        }
        break;
      default: out.push_back(std::move(p)); break;
    }
  }

  if (is_zero(coefficient)) return num(0L);
  if (out.empty()) return num(std::move(coefficient));
  if (out.size() == 1) {
    if (is_one(coefficient)) return std::move(out[0]);
    if (out[0].is(SymKind::Add)) return distribute(coefficient, out[0]);
    return SymNode::raw_mul({num(std::move(coefficient)), std::move(out[0])});
  }
  sym_stable_sort(out);
  if (!is_one(coefficient)) out.insert(out.begin(), num(std::move(coefficient)));
  return SymNode::raw_mul(std::move(out));
}

SymNode sym_mul2(SymNode a, SymNode b) {
  std::vector<SymNode> factors;
  factors.reserve(2);
  factors.push_back(std::move(a));
  factors.push_back(std::move(b));
  return sym_mul(std::move(factors));
}

SymNode sym_div(SymNode a, SymNode b) { return sym_mul2(std::move(a), sym_pow(std::move(b), num(-1L))); }

SymNode sym_neg(SymNode x) { return sym_mul2(num(-1L), std::move(x)); }

SymNode sym_sqrt(SymNode x) { return sym_pow(std::move(x), num(rat_from_ints(1, 2))); }

namespace {

// Whether |m|**n stays within the bit budget; the estimate (bits - 1)·n is
// a lower bound of the result's length, so the check itself cannot
// overflow and never refuses a power of ±1 or 0.
bool power_within_budget(const ExactInt& m, uint64_t n) {
  uint64_t bits = exact_bit_length(m);
  if (bits <= 1) return true;
  return n <= sym_power_bit_budget / (bits - 1);
}

// b**n for a non-zero rational b and a 64-bit n, or nothing beyond the budget.
std::optional<ExactRational> rational_power(const ExactRational& b, int64_t n) {
  uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  if (!power_within_budget(b.get_num(), magnitude) || !power_within_budget(b.get_den(), magnitude)) {
    return std::nullopt;
  }
  ExactInt top;
  ExactInt bottom;
  mpz_pow_ui(top.get_mpz_t(), b.get_num_mpz_t(), magnitude);
  mpz_pow_ui(bottom.get_mpz_t(), b.get_den_mpz_t(), magnitude);
  ExactRational result(n < 0 ? bottom : top, n < 0 ? top : bottom);
  result.canonicalize();
  return result;
}

std::optional<int64_t> fits_i64(const ExactInt& n) {
  if (!mpz_fits_slong_p(n.get_mpz_t())) return std::nullopt;
  return int64_t(mpz_get_si(n.get_mpz_t()));
}

SymNode zero_power(int sign_of_exponent) { return sign_of_exponent > 0 ? num(0L) : SymNode::complex_infinity(); }

std::optional<SymNode> integer_power(const ExactRational& b, const ExactInt& exponent) {
  auto n = fits_i64(exponent);
  if (!n) return std::nullopt;
  if (is_zero(b)) return zero_power(*n > 0 ? 1 : -1);
  auto power = rational_power(b, *n);
  if (!power) return std::nullopt;
  return num(std::move(*power));
}

}  // namespace

std::optional<SymNode> sym_pow_rational(const ExactRational& b, const ExactRational& e) {
  if (is_integral(e)) return integer_power(b, e.get_num());
  if (sgn(b) < 0) return std::nullopt;
  if (is_zero(b)) return zero_power(sgn(e));
  const ExactInt& p = e.get_num();
  const ExactInt& q_big = e.get_den();
  if (!mpz_fits_ulong_p(q_big.get_mpz_t()) || mpz_get_ui(q_big.get_mpz_t()) >= (uint64_t(1) << 32)) {
    return std::nullopt;
  }
  auto q = uint32_t(mpz_get_ui(q_big.get_mpz_t()));
  ExactInt k;
  mpz_fdiv_q(k.get_mpz_t(), p.get_mpz_t(), q_big.get_mpz_t());
  ExactInt r = p - k * q_big;
  auto k64 = fits_i64(k);
  if (!k64) return std::nullopt;
  auto c = rational_power(b, *k64);
  if (!c) return std::nullopt;

  auto [x1, y1] = int_extract_power(b.get_num(), q);
  auto [x2, y2] = int_extract_power(b.get_den(), q);
  auto r64 = uint64_t(mpz_get_ui(r.get_mpz_t()));
  // X1 and X2 are q-th roots of parts of b, so their r-th powers (r < q)
  // are no larger than b itself.
  ExactInt top;
  ExactInt bottom;
  mpz_pow_ui(top.get_mpz_t(), x1.get_mpz_t(), r64);
  mpz_pow_ui(bottom.get_mpz_t(), x2.get_mpz_t(), r64);
  ExactRational scale(top, bottom);
  scale.canonicalize();
  *c *= scale;
  if (y1 == 1 && y2 == 1) return num(std::move(*c));

  ExactRational f(r, q_big);
  f.canonicalize();
  std::vector<SymNode> radicals;
  if (y1 != 1) radicals.push_back(SymNode::raw_pow(num(ExactRational(y1)), num(f)));
  if (y2 != 1) radicals.push_back(SymNode::raw_pow(num(ExactRational(y2)), num(ExactRational(-f))));
  SymNode rest = radicals.size() == 1 ? std::move(radicals[0]) : SymNode::raw_mul(std::move(radicals));
  return sym_scale(*c, std::move(rest));
}

namespace {

// i**q in 64 bits, or nothing when it does not fit.
std::optional<uint64_t> small_power(uint64_t i, uint32_t q) {
  uint64_t result = 1;
  uint64_t base = i;
  for (uint32_t e = q;;) {
    if (e & 1U) {
      if (__builtin_mul_overflow(result, base, &result)) return std::nullopt;
    }
    e >>= 1;
    if (e == 0) return result;
    if (__builtin_mul_overflow(base, base, &base)) return std::nullopt;
  }
}

}  // namespace

std::pair<ExactInt, ExactInt> int_extract_power(const ExactInt& n, uint32_t q) {
  // Below 2**q no integer from 2 up has a q-th power that divides n, and
  // the q-th root is 1: answering at once saves powers of gigabytes when
  // q is huge (100**(1/4000000000)).
  if (q >= exact_bit_length(n)) return {ExactInt(1), n};
  ExactInt rem = n;
  ExactInt out = 1;
  ExactInt p;
  for (unsigned long i = 2; i < 100000; ++i) {
    if (mpz_cmp_ui(rem.get_mpz_t(), i * i) < 0) break;
    auto small = small_power(i, q);
    if (small) {
      // Once i**q exceeds what remains, no larger i divides it either.
      if (mpz_cmp_ui(rem.get_mpz_t(), *small) < 0) break;
      while (mpz_divisible_ui_p(rem.get_mpz_t(), *small)) {
        mpz_divexact_ui(rem.get_mpz_t(), rem.get_mpz_t(), *small);
        out *= i;
      }
      continue;
    }
    mpz_ui_pow_ui(p.get_mpz_t(), i, q);
    if (cmp(rem, p) < 0) break;
    while (mpz_divisible_p(rem.get_mpz_t(), p.get_mpz_t())) {
      mpz_divexact(rem.get_mpz_t(), rem.get_mpz_t(), p.get_mpz_t());
      out *= i;
    }
  }
  ExactInt s;
  if (mpz_root(s.get_mpz_t(), rem.get_mpz_t(), q) != 0) {
    out *= s;
    rem = 1;
  }
  return {out, rem};
}

namespace {

bool is_even_integer(const SymNode& x) { return x.is_integer() && mpz_even_p(x.number().get_num_mpz_t()); }

// Rule 8 of the power: a Number exponent.
SymNode power_of_number_exponent(SymNode b, SymNode e) {
  const ExactRational& ev = e.number();
  if (b.is(SymKind::Func) && b.func() == FuncKind::Abs && is_even_integer(e)) return sym_pow(b.arg(), e);
  if (ev == rat_from_ints(1, 2) && b.is(SymKind::Pow) && is_even_integer(b.exponent()) &&
      sgn(b.exponent().number()) > 0 && !sym_is_constant(b.base())) {
    ExactRational half = b.exponent().number() / 2;
    return sym_pow(sym_func(FuncKind::Abs, b.base()), num(std::move(half)));
  }
  if (b.is(SymKind::Number)) {
    if (auto r = sym_pow_rational(b.number(), ev)) return std::move(*r);
    if (is_zero(b.number())) return zero_power(sgn(ev));
  }
  if (is_integral(ev)) {
    if (b.is(SymKind::Func) && b.func() == FuncKind::Exp) return sym_func(FuncKind::Exp, sym_mul2(b.arg(), e));
    if (b.is(SymKind::Pow)) return sym_pow(b.base(), sym_mul2(b.exponent(), e));
    if (b.is(SymKind::Mul)) {
      std::vector<SymNode> factors;
      factors.reserve(b.args().size());
      for (const SymNode& f : b.args()) factors.push_back(sym_pow(f, e));
      return sym_mul(std::move(factors));
    }
  }
  return SymNode::raw_pow(std::move(b), std::move(e));
}

}  // namespace

SymNode sym_pow(SymNode b, SymNode e) {
  if (b.is(SymKind::NaN) || e.is(SymKind::NaN)) return SymNode::nan();
  if (e.is_number(0)) return num(1L);
  if (e.is_number(1)) return b;
  if (b.is_number(1)) return num(1L);
  if (b.is(SymKind::E)) return sym_func(FuncKind::Exp, std::move(e));
  if (b.is(SymKind::ComplexInfinity)) {
    if (!e.is(SymKind::Number)) return SymNode::nan();
    return sgn(e.number()) < 0 ? num(0L) : SymNode::complex_infinity();
  }
  if (!e.is(SymKind::Number)) return SymNode::raw_pow(std::move(b), std::move(e));
  return power_of_number_exponent(std::move(b), std::move(e));
}

}  // namespace qo
