// The check of fraction arithmetic refuses answers that are not in lowest
// terms with a positive denominator, and measures the others against the
// schoolbook result by cross-multiplication.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

TEST(FractionArithmetic, CheckCatchesWrongAndUnreducedAnswers) {
  const proc_cases::Checked cases[] = {
#include "check_cases/fractions_arithmetic.inc"
  };
  proc_cases::expect_residuals(tessary::fraction_arithmetic_check, cases);
}

TEST(FractionArithmetic, SchoolbookFormulasAreNotReduced) {
  struct Case {
    const char* op;
    int64_t numerator;
    int64_t denominator;
  };
  const Case cases[] = {{"+", 38, 24}, {"-", -2, 24}, {"*", 15, 24}, {"/", 18, 20}};
  for (const Case& c : cases) {
    qo::PyResult pair = tessary::fraction_arithmetic_apply(qo::value_int(3), qo::value_int(4), qo::value_int(5),
                                                           qo::value_int(6), str(c.op));
    ASSERT_TRUE(pair.has_value()) << c.op;
    EXPECT_EQ(qo::value_repr(*pair), "(" + std::to_string(c.numerator) + ", " + std::to_string(c.denominator) + ")")
        << c.op;
  }
  qo::PyResult unknown = tessary::fraction_arithmetic_apply(qo::value_int(3), qo::value_int(4), qo::value_int(5),
                                                            qo::value_int(6), str("%"));
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error().kind, qo::ErrorKind::Key);
}

}  // namespace
