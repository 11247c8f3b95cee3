// The monic greatest common divisor of two rational polynomials.
//
// The monic gcd over the rationals is unique, so any correct method gives
// exactly the coefficients of Euclid's algorithm on rationals. Both
// polynomials are scaled to primitive integer ones; their gcd is found
// modulo word-size primes (Brown's method): the images of
// gcd(lc a, lc b)/lc(g) · g are combined by the Chinese remainder theorem
// until the candidate divides both inputs exactly, which proves it. Primes
// that divide a leading coefficient are skipped, and an image of higher
// degree than another (an unlucky prime) is dropped. Should the primes run
// out, Euclid's algorithm on primitive integer remainders finishes the job.
// Every quadratic loop charges the thread's work meter as it goes, and the
// gcd fails with the work-limit refusal when the meter refuses.
#include <array>
#include <cstdint>

#include "qo/symbolic/poly.h"
#include "symbolic/int_poly.h"

namespace qo {

namespace {

using ModCoeffs = std::vector<uint64_t>;

constexpr size_t prime_count = 48;

// The largest primes below 2**31: products of two residues fit 64 bits.
const std::array<uint64_t, prime_count>& primes() {
  static const std::array<uint64_t, prime_count> table = [] {
    std::array<uint64_t, prime_count> out{};
    ExactInt candidate = ExactInt(1) << 31;
    for (size_t i = 0; i < prime_count;) {
      candidate -= 1;
      if (mpz_probab_prime_p(candidate.get_mpz_t(), 30) == 0) continue;
      out[i++] = mpz_get_ui(candidate.get_mpz_t());
    }
    return out;
  }();
  return table;
}

// Reduction modulo p without a division: with m = floor(2**64 / p), the
// high half of x·m is the quotient or one less, for every x below 2**62.
struct Modulus {
  uint64_t p;
  uint64_t m;
  explicit Modulus(uint64_t prime) : p(prime), m(~uint64_t(0) / prime) {}
  uint64_t reduce(uint64_t x) const {
    auto q = uint64_t((static_cast<unsigned __int128>(x) * m) >> 64);
    uint64_t r = x - q * p;
    return r >= p ? r - p : r;
  }
  uint64_t mul(uint64_t a, uint64_t b) const { return reduce(a * b); }
};

// The inverse of a non-zero residue, by the extended Euclidean algorithm.
uint64_t inverse_mod(uint64_t a, uint64_t p) {
  int64_t r0 = int64_t(p);
  int64_t r1 = int64_t(a % p);
  int64_t t0 = 0;
  int64_t t1 = 1;
  while (r1 != 0) {
    int64_t q = r0 / r1;
    int64_t r2 = r0 - q * r1;
    int64_t t2 = t0 - q * t1;
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  return uint64_t(t0 < 0 ? t0 + int64_t(p) : t0);
}

void trim_mod(ModCoeffs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// The residues of a's coefficients; the division of each costs about a
// product of one limb by its limbs.
Result<ModCoeffs> reduce(const IntCoeffs& a, uint64_t p) {
  if (!charge_products(1, a.size(), total_limbs(a))) return error_work_limit();
  ModCoeffs out(a.size());
  for (size_t i = 0; i < a.size(); ++i) out[i] = mpz_fdiv_ui(a[i].get_mpz_t(), p);
  trim_mod(out);
  return out;
}

// A non-zero multiple of the remainder of a by b modulo p: each step
// scales a by b's leading coefficient rather than dividing by it, so the
// whole Euclidean sequence needs one inverse, at its end. False when the
// meter refuses.
bool remainder_mod(ModCoeffs& a, const ModCoeffs& b, const Modulus& mod) {
  uint64_t p = mod.p;
  uint64_t lead = b.back();
  while (!a.empty() && a.size() >= b.size()) {
    if (!charge_word_operations(a.size() + b.size())) return false;
    uint64_t top = a.back();
    size_t shift = a.size() - b.size();
    for (uint64_t& c : a) c = mod.mul(c, lead);
    for (size_t j = 0; j < b.size(); ++j) {
      uint64_t t = mod.mul(top, b[j]);
      uint64_t& c = a[shift + j];
      c = c >= t ? c - t : c + p - t;
    }
    trim_mod(a);
  }
  return true;
}

// The monic gcd modulo p of x's and y's residues.
Result<ModCoeffs> gcd_mod(const IntCoeffs& x, const IntCoeffs& y, const Modulus& mod) {
  Result<ModCoeffs> a = reduce(x, mod.p);
  if (!a) return a;
  Result<ModCoeffs> b = reduce(y, mod.p);
  if (!b) return b;
  while (!b->empty()) {
    if (!remainder_mod(*a, *b, mod)) return error_work_limit();
    std::swap(*a, *b);
  }
  uint64_t inverse = inverse_mod(a->back(), mod.p);
  for (uint64_t& c : *a) c = mod.mul(c, inverse);
  return a;
}

// The candidate in the symmetric range of the modulus, made primitive.
IntCoeffs symmetric_primitive(const IntCoeffs& residues, const ExactInt& modulus) {
  ExactInt half = modulus / 2;
  IntCoeffs out = residues;
  for (ExactInt& c : out) {
    if (c > half) c -= modulus;
  }
  make_primitive(out);
  return out;
}

// Euclid's algorithm on primitive integer multiples of the remainders.
Result<IntCoeffs> euclid_gcd(IntCoeffs x, IntCoeffs y) {
  while (!y.empty()) {
    Result<IntCoeffs> r = pseudo_remainder(std::move(x), y);
    if (!r) return r;
    make_primitive(*r);
    x = std::move(y);
    y = std::move(*r);
  }
  return x;
}

// The images of the gcd combined so far: residues modulo `modulus` of
// the candidate of the lowest degree seen.
struct Images {
  IntCoeffs residues;
  ExactInt modulus;
  size_t degree = SIZE_MAX;
};

// Adds the image modulo p (already scaled by the leading coefficients'
// gcd); false when it came from an unlucky prime and was dropped.
bool combine(Images& images, const ModCoeffs& image, const Modulus& mod) {
  if (image.size() - 1 > images.degree) return false;
  if (image.size() - 1 < images.degree) {
    images.degree = image.size() - 1;
    images.residues.assign(image.begin(), image.end());
    images.modulus = mod.p;
    return true;
  }
  uint64_t m_inverse = inverse_mod(mpz_fdiv_ui(images.modulus.get_mpz_t(), mod.p), mod.p);
  for (size_t i = 0; i < images.residues.size(); ++i) {
    uint64_t current = mpz_fdiv_ui(images.residues[i].get_mpz_t(), mod.p);
    uint64_t t = mod.mul(mod.reduce(image[i] + mod.p - current), m_inverse);
    images.residues[i] += images.modulus * t;
  }
  images.modulus *= mod.p;
  return true;
}

// Whether the candidate divides both polynomials, which proves it.
Result<bool> divides_both(const IntCoeffs& candidate, const IntCoeffs& a, const IntCoeffs& b) {
  Result<bool> divides_a = divides_exactly(candidate, a);
  if (!divides_a || !*divides_a) return divides_a;
  return divides_exactly(candidate, b);
}

// The primitive gcd of two non-constant primitive integer polynomials.
Result<IntCoeffs> modular_gcd(const IntCoeffs& a, const IntCoeffs& b) {
  ExactInt gamma;
  mpz_gcd(gamma.get_mpz_t(), a.back().get_mpz_t(), b.back().get_mpz_t());
  Images images;
  for (uint64_t p : primes()) {
    if (mpz_divisible_ui_p(a.back().get_mpz_t(), p) || mpz_divisible_ui_p(b.back().get_mpz_t(), p)) continue;
    Modulus mod(p);
    Result<ModCoeffs> image = gcd_mod(a, b, mod);
    if (!image) return Fail(image.error());
    if (image->size() == 1) return IntCoeffs{ExactInt(1)};
    uint64_t scale = mpz_fdiv_ui(gamma.get_mpz_t(), p);
    for (uint64_t& c : *image) c = mod.mul(c, scale);
    if (!combine(images, *image, mod)) continue;
    IntCoeffs candidate = symmetric_primitive(images.residues, images.modulus);
    Result<bool> proved = divides_both(candidate, a, b);
    if (!proved) return Fail(proved.error());
    if (*proved) return candidate;
  }
  return euclid_gcd(a, b);
}

}  // namespace

Result<Poly> poly_gcd(const Poly& a, const Poly& b) {
  if (b.coeffs.empty()) return poly_monic(poly_new(a.gen, a.coeffs));
  if (a.coeffs.empty()) return poly_monic(poly_new(a.gen, b.coeffs));
  if (a.coeffs.size() == 1 || b.coeffs.size() == 1) return poly_new(a.gen, {ExactRational(1)});
  ExactInt unused;
  IntCoeffs x = integer_form(a.coeffs, unused);
  IntCoeffs y = integer_form(b.coeffs, unused);
  make_primitive(x);
  make_primitive(y);
  Result<IntCoeffs> g = modular_gcd(x, y);
  if (!g) return Fail(g.error());
  return poly_monic(poly_new(a.gen, over(*g, ExactInt(1))));
}

}  // namespace qo
