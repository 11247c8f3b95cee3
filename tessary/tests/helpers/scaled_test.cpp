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

TEST(Scaled, MeasuresAGapAgainstTheLargerTerm) {
  const Scaled square = scaled_of(1e300) * scaled_of(1e300);
  // Terms beyond the doubles still compare.
  EXPECT_LT(scaled_relative_gap(square, scaled_of(2e300) * scaled_of(5e299)), 1e-15);
  EXPECT_NEAR(scaled_relative_gap(square, scaled_of(1e300) * scaled_of(9e299)), 0.1, 1e-15);
  // So do terms far below the normal doubles, against each other: a
  // floor there would make any two of them agree.
  EXPECT_NEAR(scaled_relative_gap(scaled_of(1e-300) * scaled_of(1e-300), scaled_of(1e-300) * scaled_of(9e-301)), 0.1,
              1e-15);
  EXPECT_EQ(scaled_relative_gap(scaled_of(5e-324), scaled_of(0.0)), 1.0);
}

TEST(Scaled, AddsPositiveValuesAsDoublesDoWhileTheyStayNormal) {
  std::mt19937_64 draw(20261214);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int k = 0; k < 20000; ++k) {
    const double x = std::pow(10.0, exponent(draw));
    const double y = x * std::pow(10.0, exponent(draw) / 20);
    EXPECT_EQ(scaled_value(scaled_of(x) + scaled_of(y)), x + y) << x << " " << y;
  }
  // A zero adds nothing, whatever the other's power of two.
  const Scaled tiny = scaled_of(1e-300) * scaled_of(1e-300);
  const Scaled sum = scaled_of(0.0) + tiny;
  EXPECT_EQ(sum.mantissa, tiny.mantissa);
  EXPECT_EQ(sum.exponent, tiny.exponent);
}

TEST(Scaled, TakesHypotAndAngleOfValuesBeyondTheDoubles) {
  // 3·2^-1100 and 4·2^-1100: their hypot is 5·2^-1100, exactly.
  const Scaled unit{0.5, -1099};
  const Scaled h = *scaled_hypot(scaled_of(3.0) * unit, scaled_of(4.0) * unit);
  const Scaled five = scaled_of(5.0) * unit;
  EXPECT_EQ(h.mantissa, five.mantissa);
  EXPECT_EQ(h.exponent, five.exponent);
  // The angle is that of the doubles brought near 1, and where the angle
  // in radians is subnormal (1e-309), its degrees keep every digit:
  // mpmath's 5.729577951308232e-308, where doubles give ...243e-308.
  EXPECT_EQ(scaled_value(*scaled_atan2_degrees(scaled_of(3.0) * unit, scaled_of(4.0) * unit)), 36.86989764584402);
  EXPECT_EQ(scaled_value(*scaled_atan2_degrees(scaled_of(1e-300), scaled_of(1e9))), 5.729577951308232e-308);
}

TEST(Scaled, TakesTheSineOfHalfAnAngleThatHalvingWouldRound) {
  // Where X / 2 is a normal double, the sine of that half.
  for (double degrees : {60.0, 1e-300, 5e-308}) {
    EXPECT_EQ(scaled_value(*scaled_sin_half_deg(degrees)), scaled_value(*scaled_sin_deg(degrees / 2))) << degrees;
  }
  // 5e-324 / 2 is 0 in doubles; half the sine of 5e-324 degrees is not.
  const Scaled half = *scaled_sin_half_deg(5e-324);
  const Scaled sine = *scaled_sin_deg(5e-324);
  EXPECT_EQ(half.mantissa, sine.mantissa);
  EXPECT_EQ(half.exponent, sine.exponent - 1);
}

}  // namespace
