// The elementary kernels of the arbitrary-precision floats, in fixed point.
//
// At the precisions the runtime uses (up to 1024 bits) a Taylor series on
// plain integers beats MPFR's general functions several times over, and it
// reproduces the results of the mpmath module that the procedures were
// written against. exp reduces by the nearest multiple of ln 2, divides the
// rest by 2^10 so the series needs few terms, and squares ten times; sin
// and cos reduce by the nearest multiple of π/2 and pick the series by
// quadrant. The guard bits (48 for exp, 64 for sin and cos) and the extra
// bits of the constants (32, or 96 once k·π/2 is large) keep the truncation
// errors well below the last place, so the one rounding at the end decides
// the result. An argument close to a multiple of π/2 loses leading bits in
// the reduction, so it is reduced again at a width that restores them.
//
// Below 251 working bits every quantity fits in 256 bits, and the series
// run on a stack number so no term allocates. Anything the fixed-point
// method cannot serve (large precisions, large or special arguments, heavy
// cancellation, a series that will not converge) is left to MPFR, which
// always gives a correctly rounded answer at the requested precision.
//
// Rounding of the fixed-point steps: shifts of exact integers round toward
// −∞ (arithmetic shifts), while a Fixed256 shifts its magnitude and so
// truncates toward zero; divisions by small integers truncate the
// magnitude on both.
//
// Each kernel charges the work meter before it computes: the fixed-point
// method the products of a series as long as its working width allows,
// MPFR its estimate (see mpf_cost.h); a refused charge is the work-limit
// refusal.
#include "runtime/mpf_elementary.h"

#include <gmp.h>

#include "runtime/mpf_cost.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace qo {

namespace {

static_assert(std::is_same_v<mp_limb_t, uint64_t> && GMP_NUMB_BITS == 64,
              "Fixed256 hands its words to GMP's division by one limb");

constexpr uint64_t fixed_max_precision = 1024;
constexpr double exp_max_argument = 1e6;
constexpr double sin_cos_max_argument = 1e15;
constexpr double ln2_double = 0.6931471805599453;
constexpr double half_pi_double = 1.5707963267948966;
constexpr uint64_t exp_guard_bits = 48;
constexpr uint64_t sin_cos_guard_bits = 64;
// Working widths below this run on Fixed256: the squares of values below
// 2^251 · 2 still fit the 512-bit product.
constexpr uint64_t wide_width_limit = 251;
constexpr unsigned long exp_reduction_bits = 10;
constexpr unsigned long exp_max_terms = 400;
constexpr unsigned long sin_cos_max_index = 800;
constexpr int64_t large_quadrant = int64_t(1) << 20;
constexpr int64_t exponent_limit = int64_t(1) << 28;
constexpr size_t const_cache_capacity = 63;

uint64_t bit_length(const ExactInt& n) { return sgn(n) == 0 ? 0 : uint64_t(mpz_sizeinbase(n.get_mpz_t(), 2)); }

// The fixed-point method at p bits: a series of about one term per eight
// bits of its working width, each a product at that width, and the
// reduction before it.
bool charge_fixed_kernel(uint64_t p) {
  const uint64_t w = p + sin_cos_guard_bits;
  return meter_charge((w / 8 + 20) * mpf_work_units(MpfWork::Product, w, 0));
}

// Whether the fixed-point method will be tried at all: it serves up to
// 1024 bits, finite non-zero arguments, and below `largest` in magnitude.
bool fixed_applies(const MpfNum& x, uint64_t p, double largest) {
  return p <= fixed_max_precision && mpfr_regular_p(x.get()) && std::fabs(mpf_to_f64(x)) < largest;
}

ExactInt power_of_two(uint64_t w) {
  ExactInt one;
  mpz_setbit(one.get_mpz_t(), mp_bitcnt_t(w));
  return one;
}

// n >> s rounding toward −∞.
void shift_floor(ExactInt& n, uint64_t s) { mpz_fdiv_q_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(s)); }

size_t used_words(const Fixed256& a) {
  size_t size = a.words.size();
  while (size > 0 && a.words[size - 1] == 0) --size;
  return size;
}

int compare_magnitudes(const Fixed256& a, const Fixed256& b) {
  for (size_t i = a.words.size(); i-- > 0;) {
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i] ? -1 : 1;
  }
  return 0;
}

// The series' arithmetic, once on exact integers and once on Fixed256 with
// the same shape, so that one template runs each series on either. A false
// return means the result did not fit.
bool mul_shift(ExactInt& a, const ExactInt& b, uint64_t w) {
  mpz_mul(a.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  shift_floor(a, w);
  return true;
}
// a = (a × b) >> w on the magnitudes; false when it does not fit.
bool mul_shift(Fixed256& a, const Fixed256& b, uint64_t w) {
  using Wide = unsigned __int128;
  // Fixed bounds, so the compiler unrolls the sixteen word products; zero
  // words past the product let the shift read one word ahead freely.
  std::array<uint64_t, 16> product{};
  for (size_t i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < 4; ++j) {
      const Wide t = Wide(a.words[i]) * b.words[j] + product[i + j] + carry;
      product[i + j] = uint64_t(t);
      carry = uint64_t(t >> 64);
    }
    product[i + 4] = carry;
  }
  if (w >= 512) {
    a = Fixed256{};
    return true;
  }
  const uint64_t* from = product.data() + w / 64;
  const unsigned bits = unsigned(w % 64);
  std::array<uint64_t, 8> shifted{};
  for (size_t j = 0; j < 8; ++j) {
    shifted[j] = bits == 0 ? from[j] : (from[j] >> bits) | (from[j + 1] << (64 - bits));
  }
  if ((shifted[4] | shifted[5] | shifted[6] | shifted[7]) != 0) return false;
  const bool negative = a.negative != b.negative;
  std::copy_n(shifted.begin(), 4, a.words.begin());
  a.negative = negative && !a.is_zero();
  return true;
}

void divide_small(ExactInt& a, unsigned long d) { mpz_tdiv_q_ui(a.get_mpz_t(), a.get_mpz_t(), d); }
// Word by word over the words in use, by GMP's division by one limb.
void divide_small(Fixed256& a, unsigned long d) {
  const size_t size = used_words(a);
  if (size == 0) return;
  mpn_divrem_1(a.words.data(), 0, a.words.data(), mp_size_t(size), d);
  if (a.is_zero()) a.negative = false;
}
bool add_to(ExactInt& a, const ExactInt& b) {
  a += b;
  return true;
}
// a = a + b with their signs; false when the magnitude overflows.
bool add_to(Fixed256& a, const Fixed256& b) {
  Fixed256 out;
  if (a.negative == b.negative) {
    unsigned char carry = 0;
    for (size_t i = 0; i < 4; ++i) {
      const uint64_t partial = a.words[i] + b.words[i];
      const uint64_t sum = partial + carry;
      carry = static_cast<unsigned char>((partial < a.words[i]) | (sum < partial));
      out.words[i] = sum;
    }
    if (carry != 0) return false;
    out.negative = a.negative && !out.is_zero();
    a = out;
    return true;
  }
  const bool a_larger = compare_magnitudes(a, b) >= 0;
  const Fixed256& larger = a_larger ? a : b;
  const Fixed256& smaller = a_larger ? b : a;
  unsigned char borrow = 0;
  for (size_t i = 0; i < 4; ++i) {
    const uint64_t partial = larger.words[i] - smaller.words[i];
    const uint64_t difference = partial - borrow;
    borrow = static_cast<unsigned char>((larger.words[i] < smaller.words[i]) | (partial < borrow));
    out.words[i] = difference;
  }
  out.negative = larger.negative && !out.is_zero();
  a = out;
  return true;
}

void negate(ExactInt& a) { mpz_neg(a.get_mpz_t(), a.get_mpz_t()); }
void negate(Fixed256& a) { a.negative = !a.negative && !a.is_zero(); }
bool is_zero(const ExactInt& a) { return sgn(a) == 0; }
bool is_zero(const Fixed256& a) { return a.is_zero(); }

// e^(t·2^10) at w bits from the reduced argument t: the Taylor series of
// e^t until a term vanishes, then ten squarings.
template <class Num>
bool exp_series(Num& sum, const Num& t, const Num& one, uint64_t w) {
  sum = one;
  if (!add_to(sum, t)) return false;
  Num term = t;
  bool vanished = false;
  for (unsigned long i = 2; i < exp_max_terms; ++i) {
    if (!mul_shift(term, t, w)) return false;
    divide_small(term, i);
    if (is_zero(term)) {
      vanished = true;
      break;
    }
    if (!add_to(sum, term)) return false;
  }
  if (!vanished) return false;
  for (unsigned long j = 0; j < exp_reduction_bits; ++j) {
    if (!mul_shift(sum, sum, w)) return false;
  }
  return true;
}

// sin r or cos r at w bits by the Taylor series until a term vanishes.
template <class Num>
bool sin_cos_series(Num& sum, const Num& r, const Num& one, bool cosine, uint64_t w) {
  Num square = r;
  if (!mul_shift(square, r, w)) return false;
  Num term = cosine ? one : r;
  sum = term;
  for (unsigned long i = 3; i <= sin_cos_max_index; i += 2) {
    if (!mul_shift(term, square, w)) return false;
    divide_small(term, cosine ? (i - 2) * (i - 1) : (i - 1) * i);
    negate(term);
    if (is_zero(term)) return true;
    if (!add_to(sum, term)) return false;
  }
  return false;
}

// Runs `series` (sum, argument, one) on Fixed256 when w is narrow enough
// and the argument fits, else on exact integers; nothing when it fails.
template <class Series>
std::optional<ExactInt> run_series(const ExactInt& argument, uint64_t w, Series series) {
  const ExactInt one = power_of_two(w);
  if (w < wide_width_limit) {
    std::optional<Fixed256> wide_argument = fixed_to_wide(argument);
    std::optional<Fixed256> wide_one = fixed_to_wide(one);
    if (wide_argument && wide_one) {
      Fixed256 sum;
      if (!series(sum, *wide_argument, *wide_one)) return std::nullopt;
      return wide_to_int(sum);
    }
  }
  ExactInt sum;
  if (!series(sum, argument, one)) return std::nullopt;
  return sum;
}

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

int64_t round_half_away(double v) { return static_cast<int64_t>(std::round(v)); }

std::optional<MpfNum> fixed_exp(const MpfNum& x, uint64_t p) {
  if (!fixed_applies(x, p, exp_max_argument)) return std::nullopt;
  const double d = mpf_to_f64(x);
  const int64_t k = round_half_away(d / ln2_double);
  const uint64_t w = p + exp_guard_bits;
  std::optional<ExactInt> fixed_x = mpf_to_fixed(x, w);
  std::optional<ExactInt> ln2 = fixed_const(fixed_ln2, w);
  if (!fixed_x || !ln2) return std::nullopt;
  ExactInt k_ln2;
  mpz_mul_si(k_ln2.get_mpz_t(), ln2->get_mpz_t(), long(k));
  shift_floor(k_ln2, 32);
  ExactInt t = *fixed_x - k_ln2;
  shift_floor(t, exp_reduction_bits);
  std::optional<ExactInt> sum =
      run_series(t, w, [w](auto& s, const auto& arg, const auto& one) { return exp_series(s, arg, one, w); });
  if (!sum) return std::nullopt;
  return fixed_to_mpf(*sum, w, k, p);
}

struct FixedConstEntry {
  int kind;
  uint64_t w;
  ExactInt value;
};

std::vector<FixedConstEntry>& fixed_const_cache() {
  thread_local std::vector<FixedConstEntry> cache;
  return cache;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fixed point

std::optional<ExactInt> mpf_to_fixed(const MpfNum& x, uint64_t w) {
  if (mpfr_nan_p(x.get()) || mpfr_inf_p(x.get())) return std::nullopt;
  ExactInt n;
  if (mpfr_zero_p(x.get())) return n;
  const int64_t shift = int64_t(mpfr_get_z_2exp(n.get_mpz_t(), x.get())) + int64_t(w);
  if (shift >= 0) {
    mpz_mul_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(shift));
  } else {
    mpz_tdiv_q_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(-shift));
  }
  return n;
}

std::optional<MpfNum> fixed_to_mpf(const ExactInt& n, uint64_t w, int64_t k, uint64_t p) {
  MpfNum out(p);
  if (sgn(n) == 0) return out;
  const int64_t scale = k - int64_t(w);
  const int64_t exponent = int64_t(bit_length(n)) + scale;
  if (exponent > exponent_limit || exponent < -exponent_limit) return std::nullopt;
  mpfr_set_z_2exp(out.get(), n.get_mpz_t(), mpfr_exp_t(scale), MPFR_RNDN);
  return out;
}

std::optional<ExactInt> fixed_const(int kind, uint64_t w) {
  std::vector<FixedConstEntry>& cache = fixed_const_cache();
  for (const FixedConstEntry& entry : cache) {
    if (entry.kind == kind && entry.w == w) return entry.value;
  }
  if (kind != fixed_ln2 && kind != fixed_half_pi && kind != fixed_half_pi_extended) return std::nullopt;
  const uint64_t bits = w + (kind == fixed_half_pi_extended ? 96 : 32);
  MpfNum constant(bits);
  if (kind == fixed_ln2) {
    mpfr_const_log2(constant.get(), MPFR_RNDN);
  } else {
    mpfr_const_pi(constant.get(), MPFR_RNDN);
  }
  std::optional<ExactInt> value = mpf_to_fixed(constant, bits);
  if (!value) return std::nullopt;
  if (kind != fixed_ln2) shift_floor(*value, 1);
  if (cache.size() > const_cache_capacity) cache.clear();
  cache.push_back({kind, w, *value});
  return value;
}

std::optional<ExactInt> mpf_reduce_half_pi(const MpfNum& x, int64_t k, bool large, uint64_t w) {
  std::optional<ExactInt> fixed_x = mpf_to_fixed(x, w);
  std::optional<ExactInt> half_pi = fixed_const(large ? fixed_half_pi_extended : fixed_half_pi, w);
  if (!fixed_x || !half_pi) return std::nullopt;
  ExactInt k_half_pi;
  mpz_mul_si(k_half_pi.get_mpz_t(), half_pi->get_mpz_t(), long(k));
  shift_floor(k_half_pi, large ? 96 : 32);
  return *fixed_x - k_half_pi;
}

std::optional<Fixed256> fixed_to_wide(const ExactInt& n) {
  if (bit_length(n) > 256) return std::nullopt;
  Fixed256 out;
  const size_t size = mpz_size(n.get_mpz_t());
  for (size_t i = 0; i < size; ++i) out.words[i] = mpz_getlimbn(n.get_mpz_t(), mp_size_t(i));
  out.negative = sgn(n) < 0;
  return out;
}

std::optional<Fixed256> wide_mul_shift(const Fixed256& a, const Fixed256& b, uint64_t w) {
  Fixed256 out = a;
  if (!mul_shift(out, b, w)) return std::nullopt;
  return out;
}

std::optional<Fixed256> wide_add(const Fixed256& a, const Fixed256& b) {
  Fixed256 out = a;
  if (!add_to(out, b)) return std::nullopt;
  return out;
}

ExactInt wide_to_int(const Fixed256& a) {
  ExactInt n;
  mpz_import(n.get_mpz_t(), a.words.size(), -1, sizeof(uint64_t), 0, 0, a.words.data());
  if (a.negative) negate(n);
  return n;
}

// ---------------------------------------------------------------------------
// The kernels

Result<MpfNum> mpf_exp(const MpfNum& x, uint64_t p) {
  if (fixed_applies(x, p, exp_max_argument)) {
    if (!charge_fixed_kernel(p)) return error_work_limit();
    if (std::optional<MpfNum> fast = fixed_exp(x, p)) return std::move(*fast);
  }
  if (!mpf_charge(MpfWork::Exponential, p, x.get())) return error_work_limit();
  MpfNum out(p);
  mpfr_exp(out.get(), x.get(), MPFR_RNDN);
  return out;
}

std::optional<MpfNum> mpf_sin_cos(const MpfNum& x, uint64_t p, int which) {
  if (!fixed_applies(x, p, sin_cos_max_argument)) return std::nullopt;
  const double d = mpf_to_f64(x);
  const int64_t k = round_half_away(d / half_pi_double);
  const bool large = k >= large_quadrant || k <= -large_quadrant;
  uint64_t w = p + sin_cos_guard_bits;
  std::optional<ExactInt> r = mpf_reduce_half_pi(x, k, large, w);
  if (!r) return std::nullopt;
  // Cancellation against k·π/2 leaves too few significant bits: reduce
  // again at a width that restores them.
  const uint64_t b = bit_length(*r);
  if (b == 0 || b + 24 < w) {
    const uint64_t extra = p + 72 - b;
    if (extra > 2048) return std::nullopt;
    const uint64_t widened = (extra + p + 127) / 64 * 64;
    r = mpf_reduce_half_pi(x, k, large, widened);
    if (!r || bit_length(*r) + 24 < w) return std::nullopt;
    w = widened;
  }
  int quadrant = int(((k % 4) + 4) % 4) + (which == 0 ? 0 : 1);
  if (quadrant >= 4) quadrant -= 4;
  const bool cosine = quadrant % 2 == 1;
  std::optional<ExactInt> sum = run_series(
      *r, w, [w, cosine](auto& s, const auto& arg, const auto& one) { return sin_cos_series(s, arg, one, cosine, w); });
  if (!sum) return std::nullopt;
  if (quadrant >= 2) negate(*sum);
  return fixed_to_mpf(*sum, w, 0, p);
}

namespace {

// sin (which = 0) or cos (which = 1) by the fixed-point method, or MPFR's
// `fallback` when it declines, each charged first.
Result<MpfNum> sin_or_cos(const MpfNum& x, uint64_t p, int which, MpfrUnary fallback) {
  if (fixed_applies(x, p, sin_cos_max_argument)) {
    if (!charge_fixed_kernel(p)) return error_work_limit();
    if (std::optional<MpfNum> fast = mpf_sin_cos(x, p, which)) return std::move(*fast);
  }
  if (!mpf_charge(MpfWork::Trigonometric, p, x.get())) return error_work_limit();
  MpfNum out(p);
  fallback(out.get(), x.get(), MPFR_RNDN);
  return out;
}

}  // namespace

Result<MpfNum> mpf_sin(const MpfNum& x, uint64_t p) { return sin_or_cos(x, p, 0, mpfr_sin); }

Result<MpfNum> mpf_cos(const MpfNum& x, uint64_t p) { return sin_or_cos(x, p, 1, mpfr_cos); }

}  // namespace qo
