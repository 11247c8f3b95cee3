// Doubles with a separate power of two: bit for bit the doubles' own
// products and quotients while those stay normal, and the digits the
// doubles lose where they leave that range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "helpers/scaled.h"

namespace {

using namespace tessary;

double sin_deg_of(double degrees) { return calc_sin_deg(degrees).result()->as_f64(); }

TEST(Scaled, AgreesBitForBitWithDoublesThatStayNormal) {
  std::mt19937_64 draw(20261213);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int k = 0; k < 20000; ++k) {
    const double x = std::pow(10.0, exponent(draw));
    const double y = std::pow(10.0, exponent(draw));
    const double z = std::pow(10.0, exponent(draw));
    const double doubles = z * (x / y);
    if (!std::isnormal(x / y) || !std::isnormal(doubles)) continue;
    EXPECT_EQ(scaled_value(scaled_of(z) * (scaled_of(x) / scaled_of(y))), doubles) << x << " " << y << " " << z;
  }
}

TEST(Scaled, KeepsTheDigitsThatDoublesLoseOnTheWay) {
  struct Case {
    double x, y, z;  // z·(x / y), a normal double although x / y is not
    double value;
  };
  const Case cases[] = {
      {1e-200, 1e200, 1e300, 1e-100},  // x / y underflows to 0
      {1e-300, 1e20, 1e13, 1e-307},    // x / y is subnormal, with 11 bits
      {1.0, 5e-324, 5e-324, 1.0},      // x / y overflows
  };
  for (const Case& c : cases) {
    const Scaled product = scaled_of(c.z) * (scaled_of(c.x) / scaled_of(c.y));
    EXPECT_NEAR(scaled_value(product), c.value, 4e-16 * c.value) << c.x << " " << c.y << " " << c.z;
    EXPECT_TRUE(scaled_is_normal(product)) << c.x << " " << c.y << " " << c.z;
  }
  // A value below the normal doubles is rounded once, into the subnormals,
  // and one beyond them is an infinity.
  const Scaled subnormal = scaled_of(1e-300) / scaled_of(1e20);
  EXPECT_NEAR(scaled_value(subnormal), 1e-320, 5e-324);
  EXPECT_FALSE(scaled_is_normal(subnormal));
  EXPECT_EQ(scaled_value(scaled_of(1e300) * scaled_of(1e300)), HUGE_VAL);
}

TEST(Scaled, TakesTheSineOfATinyAngleWithoutUnderflow) {
  // The double sine where it is normal (or 0 at a multiple of 180).
  for (double degrees : {30.0, 1e-300, 179.99999999999997, 180.0}) {
    const Scaled sine = *scaled_sin_deg(degrees);
    EXPECT_EQ(scaled_value(sine), sin_deg_of(degrees)) << degrees;
  }
  // Below the normal doubles the sine is the angle times pi/180: the
  // double of 1e-320 degrees gives 1.7453098215626091e-322, every digit
  // mpmath's, where the double sine keeps two.
  const Scaled tiny = *scaled_sin_deg(1e-320);
  EXPECT_EQ(tiny.mantissa, 0.5519603759432067);
  EXPECT_EQ(tiny.exponent, -1068);
  EXPECT_NE(std::ldexp(tiny.mantissa, tiny.exponent + 600), std::ldexp(sin_deg_of(1e-320), 600));
}

TEST(Scaled, MeasuresAGapAgainstTheLargerTermOrTheFloor) {
  const double floor = 2.2250738585072014e-308;
  const Scaled square = scaled_of(1e300) * scaled_of(1e300);
  // Terms beyond the doubles still compare.
  EXPECT_LT(scaled_relative_gap(square, scaled_of(2e300) * scaled_of(5e299), floor), 1e-15);
  EXPECT_NEAR(scaled_relative_gap(square, scaled_of(1e300) * scaled_of(9e299), floor), 0.1, 1e-15);
  // Terms far below the floor are measured against it: their gap is as
  // good as 0; terms at its size are measured against it too.
  EXPECT_LT(scaled_relative_gap(scaled_of(1e-300) * scaled_of(1e-300), scaled_of(1e-300) * scaled_of(9e-301), floor),
            1e-280);
  EXPECT_EQ(scaled_relative_gap(scaled_of(floor), scaled_of(floor / 2), floor), 0.5);
}

}  // namespace
