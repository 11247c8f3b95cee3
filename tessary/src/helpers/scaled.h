// Positive real numbers held as a double and a separate power of two, for
// the formulas whose doubles would leave the range of doubles on the way
// (underflow into the subnormals or to zero, or overflow) although the
// value they end in fits, or whose inputs include the sine of an angle so
// small that its double is subnormal and has lost its digits.
//
// Each factor is split exactly into a mantissa and a power of two; the
// mantissas are multiplied and divided as doubles, whose results then lie
// near 1, and the powers are added apart. Rounding commutes with a power of
// two, so every step rounds as the same step in doubles would with no bound
// on the exponent: where the doubles stay normal the two agree bit for bit.
// The value goes back into a double once, at the end. Plain values and
// functions, no state.
#pragma once

#include "helpers/calc.h"

namespace tessary {

// mantissa·2^exponent.
struct Scaled {
  double mantissa;
  int exponent;
};

// x itself: exact, also for a subnormal x.
Scaled scaled_of(double x);
Scaled operator*(Scaled x, Scaled y);
Scaled operator/(Scaled x, Scaled y);
// The nearest double, rounded once: 0 or a subnormal below the normal
// doubles, an infinity beyond them.
double scaled_value(Scaled x);
// Whether the value lies among the normal doubles.
bool scaled_is_normal(Scaled x);
// |x − y| / max(x, y, floor) for x, y >= 0, both brought by one power of
// two near 1 first, so that neither the difference nor the quotient
// leaves the doubles; a floor that the power of two takes past the
// largest double makes the gap 0.
double scaled_relative_gap(Scaled x, Scaled y, double floor);

// The sine of an angle in degrees: calc_sin_deg's double where that is a
// normal double or an exact 0. Below the normal doubles the angle is at
// most about 1e-306 degrees, where its sine is the angle times pi/180 in
// every digit a double can hold (what calc_sin_deg computes until it
// underflows): that product, formed without underflow.
qo::Result<Scaled> scaled_sin_deg(const Calc& degrees);

}  // namespace tessary
