// The exponential and the logarithm of the arbitrary-precision floats, in
// fixed point on the words of mpf_words.h; divisions by small integers
// truncate, so every step errs by less than one unit of the last word and
// every error is one-sided and bounded.
//
// exp reduces x by the multiple k of ln 2 just below it (k = ⌊x / ln 2⌋, so
// the rest y lies in [0, ln 2) and nothing is signed), then by j/256 and
// i/2^16 for the j and i its top two bytes give, so that
// t = y − j/256 − i/2^16 < 2^−16; a table per width holds e^(j/256) − 1
// and e^(i/2^16) − 1. The Taylor series of e^t − 1 runs in blocks
// of five terms by Horner's scheme in t^5 (see exp_minus_one): one product
// by t^5 and one product by the reciprocal of the block's divisor serve
// five terms. With the table's entries g and f, e^y − 1 is
// (1 + s)(1 + g)(1 + f) − 1, made as a + b + a·b twice. The series and f
// err by fewer than eight units each, g by fewer than eighteen, and the
// two steps add under forty more, so the result is within 2^7 units (the
// bound used, 2^16, leaves room to spare).
//
// log writes x = m·2^e with m in [√½, √2), takes y0 = log m in doubles and
// corrects it by one Newton step on the fixed-point exponential:
// log m = y0 + log(1 + δ), δ = m·e^−y0 − 1, whose series in δ (|δ| near
// 2^−52) takes a few cheap terms. The error of e^−y0 dominates; with the
// truncation of m, of the product and of the series the result is within
// 2^83 units of 2^−(64n + 64) (the width the multiple e·ln 2 is taken at).
// Where the logarithm is near 0 the width grows by its leading zeros, so
// its relative precision holds.
//
// A result is kept only when its error bound decides the rounding to p
// bits: the bits between the bound and the rounding position must not read
// 10…0 or 01…1, which would put a midpoint of two p-bit numbers within the
// bound. ln x of a rational x ≠ 1 is never such a midpoint, so a decided
// logarithm is correctly rounded, the value MPFR gives; an undecided one is
// MPFR's. The exponential must give what the reference series of
// mpf_elementary.h gives (mpmath's rounding, which misses the correct one
// within 2^−(p + 28) of a midpoint), so its window is that reference's
// error instead, and an undecided exponential is the reference's; whatever
// the reference declines is MPFR's.
#include "runtime/mpf_exp_log.h"

#include <gmp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/limb_product.h"
#include "runtime/mpf_cost.h"
#include "runtime/mpf_elementary.h"
#include "runtime/mpf_words.h"

namespace qo {

namespace {

constexpr double exp_max_argument = 1e6;
constexpr double ln2_double = 0.6931471805599453;
// e^(j/256) − 1 for j from 0 to ⌊256·ln 2⌋, then e^(i/2^16) − 1 for i
// below 256.
constexpr size_t exp_table_entries = 178;
constexpr size_t exp_fine_entries = 256;
constexpr size_t exp_table_capacity = 8;
constexpr size_t exp_block = 5;
constexpr size_t max_terms = max_series_terms;
// The error bounds argued above, as powers of two of the unit.
constexpr uint64_t exp_error_bits = 16;
constexpr uint64_t log_error_bits = exp_error_bits + 67;
// The reference exponential's error, 2^−(p + 28) of its result, with a
// factor 2 to spare.
constexpr uint64_t reference_exp_bits = 26;
// Bits kept beyond the error bound, so that the rounding is decided but
// for one argument in about 2^24.
constexpr uint64_t decision_bits = 24;
constexpr size_t ln2_cache_capacity = 16;

constexpr auto term_divisors = divisor_table<max_terms>([](uint64_t i) { return i < 1 ? 1 : i; });

// ⌊|x| × 2^scale⌋ into out[0..size); false when it needs more words.
bool magnitude_words(uint64_t* out, size_t size, mpfr_srcptr x, int64_t scale) {
  zero_words(out, size);
  const auto* digits = static_cast<const uint64_t*>(mpfr_custom_get_significand(const_cast<mpfr_ptr>(x)));
  const auto count = size_t((mpfr_get_prec(x) + 63) / 64);
  const int64_t shift = int64_t(mpfr_get_exp(x)) - 64 * int64_t(count) + scale;
  if (shift >= 0) {
    const auto offset = size_t(shift / 64);
    const auto bits = unsigned(shift % 64);
    if (offset + count > size) return false;
    if (bits == 0) {
      copy_words(out + offset, digits, count);
      return true;
    }
    const uint64_t carry = mpn_lshift(out + offset, digits, mp_size_t(count), bits);
    if (carry == 0) return true;
    if (offset + count >= size) return false;
    out[offset + count] = carry;
    return true;
  }
  const auto dropped = size_t(-shift / 64);
  const auto bits = unsigned(-shift % 64);
  if (dropped >= count) return true;
  const size_t kept = count - dropped;
  if (kept > size) return false;
  if (bits == 0) {
    copy_words(out, digits + dropped, kept);
  } else {
    mpn_rshift(out, digits + dropped, mp_size_t(kept), bits);
  }
  return true;
}

struct Ln2Entry {
  uint64_t bits;
  Words words;
};

// ⌊ln 2 × 2^bits⌋ (bits at most 64 × the words of a Words), from the
// thread's cache.
const uint64_t* ln2_words(uint64_t bits) {
  thread_local std::vector<Ln2Entry> cache;
  for (const Ln2Entry& entry : cache) {
    if (entry.bits == bits) return entry.words.data();
  }
  MpfNum ln2(bits + 64);
  mpf_detail::note_mpfr_cache();
  mpfr_const_log2(ln2.get(), MPFR_RNDN);
  Ln2Entry entry{bits, {}};
  magnitude_words(entry.words.data(), entry.words.size(), ln2.get(), int64_t(bits));
  if (cache.size() >= ln2_cache_capacity) cache.clear();
  cache.push_back(entry);
  return cache.back().words.data();
}

// The blocks of the series of e^t − 1 (see exp_minus_one): block j sums
// the terms mj + 1 … mj + m. factors[l] for l from 1 to m − 1 is
// C_jl = (mj + l + 1)···(mj + m), the multiplier of t^l; the divisor is
// 2·Q_j = 2·(mj + 1)···(mj + m), or m! for the first block, which takes no
// constant term and is not halved.
constexpr size_t exp_blocks = (max_terms + exp_block - 1) / exp_block;
struct ExpBlock {
  std::array<uint64_t, exp_block> factors{};
  uint64_t divisor = 0;
};

constexpr std::array<ExpBlock, exp_blocks> exp_block_table() {
  std::array<ExpBlock, exp_blocks> table{};
  for (size_t j = 0; j < exp_blocks; ++j) {
    uint64_t c = 1;
    for (size_t l = exp_block; l-- > 0;) {
      c *= exp_block * j + l + 1;
      table[j].factors[l] = c;
    }
    table[j].divisor = j == 0 ? c : 2 * c;
  }
  return table;
}
constexpr auto exp_blocks_of = exp_block_table();
// Every block's sum, below its divisor times 2^64n, then fits n + 1 words
// with room for the carries of the fused sum.
static_assert(exp_blocks_of.back().divisor < (uint64_t(1) << 56));

// The blocks' divisors as reciprocals; no divisor is a power of two.
const std::array<WordReciprocal, exp_blocks>& exp_block_reciprocals() {
  static const std::array<WordReciprocal, exp_blocks> table = [] {
    std::array<WordReciprocal, exp_blocks> out{};
    for (size_t j = 0; j < exp_blocks; ++j) out[j] = word_reciprocal(exp_blocks_of[j].divisor);
    return out;
  }();
  return table;
}

// The fewest terms of the series of e^t − 1 whose first left out is below
// 2^−limit, for t below 2^−zeros: i·zeros + log2(i!) ≥ limit, found by
// bisection as it grows with i; max_terms when none below it serves.
size_t exp_terms(double zeros, double limit) {
  size_t low = 2;
  size_t high = max_terms;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (double(mid) * zeros + log2_factorial(mid) < limit) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

// e^t − 1 into s for a fraction t of n words (below ln 2), by the
// Taylor series in blocks of m terms, Horner's scheme over the blocks in
// t^m (rectangular splitting). With Q_j = (mj + 1)···(mj + m) and
// C_jl = (mj + l + 1)···(mj + m), the sum from block j on, divided by the
// part before it, is H_j = (Σ_l C_jl·t^l + H_(j+1)·t^m) / Q_j, held halved
// (G_j = H_j / 2 < 1); the first block leaves out the 1. Each block costs
// one product by t^m, a fused sum of m − 1 products by single words, and
// one division by its divisor's reciprocal; each errs by under three units
// and shrinks the error it inherits, and the terms left out are below one
// unit. False when the series needs more terms than the blocks hold.
bool exp_minus_one(uint64_t* s, const uint64_t* t, size_t n) {
  constexpr size_t m = exp_block;
  const size_t t_size = limbs_in_use(t, n);
  zero_words(s, n);
  if (t_size == 0) return true;
  // The first term below 2^−(64n + 8) ends the series.
  const size_t terms = exp_terms(fraction_zeros(t, n), double(64 * n + 8));
  if (terms == max_terms) return false;
  std::array<Words, m + 1> powers;  // powers[l] = t^l
  fraction_powers(powers.data(), t, m, n);
  Words g;
  zero_words(g.data(), n);
  for (size_t j = (terms + m - 1) / m; j-- > 0;) {
    const ExpBlock& block = exp_blocks_of[j];
    Words sum;
    mul_fraction(sum.data(), g.data(), powers[m].data(), n);
    // 2·G·t^m + Σ C_jl·t^l word by word: each word's products stay below
    // 2^(64 + 56) together, so one carry serves them all.
    unsigned __int128 carry = 0;
    for (size_t i = 0; i < n; ++i) {
      unsigned __int128 word = carry + static_cast<unsigned __int128>(sum[i]) * 2;
      for (size_t l = 1; l < m; ++l) word += static_cast<unsigned __int128>(block.factors[l]) * powers[l][i];
      sum[i] = uint64_t(word);
      carry = word >> 64;
    }
    // The constant term C_j0 = Q_j, left out of the first block.
    sum[n] = uint64_t(carry) + (j > 0 ? block.factors[0] : 0);
    divide_by_reciprocal(j > 0 ? g.data() : s, sum.data(), exp_block_reciprocals()[j], n);
  }
  return true;
}

// out = a + b + ⌊a·b⌋ for fractions of n words whose (1 + a)(1 + b) − 1 is
// below 1; out may be a.
void compose_growth(uint64_t* out, const uint64_t* a, const uint64_t* b, size_t n) {
  Words product;
  mul_fraction(product.data(), a, b, n);
  mpn_add_n(out, a, b, mp_size_t(n));
  mpn_add_n(out, out, product.data(), mp_size_t(n));
}

struct ExpTable {
  size_t n;
  std::vector<uint64_t> words;  // entry e at words[e·n ..]
};

// e^(x_top / 2^64) − 1 into out: the fraction whose top word is x_top and
// whose other words are zero. False when the series fails.
bool exp_minus_one_of_word(uint64_t* out, uint64_t x_top, size_t n) {
  Words t;
  zero_words(t.data(), n);
  t[n - 1] = x_top;
  return exp_minus_one(out, t.data(), n);
}

// The thread's table at n words: e^(j/256) − 1 by the series, within eight
// units, then e^(i/2^16) − 1 for i = 16a + b as (1 + A_a)(1 + B_b) − 1 from
// the series of A_a = e^(a/2^12) − 1 and B_b = e^(b/2^16) − 1, within
// eighteen: thirty-two series instead of 256. Null when a series fails.
// Made once per width: a few hundred microseconds at 50 digits, a few
// milliseconds at 1024 bits.
const uint64_t* exp_table(size_t n) {
  thread_local std::vector<ExpTable> cache;
  for (const ExpTable& table : cache) {
    if (table.n == n) return table.words.data();
  }
  ExpTable table{n, std::vector<uint64_t>((exp_table_entries + exp_fine_entries) * n)};
  for (size_t j = 0; j < exp_table_entries; ++j) {
    if (!exp_minus_one_of_word(table.words.data() + j * n, uint64_t(j) << 56, n)) return nullptr;
  }
  constexpr size_t digits = 16;
  std::array<Words, digits> high;
  std::array<Words, digits> low;
  for (size_t a = 0; a < digits; ++a) {
    if (!exp_minus_one_of_word(high[a].data(), uint64_t(a) << 52, n)) return nullptr;
    if (!exp_minus_one_of_word(low[a].data(), uint64_t(a) << 48, n)) return nullptr;
  }
  uint64_t* fine = table.words.data() + exp_table_entries * n;
  for (size_t i = 0; i < exp_fine_entries; ++i) {
    compose_growth(fine + i * n, high[i / digits].data(), low[i % digits].data(), n);
  }
  if (cache.size() >= exp_table_capacity) cache.clear();
  cache.push_back(std::move(table));
  return cache.back().words.data();
}

// e^x as v × 2^(k − 64n): v of n + 1 words in [2^64n, 2^(64n + 1)), within
// 2^exp_error_bits. d is x's nearest double, |d| below 10^6. False when the
// reduction or a series fails.
bool exp_fixed(uint64_t* v, int64_t& k, mpfr_srcptr x, double d, size_t n) {
  const uint64_t* table = exp_table(n);
  if (table == nullptr) return false;
  // y = x − k·ln 2 at 64n + 64 bits, so that its top eight bits are j, the
  // next eight i, and the rest, words 1..n, is t.
  const size_t size = n + 2;
  const uint64_t scale = 64 * (n + 1);
  const uint64_t* ln2 = ln2_words(scale);
  k = int64_t(std::floor(d / ln2_double));
  Words magnitude;
  Words multiple;
  Words y;
  if (!magnitude_words(magnitude.data(), size, x, int64_t(scale))) return false;
  multiple[n + 1] = mpn_mul_1(multiple.data(), ln2, mp_size_t(n + 1), uint64_t(k < 0 ? -k : k));
  const bool positive = mpfr_sgn(x) > 0;
  const uint64_t* from = positive ? magnitude.data() : multiple.data();
  const uint64_t* taken = positive ? multiple.data() : magnitude.data();
  // k from the double may be one too high (y < 0) or too low (y ≥ ln 2).
  if (mpn_sub_n(y.data(), from, taken, mp_size_t(size)) != 0) {
    --k;
    if (mpn_add(y.data(), y.data(), mp_size_t(size), ln2, mp_size_t(n + 1)) == 0) return false;
  }
  const auto below_ln2 = [&] { return y[n + 1] == 0 && mpn_cmp(y.data(), ln2, mp_size_t(n + 1)) < 0; };
  if (!below_ln2()) {
    ++k;
    mpn_sub(y.data(), y.data(), mp_size_t(size), ln2, mp_size_t(n + 1));
    if (!below_ln2()) return false;
  }
  const auto j = size_t(y[n] >> 56);
  const auto i = size_t(y[n] >> 48) & 0xff;
  y[n] &= (uint64_t(1) << 48) - 1;
  Words s;
  if (!exp_minus_one(s.data(), y.data() + 1, n)) return false;
  // e^y − 1 = (1 + s)(1 + g)(1 + f) − 1 for the entries g of i and f of j,
  // each step below 1 as e^y − 1 is.
  compose_growth(s.data(), s.data(), table + (exp_table_entries + i) * n, n);
  compose_growth(v, s.data(), table + j * n, n);
  v[n] = 1;
  return true;
}

// e^x by the words, kept only where it must agree with the reference
// series (fixed_exp): the reference errs by less than 2^−(p + 28) of the
// result, so the result is taken only when it lies more than twice that from
// a midpoint, where both round alike.
std::optional<MpfNum> words_exp(const MpfNum& x, double d, uint64_t p) {
  const size_t n = size_t(p + reference_exp_bits + decision_bits + 63) / 64;
  if (n > max_fraction_words) return std::nullopt;
  Words v;
  int64_t k = 0;
  if (!exp_fixed(v.data(), k, x.get(), d, n)) return std::nullopt;
  const uint64_t window = std::max(exp_error_bits, 64 * n - p - reference_exp_bits);
  return round_if_decided(v.data(), n + 1, false, k - 64 * int64_t(n), window, p);
}

// |δ| in words[0..n) with its sign, from q ≈ 2^64n·(1 + δ) of n + 2 words;
// false unless |δ| < 2^−32, where the series of log(1 + δ) is short.
bool small_deviation(uint64_t* q, size_t n, bool& negative) {
  if (q[n + 1] != 0 || q[n] > 1) return false;
  negative = q[n] == 0;
  if (negative) mpn_neg(q, q, mp_size_t(n));
  return (q[n - 1] >> 32) == 0;
}

// log(1 + δ) × 2^64n for |δ| × 2^64n in delta (n words) with its sign, as
// a sum and a difference of n words each: δ − δ²/2 + δ³/3 − …
bool log_one_plus(uint64_t* plus, uint64_t* minus, const uint64_t* delta, bool negative, size_t n) {
  Words power;
  copy_words(power.data(), delta, n);
  for (size_t j = 1; limbs_in_use(power.data(), n) != 0; ++j) {
    if (j == max_terms) return false;
    Words term = power;
    divide_words(term.data(), limbs_in_use(term.data(), n), term_divisors[j]);
    uint64_t* sum = negative || j % 2 == 0 ? minus : plus;
    mpn_add_n(sum, sum, term.data(), mp_size_t(n));
    mul_fraction(power.data(), power.data(), delta, n);
  }
  return true;
}

// The exact integers of the logarithm's last sum, kept per thread so that
// their limbs outlive the call.
struct LogScratch {
  ExactInt total;
  ExactInt part;
};

std::optional<MpfNum> fixed_log(const MpfNum& x, uint64_t p) {
  long e = 0;
  double m = mpfr_get_d_2exp(&e, x.get(), MPFR_RNDN);
  if (m < std::numbers::sqrt2 / 2) {
    m *= 2;
    --e;
  }
  const double y0 = std::log(m);
  const double approx = double(e) * ln2_double + y0;
  if (approx == 0.0) return std::nullopt;
  const auto leading_zeros = uint64_t(std::max(0, -std::ilogb(approx)));
  const size_t n = size_t(p + leading_zeros + log_error_bits + decision_bits) / 64;
  if (n == 0 || n > max_fraction_words) return std::nullopt;
  // e^−y0 = v × 2^(k − 64n).
  Words v;
  int64_t k = 0;
  if (y0 == 0.0) {
    zero_words(v.data(), n);
    v[n] = 1;
  } else {
    MPFR_DECL_INIT(minus_y0, 53);
    mpfr_set_d(minus_y0, -y0, MPFR_RNDN);
    if (!exp_fixed(v.data(), k, minus_y0, -y0, n)) return std::nullopt;
  }
  // q = m × e^−y0 × 2^64n, truncated.
  Words mantissa;
  if (!magnitude_words(mantissa.data(), n + 1, x.get(), 64 * int64_t(n) - e)) return std::nullopt;
  std::array<uint64_t, 2 * (max_fraction_words + 1)> product;
  mpn_mul_n(product.data(), mantissa.data(), v.data(), mp_size_t(n + 1));
  Words q;
  zero_words(q.data(), n + 2);
  const uint64_t shift = 64 * n - uint64_t(k);
  const uint64_t* from = product.data() + shift / 64;
  const size_t available = 2 * (n + 1) - shift / 64;
  const size_t width = std::min(available, n + 2);
  if (shift % 64 == 0) {
    copy_words(q.data(), from, width);
  } else {
    mpn_rshift(q.data(), from, mp_size_t(width), unsigned(shift % 64));
  }
  bool negative = false;
  if (!small_deviation(q.data(), n, negative)) return std::nullopt;
  Words plus;
  Words minus;
  zero_words(plus.data(), n);
  zero_words(minus.data(), n);
  if (!log_one_plus(plus.data(), minus.data(), q.data(), negative, n)) return std::nullopt;
  // e·ln 2 + y0 + log(1 + δ) at 64n + 64 bits.
  const uint64_t scale = 64 * (n + 1);
  thread_local LogScratch scratch;
  mpz_t view;
  mpz_roinit_n(view, ln2_words(scale), mp_size_t(limbs_in_use(ln2_words(scale), n + 1)));
  mpz_mul_si(scratch.total.get_mpz_t(), view, e);
  int y0_exponent = 0;
  const double y0_mantissa = std::frexp(y0, &y0_exponent);
  const int64_t y0_shift = int64_t(y0_exponent) - 53 + int64_t(scale);
  if (y0 != 0.0 && y0_shift < 0) return std::nullopt;
  scratch.part = int64_t(std::ldexp(y0_mantissa, 53));
  mpz_mul_2exp(scratch.part.get_mpz_t(), scratch.part.get_mpz_t(), mp_bitcnt_t(std::max<int64_t>(y0_shift, 0)));
  scratch.total += scratch.part;
  mpz_roinit_n(view, plus.data(), mp_size_t(limbs_in_use(plus.data(), n)));
  mpz_mul_2exp(scratch.part.get_mpz_t(), view, 64);
  scratch.total += scratch.part;
  mpz_roinit_n(view, minus.data(), mp_size_t(limbs_in_use(minus.data(), n)));
  mpz_mul_2exp(scratch.part.get_mpz_t(), view, 64);
  scratch.total -= scratch.part;
  const mpz_srcptr total = scratch.total.get_mpz_t();
  return round_if_decided(mpz_limbs_read(total), mpz_size(total), mpz_sgn(total) < 0, -int64_t(scale), log_error_bits,
                          p);
}

}  // namespace

Result<MpfNum> mpf_exp(const MpfNum& x, uint64_t p) {
  if (std::optional<double> d = fixed_applies(x, p, exp_max_argument)) {
    if (!charge_fixed_kernel(p)) return error_work_limit();
    if (std::optional<MpfNum> fast = words_exp(x, *d, p)) return std::move(*fast);
    if (std::optional<MpfNum> reference = fixed_exp(x, *d, p)) return std::move(*reference);
  }
  if (!mpf_charge(MpfWork::Exponential, p, x.get())) return error_work_limit();
  MpfNum out(p);
  mpfr_exp(out.get(), x.get(), MPFR_RNDN);
  return out;
}

Result<MpfNum> mpf_log(const MpfNum& x, uint64_t p) {
  if (p <= fixed_max_precision && mpfr_regular_p(x.get()) && mpfr_sgn(x.get()) > 0) {
    if (!charge_fixed_kernel(p)) return error_work_limit();
    if (std::optional<MpfNum> fast = fixed_log(x, p)) return std::move(*fast);
  }
  if (!mpf_charge(MpfWork::Logarithm, p, x.get())) return error_work_limit();
  MpfNum out(p);
  mpfr_log(out.get(), x.get(), MPFR_RNDN);
  return out;
}

}  // namespace qo
