// The sine and cosine of an argument already reduced to |r| < 1, on the
// fixed-point words of mpf_words.h: a faster road to the value the series
// of mpf_elementary.h gives, kept only where it provably agrees.
//
// The reference series sums the Taylor terms of sin r or cos r one by one
// at w bits, each term within three units of 2^−w, so its sum lies within
// 2^11 units of the exact value over its at most 400 terms. This kernel
// computes the same function in blocks and keeps its result only when it
// lies farther than both errors together from every midpoint of two p-bit
// numbers: there the reference rounds as the exact value does, and so does
// this result. Nothing else is kept between calls but the tables of the
// blocks' divisors, made once.
#pragma once

#include <cstdint>
#include <optional>

#include "qo/runtime/mpf.h"

namespace qo {

// sin(r·2^−w) (cosine false) or cos(r·2^−w), negated when asked, rounded
// to p bits as the reference series at w bits rounds it; nothing when the
// rounding is not decided, when |r| ≥ 2^w, or when the width or the series
// is beyond the blocks'.
std::optional<MpfNum> words_sin_cos(const ExactInt& r, uint64_t w, bool cosine, bool negated, uint64_t p);

}  // namespace qo
