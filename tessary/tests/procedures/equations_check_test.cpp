// The checks of the rational and radical equations catch wrong answers,
// with the residuals their checks define (Python's arithmetic on the same
// terms), and the exact sign that decides which radical roots are kept.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/equations.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(RationalEquation, CheckMeasuresTheClearedEquation) {
  const proc_cases::Checked cases[] = {
#include "check_cases/equations_rational.inc"
  };
  proc_cases::expect_residuals(tessary::rational_equation_check, cases);
}

TEST(RadicalEquation, CheckSubstitutesTheSolutionsAndCountsTheRoots) {
  const proc_cases::Checked cases[] = {
#include "check_cases/equations_radical.inc"
  };
  proc_cases::expect_residuals(tessary::radical_equation_check, cases);
}

TEST(RadicalEquation, ExactSignOfARationalPlusAMultipleOfARoot) {
  struct Case {
    int64_t p, q, r;
    int64_t sign;
  };
  const Case cases[] = {
      {1, -1, 5, -1},  // 1 - sqrt 5: the root dominates
      {-3, 1, 5, -1},  // -3 + sqrt 5: the rational part dominates
      {2, -1, 4, 0},  {3, 0, 7, 1}, {-2, 0, 0, -1}, {0, 1, 2, 1}, {0, 0, 9, 0}, {-1, -1, 3, -1},
  };
  for (const Case& c : cases) {
    qo::PyResult sign =
        tessary::radical_equation_exact_sign(qo::value_int(c.p), qo::value_int(c.q), qo::value_int(c.r));
    ASSERT_TRUE(sign.has_value());
    EXPECT_EQ(qo::value_repr(*sign), std::to_string(c.sign)) << c.p << " + " << c.q << " sqrt " << c.r;
  }
  // Near cancellation: 7/5 - sqrt(r) with r a hair above 49/25 is negative.
  qo::Value p = qo::value_from_rational(qo::ExactRational(7, 5));
  qo::ExactRational r(qo::ExactInt("49000000000000000000000000000001"),
                      qo::ExactInt("25000000000000000000000000000000"));
  r.canonicalize();
  qo::PyResult sign = tessary::radical_equation_exact_sign(p, qo::value_int(-1), qo::value_from_rational(r));
  ASSERT_TRUE(sign.has_value());
  EXPECT_EQ(qo::value_repr(*sign), "-1");
}

}  // namespace
