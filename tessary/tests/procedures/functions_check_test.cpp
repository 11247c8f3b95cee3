// The checks of the function-formula, piecewise and domain procedures catch wrong
// answers: each wrapper is handed a result that differs from the true one
// and must report the residual its check defines (Python's arithmetic on
// the same terms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/functions.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;
using proc_cases::floats;

TEST(EvaluateFunction, CheckMeasuresTheValueAndTheParts) {
  const qo::InputMap inputs{{"expression", std::string("2x^2 - 3x + 1")}, {"x", 3.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, floats({{"value", 10.0}, {"numerator", 10.0}, {"denominator", 1.0}}), 0.0},
      {"parts wrong", inputs, floats({{"value", 10.0}, {"numerator", 11.0}, {"denominator", 1.0}}), 0.1},
      {"value and parts wrong", inputs, floats({{"value", 10.5}, {"numerator", 21.0}, {"denominator", 2.0}}),
       0.09761904761904762},
      // A zero denominator is not read as parts.
      {"no parts", inputs, floats({{"value", 10.0}, {"numerator", 3.0}, {"denominator", 0.0}}), 0.0},
      {"formula unreadable", {{"expression", std::string("1/(x-3)")}, {"x", 3.0}}, floats({{"value", 1.0}}),
       std::nan("")},
  };
  proc_cases::expect_residuals(tessary::evaluate_function_check, cases);
}

TEST(CompositeFunction, CheckMeasuresBothSteps) {
  const qo::InputMap inputs{
      {"f", std::string("x^2 + 1")}, {"g", std::string("2x - 3")}, {"x", 2.0}, {"order", std::string("g(f(x))")}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, floats({{"inner", 5.0}, {"value", 7.0}}), 0.0},
      {"the other order's answer", inputs, floats({{"inner", 1.0}, {"value", 2.0}}), 1.5142857142857142},
  };
  proc_cases::expect_residuals(tessary::composite_function_value_check, cases);
}

TEST(PiecewiseEvaluate, CheckTakesThePieceAgain) {
  const qo::InputMap inputs{{"e1", std::string("2x + 1")}, {"left_rel", std::string("<")}, {"c", 2.0},
                            {"e2", std::string("x^2 - 1")}, {"x", 3.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, floats({{"value", 8.0}, {"piece", 2.0}}), 0.0},
      {"value 8.5", inputs, floats({{"value", 8.5}, {"piece", 2.0}}), 0.058823529411764705},
      {"wrong piece", inputs, floats({{"value", 7.0}, {"piece", 1.0}}), 1.0},
  };
  proc_cases::expect_residuals(tessary::piecewise_evaluate_check, cases);
}

// A comparison the runner would refuse reaches the body only when it is
// called directly.
TEST(PiecewiseEvaluate, RefusesAnotherComparison) {
  qo::PyResult solved = tessary::piecewise_evaluate_solve(str("x"), str(">"), qo::value_float(1.0), str("x"),
                                                          qo::value_float(0.0));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().message, "the first piece must be for x < c or x <= c");
}

TEST(DomainSqrtOverLinear, CheckMeasuresBoundarySideTextAndRemovedPoint) {
  const qo::InputMap inputs{{"a", 1.0}, {"b", 3.0}, {"c", 1.0}, {"d", -1.0}};
  auto answer = [](double boundary, const char* side, qo::Value excluded, const char* domain) {
    return qo::value_dict({{str("boundary"), qo::value_float(boundary)},
                           {str("side"), str(side)},
                           {str("excluded"), std::move(excluded)},
                           {str("domain"), str(domain)}});
  };
  const char* text = "[-3, 1) U (1, inf)";
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(-3.0, ">=", qo::value_float(1.0), text), 0.0},
      {"boundary off", inputs, answer(-2.0, ">=", qo::value_float(1.0), text), 0.3333333333333333},
      {"side and text wrong", inputs, answer(-3.0, ">", qo::value_float(1.0), "(-3, 1) U (1, inf)"), 2.0},
      {"removed point missing", inputs, answer(-3.0, ">=", qo::value_none(), text), 1.0},
      {"removed point off", inputs, answer(-3.0, ">=", qo::value_float(1.5), text), 0.5},
      // Absent, the flag is false for the check as for the solve body.
      {"strict set", {{"a", -1.0}, {"b", 5.0}, {"c", 0.0}, {"d", 1.0}, {"root_in_denominator", true}},
       answer(5.0, "<", qo::value_none(), "(-inf, 5)"), 0.0},
  };
  proc_cases::expect_residuals(tessary::domain_sqrt_over_linear_check, cases);
}

}  // namespace
