// The checks of the inequality procedures catch wrong answers: each wrapper
// is handed a result that differs from the true one and must give the
// residual its check defines (Python's arithmetic on the same terms). Also
// the text of a solution set, which both procedures write.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "procedures/inequalities.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(QuadraticInequality, CheckMeasuresTheRootsTheirSumOrderAndRegion) {
  const proc_cases::Checked cases[] = {
#include "check_cases/inequalities_quadratic.inc"
  };
  proc_cases::expect_residuals(tessary::quadratic_inequality_check, cases);
}

TEST(AbsLinearInequality, CheckMeasuresBothPointsTheirOrderAndRegion) {
  const proc_cases::Checked cases[] = {
#include "check_cases/inequalities_abs_linear.inc"
  };
  proc_cases::expect_residuals(tessary::abs_linear_inequality_check, cases);
}

// Expected texts from Python's format(v, ".10g").
TEST(SolutionSetText, SignsFollowTheRelationAndTheRegionPointsTenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double lo, hi;
    const char* rel;
    bool between;
    const char* text;
  };
  const Case cases[] = {
      {-5.0, 2.0, "<", true, "-5 < x < 2"},
      {-4.0 / 3.0, 2.0, ">=", false, "x <= -1.333333333 or x >= 2"},
      {-2.0, 2.0, ">", true, "-2 < x < 2"},
      {-2.0, 2.0, "<", false, "x < -2 or x > 2"},
      {2.0, 3.0, "<=", true, "2 <= x <= 3"},
      {-1e20, -1e20, "<", true, "-1e+20 < x < -1e+20"},
      {0.1 + 0.2, 2.5e10, "<=", true, "0.3 <= x <= 2.5e+10"},
      {0.00001, 0.0001, ">", false, "x < 1e-05 or x > 0.0001"},
      {-0.0, 1e9, ">=", false, "x <= -0 or x >= 1000000000"},
      {-inf, inf, "<", true, "-inf < x < inf"},
      // A relation outside the four choices reads as not strict.
      {-1.5, -0.25, "=", true, "-1.5 <= x <= -0.25"},
      {-1.5, -0.25, "=", false, "x <= -1.5 or x >= -0.25"},
  };
  for (const Case& c : cases) {
    qo::PyResult text = tessary::proc_solution_set_text(qo::value_float(c.lo), qo::value_float(c.hi),
                                                        qo::value_from_str(c.rel), qo::value_bool(c.between));
    ASSERT_TRUE(text.has_value()) << c.text;
    EXPECT_EQ(qo::value_str(*text), c.text);
  }
}

}  // namespace
