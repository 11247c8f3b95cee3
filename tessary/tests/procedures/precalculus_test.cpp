// The vector, polar-coordinate and binomial-term capabilities end to end
// through the embedded pack: worked values and refusals.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The angle is counted from the positive x axis through 0 to 360, so a negative arctangent has a
// full turn added: for (1, -2) it is about -63.43, and -63.43 + 360 gives 296.57. The signs of
// both components matter, since y / x alone could not tell (-2, -2) at 225 from (2, 2) at 45.
TEST(VectorMagnitudeDirection, GivesTheLengthAndTheAngleInEveryQuadrant) {
  // A tiny negative y gives 0, never 360; tiny components do not underflow.
  const proc_cases::Solved cases[] = {
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": -3, "y": 4}})",
       "magnitude=5.0 direction_deg=126.86989764584402"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": -4, "y": 4}})",
       "magnitude=5.656854249492381 direction_deg=135.0"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 0, "y": -2}})", "magnitude=2.0 direction_deg=270.0"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 1, "y": -2}})",
       "magnitude=2.23606797749979 direction_deg=296.565051177078"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": -1, "y": 0}})", "magnitude=1.0 direction_deg=180.0"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": -2, "y": -2}})",
       "magnitude=2.8284271247461903 direction_deg=225.0"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 1, "y": -1e-20}})", "magnitude=1.0 direction_deg=0.0"},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 1e-300, "y": 1e-300}})",
       "magnitude=1.414213562373095e-300 direction_deg=45.0"},
  };
  // The last two rows guard the rounding. For y = -1e-20 the angle is about -5.7e-19 degrees, and
  // adding 360 rounds to exactly 360.0, which has to be brought back to 0. For components of
  // 1e-300 the squares would be 1e-600, which is 0 in a double, so a plain root of the sum of
  // squares would give the length 0.
  proc_cases::expect_solved(cases);
}

TEST(VectorMagnitudeDirection, RefusesTheZeroVectorWithEitherSignOfZero) {
  // The sign of a zero has to be ignored here. atan2 does not fail on zeros: it gives 180 degrees
  // for x = -0.0, y = 0 and -0.0 for x = 0, y = -0.0, so without the refusal a meaningless angle
  // would be answered.
  const proc_cases::Refused cases[] = {
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 0, "y": 0}})",
       "Magnitude and direction of a vector: the zero vector has no direction."},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": -0.0, "y": 0}})",
       "Magnitude and direction of a vector: the zero vector has no direction."},
      {R"({"key": "vector_magnitude_direction", "inputs": {"x": 0, "y": -0.0}})",
       "Magnitude and direction of a vector: the zero vector has no direction."},
  };
  proc_cases::expect_refused(cases);
}

TEST(RectangularToPolar, AgreesWithTheDirectionOfTheVector) {
  // theta_rad is the same angle as theta_deg, counted from 0 to 2π: for (3, -3), 315 degrees is
  // 7π/4, about 5.498. The last row repeats the tiny negative y of the vector test, and both
  // angles must come back to 0 together.
  const proc_cases::Solved cases[] = {
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 3, "y": -3}})",
       "r=4.242640687119285 theta_deg=315.0 theta_rad=5.497787143782138"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 4, "y": -3}})",
       R"(r=5.0 theta_deg=323.13010235415595 theta_rad=5.639684198386301)"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": -1, "y": 1}})",
       "r=1.4142135623730951 theta_deg=135.0 theta_rad=2.356194490192345"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": -2, "y": 1}})",
       "r=2.23606797749979 theta_deg=153.434948822922 theta_rad=2.677945044588987"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 0, "y": -1}})",
       "r=1.0 theta_deg=270.0 theta_rad=4.71238898038469"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": -5, "y": 0}})",
       "r=5.0 theta_deg=180.0 theta_rad=3.141592653589793"},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 1, "y": -1e-20}})", "r=1.0 theta_deg=0.0 theta_rad=0.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(RectangularToPolar, RefusesTheOrigin) {
  // With both zeros negative, atan2 would return -π, so this case too depends on the explicit
  // refusal.
  const proc_cases::Refused cases[] = {
      {R"({"key": "rectangular_to_polar", "inputs": {"x": 0, "y": 0}})",
       "Rectangular to polar coordinates: the origin has r = 0 and no defined angle."},
      {R"({"key": "rectangular_to_polar", "inputs": {"x": -0.0, "y": -0.0}})",
       "Rectangular to polar coordinates: the origin has r = 0 and no defined angle."},
  };
  proc_cases::expect_refused(cases);
}

// The angle cannot be taken from the arccosine of dot / (mag_u · mag_v) alone. For [1, 1] with
// itself the product of the magnitudes rounds to 2.0000000000000004, the quotient to
// 0.9999999999999998, and the arccosine would give about 1.2e-6 degrees instead of 0. For [1, 0]
// and [1, 1e-09] the cosine rounds to 1 and would give 0, although the true angle is 1e-9 radians,
// about 5.73e-8 degrees.
TEST(VectorDotAngle, GivesTheDotProductMagnitudesAndAngle) {
  // Parallel and opposite vectors give exactly 0 and 180; nearly parallel
  // ones keep their small angle; the dot product is exactly rounded.
  const proc_cases::Solved cases[] = {
      {R"({"key": "vector_dot_angle", "inputs": {"u": [3, 4], "v": [4, -3]}})",
       "dot=0.0 mag_u=5.0 mag_v=5.0 angle_deg=90.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [4, 4], "v": [4, -3]}})",
       "dot=4.0 mag_u=5.656854249492381 mag_v=5.0 angle_deg=81.86989764584403"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 2, 3], "v": [4, -5, 6]}})",
       "dot=12.0 mag_u=3.7416573867739413 mag_v=8.774964387392123 angle_deg=68.56244696639715"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 0], "v": [1, 1]}})",
       "dot=1.0 mag_u=1.0 mag_v=1.4142135623730951 angle_deg=45.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 1], "v": [1, 1]}})",
       "dot=2.0 mag_u=1.4142135623730951 mag_v=1.4142135623730951 angle_deg=0.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 0], "v": [-1, 0]}})",
       "dot=-1.0 mag_u=1.0 mag_v=1.0 angle_deg=180.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 2, 3], "v": [2, 4, 6]}})",
       "dot=28.0 mag_u=3.7416573867739413 mag_v=7.483314773547883 angle_deg=0.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 0, 0], "v": [0, 0, 1]}})",
       "dot=0.0 mag_u=1.0 mag_v=1.0 angle_deg=90.0"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 0], "v": [1, 1e-09]}})",
       "dot=1.0 mag_u=1.0 mag_v=1.0 angle_deg=5.7295779513082324e-8"},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [0.1, 0.2], "v": [0.3, 0.4]}})",
       "dot=0.11000000000000001 mag_u=0.223606797749979 mag_v=0.5 angle_deg=10.304846468766026"},
  };
  proc_cases::expect_solved(cases);
}

TEST(VectorDotAngle, RefusesZeroVectorsAndMismatchedDimensions) {
  // A zero vector is refused on either side, in two or three dimensions, and with -0.0 among its
  // components. In the last row neither vector is zero, so the refusal comes from the lengths 2
  // and 3 alone.
  const proc_cases::Refused cases[] = {
      {R"({"key": "vector_dot_angle", "inputs": {"u": [0, 0], "v": [1, 2]}})",
       "Dot product and angle between two vectors: the zero vector has no direction, so the angle is not defined."},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 2], "v": [0, -0.0]}})",
       "Dot product and angle between two vectors: the zero vector has no direction, so the angle is not defined."},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [0, 0, 0], "v": [1, 2, 3]}})",
       "Dot product and angle between two vectors: the zero vector has no direction, so the angle is not defined."},
      {R"({"key": "vector_dot_angle", "inputs": {"u": [1, 2], "v": [1, 2, 3]}})",
       "Dot product and angle between two vectors: two vectors of the same dimension (2 or 3)."},
  };
  proc_cases::expect_refused(cases);
}

// At 90 degrees the cosine comes out near 6e-17 rather than 0. With r = 1e20 that leaves an x of
// about 6000, which a fixed threshold would keep but one scaled by r removes. With r = -2 and
// theta = 0, y is -2 · 0 = -0.0 and is shown as 0.0. A negative r is accepted, and r = 0 gives the
// origin, although the conversion the other way refuses it. The last row repeats the first row's
// numbers in radians, so ignoring the unit would show.
TEST(PolarToRectangular, ProjectsTheRadiusAndSnapsRoundingResidue) {
  // The snap is relative to r: a large radius hides a sizeable residue, and
  // -0.0 becomes 0.0.
  const proc_cases::Solved cases[] = {
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 4, "theta": 60, "unit": "degrees"}})",
       R"(x=1.9999999999999998 y=3.464101615137755)"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 2, "theta": 2.356194490192345, "unit": "radians"}})",
       "x=-1.414213562373095 y=1.4142135623730951"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 2, "theta": 3.141592653589793, "unit": "radians"}})",
       "x=-2.0 y=0.0"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 2, "theta": 90, "unit": "degrees"}})", "x=0.0 y=2.0"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 3, "theta": 180, "unit": "degrees"}})", "x=-3.0 y=0.0"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 1e+20, "theta": 90, "unit": "degrees"}})", "x=0.0 y=1e+20"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 0, "theta": 30, "unit": "degrees"}})", "x=0.0 y=0.0"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": -2, "theta": 0, "unit": "degrees"}})", "x=-2.0 y=0.0"},
      {R"({"key": "polar_to_rectangular", "inputs": {"r": 4, "theta": 60, "unit": "radians"}})",
       "x=-3.8096519216606253 y=-1.2192424844088667"},
  };
  proc_cases::expect_solved(cases);
}

// The coefficient is C(n, k) · a^k · b^(n-k), that of x^k in (ax + b)^n: for a = 2, b = -1, n = 5,
// k = 3 it is 10 · 8 · 1 = 80. Swapping the two powers would give 10 · 4 · (-1) = -40. In plain
// doubles 2 · 0.1 · 0.2 ends as 0.04000000000000001, so the row expecting 0.04 needs the decimal
// values multiplied exactly and rounded at the end.
TEST(BinomialCoefficientTerm, GivesTheExactCoefficientRoundedOnce) {
  // 0.1 and 0.2 count as one and two tenths; 0^0 is 1; a k above n gives 0.
  const proc_cases::Solved cases[] = {
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 2, "b": -1, "n": 5, "k": 3}})",
       "coefficient=80.0 binomial=10.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 1, "b": 3, "n": 6, "k": 2}})",
       "coefficient=1215.0 binomial=15.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": -2, "b": 3, "n": 4, "k": 0}})",
       "coefficient=81.0 binomial=1.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 1, "b": 1, "n": 3, "k": 5}})",
       "coefficient=0.0 binomial=0.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 0.1, "b": 0.2, "n": 2, "k": 1}})",
       "coefficient=0.04 binomial=2.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 1, "b": 1, "n": 60, "k": 30}})",
       "coefficient=1.1826458156486142e+17 binomial=1.1826458156486142e+17"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 2, "b": 1, "n": 60, "k": 60}})",
       "coefficient=1.152921504606847e+18 binomial=1.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 0, "b": 0, "n": 0, "k": 0}})",
       "coefficient=1.0 binomial=1.0"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 0, "b": 5, "n": 3, "k": 1}})",
       "coefficient=0.0 binomial=3.0"},
      // Tenths and twenty-fifths over one common denominator in the check.
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 0.1, "b": 0.7, "n": 60, "k": 30}})",
       "coefficient=2.665605648226742e-18 binomial=1.1826458156486142e+17"},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": -1.5, "b": 0.04, "n": 60, "k": 17}})",
       "coefficient=-2.9518255968827648e-43 binomial=387221678682300.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(BinomialCoefficientTerm, RefusesACoefficientBeyondTheDoubles) {
  // A coefficient too small for a double is refused, unlike one that is truly 0, which is answered
  // as 0.0 when k exceeds n or a is 0. Here a^k is 1e-12000 in the first row and 1e600 in the
  // second. The binomials, 1 and 1770, are ordinary numbers, so the message names the coefficient.
  const proc_cases::Refused cases[] = {
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 1e-200, "b": 1, "n": 60, "k": 60}})",
       "Coefficient of a term in a binomial expansion: with these inputs, coefficient comes out smaller than the "
       "smallest number this program can represent (about 1e-308): it is effectively zero."},
      {R"({"key": "binomial_coefficient_term", "inputs": {"a": 1e300, "b": 1, "n": 60, "k": 2}})",
       "Coefficient of a term in a binomial expansion: with these inputs, coefficient comes out larger than the "
       "largest number this program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
