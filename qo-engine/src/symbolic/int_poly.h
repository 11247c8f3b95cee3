// Polynomials with integer coefficients, the working form of the rational
// polynomial operations that would otherwise reduce a fraction at every
// partial product: products, powers and gcds scale by a common
// denominator, compute over integers, and divide once at the end.
#pragma once

#include <vector>

#include "qo/symbolic/poly.h"

namespace qo {

using IntCoeffs = std::vector<ExactInt>;

// The coefficients times the least common multiple of their denominators,
// which goes to `scale`.
IntCoeffs integer_form(const PolyCoeffs& c, ExactInt& scale);
IntCoeffs convolve_integers(const IntCoeffs& x, const IntCoeffs& y);
// Each coefficient divided by `denominator`, reduced.
PolyCoeffs over(const IntCoeffs& sums, const ExactInt& denominator);
void trim_integers(IntCoeffs& a);
// a divided by the gcd of its coefficients.
void make_primitive(IntCoeffs& a);
// A non-zero multiple of the remainder of a by b.
IntCoeffs pseudo_remainder(IntCoeffs a, const IntCoeffs& b);
// Whether c (primitive) divides a exactly.
bool divides_exactly(const IntCoeffs& c, const IntCoeffs& a);

}  // namespace qo
