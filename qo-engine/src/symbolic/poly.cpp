// Polynomial arithmetic over exact rationals.
//
// Products are the schoolbook convolution, taken over integers after
// scaling by the common denominator; powers square and multiply, which
// gives exactly the coefficients of repeated multiplication in far fewer
// products. The gcd runs Euclid's algorithm on primitive integer multiples
// of the remainders. Division and Yun's algorithm work on rationals
// directly; every result drops its trailing zeros before it is stored.
//
// Products, powers and divisions charge the thread's work meter row by row
// and fail with the work-limit refusal when it refuses.
#include "qo/symbolic/poly.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "symbolic/int_poly.h"

namespace qo {

namespace {

uint64_t rational_limbs(const ExactRational& q) { return mpz_size(q.get_num_mpz_t()) + mpz_size(q.get_den_mpz_t()); }

// A product and a difference of rationals, each reduced, cost about four
// products of their integers.
bool charge_rational_products(const ExactRational& factor, size_t count, uint64_t limbs) {
  return charge_products(rational_limbs(factor), 4 * count, 4 * limbs);
}

void trim(PolyCoeffs& c) {
  while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

Poly make(const std::string& gen, PolyCoeffs coeffs) {
  trim(coeffs);
  return Poly{std::move(coeffs), gen, nullptr};
}

// The exact product, convolved over integers: one rational reduction per
// result coefficient instead of one per partial product.
Result<PolyCoeffs> convolve(const PolyCoeffs& a, const PolyCoeffs& b) {
  if (a.empty() || b.empty()) return PolyCoeffs{};
  ExactInt scale_a;
  ExactInt scale_b;
  IntCoeffs x = integer_form(a, scale_a);
  IntCoeffs y = integer_form(b, scale_b);
  Result<IntCoeffs> sums = convolve_integers(x, y);
  if (!sums) return Fail(sums.error());
  return over(*sums, scale_a * scale_b);
}

// Multiplies `factor` into `into`.
Result<void> multiply_into(IntCoeffs& into, const IntCoeffs& factor) {
  Result<IntCoeffs> product = convolve_integers(into, factor);
  if (!product) return Fail(product.error());
  into = std::move(*product);
  return {};
}

Result<IntCoeffs> power_integers(IntCoeffs square, uint32_t n) {
  IntCoeffs result{ExactInt(1)};
  for (uint32_t e = n; e != 0; e >>= 1) {
    if (e & 1U) {
      if (Result<void> done = multiply_into(result, square); !done) return Fail(done.error());
    }
    if (e > 1) {
      if (Result<void> done = multiply_into(square, square); !done) return Fail(done.error());
    }
  }
  return result;
}

using Words = std::vector<int64_t>;

// The product in 64-bit words, or nothing as soon as a sum leaves them or
// the meter refuses (the integer path then refuses at its first charge).
std::optional<Words> convolve_words(const Words& x, const Words& y) {
  std::vector<__int128> sums(x.size() + y.size() - 1, 0);
  for (size_t i = 0; i < x.size(); ++i) {
    if (!charge_word_operations(y.size())) return std::nullopt;
    for (size_t j = 0; j < y.size(); ++j) {
      __int128 product = static_cast<__int128>(x[i]) * y[j];
      if (__builtin_add_overflow(sums[i + j], product, &sums[i + j])) return std::nullopt;
    }
  }
  Words out(sums.size());
  for (size_t k = 0; k < sums.size(); ++k) {
    if (sums[k] > INT64_MAX || sums[k] < INT64_MIN) return std::nullopt;
    out[k] = int64_t(sums[k]);
  }
  return out;
}

// base**n when every coefficient on the way fits 64 bits: the powers of
// everyday polynomials need no GMP arithmetic.
std::optional<IntCoeffs> power_in_words(const IntCoeffs& base, uint32_t n) {
  Words square;
  for (const ExactInt& c : base) {
    if (!mpz_fits_slong_p(c.get_mpz_t())) return std::nullopt;
    square.push_back(int64_t(mpz_get_si(c.get_mpz_t())));
  }
  Words result{1};
  for (uint32_t e = n; e != 0; e >>= 1) {
    if (e & 1U) {
      auto next = convolve_words(result, square);
      if (!next) return std::nullopt;
      result = std::move(*next);
    }
    if (e > 1) {
      auto next = convolve_words(square, square);
      if (!next) return std::nullopt;
      square = std::move(*next);
    }
  }
  IntCoeffs out;
  out.reserve(result.size());
  for (int64_t w : result) out.emplace_back(static_cast<long>(w));
  return out;
}

}  // namespace

Poly poly_new(std::string gen, PolyCoeffs coeffs) {
  trim(coeffs);
  return Poly{std::move(coeffs), std::move(gen), nullptr};
}

Poly poly_new_symbolic(std::string gen, std::vector<SymNode> coeffs) {
  while (!coeffs.empty() && coeffs.back().is_number(0)) coeffs.pop_back();
  auto shared = std::make_shared<const std::vector<SymNode>>(std::move(coeffs));
  return Poly{{}, std::move(gen), std::move(shared)};
}

Poly poly_add(const Poly& a, const PolyCoeffs& b) {
  PolyCoeffs out(std::max(a.coeffs.size(), b.size()));
  for (size_t i = 0; i < a.coeffs.size(); ++i) out[i] = a.coeffs[i];
  for (size_t i = 0; i < b.size(); ++i) out[i] += b[i];
  return make(a.gen, std::move(out));
}

Poly poly_neg(const Poly& p) {
  PolyCoeffs out = p.coeffs;
  for (ExactRational& c : out) c = -c;
  return make(p.gen, std::move(out));
}

Result<Poly> poly_mul(const Poly& a, const PolyCoeffs& b) {
  Result<PolyCoeffs> product = convolve(a.coeffs, b);
  if (!product) return Fail(product.error());
  return make(a.gen, std::move(*product));
}

Result<Poly> poly_pow(const Poly& p, uint32_t n) {
  if (p.coeffs.empty()) return make(p.gen, n == 0 ? PolyCoeffs{ExactRational(1)} : PolyCoeffs{});
  // (A / s)**n = A**n / s**n: the power is taken over integers and
  // reduced once, which gives exactly the coefficients of repeated
  // multiplication.
  ExactInt scale;
  IntCoeffs base = integer_form(p.coeffs, scale);
  std::optional<IntCoeffs> words = power_in_words(base, n);
  Result<IntCoeffs> result = words ? Result<IntCoeffs>(std::move(*words)) : power_integers(std::move(base), n);
  if (!result) return Fail(result.error());
  ExactInt denominator;
  mpz_pow_ui(denominator.get_mpz_t(), scale.get_mpz_t(), n);
  return make(p.gen, over(*result, denominator));
}

Poly poly_diff(const Poly& p) {
  if (p.coeffs.size() < 2) return make(p.gen, {});
  PolyCoeffs out(p.coeffs.size() - 1);
  for (size_t i = 0; i + 1 < p.coeffs.size(); ++i) out[i] = p.coeffs[i + 1] * static_cast<unsigned long>(i + 1);
  return make(p.gen, std::move(out));
}

Poly poly_integrate(const Poly& p) {
  if (p.coeffs.empty()) return make(p.gen, {});
  PolyCoeffs out(p.coeffs.size() + 1);
  for (size_t i = 0; i < p.coeffs.size(); ++i) out[i + 1] = p.coeffs[i] / static_cast<unsigned long>(i + 1);
  return make(p.gen, std::move(out));
}

Poly poly_monic(const Poly& p) {
  if (p.coeffs.empty()) return p;
  ExactRational inverse = 1 / p.coeffs.back();
  PolyCoeffs out = p.coeffs;
  for (ExactRational& c : out) c *= inverse;
  return make(p.gen, std::move(out));
}

PolyCoeffs poly_all_coeffs(const PolyCoeffs& coeffs) {
  if (coeffs.empty()) return {ExactRational(0)};
  return PolyCoeffs(coeffs.rbegin(), coeffs.rend());
}

Result<std::pair<Poly, Poly>> poly_divmod(const Poly& a, const PolyCoeffs& b) {
  if (a.coeffs.size() < b.size()) return std::pair{make(a.gen, {}), a};
  PolyCoeffs r = a.coeffs;
  PolyCoeffs q(r.size() - b.size() + 1);
  const ExactRational& lc = b.back();
  uint64_t b_limbs = 0;
  for (const ExactRational& c : b) b_limbs += rational_limbs(c);
  ExactRational product;
  for (size_t k = q.size(); k-- > 0;) {
    ExactRational s = r[k + b.size() - 1] / lc;
    if (!charge_rational_products(s, b.size(), b_limbs)) return error_work_limit();
    for (size_t j = 0; j < b.size(); ++j) {
      mpq_mul(product.get_mpq_t(), s.get_mpq_t(), b[j].get_mpq_t());
      mpq_sub(r[k + j].get_mpq_t(), r[k + j].get_mpq_t(), product.get_mpq_t());
    }
    q[k] = std::move(s);
  }
  return std::pair{make(a.gen, std::move(q)), make(a.gen, std::move(r))};
}

namespace {

Result<Poly> quotient(const Poly& a, const Poly& b) {
  Result<std::pair<Poly, Poly>> division = poly_divmod(a, b.coeffs);
  if (!division) return Fail(division.error());
  return std::move(division->first);
}

// c - b', the step Yun's algorithm repeats.
Poly minus_derivative(const Poly& c, const Poly& b) { return poly_add(c, poly_neg(poly_diff(b)).coeffs); }

// One step of Yun's algorithm from b and d = c - b': a = gcd(b, d), then
// b / a and d anew from c = d / a.
struct YunStep {
  Poly a;
  Poly b;
  Poly d;
};

Result<YunStep> yun_step(const Poly& b, const Poly& d) {
  Result<Poly> a = poly_gcd(b, d);
  if (!a) return Fail(a.error());
  Result<Poly> next_b = quotient(b, *a);
  if (!next_b) return Fail(next_b.error());
  Result<Poly> c = quotient(d, *a);
  if (!c) return Fail(c.error());
  Poly next_d = minus_derivative(*c, *next_b);
  return YunStep{std::move(*a), std::move(*next_b), std::move(next_d)};
}

}  // namespace

Result<SqfList> poly_sqf_list(const Poly& p) {
  if (p.coeffs.empty()) return SqfList{ExactRational(0), {}};
  ExactRational lc = p.coeffs.back();
  if (p.coeffs.size() == 1) return SqfList{lc, {}};
  Poly f = poly_monic(make(p.gen, p.coeffs));
  // The first step, from f and f', has the shape of every later one: the
  // gcd g of f and f' gives b = f / g and d = f' / g - b'.
  Result<YunStep> step = yun_step(f, poly_diff(f));
  if (!step) return Fail(step.error());
  std::vector<SqfFactor> factors;
  for (uint32_t i = 1; step->b.coeffs.size() >= 2; ++i) {
    step = yun_step(step->b, step->d);
    if (!step) return Fail(step.error());
    if (step->a.coeffs.size() >= 2) factors.push_back({step->a, i});
  }
  return SqfList{lc, std::move(factors)};
}

Result<Poly> poly_sqf_part(const Poly& p) {
  if (p.coeffs.size() < 2) return poly_monic(p);
  Poly plain = make(p.gen, p.coeffs);
  Result<Poly> g = poly_gcd(plain, poly_diff(plain));
  if (!g) return Fail(g.error());
  Result<Poly> part = quotient(plain, *g);
  if (!part) return Fail(part.error());
  return poly_monic(*part);
}

}  // namespace qo
