// The sine and cosine of the arbitrary-precision floats in fixed point, and
// the exponential by the series every other method of it must agree with.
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
// The reduced sine and cosine are first tried by the block series of
// mpf_sin_cos_words.h, kept only where it agrees with the series here.
//
// Below 251 working bits every quantity fits in 256 bits, and the series
// run on a stack number so no term allocates: a product multiplies only the
// words in use, and a division by the term's small integer multiplies by
// its reciprocal, computed when the program is compiled. The integers of
// the reduction are kept per thread, so a repeated precision allocates none. Anything the fixed-point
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

#include "runtime/limb_product.h"
#include "runtime/mpf_cost.h"
#include "runtime/mpf_sin_cos_words.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace qo {

namespace {

static_assert(std::is_same_v<mp_limb_t, uint64_t> && GMP_NUMB_BITS == 64, "Fixed256 hands its words to GMP's products");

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

// n >> s rounding toward −∞.
void shift_floor(ExactInt& n, uint64_t s) { mpz_fdiv_q_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(s)); }

size_t used_words(const Fixed256& a) { return limbs_in_use(a.words.data(), a.words.size()); }

// The series' arithmetic, once on exact integers and once on Fixed256 with
// the same shape, so that one template runs each series on either. A false
// return means the result did not fit.
bool mul_shift(ExactInt& a, const ExactInt& b, uint64_t w) {
  mpz_mul(a.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  shift_floor(a, w);
  return true;
}
// a = (a × b) >> w on the magnitudes; false when it does not fit. Only the
// words in use take part: the terms of a series shrink as it converges, so
// most products are narrower than 256 × 256 bits.
bool mul_shift(Fixed256& a, const Fixed256& b, uint64_t w) {
  const size_t a_size = used_words(a);
  const size_t b_size = used_words(b);
  const size_t size = a_size + b_size;
  const bool negative = a.negative != b.negative;
  if (a_size == 0 || b_size == 0 || w >= 64 * size) {
    a = Fixed256{};
    return true;
  }
  // One zero word past the product lets the shift read one word ahead.
  std::array<uint64_t, 9> product{};
  limb_product(product.data(), a.words.data(), a_size, b.words.data(), b_size);
  const uint64_t* from = product.data() + w / 64;
  const size_t out_size = size - w / 64;
  const unsigned bits = unsigned(w % 64);
  const auto shifted = [from, bits](size_t j) {
    return bits == 0 ? from[j] : (from[j] >> bits) | (from[j + 1] << (64 - bits));
  };
  for (size_t j = 4; j < out_size; ++j) {
    if (shifted(j) != 0) return false;
  }
  uint64_t any = 0;
  for (size_t j = 0; j < 4; ++j) {
    a.words[j] = j < out_size ? shifted(j) : 0;
    any |= a.words[j];
  }
  a.negative = negative && any != 0;
  return true;
}

// The divisors of the series: i for the exponential's term i, (i − 1)·i for
// the sine's and (i − 2)·(i − 1) for the cosine's term i (i odd), indexed
// by i for the first and by (i − 3) / 2 for the other two.
constexpr auto exp_divisors = divisor_table<exp_max_terms>([](uint64_t i) { return i < 2 ? 1 : i; });
constexpr size_t sin_cos_terms = (sin_cos_max_index - 1) / 2;
constexpr auto sine_divisors = divisor_table<sin_cos_terms>([](uint64_t j) { return (2 * j + 2) * (2 * j + 3); });
constexpr auto cosine_divisors = divisor_table<sin_cos_terms>([](uint64_t j) { return (2 * j + 1) * (2 * j + 2); });

void divide_small(ExactInt& a, const SmallDivisor& d) { mpz_tdiv_q_ui(a.get_mpz_t(), a.get_mpz_t(), d.value); }
void divide_small(Fixed256& a, const SmallDivisor& d) {
  divide_words(a.words.data(), used_words(a), d);
  if (a.is_zero()) a.negative = false;
}
bool add_to(ExactInt& a, const ExactInt& b) {
  a += b;
  return true;
}
// a = a + b with their signs; false when the magnitude overflows.
bool add_to(Fixed256& a, const Fixed256& b) {
  constexpr mp_size_t size = 4;
  if (a.negative == b.negative) {
    return mpn_add_n(a.words.data(), a.words.data(), b.words.data(), size) == 0;
  }
  if (mpn_cmp(a.words.data(), b.words.data(), size) >= 0) {
    mpn_sub_n(a.words.data(), a.words.data(), b.words.data(), size);
  } else {
    mpn_sub_n(a.words.data(), b.words.data(), a.words.data(), size);
    a.negative = b.negative;
  }
  if (a.is_zero()) a.negative = false;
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
    divide_small(term, exp_divisors[i]);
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
    divide_small(term, (cosine ? cosine_divisors : sine_divisors)[(i - 3) / 2]);
    negate(term);
    if (is_zero(term)) return true;
    if (!add_to(sum, term)) return false;
  }
  return false;
}

// The integers a kernel works on, kept per thread so that their limbs
// outlive the call: a kernel at a width it has served before allocates
// none of them again.
struct KernelScratch {
  ExactInt x;
  ExactInt product;
  ExactInt reduced;
  ExactInt one;
  ExactInt sum;
};

KernelScratch& kernel_scratch() {
  thread_local KernelScratch scratch;
  return scratch;
}

// x × 2^w truncated toward zero into `n`; false for ±∞ and NaN.
bool fixed_from_mpf(ExactInt& n, mpfr_srcptr x, uint64_t w) {
  if (mpfr_nan_p(x) || mpfr_inf_p(x)) return false;
  if (mpfr_zero_p(x)) {
    n = 0;
    return true;
  }
  const int64_t shift = int64_t(mpfr_get_z_2exp(n.get_mpz_t(), x)) + int64_t(w);
  if (shift >= 0) {
    mpz_mul_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(shift));
  } else {
    mpz_tdiv_q_2exp(n.get_mpz_t(), n.get_mpz_t(), mp_bitcnt_t(-shift));
  }
  return true;
}

// n × 2^(k − w) rounded to `p` bits; nothing beyond the exponent limit.
std::optional<MpfNum> fixed_to_mpf_of(mpz_srcptr n, uint64_t w, int64_t k, uint64_t p) {
  MpfNum out(p);
  if (mpz_sgn(n) == 0) return out;
  const int64_t scale = k - int64_t(w);
  const int64_t exponent = int64_t(mpz_sizeinbase(n, 2)) + scale;
  if (exponent > exponent_limit || exponent < -exponent_limit) return std::nullopt;
  mpfr_set_z_2exp(out.get(), n, mpfr_exp_t(scale), MPFR_RNDN);
  return out;
}

const ExactInt* cached_const(int kind, uint64_t w);

// x − ((C × k) >> extra) into `out`, C the constant of `kind` at w + extra
// bits and the shift rounding toward −∞; false when x is not finite.
bool reduce_by_multiple(ExactInt& out, mpfr_srcptr x, int kind, int64_t k, uint64_t extra, uint64_t w) {
  KernelScratch& scratch = kernel_scratch();
  const ExactInt* constant = cached_const(kind, w);
  if (constant == nullptr || !fixed_from_mpf(scratch.x, x, w)) return false;
  mpz_mul_si(scratch.product.get_mpz_t(), constant->get_mpz_t(), long(k));
  shift_floor(scratch.product, extra);
  mpz_sub(out.get_mpz_t(), scratch.x.get_mpz_t(), scratch.product.get_mpz_t());
  return true;
}

// Runs `series` (sum, argument, one) on Fixed256 when w is narrow enough
// and the argument fits, else on exact integers, and hands back the sum,
// negated when asked, as sum × 2^(k − w) at `p` bits; nothing when the
// series fails.
template <class Series>
std::optional<MpfNum> run_series(const ExactInt& argument, uint64_t w, Series series, bool negated, int64_t k,
                                 uint64_t p) {
  if (w < wide_width_limit) {
    if (std::optional<Fixed256> wide_argument = fixed_to_wide(argument)) {
      Fixed256 one;
      one.words[w / 64] = uint64_t(1) << (w % 64);
      Fixed256 sum;
      if (!series(sum, *wide_argument, one)) return std::nullopt;
      const auto size = mp_size_t(used_words(sum));
      mpz_t view;
      mpz_roinit_n(view, sum.words.data(), sum.negative != negated ? -size : size);
      return fixed_to_mpf_of(view, w, k, p);
    }
  }
  KernelScratch& scratch = kernel_scratch();
  scratch.one = 0;
  mpz_setbit(scratch.one.get_mpz_t(), mp_bitcnt_t(w));
  if (!series(scratch.sum, argument, scratch.one)) return std::nullopt;
  if (negated) negate(scratch.sum);
  return fixed_to_mpf_of(scratch.sum.get_mpz_t(), w, k, p);
}

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

int64_t round_half_away(double v) { return static_cast<int64_t>(std::round(v)); }

}  // namespace

std::optional<MpfNum> fixed_exp(const MpfNum& x, double d, uint64_t p) {
  if (p > fixed_max_precision) return std::nullopt;
  const int64_t k = round_half_away(d / ln2_double);
  const uint64_t w = p + exp_guard_bits;
  ExactInt& t = kernel_scratch().reduced;
  if (!reduce_by_multiple(t, x.get(), fixed_ln2, k, 32, w)) return std::nullopt;
  shift_floor(t, exp_reduction_bits);
  return run_series(
      t, w, [w](auto& s, const auto& arg, const auto& one) { return exp_series(s, arg, one, w); }, false, k, p);
}

namespace {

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

std::optional<double> fixed_applies(const MpfNum& x, uint64_t p, double largest) {
  if (p > fixed_max_precision || !mpfr_regular_p(x.get())) return std::nullopt;
  const double d = mpf_to_f64(x);
  if (!(std::fabs(d) < largest)) return std::nullopt;
  return d;
}

bool charge_fixed_kernel(uint64_t p) {
  const uint64_t w = p + sin_cos_guard_bits;
  return meter_charge((w / 8 + 20) * mpf_work_units(MpfWork::Product, w, 0));
}

// Word by word from the top, each step dividing the remainder and the next
// word, both shifted as the divisor was, by the precomputed reciprocal.
void divide_words(uint64_t* words, size_t size, const SmallDivisor& d) {
  using Wide = unsigned __int128;
  const unsigned s = d.shift;
  uint64_t remainder = 0;
  for (size_t j = size; j-- > 0;) {
    const uint64_t word = words[j];
    const uint64_t high = (remainder << s) | (s == 0 ? 0 : word >> (64 - s));
    const uint64_t low = word << s;
    const Wide estimate = Wide(d.inverse) * high + ((Wide(high + 1) << 64) | low);
    uint64_t quotient = uint64_t(estimate >> 64);
    uint64_t rest = low - quotient * d.normalized;
    // The first correction is taken about half the time, so it is made
    // without a branch; the second is rare.
    const uint64_t over = uint64_t(0) - uint64_t(rest > uint64_t(estimate));
    quotient += over;
    rest += over & d.normalized;
    if (rest >= d.normalized) [[unlikely]] {
      ++quotient;
      rest -= d.normalized;
    }
    words[j] = quotient;
    remainder = rest >> s;
  }
}

std::optional<ExactInt> mpf_to_fixed(const MpfNum& x, uint64_t w) {
  ExactInt n;
  if (!fixed_from_mpf(n, x.get(), w)) return std::nullopt;
  return n;
}

std::optional<MpfNum> fixed_to_mpf(const ExactInt& n, uint64_t w, int64_t k, uint64_t p) {
  return fixed_to_mpf_of(n.get_mpz_t(), w, k, p);
}

namespace {

// The cached constant of `kind` for width w, computed on a miss; valid
// until the next lookup. Nothing for an unknown kind.
const ExactInt* cached_const(int kind, uint64_t w) {
  std::vector<FixedConstEntry>& cache = fixed_const_cache();
  for (const FixedConstEntry& entry : cache) {
    if (entry.kind == kind && entry.w == w) return &entry.value;
  }
  if (kind != fixed_ln2 && kind != fixed_half_pi && kind != fixed_half_pi_extended) return nullptr;
  const uint64_t bits = w + (kind == fixed_half_pi_extended ? 96 : 32);
  MpfNum constant(bits);
  mpf_detail::note_mpfr_cache();
  if (kind == fixed_ln2) {
    mpfr_const_log2(constant.get(), MPFR_RNDN);
  } else {
    mpfr_const_pi(constant.get(), MPFR_RNDN);
  }
  ExactInt value;
  fixed_from_mpf(value, constant.get(), bits);
  if (kind != fixed_ln2) shift_floor(value, 1);
  if (cache.size() > const_cache_capacity) cache.clear();
  cache.push_back({kind, w, std::move(value)});
  return &cache.back().value;
}

}  // namespace

std::optional<ExactInt> fixed_const(int kind, uint64_t w) {
  const ExactInt* value = cached_const(kind, w);
  if (value == nullptr) return std::nullopt;
  return *value;
}

std::optional<ExactInt> mpf_reduce_half_pi(const MpfNum& x, int64_t k, bool large, uint64_t w) {
  ExactInt r;
  if (!reduce_by_multiple(r, x.get(), large ? fixed_half_pi_extended : fixed_half_pi, k, large ? 96 : 32, w)) {
    return std::nullopt;
  }
  return r;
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

namespace {

// The fixed-point sine (which = 0) or cosine (which = 1) of x, whose
// nearest double is d.
std::optional<MpfNum> fixed_sin_cos(const MpfNum& x, double d, uint64_t p, int which) {
  const int64_t k = round_half_away(d / half_pi_double);
  const bool large = k >= large_quadrant || k <= -large_quadrant;
  const int kind = large ? fixed_half_pi_extended : fixed_half_pi;
  const uint64_t extra = large ? 96 : 32;
  uint64_t w = p + sin_cos_guard_bits;
  ExactInt& r = kernel_scratch().reduced;
  if (!reduce_by_multiple(r, x.get(), kind, k, extra, w)) return std::nullopt;
  // Cancellation against k·π/2 leaves too few significant bits: reduce
  // again at a width that restores them.
  const uint64_t b = bit_length(r);
  if (b == 0 || b + 24 < w) {
    const uint64_t missing = p + 72 - b;
    if (missing > 2048) return std::nullopt;
    const uint64_t widened = (missing + p + 127) / 64 * 64;
    if (!reduce_by_multiple(r, x.get(), kind, k, extra, widened) || bit_length(r) + 24 < w) return std::nullopt;
    w = widened;
  }
  int quadrant = int(((k % 4) + 4) % 4) + (which == 0 ? 0 : 1);
  if (quadrant >= 4) quadrant -= 4;
  const bool cosine = quadrant % 2 == 1;
  // The series in blocks on words gives the same value where it decides
  // the rounding; the series below is the reference it must agree with.
  if (std::optional<MpfNum> fast = words_sin_cos(r, w, cosine, quadrant >= 2, p)) return fast;
  return run_series(
      r, w, [w, cosine](auto& s, const auto& arg, const auto& one) { return sin_cos_series(s, arg, one, cosine, w); },
      quadrant >= 2, 0, p);
}

// sin (which = 0) or cos (which = 1) by the fixed-point method, or MPFR's
// `fallback` when it declines, each charged first.
Result<MpfNum> sin_or_cos(const MpfNum& x, uint64_t p, int which, MpfrUnary fallback) {
  if (std::optional<double> d = fixed_applies(x, p, sin_cos_max_argument)) {
    if (!charge_fixed_kernel(p)) return error_work_limit();
    if (std::optional<MpfNum> fast = fixed_sin_cos(x, *d, p, which)) return std::move(*fast);
  }
  if (!mpf_charge(MpfWork::Trigonometric, p, x.get())) return error_work_limit();
  MpfNum out(p);
  fallback(out.get(), x.get(), MPFR_RNDN);
  return out;
}

}  // namespace

std::optional<MpfNum> mpf_sin_cos(const MpfNum& x, uint64_t p, int which) {
  std::optional<double> d = fixed_applies(x, p, sin_cos_max_argument);
  if (!d) return std::nullopt;
  return fixed_sin_cos(x, *d, p, which);
}

Result<MpfNum> mpf_sin(const MpfNum& x, uint64_t p) { return sin_or_cos(x, p, 0, mpfr_sin); }

Result<MpfNum> mpf_cos(const MpfNum& x, uint64_t p) { return sin_or_cos(x, p, 1, mpfr_cos); }

}  // namespace qo
