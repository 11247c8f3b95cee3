// Fixed-point fractions on words held on the stack, shared by the kernels
// that compute a series on them (the exponential, the logarithm, the sine
// and the cosine) and then keep their result only when its error bound
// decides the rounding.
//
// A fraction here is n words standing for a number in [0, 1) at 64n bits,
// least significant word first; products keep the top n words of the
// product (truncation), so every step errs by less than one unit of the
// last word and every error is one-sided and bounded. Nothing here keeps
// state beyond the tables a caller makes once.
#pragma once

#include <gmp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qo/runtime/mpf.h"

namespace qo {

// The widest fraction, in words: 1024 bits with the guard bits, and the
// logarithm's leading zeros near 1.
inline constexpr size_t max_fraction_words = 20;
using Words = std::array<uint64_t, max_fraction_words + 3>;

// The few words the kernels clear and copy, by GMP's own loops: a call of
// memset or memmove (which a plain loop becomes) costs more at these sizes.
inline void zero_words(uint64_t* a, size_t n) {
  if (n > 0) mpn_zero(a, mp_size_t(n));
}

inline void copy_words(uint64_t* to, const uint64_t* from, size_t n) {
  if (n > 0) mpn_copyi(to, from, mp_size_t(n));
}

// out = ⌊a × b / 2^64n⌋ for fractions of n words; out may be a or b. Only
// the words in use take part, so the products of small terms are cheap.
void mul_fraction(uint64_t* out, const uint64_t* a, const uint64_t* b, size_t n);

// powers[l] = x^l for l from 1 to `highest`, x a fraction of n words: the
// even powers as squares, which cost less than products and err less.
void fraction_powers(Words* powers, const uint64_t* x, size_t highest, size_t n);

// A divisor below 2^56 as a reciprocal, so that a division is one product
// of words instead of a chain of single-word divisions: with b the bits of
// the divisor c, words = ⌊2^(64·reciprocal_words + b − 1) / c⌋, whose top
// words serve every width. The divisor must not be a power of two, so that
// the reciprocal fills exactly its words.
inline constexpr size_t reciprocal_words = max_fraction_words + 1;
struct WordReciprocal {
  unsigned shift = 0;  // b − 1
  std::array<uint64_t, reciprocal_words> words{};
};
WordReciprocal word_reciprocal(uint64_t c);

// ⌊sum / c⌋ into out[0..n) for a sum of n + 1 words below c·2^64n, by the
// reciprocal's top n + 1 words r: ⌊sum·r / 2^(64(n + 1) + b − 1)⌋. As r
// errs by under one unit of its last word, the quotient errs by under
// 2^−63 units before its truncation, so it is at most one unit below the
// exact one, as a truncating division is.
void divide_by_reciprocal(uint64_t* out, const uint64_t* sum, const WordReciprocal& r, size_t n);

// A lower bound of −log2 of a nonzero fraction x of n words, to a few
// tenths, from its top three bits: how fast a series in x falls.
double fraction_zeros(const uint64_t* x, size_t n);

// log2(i!) for i below max_series_terms, from a table made once: the
// kernels' estimates of how many terms a series needs.
inline constexpr size_t max_series_terms = 400;
double log2_factorial(size_t i);

// ±v × 2^scale rounded to p bits, v of `size` words within 2^error_bits of
// the exact value; nothing when that bound does not decide the rounding
// (when the bits between the bound and the rounding position read 10…0 or
// 01…1, a midpoint of two p-bit numbers may lie within the bound), or when
// the result's exponent lies at the edge of MPFR's range, which the
// callers' general roads handle.
std::optional<MpfNum> round_if_decided(const uint64_t* v, size_t size, bool negative, int64_t scale,
                                       uint64_t error_bits, uint64_t p);

}  // namespace qo
