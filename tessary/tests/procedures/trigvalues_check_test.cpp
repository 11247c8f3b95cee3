// The checks of the values from one ratio and of the equations over one
// turn catch wrong answers, and the solve bodies refuse on their own what
// the runner's choices and bounds would refuse first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/trigvalues.h"

namespace {

using proc_cases::str;

qo::Value five(double s, double c, double t, double s2, double c2) {
  return qo::value_dict({{str("sin"), qo::value_float(s)},
                         {str("cos"), qo::value_float(c)},
                         {str("tan"), qo::value_float(t)},
                         {str("sin2"), qo::value_float(s2)},
                         {str("cos2"), qo::value_float(c2)}});
}

TEST(TrigValuesFromOne, CheckDemandsTheQuadrantsSignsAndTheIdentities) {
  const qo::InputMap sine{{"func", std::string("sin")}, {"value", 0.6}, {"quadrant", int64_t(2)}};
  const qo::InputMap tangent{{"func", std::string("tan")}, {"value", 2.0}, {"quadrant", int64_t(3)}};
  const proc_cases::Checked cases[] = {
      {"true answer", sine, five(0.6, -0.8, -0.7499999999999999, -0.96, 0.2800000000000001), 5.551115123125783e-17},
      {"cosine of the wrong quadrant", sine, five(0.6, 0.8, 0.75, 0.96, 0.28), 1.0},
      {"cos 2t off", sine, five(0.6, -0.8, -0.75, -0.96, 0.3), 0.019999999999999962},
      {"tan differs from the given value", tangent,
       five(-0.8944271909999159, -0.4472135954999579, 2.1, 0.7999999999999999, -0.6), 0.09234040716904356},
      {"output missing", sine, qo::value_dict({{str("sin"), qo::value_float(0.6)}}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::trig_values_from_one_check, cases);
}

TEST(TrigValuesFromOne, RefusesNamesAndQuadrantsOutsideTheChoices) {
  const char* refusal = "func is sin, cos or tan; the quadrant is 1, 2, 3 or 4";
  struct Case {
    const char* func;
    int64_t quadrant;
  };
  for (const Case& c : {Case{"sec", 1}, Case{"sin", 0}, Case{"cos", 5}}) {
    qo::PyResult solved =
        tessary::trig_values_from_one_solve(str(c.func), qo::value_float(0.5), qo::value_int(c.quadrant));
    ASSERT_FALSE(solved) << c.func << c.quadrant;
    EXPECT_EQ(solved.error().message, refusal);
  }
}

qo::Value solutions(double count, std::vector<double> xs) {
  return qo::value_dict({{str("count"), qo::value_float(count)}, {str("solutions"), qo::value_list_from_floats(xs)}});
}

TEST(TrigEquation, CheckCountsAndSubstitutesEverySolution) {
  const qo::InputMap sine{{"func", std::string("sin")}, {"k", 0.5}};
  const qo::InputMap radians{{"func", std::string("sin")}, {"k", 0.5}, {"unit", std::string("radians")}};
  const proc_cases::Checked cases[] = {
      {"second solution off", sine, solutions(2.0, {30.0, 151.0}), 0.01519037975366283},
      {"one of two solutions", sine, solutions(1.0, {30.0}), 1.0},
      {"count disagrees with the list", sine, solutions(3.0, {30.0, 150.0}), 1.0},
      {"beyond the turn", radians, solutions(2.0, {0.5235987755982989, 7.0}), 1.0},
      {"not ascending", sine, solutions(2.0, {150.0, 30.000000000000004}), 1.0},
      {"cos in radians", {{"func", std::string("cos")}, {"k", 0.5}, {"unit", std::string("radians")}},
       solutions(2.0, {1.0471975511965979, 5.235987755982989}), 1.1102230246251565e-16},
      {"none where there are none", {{"func", std::string("cos")}, {"k", 2.0}}, solutions(0.0, {}), 0.0},
  };
  proc_cases::expect_residuals(tessary::trig_equation_interval_check, cases);
}

TEST(TrigEquation, RefusesInTheOrderOfItsTests) {
  const char* names = "func is sin, cos or tan; unit is degrees or radians";
  const char* multiple = "the multiple n of x must be a whole number from 1 to 12";
  struct Case {
    const char* func;
    double k;
    int64_t n;
    const char* unit;
    const char* message;
  };
  const Case cases[] = {
      {"cosine", 0.5, 1, "degrees", names},
      {"Sin", 0.5, 1, "degrees", names},
      {"sin", 0.5, 1, "grads", names},
      {"sin", 0.5, 0, "degrees", multiple},
      {"sin", 0.5, 13, "degrees", multiple},
      // The unit is only looked at once the name is known.
      {"cosine", 0.5, 13, "grads", names},
      {"cosine", INFINITY, 13, "grads", "k must be a finite number"},
  };
  for (const Case& c : cases) {
    qo::PyResult solved = tessary::trig_equation_interval_solve(str(c.func), qo::value_float(c.k),
                                                                 qo::value_int(c.n), str(c.unit));
    ASSERT_FALSE(solved) << c.func << " " << c.n << " " << c.unit;
    EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(solved.error().message, c.message);
  }
}

TEST(TrigEquation, FunctionTableCallsTheMathFunctionByName) {
  qo::PyResult sine = tessary::trig_equation_interval_func(str("sin"));
  ASSERT_TRUE(sine);
  const qo::Value half_pi[] = {qo::value_float(1.5707963267948966)};
  EXPECT_EQ(qo::value_call(*sine, half_pi)->as_f64(), 1.0);
  qo::PyResult no_argument = qo::value_call(*sine, {});
  ASSERT_FALSE(no_argument);
  EXPECT_EQ(no_argument.error().message, "sin() takes one argument");
  qo::PyResult unknown = tessary::trig_equation_interval_func(str("sec"));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().kind, qo::ErrorKind::Key);
}

}  // namespace
