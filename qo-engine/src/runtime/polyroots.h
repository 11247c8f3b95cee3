// polyroots of the mpmath module: all complex roots of one polynomial,
// found together by the Durand–Kerner (Weierstrass) iteration, in double
// precision or at the extended working precision.
//
// The coefficients come highest degree first. Both finders return the roots
// ascending by |imaginary part|, then by real part, stably, as a List (or,
// with the error flag, a Tuple of the List and an error estimate). They
// read the thread's working precision and never change it; nothing is kept
// between calls. Both charge the work meter root by root through every
// sweep and fail with the work-limit refusal when it refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "qo/runtime/mpf.h"

namespace qo {

// The double-precision finder: at most 4 × max(50, maxsteps) sweeps
// (maxsteps counted up to 100000), then three Newton steps per root. A real
// root is a Float, any other a Complex. Fails with Value "Input to
// polyroots must not be the zero polynomial" for a zero leading coefficient
// and Unsupported "polyroots did not converge" for a root that is not
// finite.
PyResult mpf_polyroots_f64(std::span<const Value> coeffs, int64_t maxsteps, bool error);

// The extended-precision entry: nothing (declined) when extraprec ≥ 4097,
// maxsteps ≥ 100001, a coefficient is not a number, or the working
// precision is above 1000 bits with two or more coefficients; the caller
// then answers with the double-precision finder.
std::optional<PyResult> mpf_polyroots(std::span<const Value> coeffs, uint64_t maxsteps, uint64_t extraprec, bool error);

// A complex number as two arbitrary-precision parts; `flag` tells, for a
// coefficient, that it came from a Complex value, and for a root, that the
// root is real.
struct MpcItem {
  MpfNum re;
  MpfNum im;
  bool flag = false;
};

// The iteration at `wp` bits, for at least two coefficients, the result
// rounded to `prec` bits (54 to 1000): real roots as Mpf values, the others
// as Complex values of doubles. Fails with ZeroDivision for a zero leading
// coefficient and Other "NoConvergence" when the corrections are not below
// 2^(1 − prec) after `maxsteps` sweeps.
PyResult mpf_polyroots_core(uint64_t prec, std::span<const MpcItem> coefficients, uint64_t wp, uint64_t maxsteps,
                            bool error);

// The number below which, and only below which, a number's square root
// rounded to nearest at `precision` bits lies below `bound`, a power of
// two: the iteration's stopping rule compares a correction's sum of
// squares with it instead of taking the square root every sweep.
MpfNum rounded_root_bound(const MpfNum& bound, uint64_t precision);

}  // namespace qo
