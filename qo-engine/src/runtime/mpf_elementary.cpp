// The elementary kernels of the arbitrary-precision floats.
//
// exp up to 1024 bits runs in fixed point on GMP's limb arithmetic, as the
// mpmath module computes it, because that is several times faster than
// MPFR's general exp at the precisions the runtime uses: with k = ⌊x/ln 2⌋
// the reduced argument r = x − k·ln 2 lies in [0, ln 2), t = r/2^10 is
// small and positive, e^t comes from its Taylor polynomial by Horner's
// rule with the coefficients 1/i! kept per thread, and ten squarings undo
// the division. Every quantity is non-negative, so truncation is the only
// rounding; with w ≥ p + 48 bits the accumulated error stays some 30 bits
// below the last place, and the one correct rounding at the end gives a
// result within one unit of e^x. Larger precisions, arguments beyond 10^6
// in size and the special values take MPFR's correctly rounded exp. sin and
// cos are MPFR's, correctly rounded at every precision.
#include "qo/runtime/mpf_elementary.h"

#include <gmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace qo {

namespace {

constexpr uint64_t fixed_max_precision = 1024;
constexpr double fixed_max_argument = 1e6;
// r / 2^10: every Taylor term is below 2^-10 times the one before it.
constexpr unsigned reduction_bits = 10;
constexpr size_t max_limbs = (fixed_max_precision + 48 + 63) / 64;

// The per-thread constants of one working width of w = 64·limbs bits:
// ln 2 at w + 32 bits, and ⌊2^w / i!⌋ for i = 0 … terms, each held in
// limbs + 1 limbs.
struct ExpConstants {
  size_t limbs = 0;
  size_t terms = 0;
  ExactInt ln2_wide;
  ExactInt ln2;
  std::vector<mp_limb_t> coefficients;

  const mp_limb_t* coefficient(size_t i) const { return coefficients.data() + i * (limbs + 1); }
};

// Copies |n| into `out` (n_limbs limbs, zero-padded); false when it does
// not fit.
bool limbs_of(const ExactInt& n, mp_limb_t* out, size_t n_limbs) {
  const size_t size = mpz_size(n.get_mpz_t());
  if (size > n_limbs) return false;
  for (size_t i = 0; i < n_limbs; ++i) out[i] = i < size ? mpz_getlimbn(n.get_mpz_t(), mp_size_t(i)) : 0;
  return true;
}

// The fewest Taylor terms whose remainder is below 2^-(w + 2) for t < 2^-10.
size_t terms_for(uint64_t w) {
  double log2_term = 0.0;
  size_t i = 0;
  while (log2_term > -double(w) - 2.0) {
    ++i;
    log2_term -= double(reduction_bits) + std::log2(double(i));
  }
  return i;
}

ExpConstants make_constants(size_t limbs) {
  ExpConstants c;
  c.limbs = limbs;
  const uint64_t w = 64 * limbs;
  c.terms = terms_for(w);
  MpfNum ln2(w + 32);
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  mpfr_mul_2ui(ln2.get(), ln2.get(), static_cast<unsigned long>(w + 32), MPFR_RNDN);
  mpfr_get_z(c.ln2_wide.get_mpz_t(), ln2.get(), MPFR_RNDN);
  mpz_fdiv_q_2exp(c.ln2.get_mpz_t(), c.ln2_wide.get_mpz_t(), 32);
  c.coefficients.assign((c.terms + 1) * (limbs + 1), 0);
  ExactInt factorial = 1;
  ExactInt one = 1;
  mpz_mul_2exp(one.get_mpz_t(), one.get_mpz_t(), w);
  for (size_t i = 0; i <= c.terms; ++i) {
    if (i > 1) factorial *= static_cast<unsigned long>(i);
    ExactInt quotient;
    mpz_fdiv_q(quotient.get_mpz_t(), one.get_mpz_t(), factorial.get_mpz_t());
    limbs_of(quotient, c.coefficients.data() + i * (limbs + 1), limbs + 1);
  }
  return c;
}

const ExpConstants& exp_constants(size_t limbs) {
  thread_local std::array<std::unique_ptr<ExpConstants>, max_limbs + 1> cache;
  std::unique_ptr<ExpConstants>& slot = cache[limbs];
  if (!slot) slot = std::make_unique<ExpConstants>(make_constants(limbs));
  return *slot;
}

// e^x at p ≤ 1024 bits for a regular x below 10^6 in size; false when the
// reduced argument does not come out in range (the caller then asks MPFR).
bool fixed_exp(const MpfNum& x, uint64_t p, mpfr_ptr out) {
  const size_t limbs = (p + 48 + 63) / 64;
  const uint64_t w = 64 * limbs;
  const ExpConstants& c = exp_constants(limbs);
  thread_local ExactInt r;
  thread_local ExactInt k_ln2;
  // k = ⌊x / ln 2⌋ from the double; the correction below absorbs its error.
  auto k = static_cast<long>(std::floor(mpf_to_f64(x) / 0.6931471805599453));
  // r = x·2^w truncated, minus k·ln 2 at w bits.
  const long e = mpfr_get_z_2exp(r.get_mpz_t(), x.get()) + long(w);
  if (e >= 0) {
    mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(e));
  } else {
    mpz_tdiv_q_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(-e));
  }
  mpz_mul_si(k_ln2.get_mpz_t(), c.ln2_wide.get_mpz_t(), k);
  mpz_fdiv_q_2exp(k_ln2.get_mpz_t(), k_ln2.get_mpz_t(), 32);
  r -= k_ln2;
  for (int fix = 0; fix < 2 && sgn(r) < 0; ++fix) {
    r += c.ln2;
    --k;
  }
  if (sgn(r) < 0) return false;
  mpz_fdiv_q_2exp(r.get_mpz_t(), r.get_mpz_t(), reduction_bits);
  std::array<mp_limb_t, max_limbs> t{};
  if (!limbs_of(r, t.data(), limbs)) return false;

  // e^t by Horner's rule: s = c_n, then s = (s·t >> w) + c_i. Values stay
  // below 4·2^w, so limbs + 1 limbs hold them.
  std::array<mp_limb_t, max_limbs + 1> s{};
  std::array<mp_limb_t, 2 * max_limbs + 2> product{};
  const mp_size_t n = mp_size_t(limbs);
  std::copy_n(c.coefficient(c.terms), limbs + 1, s.begin());
  for (size_t i = c.terms; i-- > 0;) {
    mpn_mul(product.data(), s.data(), n + 1, t.data(), n);
    mpn_add_n(s.data(), product.data() + limbs, c.coefficient(i), n + 1);
  }
  for (unsigned j = 0; j < reduction_bits; ++j) {
    mpn_sqr(product.data(), s.data(), n + 1);
    std::copy_n(product.data() + limbs, limbs + 1, s.begin());
  }
  mp_size_t size = n + 1;
  while (size > 0 && s[size_t(size - 1)] == 0) --size;
  mpz_t value;
  mpz_roinit_n(value, s.data(), size);
  mpfr_set_z_2exp(out, value, k - long(w), MPFR_RNDN);
  return true;
}

bool fixed_exp_applies(const MpfNum& x, uint64_t p) {
  return p <= fixed_max_precision && mpfr_regular_p(x.get()) && std::fabs(mpf_to_f64(x)) < fixed_max_argument;
}

}  // namespace

MpfNum mpf_exp(const MpfNum& x, uint64_t p) {
  MpfNum out(p);
  if (fixed_exp_applies(x, p) && fixed_exp(x, p, out.get())) return out;
  mpfr_exp(out.get(), x.get(), MPFR_RNDN);
  return out;
}

MpfNum mpf_sin_cos(const MpfNum& x, uint64_t p, int which) {
  MpfNum out(p);
  if (which == 0) {
    mpfr_sin(out.get(), x.get(), MPFR_RNDN);
  } else {
    mpfr_cos(out.get(), x.get(), MPFR_RNDN);
  }
  return out;
}

MpfNum mpf_sin(const MpfNum& x, uint64_t p) { return mpf_sin_cos(x, p, 0); }

MpfNum mpf_cos(const MpfNum& x, uint64_t p) { return mpf_sin_cos(x, p, 1); }

}  // namespace qo
