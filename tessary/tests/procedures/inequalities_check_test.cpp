// The checks of the inequality procedures catch wrong answers: each wrapper
// is handed a result that differs from the true one and must give the
// residual its check defines (Python's arithmetic on the same terms). Also
// the text of a solution set, which both procedures write.
// The residual tables' rows are written by gen_check_cases.py, which
// restates each check in Python; the texts of solution sets by
// gen_answer_texts.py.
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

// Expected texts from Python's format(v, ".10g"), written by
// gen_answer_texts.py.
TEST(SolutionSetText, SignsFollowTheRelationAndTheRegionPointsTenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double lo, hi;
    const char* rel;
    bool between;
    const char* text;
  };
  const Case cases[] = {
#include "answer_texts/solution_set_text.inc"
  };
  for (const Case& c : cases) {
    qo::PyResult text = tessary::proc_solution_set_text(qo::value_float(c.lo), qo::value_float(c.hi),
                                                        qo::value_from_str(c.rel), qo::value_bool(c.between));
    ASSERT_TRUE(text.has_value()) << c.text;
    EXPECT_EQ(qo::value_str(*text), c.text);
  }
}

}  // namespace
