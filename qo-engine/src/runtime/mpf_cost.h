// What arbitrary-precision work costs in the work meter's units, and the
// charge made before it.
//
// An MPFR call cannot be interrupted once made: a stop or the cap of the
// computation is only seen between calls. So every call whose cost grows
// with the precision or with the size of its argument is charged an
// estimate of that cost first, and refused when the meter refuses it; sin
// of 10^10000000 at 50 digits, which reduces its argument modulo π at ten
// million digits, is then refused at once under a computation's cap
// instead of running for half a minute. The estimates were fitted to
// MPFR's own timings (see the stop benchmark) and err on the high side;
// the calls that ordinary computations make cost a few thousand units.
// Nothing here changes a result.
#pragma once

#include <mpfr.h>

#include <cstdint>

namespace qo {

enum class MpfWork : uint8_t {
  Product,        // a product, a sum or a difference
  Quotient,       // a quotient or a square root
  Exponential,    // exp, sinh, cosh, tanh
  Logarithm,      // log, atan, asin, acos
  Trigonometric,  // sin, cos, tan: the argument is reduced modulo π at its own size
  Power,          // x**y, through a logarithm and an exponential
};

// The estimated cost of `work` at `p` bits on an argument whose binary
// exponent is `exponent` (0 for one below 1, a zero or a special value).
// The units are about ten nanoseconds each.
uint64_t mpf_work_units(MpfWork work, uint64_t p, int64_t exponent);
// Charges the estimate for `work` at `p` bits on the argument `x` (for
// Product, Quotient and Logarithm the argument does not matter and may be
// null); false when the meter refuses.
bool mpf_charge(MpfWork work, uint64_t p, mpfr_srcptr x);

}  // namespace qo
