// The checks of angle measure and the unit circle catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/angles.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

TEST(DegToRad, CheckMeasuresBothConversionsAndTheExactText) {
  const proc_cases::Checked cases[] = {
#include "check_cases/angles_deg_to_rad.inc"
  };
  proc_cases::expect_residuals(tessary::deg_to_rad_check, cases);
}

TEST(RadToDeg, CheckConvertsBack) {
  const proc_cases::Checked cases[] = {
#include "check_cases/angles_rad_to_deg.inc"
  };
  proc_cases::expect_residuals(tessary::rad_to_deg_check, cases);
}

TEST(UnitCircle, CheckReadsTheTextsBackAndKnowsWhereTanIsUndefined) {
  const proc_cases::Checked cases[] = {
#include "check_cases/angles_unit_circle.inc"
  };
  proc_cases::expect_residuals(tessary::unit_circle_exact_check, cases);
}

TEST(UnitCircle, ExactTextsReadAsTheirNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
#include "check_cases/angles_exact_texts.inc"
  };
  for (const auto& c : cases) {
    qo::PyResult read = tessary::unit_circle_exact_read_exact(str(c.text));
    ASSERT_TRUE(read && read->is(qo::Kind::Float)) << c.text;
    EXPECT_EQ(read->as_f64(), c.value) << c.text;
  }
  qo::PyResult undefined = tessary::unit_circle_exact_read_exact(str("undefined"));
  ASSERT_TRUE(undefined);
  EXPECT_TRUE(undefined->is(qo::Kind::None));
}

}  // namespace
