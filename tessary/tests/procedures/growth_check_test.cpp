// The checks of the exponential-equation, doubling-time, growth and decay
// procedures catch wrong answers: each wrapper is handed a result that
// differs from the true one and must report the residual its check defines
// (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/growth.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::one;

TEST(ExponentialEquation, CheckSubstitutesTheSolution) {
  const proc_cases::Checked cases[] = {
#include "check_cases/growth_exponential_equation.inc"
  };
  proc_cases::expect_residuals(tessary::exponential_equation_general_check, cases);
}

TEST(DoublingTime, CheckGrowsThePeriodsAndRecomputesTheEstimate) {
  const proc_cases::Checked cases[] = {
#include "check_cases/growth_doubling_time.inc"
  };
  proc_cases::expect_residuals(tessary::doubling_time_percent_check, cases);
}

TEST(ContinuousGrowth, CheckRecomputesTheAmount) {
  const proc_cases::Checked cases[] = {
#include "check_cases/growth_continuous.inc"
  };
  proc_cases::expect_residuals(tessary::continuous_growth_check, cases);
}

TEST(HalfLife, CheckAgainstTheLawAndBetweenTheOutputs) {
  const proc_cases::Checked cases[] = {
#include "check_cases/growth_half_life.inc"
  };
  proc_cases::expect_residuals(tessary::half_life_remaining_check, cases);
}

}  // namespace
