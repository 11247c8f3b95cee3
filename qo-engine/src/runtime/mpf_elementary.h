// The sine and cosine of an arbitrary-precision float at a requested
// precision, the kernels behind the mpmath module's sin, cos, sec, csc and
// cot; the exponential by the series on exact integers that every faster
// method of it must agree with; and the fixed-point pieces they share with
// the kernels of mpf_exp_log.h.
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
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qo/runtime/mpf.h"

namespace qo {

// e^x rounded to `p` bits by the reference series: x reduced by the
// nearest multiple k of ln 2, the rest divided by 2^10, the Taylor series
// with 48 guard bits, ten squarings and the 2^k. Its truncations err by
// less than 2^−(p + 28) of the result, so it is correctly rounded except
// within that distance of a midpoint of two p-bit numbers, where it gives
// what mpmath gives (exp(2^−64) at 64 bits is 1). Nothing when it declines
// (above 1024 bits, or a series that does not end). d is x's nearest double,
// |d| below 10^6. Charges nothing.
std::optional<MpfNum> fixed_exp(const MpfNum& x, double d, uint64_t p);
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

// The largest precision the fixed-point kernels serve.
inline constexpr uint64_t fixed_max_precision = 1024;
// The nearest double of x when a fixed-point kernel will be tried at all:
// up to 1024 bits, for finite non-zero arguments below `largest` in
// magnitude.
std::optional<double> fixed_applies(const MpfNum& x, uint64_t p, double largest);
// Charges the work meter for a fixed-point kernel at `p` bits: a series of
// about one product per eight bits of its working width, and the reduction
// before it. False when the meter refuses.
bool charge_fixed_kernel(uint64_t p);

// A small divisor of a series with its reciprocal, so that a division
// costs two multiplications a word (the division by an invariant integer of
// Möller and Granlund): `normalized` is the divisor shifted until its top
// bit is set, `inverse` is ⌊(2^128 − 1) / normalized⌋ − 2^64.
struct SmallDivisor {
  uint64_t value = 1;
  unsigned shift = 0;
  uint64_t normalized = 0;
  uint64_t inverse = 0;
};

constexpr SmallDivisor small_divisor(uint64_t d) {
  using Wide = unsigned __int128;
  SmallDivisor out;
  out.value = d;
  out.shift = unsigned(std::countl_zero(d));
  out.normalized = d << out.shift;
  out.inverse = uint64_t(~Wide(0) / out.normalized);
  return out;
}

// The divisors of a series, d(j) for j below N, made when the program is
// compiled.
template <size_t N, class Of>
constexpr std::array<SmallDivisor, N> divisor_table(Of of) {
  std::array<SmallDivisor, N> table{};
  for (size_t j = 0; j < N; ++j) table[j] = small_divisor(of(j));
  return table;
}

// The magnitude in words[0..size), least significant first, divided by d
// in place, truncated.
void divide_words(uint64_t* words, size_t size, const SmallDivisor& d);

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
