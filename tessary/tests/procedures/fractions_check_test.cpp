// The check of fraction arithmetic refuses answers that are not in lowest
// terms with a positive denominator, and measures the others against the
// schoolbook result by cross-multiplication.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

qo::Value answer(double numerator, double denominator, double value) {
  return qo::value_dict({{str("numerator"), qo::value_float(numerator)},
                         {str("denominator"), qo::value_float(denominator)},
                         {str("value"), qo::value_float(value)}});
}

TEST(FractionArithmetic, CheckCatchesWrongAndUnreducedAnswers) {
  const qo::InputMap sum{{"a", int64_t{3}}, {"b", int64_t{4}}, {"c", int64_t{5}}, {"d", int64_t{6}},
                         {"op", std::string("+")}};
  const proc_cases::Checked cases[] = {
      {"true answer", sum, answer(19, 12, 1.5833333333333333), 0.0},
      {"not reduced", sum, answer(38, 24, 1.5833333333333333), 1.0},
      {"negative denominator", sum, answer(-19, -12, 1.5833333333333333), 1.0},
      {"numerator not whole", sum, answer(19.5, 12, 1.625), 1.0},
      {"wrong numerator", sum, answer(23, 12, 1.9166666666666667), 0.21052631578947367},
      {"wrong value", sum, answer(19, 12, 1.5), 0.052631578947368376},
      {"numerator not a number", sum, answer(std::nan(""), 12, 1.5), std::nan("")},
      {"unknown operation", {{"a", int64_t{3}}, {"b", int64_t{4}}, {"c", int64_t{5}}, {"d", int64_t{6}},
                             {"op", std::string("%")}},
       answer(19, 12, 1.5833333333333333), std::nan("")},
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
