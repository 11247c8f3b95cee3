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
  std::array<uint64_t, max_fraction_words + 1> quotient;
  mpn_rshift(quotient.data(), product.data() + n + 1, mp_size_t(n + 1), r.shift);
  copy_words(out, quotient.data(), n);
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
  MpfNum out(p);
  mpz_t view;
  mpz_roinit_n(view, v, negative ? -mp_size_t(size) : mp_size_t(size));
  mpfr_set_z_2exp(out.get(), view, mpfr_exp_t(scale), MPFR_RNDN);
  return out;
}

}  // namespace qo
