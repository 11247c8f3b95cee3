// The checks of the values from one ratio and of the equations over one
// turn catch wrong answers, and the solve bodies refuse on their own what
// the runner's choices and bounds would refuse first.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/trigvalues.h"

namespace {

using proc_cases::str;

TEST(TrigValuesFromOne, CheckDemandsTheQuadrantsSignsAndTheIdentities) {
  const proc_cases::Checked cases[] = {
#include "check_cases/trigvalues_from_one.inc"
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

TEST(TrigEquation, CheckCountsAndSubstitutesEverySolution) {
  const proc_cases::Checked cases[] = {
#include "check_cases/trigvalues_equation.inc"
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
    qo::PyResult solved =
        tessary::trig_equation_interval_solve(str(c.func), qo::value_float(c.k), qo::value_int(c.n), str(c.unit));
    ASSERT_FALSE(solved) << c.func << " " << c.n << " " << c.unit;
    EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(solved.error().message, c.message);
  }
}

}  // namespace
