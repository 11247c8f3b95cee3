// The check of combinations and permutations works on the exact values of
// the returned doubles: a true answer passes by far even at n = 170, a
// count off by one does not, and a NaN or infinite input is not a
// rejection but a failure of the capability.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "procedures/counting.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

qo::Value counts(double combinations, double permutations) {
  return qo::value_dict({{str("combinations"), qo::value_float(combinations)},
                         {str("permutations"), qo::value_float(permutations)}});
}

TEST(CountingChoices, CheckMeasuresTheFactorialIdentitiesExactly) {
  const qo::InputMap ten_three{{"n", 10.0}, {"k", 3.0}};
  const proc_cases::Checked cases[] = {
      {"true counts", ten_three, counts(120, 720), 0.0},
      {"combinations one too many", ten_three, counts(121, 720), 0.008333333333333333},
      {"permutations one too many", ten_three, counts(120, 721), 0.001388888888888889},
      {"counts missing", ten_three, qo::value_dict({}), std::nan("")},
      // Python's fractions on the doubles' exact values give these residuals.
      {"rounded counts of 170 and 170", {{"n", 170.0}, {"k", 170.0}}, counts(1.0, 7.257415615307999e306),
       9.315117794640843e-18},
      {"rounded counts of 170 and 85", {{"n", 170.0}, {"k", 85.0}},
       counts(9.144841845131556e49, 2.5761971587279526e178), 7.469065604341327e-17},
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
