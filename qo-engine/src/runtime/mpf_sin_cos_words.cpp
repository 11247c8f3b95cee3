// The sine and cosine on words (see mpf_sin_cos_words.h).
//
// With s = r², both are one series in s: cos r = Σ_k (−1)^k s^k / (2k)!
// and sin r = r·Σ_k (−1)^k s^k / (2k + 1)!, so that term k is term k − 1
// times −s / D_k, with D_k = (2k − 1)·2k or 2k·(2k + 1). They run in blocks
// of four terms, Horner's scheme in s^4 over the blocks, as the exponential
// does: with P_j = D_(4j+1)···D_(4j+4) and C_jl = D_(4j+l+1)···D_(4j+4),
// the sum from block j on, divided by its first term, is
// F_j = (C_j0 − C_j1·s + C_j2·s² − C_j3·s³ + s^4·F_(j+1)) / P_j. F_j lies
// in (0.69, 1] (its first step is at most s/2 < 0.31), and is held halved,
// G_j = F_j / 2, so it fits a fraction; the signed sum is a sum of the
// positive terms less the sum of the negative ones, both nonnegative.
//
// Errors, in units of 2^−64n: s^l is within 2l units (s < 0.62); a block's
// sum errs by Σ_l 2l·C_jl + 2·(5 + e) for the error e it inherits, which
// the division by 2·P_j (P_j ≥ 40320) shrinks below 0.6 units, and the
// division's own truncation adds one: each G_j is within two units. cos r = 2·G_0 is
// then within four, sin r = 2·⌊|r|·G_0⌋ within six, and the terms left out
// are below one; the bound used is eight.
#include "runtime/mpf_sin_cos_words.h"

#include <gmp.h>

#include <array>
#include <bit>

#include "runtime/limb_product.h"
#include "runtime/mpf_words.h"

namespace qo {

namespace {

constexpr size_t block_terms = 4;
// Blocks whose divisors 2·P_j stay below 2^56, for both series: terms up
// to the 112th power of r, enough below 2^−640 for every |r| < 1.
constexpr size_t sin_cos_blocks = 14;
// The reference series' error, 2^11 units of 2^−w, with a factor 2 to
// spare, and this kernel's own, in units of 2^−64n.
constexpr uint64_t reference_error_bits = 12;
constexpr uint64_t words_error = 8;

struct SeriesBlock {
  std::array<uint64_t, block_terms> factors{};  // C_jl, C_j0 = P_j
  uint64_t divisor = 0;                         // 2·P_j
};

// D_k = (2k − 1)·2k for the cosine, 2k·(2k + 1) for the sine.
constexpr uint64_t step_divisor(uint64_t k, bool cosine) { return cosine ? (2 * k - 1) * 2 * k : 2 * k * (2 * k + 1); }

constexpr std::array<SeriesBlock, sin_cos_blocks> series_blocks(bool cosine) {
  std::array<SeriesBlock, sin_cos_blocks> table{};
  for (size_t j = 0; j < sin_cos_blocks; ++j) {
    uint64_t c = 1;
    for (size_t l = block_terms; l-- > 0;) {
      c *= step_divisor(block_terms * j + l + 1, cosine);
      table[j].factors[l] = c;
    }
    table[j].divisor = 2 * c;
  }
  return table;
}
constexpr auto cosine_blocks = series_blocks(true);
constexpr auto sine_blocks = series_blocks(false);
static_assert(cosine_blocks.back().divisor < (uint64_t(1) << 56) && sine_blocks.back().divisor < (uint64_t(1) << 56));

// The divisors as reciprocals; none is a power of two (each has an odd
// factor above 1).
using BlockReciprocals = std::array<WordReciprocal, sin_cos_blocks>;
const BlockReciprocals& block_reciprocals(bool cosine) {
  static const std::array<BlockReciprocals, 2> tables = [] {
    std::array<BlockReciprocals, 2> out{};
    for (size_t j = 0; j < sin_cos_blocks; ++j) {
      out[0][j] = word_reciprocal(sine_blocks[j].divisor);
      out[1][j] = word_reciprocal(cosine_blocks[j].divisor);
    }
    return out;
  }();
  return tables[cosine ? 1 : 0];
}

// The blocks the series needs for u below 2^−zeros: the first term left
// out, below u^(2k) / (2k)!, under 2^−(64n + 8); nothing beyond the table.
std::optional<size_t> blocks_needed(double zeros, size_t n) {
  const double limit = double(64 * n + 8);
  for (size_t k = 1; k <= block_terms * sin_cos_blocks; ++k) {
    if (double(2 * k) * zeros + log2_factorial(2 * k) >= limit) return (k + block_terms - 1) / block_terms;
  }
  return std::nullopt;
}

// Σ factor_l·x_l word by word over n words, with the carry into word n:
// each word's products stay below 2^(64 + 57) together, so one carry
// serves them all.
void sum_of_products(uint64_t* out, const uint64_t* const* x, const uint64_t* factors, size_t count, size_t n) {
  unsigned __int128 carry = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned __int128 word = carry;
    for (size_t l = 0; l < count; ++l) word += static_cast<unsigned __int128>(factors[l]) * x[l][i];
    out[i] = uint64_t(word);
    carry = word >> 64;
  }
  out[n] = uint64_t(carry);
}

// G_0 into g (n words) for s = u² of n words.
void halved_series(uint64_t* g, const uint64_t* s, size_t blocks, bool cosine, size_t n) {
  const auto& table = cosine ? cosine_blocks : sine_blocks;
  const BlockReciprocals& reciprocals = block_reciprocals(cosine);
  std::array<Words, block_terms + 1> powers;  // powers[l] = s^l
  fraction_powers(powers.data(), s, block_terms, n);
  zero_words(g, n);
  for (size_t j = blocks; j-- > 0;) {
    const SeriesBlock& block = table[j];
    // s^4·G_(j+1), counted twice as F_(j+1) = 2·G_(j+1).
    Words tail;
    mul_fraction(tail.data(), g, powers[4].data(), n);
    const uint64_t* positive[] = {powers[2].data(), tail.data()};
    const uint64_t positive_factors[] = {block.factors[2], 2};
    const uint64_t* negative[] = {powers[1].data(), powers[3].data()};
    const uint64_t negative_factors[] = {block.factors[1], block.factors[3]};
    Words plus;
    Words minus;
    sum_of_products(plus.data(), positive, positive_factors, 2, n);
    sum_of_products(minus.data(), negative, negative_factors, 2, n);
    plus[n] += block.factors[0];
    mpn_sub_n(plus.data(), plus.data(), minus.data(), mp_size_t(n + 1));
    divide_by_reciprocal(g, plus.data(), reciprocals[j], n);
  }
}

}  // namespace

std::optional<MpfNum> words_sin_cos(const ExactInt& r, uint64_t w, bool cosine, bool negated, uint64_t p) {
  const mpz_srcptr z = r.get_mpz_t();
  if (mpz_sgn(z) == 0 || mpz_sizeinbase(z, 2) > w) return std::nullopt;
  const size_t n = size_t(w + 63) / 64;
  if (n > max_fraction_words) return std::nullopt;
  // u = |r|·2^(64n − w): exact, as the shift is less than a word.
  Words u;
  zero_words(u.data(), n);
  const auto used = size_t(mpz_size(z));
  const auto shift = unsigned(64 * n - w);
  if (shift == 0) {
    copy_words(u.data(), mpz_limbs_read(z), used);
  } else {
    const uint64_t carry = mpn_lshift(u.data(), mpz_limbs_read(z), mp_size_t(used), shift);
    if (used < n) u[used] = carry;
  }
  const std::optional<size_t> blocks = blocks_needed(fraction_zeros(u.data(), n), n);
  if (!blocks) return std::nullopt;
  Words s;
  mul_fraction(s.data(), u.data(), u.data(), n);
  Words g;
  halved_series(g.data(), s.data(), *blocks, cosine, n);
  // v = 2·G_0 or 2·⌊u·G_0⌋, of n + 1 words.
  Words v;
  if (cosine) {
    copy_words(v.data(), g.data(), n);
  } else {
    mul_fraction(v.data(), u.data(), g.data(), n);
  }
  v[n] = mpn_lshift(v.data(), v.data(), mp_size_t(n), 1);
  // Both errors, below 2^(reference_error_bits + 64n − w) + words_error.
  const uint64_t error_bits = reference_error_bits + shift + 1;
  static_assert(words_error <= (uint64_t(1) << reference_error_bits));
  const bool negative = (!cosine && mpz_sgn(z) < 0) != negated;
  return round_if_decided(v.data(), n + 1, negative, -64 * int64_t(n), error_bits, p);
}

}  // namespace qo
