// The checks of the function-formula, piecewise and domain procedures catch wrong
// answers: each wrapper is handed a result that differs from the true one
// and must report the residual its check defines (Python's arithmetic on
// the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/functions.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

TEST(EvaluateFunction, CheckMeasuresTheValueAndTheParts) {
  const proc_cases::Checked cases[] = {
#include "check_cases/functions_evaluate.inc"
  };
  proc_cases::expect_residuals(tessary::evaluate_function_check, cases);
}

TEST(CompositeFunction, CheckMeasuresBothSteps) {
  const proc_cases::Checked cases[] = {
#include "check_cases/functions_composite.inc"
  };
  proc_cases::expect_residuals(tessary::composite_function_value_check, cases);
}

TEST(PiecewiseEvaluate, CheckTakesThePieceAgain) {
  const proc_cases::Checked cases[] = {
#include "check_cases/functions_piecewise.inc"
  };
  proc_cases::expect_residuals(tessary::piecewise_evaluate_check, cases);
}

// A comparison the runner would refuse reaches the body only when it is
// called directly.
TEST(PiecewiseEvaluate, RefusesAnotherComparison) {
  qo::PyResult solved =
      tessary::piecewise_evaluate_solve(str("x"), str(">"), qo::value_float(1.0), str("x"), qo::value_float(0.0));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().message, "the first piece must be for x < c or x <= c");
}

TEST(DomainSqrtOverLinear, CheckMeasuresBoundarySideTextAndRemovedPoint) {
  const proc_cases::Checked cases[] = {
#include "check_cases/functions_domain.inc"
  };
  proc_cases::expect_residuals(tessary::domain_sqrt_over_linear_check, cases);
}

}  // namespace
