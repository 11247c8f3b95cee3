// The check of combinations and permutations works on the exact values of
// the returned doubles: a true answer passes by far even at n = 170, a
// count off by one does not, and a NaN or infinite input is not a
// rejection but a failure of the capability.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "procedures/counting.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(CountingChoices, CheckMeasuresTheFactorialIdentitiesExactly) {
  const proc_cases::Checked cases[] = {
#include "check_cases/counting_choices.inc"
  };
  proc_cases::expect_residuals(tessary::counting_choices_check, cases);
}

TEST(CountingChoices, NotANumberAndInfinityAreRefused) {
  qo::PyResult nan = tessary::counting_choices_solve(qo::value_float(std::nan("")), qo::value_float(1));
  ASSERT_FALSE(nan.has_value());
  EXPECT_EQ(nan.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(nan.error().message, "cannot convert float NaN to integer");
  qo::PyResult infinite =
      tessary::counting_choices_solve(qo::value_float(std::numeric_limits<double>::infinity()), qo::value_float(1));
  ASSERT_FALSE(infinite.has_value());
  EXPECT_EQ(infinite.error().kind, qo::ErrorKind::Overflow);
  const qo::NativeResult wrapped = proc_cases::Wrap(tessary::counting_choices_check)(infinite, {});
  ASSERT_TRUE(std::holds_alternative<qo::NativeRejected>(wrapped));
  EXPECT_EQ(std::get<qo::NativeRejected>(wrapped).message,
            "the numbers become too large for this program to represent (beyond about 1e308)");
}

}  // namespace
