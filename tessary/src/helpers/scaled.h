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
// The value goes back into a double once, at the end. The sum, hypot and
// angle below act on values brought by one power of two near 1, so they
// round as their doubles would there. Plain values and functions, no
// state.
#pragma once

#include <initializer_list>

#include "helpers/calc.h"

namespace tessary {

// mantissa·2^exponent.
struct Scaled {
  double mantissa;
  int exponent;
};

// x itself: exact, also for a subnormal x.
Scaled scaled_of(double x);
// The double of a number (its float()), exactly.
qo::Result<Scaled> scaled_of_calc(const Calc& x);
Scaled operator*(Scaled x, Scaled y);
Scaled operator/(Scaled x, Scaled y);
// x + y for x, y >= 0: no term cancels, and one far below the other adds
// nothing a double would keep.
Scaled operator+(Scaled x, Scaled y);
// The nearest double, rounded once: 0 or a subnormal below the normal
// doubles, an infinity beyond them.
double scaled_value(Scaled x);
// Whether the value lies among the normal doubles.
bool scaled_is_normal(Scaled x);
// Whether every value lies among the normal doubles: then each step on
// them rounded as the same step in doubles does.
bool scaled_all_normal(std::initializer_list<Scaled> values);
// |x − y| / max(x, y) for x, y >= 0, both brought by one power of two
// near 1 first, so that neither the difference nor the quotient leaves the
// doubles and no floor is needed: terms far below the normal doubles are
// measured against each other. Two zeros give NaN.
double scaled_relative_gap(Scaled x, Scaled y);

// The sine of an angle in degrees: calc_sin_deg's double where that is a
// normal double or an exact 0. Below the normal doubles the angle is at
// most about 1e-306 degrees, where its sine is the angle times pi/180 in
// every digit a double can hold (what calc_sin_deg computes until it
// underflows): that product, formed without underflow.
qo::Result<Scaled> scaled_sin_deg(const Calc& degrees);
// sin(X/2) for an angle X in degrees: scaled_sin_deg of X/2 where that
// half is a normal double, and so exact; below, where halving a
// subnormal X would round, half of the sine of X, which is then X times
// pi/180 exactly as the half's would be.
qo::Result<Scaled> scaled_sin_half_deg(const Calc& degrees);
// sqrt(x² + y²) for x, y >= 0, by the runtime's hypot on the two brought
// near 1.
qo::Result<Scaled> scaled_hypot(Scaled x, Scaled y);
// degrees(atan2(y, x)) for y >= 0, x > 0. Where y / x is below 2^-29,
// atan(y / x) = (y / x)(1 - (y / x)²/3 + …) is y / x in every digit a
// double holds, and the quotient in degrees keeps digits that an angle
// in radians below the normal doubles would lose; otherwise the runtime's
// atan2 on the two brought near 1.
qo::Result<Scaled> scaled_atan2_degrees(Scaled y, Scaled x);

}  // namespace tessary
