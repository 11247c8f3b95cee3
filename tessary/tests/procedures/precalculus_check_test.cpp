// The checks of the vector, polar-coordinate and binomial-term procedures
// catch wrong answers: each wrapper is handed a result that differs from
// the true one and must report the residual its check defines (Python's
// arithmetic on the same terms). The refusals that the runner's own input
// checks shadow are called on the solve bodies directly.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "binding/dispatch.h"
#include "procedures/precalculus.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::expect_refusal;
using proc_cases::str;

TEST(VectorMagnitudeDirection, CheckRebuildsTheComponentsAndBoundsTheDirection) {
  // The rows are included inside the braces, so the .inc file may hold nothing but initialisers of
  // Checked, separated by commas.
  const proc_cases::Checked cases[] = {
#include "check_cases/precalculus_magnitude_direction.inc"
  };
  proc_cases::expect_residuals(tessary::proc_polar_form_check, cases);
}

TEST(VectorMagnitudeDirection, RefusesInputsThatAreNotFinite) {
  // Both inputs are bad here, yet the message names x: x is checked before y. Swapping the two
  // checks would change the refusal.
  expect_refusal(tessary::vector_magnitude_direction_solve(qo::value_float(NAN), qo::value_float(INFINITY)),
                 "x must be a finite number");
  // A boolean does not pass as the number 1. x is valid in this call, so the refusal can come only
  // from y.
  expect_refusal(tessary::vector_magnitude_direction_solve(qo::value_float(1), qo::value_bool(true)),
                 "y must be a finite number");
}

TEST(RectangularToPolar, CheckAddsTheRadiansAgainstTheDegrees) {
  const proc_cases::Checked cases[] = {
#include "check_cases/precalculus_rectangular_to_polar.inc"
  };
  proc_cases::expect_residuals(tessary::rectangular_to_polar_check, cases);
}

TEST(VectorDotAngle, CheckRecomputesWithPlainSumsAndTheAngle) {
  const proc_cases::Checked cases[] = {
#include "check_cases/precalculus_dot_angle.inc"
  };
  proc_cases::expect_residuals(tessary::vector_dot_angle_check, cases);
}

TEST(VectorDotAngle, RefusesVectorsOfAnotherDimension) {
  // Builds a vector argument of any length, which lets the calls below pass dimensions other than
  // 2 and 3.
  auto list = [](std::initializer_list<double> xs) {
    std::vector<qo::Value> items;
    for (double x : xs) items.push_back(qo::value_float(x));
    return qo::value_list(std::move(items));
  };
  const char* dimension = "two vectors of the same dimension (2 or 3)";
  // The two lists agree in length, so comparing the lengths with each other is not enough: the
  // solve body must also hold the dimension to 2 or 3. Four components and one component lie just
  // outside that range on either side.
  expect_refusal(tessary::vector_dot_angle_solve(list({1, 2, 3, 4}), list({1, 2, 3, 4})), dimension);
  expect_refusal(tessary::vector_dot_angle_solve(list({1}), list({2})), dimension);
}

TEST(PolarToRectangular, CheckWorksOutTheAngleFromTheRequest) {
  const proc_cases::Checked cases[] = {
#include "check_cases/precalculus_polar_to_rectangular.inc"
  };
  proc_cases::expect_residuals(tessary::polar_to_rectangular_angle_check, cases);
}

TEST(PolarToRectangular, RefusesAnUnknownUnitAfterTheNumbers) {
  const char* unit = "the angle unit is degrees or radians";
  // The unit is matched exactly, capitals included, and a value that is not a string gets the same
  // message.
  expect_refusal(tessary::polar_to_rectangular_solve(qo::value_float(4), qo::value_float(60), str("Degrees")), unit);
  expect_refusal(tessary::polar_to_rectangular_solve(qo::value_float(4), qo::value_float(60), qo::value_int(1)), unit);
  // Both r and the unit are wrong here, and r is the one reported: the numbers are checked before
  // the unit.
  expect_refusal(tessary::polar_to_rectangular_solve(qo::value_float(INFINITY), qo::value_float(60), str("deg")),
                 "r must be a finite number");
  expect_refusal(tessary::polar_to_rectangular_solve(qo::value_float(4), qo::value_float(NAN), str("degrees")),
                 "theta must be a finite number");
}

TEST(BinomialCoefficientTerm, CheckExpandsTheBinomialIndependently) {
  const proc_cases::Checked cases[] = {
#include "check_cases/precalculus_binomial_term.inc"
  };
  proc_cases::expect_residuals(tessary::binomial_coefficient_term_check, cases);
}

TEST(BinomialCoefficientTerm, RefusesPowersOutOfRange) {
  // One message covers both whole numbers, so a refusal does not say which of n and k was out of
  // range.
  const char* range = "n must be a whole number from 0 to 60 and k a whole number >= 0";
  // a and b stay at 1, which leaves n and k as the only possible cause of a refusal.
  auto solve = [](int64_t n, int64_t k) {
    return tessary::binomial_coefficient_term_solve(qo::value_float(1), qo::value_float(1), qo::value_int(n),
                                                    qo::value_int(k));
  };
  // 61 is the first n past the upper end and -1 the first below the lower end. With n = 5, k = -1
  // is refused, whereas a k above n is answered with 0 and so has no row here.
  expect_refusal(solve(61, 0), range);
  expect_refusal(solve(-1, 0), range);
  expect_refusal(solve(5, -1), range);
  // n = 2 and k = 1 are in range, so this refusal comes from a.
  expect_refusal(tessary::binomial_coefficient_term_solve(qo::value_float(NAN), qo::value_float(1), qo::value_int(2),
                                                          qo::value_int(1)),
                 "a must be a finite number");
}

// Under the figure planner's work limit a procedure stops at the first
// counted operation past it and answers nothing, rather than an answer
// computed in part.
TEST(PrecalculusAndComplexProcedures, StopAtTheWorkLimitAsNotHandled) {
  using V = std::vector<double>;
  const std::string vertical = "vertical";
  // These requests must all be solvable, because the loop runs each one a second time without a
  // limit and expects outputs. Whole-number inputs are given as int64_t and real ones as double.
  const std::pair<const char*, qo::InputMap> requests[] = {
      {"vector_magnitude_direction", {{"x", -3.0}, {"y", 4.0}}},
      {"rectangular_to_polar", {{"x", 3.0}, {"y", -3.0}}},
      {"vector_dot_angle", {{"u", V{3, 4}}, {"v", V{4, -3}}}},
      {"polar_to_rectangular", {{"r", 4.0}, {"theta", 60.0}, {"unit", std::string("degrees")}}},
      {"parabola_focus_directrix", {{"orientation", vertical}, {"m", 12.0}}},
      {"hyperbola_parameters",
       {{"h", 0.0}, {"k", 0.0}, {"A", 16.0}, {"B", 9.0}, {"orientation", std::string("horizontal")}}},
      {"ellipse_parameters", {{"h", 0.0}, {"k", 0.0}, {"A", 25.0}, {"B", 9.0}}},
      {"binomial_coefficient_term", {{"a", 2.0}, {"b", -1.0}, {"n", int64_t(5)}, {"k", int64_t(3)}}},
      {"complex_arithmetic", {{"a", 3.0}, {"b", 2.0}, {"c", 1.0}, {"d", -1.0}, {"op", std::string("/")}}},
      {"complex_modulus_argument", {{"a", -1.0}, {"b", 1.0}}},
      {"de_moivre_power", {{"a", 1.0}, {"b", 1.0}, {"n", int64_t(8)}}},
      {"complex_nth_roots", {{"a", 0.0}, {"b", 8.0}, {"n", int64_t(3)}}},
  };
  for (const auto& [key, inputs] : requests) {
    // The limit is set relative to the steps counted so far, since the loop does not reset the
    // counter: one more step is allowed, whatever earlier requests have used.
    qo::budget_set_limit(qo::budget_steps() + 1);
    qo::NativeResult result = tessary::model_native_dispatch(key, inputs);
    // The limit and the exceeded flag are both reset before the expectations. Left in place, they
    // would carry over into the second dispatch below and into later tests in the same process.
    qo::budget_set_limit(UINT64_MAX);
    qo::budget_clear_exceeded();
    EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(result)) << key;
    // The same request without the limit must give outputs. This shows that the result above came
    // from the limit, not from an unknown key or an input the procedure does not take.
    EXPECT_TRUE(std::holds_alternative<qo::NativeOutputs>(tessary::model_native_dispatch(key, inputs))) << key;
  }
}

}  // namespace
