// The exponential, sine and cosine of an arbitrary-precision float at a
// requested precision: the kernels behind the mpmath module's exp, expm1,
// sin, cos, sec, csc and cot and the exponential integral.
//
// Up to 1024 bits they compute in fixed point (an exact integer N standing
// for N / 2^w) with guard bits, and below 251 working bits on a 256-bit
// number held on the stack. Whatever the fixed-point method cannot handle
// is answered by MPFR's own function at the same precision, so every
// kernel returns a number of exactly the requested precision, rounded to
// nearest with ties to even. The only state is the thread's cache of
// fixed-point constants; MPFR keeps its own constants per thread. Each
// kernel charges the thread's work meter before it computes and fails with
// the work-limit refusal when the meter refuses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "qo/runtime/mpf.h"

namespace qo {

// e^x rounded to `p` bits.
Result<MpfNum> mpf_exp(const MpfNum& x, uint64_t p);
// sin x (which = 0) or cos x (which = 1) rounded to `p` bits by the
// fixed-point method; nothing when that method declines the argument.
// Charges nothing.
std::optional<MpfNum> mpf_sin_cos(const MpfNum& x, uint64_t p, int which);
// mpf_sin_cos, and MPFR's sine or cosine at `p` bits when it declines.
Result<MpfNum> mpf_sin(const MpfNum& x, uint64_t p);
Result<MpfNum> mpf_cos(const MpfNum& x, uint64_t p);

// ---------------------------------------------------------------------------
// Fixed point

// x × 2^w truncated toward zero; 0 for a zero; nothing for ±∞ and NaN.
std::optional<ExactInt> mpf_to_fixed(const MpfNum& x, uint64_t w);
// n × 2^(k − w) rounded to `p` bits, ties to even; nothing when the
// result's binary exponent would lie beyond ±2^28.
std::optional<MpfNum> fixed_to_mpf(const ExactInt& n, uint64_t w, int64_t k, uint64_t p);

// The kinds of the thread's fixed-point constants.
inline constexpr int fixed_ln2 = 0;               // ln 2 at w + 32 bits
inline constexpr int fixed_half_pi = 1;           // π/2 at w + 32 bits
inline constexpr int fixed_half_pi_extended = 2;  // π/2 at w + 96 bits
// The constant of `kind` for working width `w`, from the thread's cache
// (filled from MPFR's correctly rounded constant, emptied when it holds
// more than 63 entries); nothing for an unknown kind.
std::optional<ExactInt> fixed_const(int kind, uint64_t w);
// x − k·π/2 at w bits: the π/2 of 96 extra bits when `large`, else of 32,
// multiplied by k and shifted back (rounding toward −∞) before the
// subtraction. Nothing when x is not finite.
std::optional<ExactInt> mpf_reduce_half_pi(const MpfNum& x, int64_t k, bool large, uint64_t w);

// A fixed-point number of at most 256 bits of magnitude, kept on the stack
// so the series allocate nothing per term. Its operations work on the
// magnitude, so every shift truncates toward zero; nothing means the
// result would not fit (too wide).
struct Fixed256 {
  std::array<uint64_t, 4> words{};  // magnitude, least significant first
  bool negative = false;            // never set on a zero
  bool is_zero() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
};
// n as a Fixed256; nothing when |n| needs more than 256 bits.
std::optional<Fixed256> fixed_to_wide(const ExactInt& n);
// a × b shifted right by w bits, the magnitude truncated.
std::optional<Fixed256> wide_mul_shift(const Fixed256& a, const Fixed256& b, uint64_t w);
// a + b with their signs.
std::optional<Fixed256> wide_add(const Fixed256& a, const Fixed256& b);
// The exact integer a Fixed256 holds.
ExactInt wide_to_int(const Fixed256& a);

}  // namespace qo
