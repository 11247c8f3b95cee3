// The checks of the logarithm procedures catch wrong answers: each wrapper
// is handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include "procedures/logarithms.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::one;

TEST(LogEvaluate, CheckUsesNaturalLogarithms) {
  const proc_cases::Checked cases[] = {
#include "check_cases/logarithms_evaluate.inc"
  };
  proc_cases::expect_residuals(tessary::log_evaluate_check, cases);
}

TEST(LogLaws, CheckRecomputesTheCombination) {
  const proc_cases::Checked cases[] = {
#include "check_cases/logarithms_laws.inc"
  };
  proc_cases::expect_residuals(tessary::log_laws_combine_check, cases);
}

TEST(LogEquation, CheckTakesTheLogarithmOfTheArgument) {
  const proc_cases::Checked cases[] = {
#include "check_cases/logarithms_equation.inc"
  };
  proc_cases::expect_residuals(tessary::log_equation_linear_argument_check, cases);
}

}  // namespace
