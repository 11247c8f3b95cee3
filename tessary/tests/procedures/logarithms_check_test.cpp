// The checks of the logarithm procedures catch wrong answers: each wrapper
// is handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms).
#include <gtest/gtest.h>

#include "procedures/logarithms.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::one;

TEST(LogEvaluate, CheckUsesNaturalLogarithms) {
  const qo::InputMap inputs{{"b", 2.0}, {"x", 32.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, one("value", 5.0), 0.0},
      {"5.1 for 5", inputs, one("value", 5.1), 0.019999999999999876},
  };
  proc_cases::expect_residuals(tessary::log_evaluate_check, cases);
}

TEST(LogLaws, CheckRecomputesTheCombination) {
  const qo::InputMap inputs{{"u", 2.0}, {"v", 3.0}, {"p", 2.0}, {"q", 1.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, one("value", 7.0), 0.0},
      {"7.5 for 7", inputs, one("value", 7.5), 0.07142857142857142},
  };
  proc_cases::expect_residuals(tessary::log_laws_combine_check, cases);
}

TEST(LogEquation, CheckTakesTheLogarithmOfTheArgument) {
  const qo::InputMap inputs{{"b", 2.0}, {"c", 3.0}, {"d", 1.0}, {"k", 4.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, one("x", 5.0), 0.0},
      {"5.5 for 5", inputs, one("x", 5.5), 0.03232075423624181},
      {"argument not positive", inputs, one("x", -1.0), 1.0},
  };
  proc_cases::expect_residuals(tessary::log_equation_linear_argument_check, cases);
}

}  // namespace
