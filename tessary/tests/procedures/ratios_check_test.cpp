// The checks of the ratio, proportion and unit-rate procedures catch wrong
// answers: each wrapper is handed a result that differs from the true one
// and must report the residual its check defines (Python's arithmetic on
// the same terms), so that the runner withholds it.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/ratios.h"

namespace {

using proc_cases::str;

TEST(RatioSplit, CheckMeasuresTheSumAndTheCrossProducts) {
  const proc_cases::Checked cases[] = {
#include "check_cases/ratios_split.inc"
  };
  proc_cases::expect_residuals(tessary::ratio_split_check, cases);
}

TEST(Proportion, CheckMeasuresTheCrossProducts) {
  const proc_cases::Checked cases[] = {
#include "check_cases/ratios_proportion.inc"
  };
  proc_cases::expect_residuals(tessary::proportion_solve_check, cases);
}

// The runner refuses a position outside the choices before the solve body
// runs; called directly, the body refuses it with the list's own words.
TEST(Proportion, UnknownPositionIsNotInTheList) {
  qo::PyResult solved =
      tessary::proportion_solve_solve(qo::value_float(3), qo::value_float(4), qo::value_float(20), str("middle"));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, "'middle' is not in list");
}

TEST(UnitRate, CheckMeasuresEachRateAndTheVerdict) {
  const proc_cases::Checked cases[] = {
#include "check_cases/ratios_unit_rate.inc"
  };
  proc_cases::expect_residuals(tessary::unit_rate_compare_check, cases);
}

}  // namespace
