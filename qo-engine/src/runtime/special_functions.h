// Three special functions of the mpmath module, each of one argument: the
// exponential integral E1 (arbitrary precision at every working
// precision), the Riemann zeta function for real s > 1 and the incomplete
// gamma function with its default limits (both in double precision).
//
// Each returns a value or a ScriptError; none keeps state between calls.
#pragma once

#include "qo/runtime/operations.h"

namespace qo {

// E1(x) for real x ≥ 0: a Float at 53 bits or fewer, an Mpf above. Fails
// with Type "e1 of a non-number", Unsupported "mpmath.e1 of a negative
// argument (complex)" and Unsupported "mpmath.e1 above 300 bits".
PyResult mpf_e1(const Value& x);
// ζ(s) by Euler–Maclaurin with twelve terms. Fails with Value "zeta(1) is
// a pole" and Unsupported "mpmath.zeta for s <= 1".
PyResult mpf_zeta(double s);
// Γ(a) from 0 to ∞, or 1.0 when regularized. Fails with Unsupported
// "mpmath.gammainc of an order <= 0" and Overflow past Γ's range.
PyResult mpf_gammainc(double a, bool regularized);

}  // namespace qo
