// Doubles with a separate power of two: every step is one double operation
// on mantissas near 1 and an integer sum of exponents.
#include "helpers/scaled.h"

#include <algorithm>
#include <cmath>

#include "helpers/helpers.h"

namespace tessary {

namespace {

// Degrees to radians, as calc_sin_deg multiplies by it, and back, as
// math.degrees multiplies by it.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// m·2^e with the mantissa brought back to [0.5, 1), exactly.
Scaled normalized(double m, int e) {
  int shift = 0;
  const double mantissa = std::frexp(m, &shift);
  return {mantissa, e + shift};
}

// x as a double times 2^-top.
double brought_down(Scaled x, int top) { return std::ldexp(x.mantissa, x.exponent - top); }

}  // namespace

Scaled scaled_of(double x) { return normalized(x, 0); }

qo::Result<Scaled> scaled_of_calc(const Calc& x) {
  PROC_TRY(value, calc_float(x).result());
  return scaled_of(value.as_f64());
}

Scaled operator*(Scaled x, Scaled y) { return normalized(x.mantissa * y.mantissa, x.exponent + y.exponent); }

Scaled operator/(Scaled x, Scaled y) { return normalized(x.mantissa / y.mantissa, x.exponent - y.exponent); }

Scaled operator+(Scaled x, Scaled y) {
  // A zero's power of two says nothing of its size.
  if (x.mantissa == 0) return y;
  if (y.mantissa == 0) return x;
  const int top = std::max(x.exponent, y.exponent);
  return normalized(brought_down(x, top) + brought_down(y, top), top);
}

double scaled_value(Scaled x) { return std::ldexp(x.mantissa, x.exponent); }

bool scaled_is_normal(Scaled x) { return std::isnormal(scaled_value(x)); }

bool scaled_all_normal(std::initializer_list<Scaled> values) { return std::ranges::all_of(values, scaled_is_normal); }

double scaled_relative_gap(Scaled x, Scaled y) {
  const int top = std::max(x.exponent, y.exponent);
  const double u = brought_down(x, top);
  const double v = brought_down(y, top);
  return std::fabs(u - v) / std::max(u, v);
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

qo::Result<Scaled> scaled_sin_half_deg(const Calc& degrees) {
  PROC_TRY(half, (degrees / 2).result());
  PROC_TRY(x, qo::value_to_float(half));
  if (std::isnormal(x)) return scaled_sin_deg(half);
  PROC_TRY(sine, scaled_sin_deg(degrees));
  return sine * scaled_of(0.5);
}

qo::Result<Scaled> scaled_hypot(Scaled x, Scaled y) {
  if (x.mantissa == 0) return y;
  if (y.mantissa == 0) return x;
  const int top = std::max(x.exponent, y.exponent);
  PROC_TRY(h, calc_hypot(brought_down(x, top), brought_down(y, top)).result());
  return normalized(h.as_f64(), top);
}

qo::Result<Scaled> scaled_atan2_degrees(Scaled y, Scaled x) {
  if (y.exponent - x.exponent < -29) return (y / x) * scaled_of(kDegreesPerRadian);
  const int top = std::max(x.exponent, y.exponent);
  PROC_TRY(angle, calc_atan2_degrees(brought_down(y, top), brought_down(x, top)).result());
  return scaled_of(angle.as_f64());
}

}  // namespace tessary
