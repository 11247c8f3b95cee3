// Polynomial arithmetic over exact rationals.
//
// Products are the schoolbook convolution; powers square and multiply,
// which gives exactly the coefficients of repeated multiplication in far
// fewer products. Division, gcd and Yun's algorithm work on rationals
// directly; every result drops its trailing zeros before it is stored.
#include "qo/symbolic/poly.h"

#include <algorithm>

namespace qo {

namespace {

void trim(PolyCoeffs& c) {
  while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

Poly make(const std::string& gen, PolyCoeffs coeffs) {
  trim(coeffs);
  return Poly{std::move(coeffs), gen, nullptr};
}

// The coefficients times the least common multiple of their
// denominators, as integers; that multiple goes to `scale`.
std::vector<ExactInt> integer_form(const PolyCoeffs& c, ExactInt& scale) {
  scale = 1;
  for (const ExactRational& q : c) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.get_den_mpz_t());
  std::vector<ExactInt> out(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    mpz_divexact(out[i].get_mpz_t(), scale.get_mpz_t(), c[i].get_den_mpz_t());
    out[i] *= c[i].get_num();
  }
  return out;
}

// The exact product, convolved over integers: one rational reduction per
// result coefficient instead of one per partial product.
PolyCoeffs convolve(const PolyCoeffs& a, const PolyCoeffs& b) {
  if (a.empty() || b.empty()) return {};
  ExactInt scale_a;
  ExactInt scale_b;
  std::vector<ExactInt> x = integer_form(a, scale_a);
  std::vector<ExactInt> y = integer_form(b, scale_b);
  std::vector<ExactInt> sums(a.size() + b.size() - 1);
  for (size_t i = 0; i < x.size(); ++i) {
    if (sgn(x[i]) == 0) continue;
    for (size_t j = 0; j < y.size(); ++j) mpz_addmul(sums[i + j].get_mpz_t(), x[i].get_mpz_t(), y[j].get_mpz_t());
  }
  ExactInt denominator = scale_a * scale_b;
  PolyCoeffs out(sums.size());
  for (size_t k = 0; k < sums.size(); ++k) {
    out[k] = ExactRational(sums[k], denominator);
    out[k].canonicalize();
  }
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
  PolyCoeffs result{ExactRational(1)};
  PolyCoeffs square = p.coeffs;
  for (uint32_t e = n; e != 0; e >>= 1) {
    if (e & 1U) result = convolve(result, square);
    if (e > 1) square = convolve(square, square);
  }
  return make(p.gen, std::move(result));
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

Poly poly_gcd(const Poly& a, const Poly& b) {
  Poly x = make(a.gen, a.coeffs);
  Poly y = make(a.gen, b.coeffs);
  while (!y.coeffs.empty()) {
    Poly rem = poly_divmod(x, y.coeffs).second;
    x = std::move(y);
    y = std::move(rem);
  }
  return poly_monic(x);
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
