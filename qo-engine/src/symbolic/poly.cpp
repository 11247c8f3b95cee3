// Polynomial arithmetic over exact rationals.
//
// Products are the schoolbook convolution, taken over integers after
// scaling by the common denominator; powers square and multiply, which
// gives exactly the coefficients of repeated multiplication in far fewer
// products. The gcd runs Euclid's algorithm on primitive integer multiples
// of the remainders. Division and Yun's algorithm work on rationals
// directly; every result drops its trailing zeros before it is stored.
#include "qo/symbolic/poly.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "symbolic/int_poly.h"

namespace qo {

namespace {

void trim(PolyCoeffs& c) {
  while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

Poly make(const std::string& gen, PolyCoeffs coeffs) {
  trim(coeffs);
  return Poly{std::move(coeffs), gen, nullptr};
}

// The exact product, convolved over integers: one rational reduction per
// result coefficient instead of one per partial product.
PolyCoeffs convolve(const PolyCoeffs& a, const PolyCoeffs& b) {
  if (a.empty() || b.empty()) return {};
  ExactInt scale_a;
  ExactInt scale_b;
  IntCoeffs x = integer_form(a, scale_a);
  IntCoeffs y = integer_form(b, scale_b);
  return over(convolve_integers(x, y), scale_a * scale_b);
}

IntCoeffs power_integers(IntCoeffs square, uint32_t n) {
  IntCoeffs result{ExactInt(1)};
  for (uint32_t e = n; e != 0; e >>= 1) {
    if (e & 1U) result = convolve_integers(result, square);
    if (e > 1) square = convolve_integers(square, square);
  }
  return result;
}

using Words = std::vector<int64_t>;

// The product in 64-bit words, or nothing as soon as a sum leaves them.
std::optional<Words> convolve_words(const Words& x, const Words& y) {
  std::vector<__int128> sums(x.size() + y.size() - 1, 0);
  for (size_t i = 0; i < x.size(); ++i) {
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

Poly poly_mul(const Poly& a, const PolyCoeffs& b) { return make(a.gen, convolve(a.coeffs, b)); }

Poly poly_pow(const Poly& p, uint32_t n) {
  if (p.coeffs.empty()) return make(p.gen, n == 0 ? PolyCoeffs{ExactRational(1)} : PolyCoeffs{});
  // (A / s)**n = A**n / s**n: the power is taken over integers and
  // reduced once, which gives exactly the coefficients of repeated
  // multiplication.
  ExactInt scale;
  IntCoeffs base = integer_form(p.coeffs, scale);
  IntCoeffs result;
  if (auto words = power_in_words(base, n)) {
    result = std::move(*words);
  } else {
    result = power_integers(std::move(base), n);
  }
  ExactInt denominator;
  mpz_pow_ui(denominator.get_mpz_t(), scale.get_mpz_t(), n);
  return make(p.gen, over(result, denominator));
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

std::pair<Poly, Poly> poly_divmod(const Poly& a, const PolyCoeffs& b) {
  if (a.coeffs.size() < b.size()) return {make(a.gen, {}), a};
  PolyCoeffs r = a.coeffs;
  PolyCoeffs q(r.size() - b.size() + 1);
  const ExactRational& lc = b.back();
  ExactRational product;
  for (size_t k = q.size(); k-- > 0;) {
    ExactRational s = r[k + b.size() - 1] / lc;
    for (size_t j = 0; j < b.size(); ++j) {
      mpq_mul(product.get_mpq_t(), s.get_mpq_t(), b[j].get_mpq_t());
      mpq_sub(r[k + j].get_mpq_t(), r[k + j].get_mpq_t(), product.get_mpq_t());
    }
    q[k] = std::move(s);
  }
  return {make(a.gen, std::move(q)), make(a.gen, std::move(r))};
}

namespace {

Poly quotient(const Poly& a, const Poly& b) { return poly_divmod(a, b.coeffs).first; }

// c - b', the step Yun's algorithm repeats.
Poly minus_derivative(const Poly& c, const Poly& b) { return poly_add(c, poly_neg(poly_diff(b)).coeffs); }

}  // namespace

SqfList poly_sqf_list(const Poly& p) {
  if (p.coeffs.empty()) return {ExactRational(0), {}};
  ExactRational lc = p.coeffs.back();
  if (p.coeffs.size() == 1) return {lc, {}};
  Poly f = poly_monic(make(p.gen, p.coeffs));
  Poly df = poly_diff(f);
  Poly g = poly_gcd(f, df);
  Poly b = quotient(f, g);
  Poly c = quotient(df, g);
  Poly d = minus_derivative(c, b);
  std::vector<SqfFactor> factors;
  for (uint32_t i = 1; b.coeffs.size() >= 2; ++i) {
    Poly a = poly_gcd(b, d);
    if (a.coeffs.size() >= 2) factors.push_back({a, i});
    b = quotient(b, a);
    c = quotient(d, a);
    d = minus_derivative(c, b);
  }
  return {lc, std::move(factors)};
}

Poly poly_sqf_part(const Poly& p) {
  if (p.coeffs.size() < 2) return poly_monic(p);
  Poly plain = make(p.gen, p.coeffs);
  return poly_monic(quotient(plain, poly_gcd(plain, poly_diff(plain))));
}

}  // namespace qo
