// Integer polynomial helpers for the rational polynomial operations.
#include "symbolic/int_poly.h"

#include <cstdint>

namespace qo {

namespace {

// The meter's units for one GMP call on small integers, and how many
// products of two limbs make a unit.
constexpr uint64_t call_units = 2;
constexpr uint64_t limb_products_per_unit = 16;

// Word operations of the 64-bit paths per unit.
constexpr uint64_t word_operations_per_unit = 8;

}  // namespace

uint64_t total_limbs(const IntCoeffs& c) {
  uint64_t limbs = 0;
  for (const ExactInt& v : c) limbs += mpz_size(v.get_mpz_t());
  return limbs;
}

bool charge_products(uint64_t factor_limbs, uint64_t count, uint64_t limbs) {
  return meter_charge(count * call_units + factor_limbs * limbs / limb_products_per_unit);
}

bool charge_word_operations(uint64_t operations) { return meter_charge(operations / word_operations_per_unit + 1); }

// The coefficients times the least common multiple of their
// denominators, as integers; that multiple goes to `scale`.
IntCoeffs integer_form(const PolyCoeffs& c, ExactInt& scale) {
  scale = 1;
  bool integral = true;
  for (const ExactRational& q : c) integral = integral && q.get_den() == 1;
  if (integral) {
    IntCoeffs out;
    out.reserve(c.size());
    for (const ExactRational& q : c) out.push_back(q.get_num());
    return out;
  }
  for (const ExactRational& q : c) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.get_den_mpz_t());
  IntCoeffs out(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    mpz_divexact(out[i].get_mpz_t(), scale.get_mpz_t(), c[i].get_den_mpz_t());
    out[i] *= c[i].get_num();
  }
  return out;
}

Result<IntCoeffs> convolve_integers(const IntCoeffs& x, const IntCoeffs& y) {
  IntCoeffs sums(x.size() + y.size() - 1);
  const uint64_t y_limbs = total_limbs(y);
  for (size_t i = 0; i < x.size(); ++i) {
    if (sgn(x[i]) == 0) continue;
    if (!charge_products(mpz_size(x[i].get_mpz_t()), y.size(), y_limbs)) return error_work_limit();
    for (size_t j = 0; j < y.size(); ++j) mpz_addmul(sums[i + j].get_mpz_t(), x[i].get_mpz_t(), y[j].get_mpz_t());
  }
  return sums;
}

PolyCoeffs over(const IntCoeffs& sums, const ExactInt& denominator) {
  PolyCoeffs out(sums.size());
  if (denominator == 1) {
    for (size_t k = 0; k < sums.size(); ++k) mpq_set_z(out[k].get_mpq_t(), sums[k].get_mpz_t());
    return out;
  }
  for (size_t k = 0; k < sums.size(); ++k) {
    out[k] = ExactRational(sums[k], denominator);
    out[k].canonicalize();
  }
  return out;
}

// a with its trailing zeros removed.
void trim_integers(IntCoeffs& a) {
  while (!a.empty() && sgn(a.back()) == 0) a.pop_back();
}

// a divided by the gcd of its coefficients.
void make_primitive(IntCoeffs& a) {
  ExactInt content = 0;
  for (const ExactInt& c : a) mpz_gcd(content.get_mpz_t(), content.get_mpz_t(), c.get_mpz_t());
  if (content == 0 || content == 1) return;
  for (ExactInt& c : a) mpz_divexact(c.get_mpz_t(), c.get_mpz_t(), content.get_mpz_t());
}

// A non-zero multiple of the remainder of a by b, in integers: each step
// scales a by b's leading coefficient instead of dividing by it.
Result<IntCoeffs> pseudo_remainder(IntCoeffs a, const IntCoeffs& b) {
  const ExactInt& lead = b.back();
  const uint64_t b_limbs = total_limbs(b);
  ExactInt top;
  while (!a.empty() && a.size() >= b.size()) {
    top = a.back();
    if (!charge_products(mpz_size(lead.get_mpz_t()), a.size(), total_limbs(a)) ||
        !charge_products(mpz_size(top.get_mpz_t()), b.size(), b_limbs))
      return error_work_limit();
    size_t shift = a.size() - b.size();
    for (ExactInt& c : a) c *= lead;
    for (size_t j = 0; j < b.size(); ++j) mpz_submul(a[shift + j].get_mpz_t(), top.get_mpz_t(), b[j].get_mpz_t());
    trim_integers(a);
  }
  return a;
}

namespace {

enum class Division : uint8_t { Exact, Inexact, TooLarge, Refused };

bool to_words(const IntCoeffs& x, std::vector<int64_t>& out) {
  out.clear();
  out.reserve(x.size());
  for (const ExactInt& v : x) {
    if (!mpz_fits_slong_p(v.get_mpz_t())) return false;
    out.push_back(int64_t(mpz_get_si(v.get_mpz_t())));
  }
  return true;
}

// The same division in 64-bit words, where every coefficient and partial
// result fits: most polynomials of everyday size never need GMP here.
Division divides_in_words(const IntCoeffs& c_big, const IntCoeffs& a_big) {
  std::vector<int64_t> c;
  std::vector<int64_t> a;
  if (!to_words(c_big, c) || !to_words(a_big, a)) return Division::TooLarge;
  int64_t lead = c.back();
  if (lead == -1) return Division::TooLarge;  // INT64_MIN / -1 would overflow
  while (!a.empty() && a.size() >= c.size()) {
    if (!charge_word_operations(c.size())) return Division::Refused;
    if (a.back() % lead != 0) return Division::Inexact;
    int64_t q = a.back() / lead;
    size_t shift = a.size() - c.size();
    for (size_t j = 0; j < c.size(); ++j) {
      int64_t product = 0;
      if (__builtin_mul_overflow(q, c[j], &product)) return Division::TooLarge;
      if (__builtin_sub_overflow(a[shift + j], product, &a[shift + j])) return Division::TooLarge;
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
  }
  return a.empty() ? Division::Exact : Division::Inexact;
}

}  // namespace

Result<bool> divides_exactly(const IntCoeffs& c, const IntCoeffs& dividend) {
  Division small = divides_in_words(c, dividend);
  if (small == Division::Refused) return error_work_limit();
  if (small != Division::TooLarge) return small == Division::Exact;
  IntCoeffs a = dividend;
  const uint64_t c_limbs = total_limbs(c);
  // A primitive divisor of an integer polynomial leaves an integer
  // quotient (Gauss's lemma), so every leading division must be exact.
  ExactInt q;
  while (!a.empty() && a.size() >= c.size()) {
    if (!mpz_divisible_p(a.back().get_mpz_t(), c.back().get_mpz_t())) return false;
    mpz_divexact(q.get_mpz_t(), a.back().get_mpz_t(), c.back().get_mpz_t());
    if (!charge_products(mpz_size(q.get_mpz_t()), c.size(), c_limbs)) return error_work_limit();
    size_t shift = a.size() - c.size();
    for (size_t j = 0; j < c.size(); ++j) mpz_submul(a[shift + j].get_mpz_t(), q.get_mpz_t(), c[j].get_mpz_t());
    trim_integers(a);
  }
  return a.empty();
}

}  // namespace qo
