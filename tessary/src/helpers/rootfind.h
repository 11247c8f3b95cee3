// The roots of a real polynomial of low degree taken from its exact
// coefficients: the second road of the cubic and quartic root capabilities,
// taken at once where the polynomial has a repeated root, and where the
// runtime's Durand–Kerner iteration stops unconverged.
//
// It owns nothing between calls and never touches the thread's working
// precision of arbitrary-precision floats. It never fails with anything but
// a Value error in words, so a valid input is answered or refused, never
// reported as a defect.
#pragma once

#include <span>

#include "qo/runtime/operations.h"

namespace tessary {

// The roots of c[0]·x^n + c[1]·x^(n−1) + … + c[n], counted with
// multiplicity, as a List of n Complex values in no particular order. The
// coefficients are finite real numbers (Bool, Int, BigInt or Float), c[0]
// not 0, each read as the exact rational of its decimal text. Fails with a
// Value error when a root lies beyond the range of doubles or the roots
// cannot be told apart within the bounded iteration.
qo::PyResult proc_exact_polynomial_roots(std::span<const qo::Value> coefficients);

// Whether the polynomial of c[0]·x^n + … + c[n], read exactly as above, has
// a repeated root: whether it shares a factor with its derivative. False
// when a coefficient is not a finite real number or c[0] is 0, which the
// caller refuses in its own words.
qo::Result<bool> proc_has_repeated_root(std::span<const qo::Value> coefficients);

}  // namespace tessary
