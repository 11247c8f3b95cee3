// Polynomials with integer coefficients, the working form of the rational
// polynomial operations that would otherwise reduce a fraction at every
// partial product: products, powers and gcds scale by a common
// denominator, compute over integers, and divide once at the end.
//
// The quadratic loops charge the thread's work meter before each row of
// products, by the limbs they multiply, and fail with the work-limit
// refusal when it refuses; the linear passes charge nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "qo/symbolic/poly.h"

namespace qo {

using IntCoeffs = std::vector<ExactInt>;

// The limbs of all the coefficients together.
uint64_t total_limbs(const IntCoeffs& c);
// Charges the products of one integer of `factor_limbs` limbs by `count`
// integers of `limbs` limbs in all: a call each and the limb products.
bool charge_products(uint64_t factor_limbs, uint64_t count, uint64_t limbs);
// Charges `operations` operations on 64-bit words.
bool charge_word_operations(uint64_t operations);

// The coefficients times the least common multiple of their denominators,
// which goes to `scale`.
IntCoeffs integer_form(const PolyCoeffs& c, ExactInt& scale);
Result<IntCoeffs> convolve_integers(const IntCoeffs& x, const IntCoeffs& y);
// Each coefficient divided by `denominator`, reduced.
PolyCoeffs over(const IntCoeffs& sums, const ExactInt& denominator);
void trim_integers(IntCoeffs& a);
// a divided by the gcd of its coefficients.
void make_primitive(IntCoeffs& a);
// A non-zero multiple of the remainder of a by b.
Result<IntCoeffs> pseudo_remainder(IntCoeffs a, const IntCoeffs& b);
// Whether c (primitive) divides a exactly.
Result<bool> divides_exactly(const IntCoeffs& c, const IntCoeffs& a);

}  // namespace qo
