// The exponential, sine and cosine of an arbitrary-precision float at a
// requested precision: the kernels behind the mpmath module's exp, expm1,
// sin, cos, sec, csc and cot and the exponential integral.
//
// Each result is MPFR's correctly rounded value (to nearest, ties to even)
// at exactly the requested precision, so it lies within half a unit in the
// last place; special arguments follow MPFR (exp(−∞) = +0, exp(+∞) = +∞,
// NaN gives NaN). The constants these kernels need live in MPFR's
// per-thread cache. Nothing here keeps state of its own.
#pragma once

#include <cstdint>

#include "qo/runtime/mpf.h"

namespace qo {

// e^x rounded to `p` bits.
MpfNum mpf_exp(const MpfNum& x, uint64_t p);
// sin x (which = 0) or cos x (which = 1) rounded to `p` bits.
MpfNum mpf_sin_cos(const MpfNum& x, uint64_t p, int which);
MpfNum mpf_sin(const MpfNum& x, uint64_t p);
MpfNum mpf_cos(const MpfNum& x, uint64_t p);

}  // namespace qo
