// The distance from a point to a line and the intercepts of a line end to
// end through the embedded pack: worked values, refusals and answers the
// checks cannot confirm.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The distance is |a*x0 + b*y0 + c| / sqrt(a^2 + b^2), with c on the same side as the other terms.
// The opening row gives |3 + 8 - 5|/5 = 1.2. The next three each change one of x0, y0 and c, so a
// mixed-up input would show in the result. Later rows have a negative numerator, a line parallel
// to each axis, and a point on the line, which must give 0.0.
TEST(DistancePointToLine, MeasuresThePerpendicular) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 2, "a": 3, "b": 4, "c": -5}})", "distance=1.2"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 2, "y0": 2, "a": 3, "b": 4, "c": -5}})", "distance=1.8"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 3, "a": 3, "b": 4, "c": -5}})", "distance=2.0"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 2, "a": 3, "b": 4, "c": -6}})", "distance=1.0"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 0, "y0": 0, "a": -2, "b": 1, "c": -5}})",
       "distance=2.23606797749979"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 0, "a": -2, "b": 1, "c": -5}})",
       "distance=3.1304951684997055"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 0, "y0": 0, "a": 0, "b": 1, "c": -3}})", "distance=3.0"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 0, "y0": 0, "a": 1, "b": 0, "c": -3}})", "distance=3.0"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 5, "y0": 5, "a": 1, "b": 1, "c": -10}})", "distance=0.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(DistancePointToLine, RefusesWhatIsNotALine) {
  const char* no_line = "Distance from a point to a line: a and b must not both be 0 (that is not a line).";
  // One zero coefficient is fine here; only both together are refused, with -0.0 counting as zero.
  // In the last row x0 and c are both infinite and a and b both zero, and x0 must be the one
  // named.
  const proc_cases::Refused cases[] = {
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 2, "a": 0, "b": 0, "c": 4}})", no_line},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 2, "a": -0.0, "b": 0, "c": 4}})", no_line},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1e999, "y0": 2, "a": 0, "b": 0, "c": 1e999}})",
       "Distance from a point to a line: x0 must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// A far point near a line through the origin, a norm whose square would
// overflow and one whose square would underflow: the offset is exact and the
// norm is taken without squaring, so each distance is confirmed.
TEST(DistancePointToLine, ConfirmsFarPointsAndNormsOfAnySize) {
  // The opening row is 20000000001/sqrt(2), where the 1 from c still shows in the expected digits.
  // In the others the squares would be 1e400 and 1e-400, infinity and 0 as doubles, while the true
  // distance is 1.
  const proc_cases::Solved cases[] = {
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1e10, "y0": 1e10, "a": 1, "b": 1, "c": 1}})",
       "distance=14142135624.438057"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 0, "a": 1e200, "b": 0, "c": 0}})",
       "distance=1.0"},
      {R"({"key": "distance_point_to_line", "inputs": {"x0": 1, "y0": 0, "a": 1e-200, "b": 0, "c": 0}})",
       "distance=1.0"},
  };
  proc_cases::expect_solved(cases);
}

// The line is ax + by = c here, with c on the right, unlike the distance capability, where it
// stands on the left. So the intercepts are c/a and c/b and the slope is -a/b: 12/2 = 6, 12/3 = 4
// and -2/3. With c = 0 both intercepts are 0, and the slope can only come from the coefficients,
// since a quotient of the intercepts would be 0/0.
TEST(LineIntercepts, GivesBothInterceptsAndTheSlope) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "line_intercepts", "inputs": {"a": 2, "b": 3, "c": 12}})",
       "x_intercept=6.0 y_intercept=4.0 slope=-0.6666666666666666"},
      {R"({"key": "line_intercepts", "inputs": {"a": 2, "b": -1, "c": 6}})",
       "x_intercept=3.0 y_intercept=-6.0 slope=2.0"},
      {R"({"key": "line_intercepts", "inputs": {"a": 1, "b": 1, "c": 0}})",
       "x_intercept=0.0 y_intercept=0.0 slope=-1.0"},
      // The quotient of the doubles, just below 7.
      {R"({"key": "line_intercepts", "inputs": {"a": 0.1, "b": 0.3, "c": 0.7}})",
       "x_intercept=6.999999999999999 y_intercept=2.3333333333333335 slope=-0.33333333333333337"},
  };
  proc_cases::expect_solved(cases);
  const char* axis =
      "Intercepts and slope of a line: a and b must both be nonzero (otherwise the line is parallel to an axis and "
      "misses one of them).";
  // A single zero coefficient is enough for a refusal here, because one of the divisions would
  // have no result. An infinite c is still reported before a = 0.
  const proc_cases::Refused refused[] = {
      {R"({"key": "line_intercepts", "inputs": {"a": 0, "b": 1, "c": 5}})", axis},
      {R"({"key": "line_intercepts", "inputs": {"a": 1, "b": 0, "c": 5}})", axis},
      {R"({"key": "line_intercepts", "inputs": {"a": -0.0, "b": 1, "c": 5}})", axis},
      {R"({"key": "line_intercepts", "inputs": {"a": 0, "b": 1, "c": 1e999}})",
       "Intercepts and slope of a line: c must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // The coefficients are nonzero, so the inputs pass, but c/a = 1e300/1e-300 = 1e600. The
  // y-intercept of 1e300 and the slope of -1e-300 both fit, so x_intercept is the only output that
  // can be blamed.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "line_intercepts", "inputs": {"a": 1e-300, "b": 1, "c": 1e300}})",
       "Intercepts and slope of a line: with these inputs, x_intercept comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow);
}

}  // namespace
