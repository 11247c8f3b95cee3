// The exponential and the natural logarithm of an arbitrary-precision float
// at a requested precision: the kernels behind the mpmath module's exp,
// expm1, log and log1p and the exponential integral.
//
// Each returns a value of exactly `p` bits, rounded to nearest with ties to
// even: the logarithm as MPFR's own function gives it, the exponential as
// the reference series of mpf_elementary.h gives it (and MPFR's where that
// declines). Up to 1024 bits they compute in fixed point on words held on
// the stack, with a bound on the error, and keep that result only when the
// bound proves its rounding agrees. The only state is the thread's cache of ln 2 in
// fixed point. Each kernel charges the thread's work meter before it
// computes and fails with the work-limit refusal when the meter refuses.
#pragma once

#include <cstdint>

#include "qo/runtime/mpf.h"

namespace qo {

// e^x rounded to `p` bits.
Result<MpfNum> mpf_exp(const MpfNum& x, uint64_t p);
// ln x rounded to `p` bits: −∞ for a zero, NaN for a negative number, as
// MPFR gives them (callers refuse those first where a script sees them).
Result<MpfNum> mpf_log(const MpfNum& x, uint64_t p);

}  // namespace qo
