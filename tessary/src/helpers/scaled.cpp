// Doubles with a separate power of two: every step is one double operation
// on mantissas near 1 and an integer sum of exponents.
#include "helpers/scaled.h"

#include <algorithm>
#include <cmath>

#include "helpers/helpers.h"

namespace tessary {

namespace {

// Degrees to radians, as calc_sin_deg multiplies by it.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// m·2^e with the mantissa brought back to [0.5, 1), exactly.
Scaled normalized(double m, int e) {
  int shift = 0;
  const double mantissa = std::frexp(m, &shift);
  return {mantissa, e + shift};
}

}  // namespace

Scaled scaled_of(double x) { return normalized(x, 0); }

Scaled operator*(Scaled x, Scaled y) { return normalized(x.mantissa * y.mantissa, x.exponent + y.exponent); }

Scaled operator/(Scaled x, Scaled y) { return normalized(x.mantissa / y.mantissa, x.exponent - y.exponent); }

double scaled_value(Scaled x) { return std::ldexp(x.mantissa, x.exponent); }

bool scaled_is_normal(Scaled x) { return std::isnormal(scaled_value(x)); }

double scaled_relative_gap(Scaled x, Scaled y, double floor) {
  const int top = std::max(x.exponent, y.exponent);
  const double u = std::ldexp(x.mantissa, x.exponent - top);
  const double v = std::ldexp(y.mantissa, y.exponent - top);
  return std::fabs(u - v) / std::max({u, v, std::ldexp(floor, -top)});
}

qo::Result<Scaled> scaled_sin_deg(const Calc& degrees) {
  PROC_TRY(sine, calc_sin_deg(degrees).result());
  PROC_TRY(x, qo::value_to_float(sine));
  PROC_TRY(angle, degrees.result());
  PROC_TRY(y, qo::value_to_float(angle));
  // Past a degree a sine is below the normal doubles only where it is 0
  // exactly, at a multiple of 180 degrees.
  if (std::isnormal(x) || std::fabs(y) >= 1) return scaled_of(x);
  return scaled_of(y) * scaled_of(kRadiansPerDegree);
}

}  // namespace tessary
