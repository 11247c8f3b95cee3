// Fixed-point fractions on words: the truncated product, the division by
// a reciprocal and the decided rounding (see mpf_words.h).
#include "runtime/mpf_words.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "runtime/limb_product.h"

namespace qo {

void mul_fraction(uint64_t* out, const uint64_t* a, const uint64_t* b, size_t n) {
  const size_t a_size = limbs_in_use(a, n);
  const size_t b_size = limbs_in_use(b, n);
  const size_t size = a_size + b_size;
  if (a_size == 0 || b_size == 0 || size <= n) {
    zero_words(out, n);
    return;
  }
  std::array<uint64_t, 2 * max_fraction_words> product;
  limb_product(product.data(), a, a_size, b, b_size);
  copy_words(out, product.data() + n, size - n);
  zero_words(out + (size - n), 2 * n - size);
}

void fraction_powers(Words* powers, const uint64_t* x, size_t highest, size_t n) {
  copy_words(powers[1].data(), x, n);
  for (size_t l = 2; l <= highest; ++l) {
    const uint64_t* half = powers[l / 2].data();
    mul_fraction(powers[l].data(), l % 2 == 0 ? half : powers[l - 1].data(), l % 2 == 0 ? half : x, n);
  }
}

WordReciprocal word_reciprocal(uint64_t c) {
  WordReciprocal out;
  out.shift = unsigned(std::bit_width(c) - 1);
  std::array<uint64_t, reciprocal_words + 1> numerator{};
  numerator[reciprocal_words] = uint64_t(1) << out.shift;
  std::array<uint64_t, reciprocal_words + 1> quotient{};
  mpn_divrem_1(quotient.data(), 0, numerator.data(), mp_size_t(numerator.size()), c);
  copy_words(out.words.data(), quotient.data(), reciprocal_words);
  return out;
}

void divide_by_reciprocal(uint64_t* out, const uint64_t* sum, const WordReciprocal& r, size_t n) {
  std::array<uint64_t, 2 * (max_fraction_words + 1)> product;
  mpn_mul_n(product.data(), sum, r.words.data() + (reciprocal_words - (n + 1)), mp_size_t(n + 1));
  // The quotient is below 2^64n: its n words are the product's words from
  // n + 1 on, shifted, with the bits the last takes from word 2n + 1.
  mpn_rshift(out, product.data() + n + 1, mp_size_t(n), r.shift);
  out[n - 1] |= product[2 * n + 1] << (64 - r.shift);
}

double fraction_zeros(const uint64_t* x, size_t n) {
  const size_t size = limbs_in_use(x, n);
  const auto top_bits = unsigned(std::bit_width(x[size - 1]));
  const double whole = double(64 * (n - size) + (64 - top_bits));
  if (top_bits < 3) return whole;
  // x < (m + 1)/8 of its power of two, m its top three bits (4 to 7):
  // log2(8 / (m + 1)) more, rounded down.
  constexpr double beyond[] = {0.67, 0.41, 0.19, 0.0};
  return whole + beyond[(x[size - 1] >> (top_bits - 3)) - 4];
}

double log2_factorial(size_t i) {
  static const std::array<double, max_series_terms> table = [] {
    std::array<double, max_series_terms> out{};
    for (size_t k = 2; k < max_series_terms; ++k) out[k] = out[k - 1] + std::log2(double(k));
    return out;
  }();
  return table[i];
}

namespace {

// True when bits [from, to) of v are all ones (`one`) or all zeros.
bool bits_all(const uint64_t* v, uint64_t from, uint64_t to, bool one) {
  for (uint64_t b = from; b < to;) {
    const auto low = unsigned(b % 64);
    const auto count = unsigned(std::min<uint64_t>(64 - low, to - b));
    const uint64_t mask = (count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1) << low;
    if ((v[b / 64] & mask) != (one ? mask : 0)) return false;
    b += count;
  }
  return true;
}

// Bits [length − 64·count, length) of v into out[0..count), zeros for the
// bits below v's first; v's top bit is bit length − 1.
void top_words(uint64_t* out, const uint64_t* v, uint64_t length, size_t count) {
  const int64_t low = int64_t(length) - 64 * int64_t(count);
  if (low >= 0) {
    const auto offset = size_t(low / 64);
    const auto bits = unsigned(low % 64);
    if (bits == 0) {
      copy_words(out, v + offset, count);
      return;
    }
    // The top bit then lies in word offset + count.
    mpn_rshift(out, v + offset, mp_size_t(count), bits);
    out[count - 1] |= v[offset + count] << (64 - bits);
    return;
  }
  const auto words_below = size_t(-low / 64);
  const auto bits = unsigned(-low % 64);
  const size_t size = size_t((length + 63) / 64);
  zero_words(out, words_below);
  if (bits == 0) {
    copy_words(out + words_below, v, count - words_below);
    return;
  }
  const uint64_t carry = mpn_lshift(out + words_below, v, mp_size_t(size), bits);
  if (words_below + size < count) out[words_below + size] = carry;
}

// The significand of p bits rounded up by one unit when round_up, made in
// place in out's own digits, with the exponent; out regular. The exponent
// lies strictly inside MPFR's range, so the one it may gain does too.
void set_rounded(MpfNum& out, const uint64_t* v, uint64_t length, bool negative, mpfr_exp_t exponent, bool round_up,
                 uint64_t p) {
  const size_t count = size_t(p + 63) / 64;
  auto* digits = static_cast<uint64_t*>(mpfr_custom_get_significand(out.get()));
  top_words(digits, v, length, count);
  const auto spare = unsigned(64 * count - p);
  digits[0] &= ~((uint64_t(1) << spare) - 1);
  if (round_up && mpn_add_1(digits, digits, mp_size_t(count), uint64_t(1) << spare) != 0) {
    // All ones rounded up: the next power of two.
    digits[count - 1] = uint64_t(1) << 63;
    ++exponent;
  }
  mpfr_custom_init_set(out.get(), negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, exponent, mpfr_prec_t(p), digits);
}

}  // namespace

std::optional<MpfNum> round_if_decided(const uint64_t* v, size_t size, bool negative, int64_t scale,
                                       uint64_t error_bits, uint64_t p) {
  size = limbs_in_use(v, size);
  if (size == 0) return std::nullopt;
  const uint64_t length = 64 * (size - 1) + uint64_t(std::bit_width(v[size - 1]));
  if (length < p + error_bits + 8) return std::nullopt;
  const uint64_t dropped = length - p;
  const bool round_bit = ((v[(dropped - 1) / 64] >> ((dropped - 1) % 64)) & 1) != 0;
  if (bits_all(v, error_bits + 1, dropped - 1, !round_bit)) return std::nullopt;
  // Decided, the bits below the rounding position are no midpoint: the
  // result is v's top p bits, one unit up when the next bit is set.
  const int64_t exponent = int64_t(length) + scale;
  if (exponent <= int64_t(mpfr_get_emin()) + 1 || exponent >= int64_t(mpfr_get_emax())) return std::nullopt;
  MpfNum out(p);
  set_rounded(out, v, length, negative, mpfr_exp_t(exponent), round_bit, p);
  return out;
}

}  // namespace qo
