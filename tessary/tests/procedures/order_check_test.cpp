// The check of the order-of-operations procedure catches wrong answers: the
// wrapper is handed results that differ from the true one and must report
// the residual its check defines (Python's fractions on the same terms), so
// that the runner withholds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

TEST(OrderOfOperations, RefusesAnExpressionThatIsNotText) {
  qo::PyResult solved = tessary::order_of_operations_solve(qo::value_float(9.0));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, "only numbers, + - * / ^ and parentheses are allowed");
}

qo::Value parts(double value, double numerator, double denominator) {
  return qo::value_dict({{str("value"), qo::value_float(value)},
                         {str("numerator"), qo::value_float(numerator)},
                         {str("denominator"), qo::value_float(denominator)}});
}

qo::Value value_only(double value) { return qo::value_dict({{str("value"), qo::value_float(value)}}); }

TEST(OrderOfOperations, CheckMeasuresTheValueAndTheExactParts) {
  const qo::InputMap third{{"expression", std::string("1/3")}};
  const qo::InputMap root{{"expression", std::string("2^0.5")}};
  const qo::InputMap past_doubles{{"expression", std::string("2^53 + 1")}};
  const proc_cases::Checked cases[] = {
      {"true answer", third, parts(1.0 / 3.0, 1.0, 3.0), 0.0},
      {"value off", third, parts(0.33, 1.0, 3.0), 0.0033333333333332993},
      {"numerator off", third, parts(1.0 / 3.0, 2.0, 3.0), 0.3333333333333333},
      {"parts missing", third, value_only(1.0 / 3.0), 1.0},
      {"zero denominator", third, parts(1.0 / 3.0, 1.0, 0.0), 1.0},
      {"negative denominator", third, parts(1.0 / 3.0, -1.0, -3.0), 1.0},
      {"denominator missing", third,
       qo::value_dict({{str("value"), qo::value_float(1.0 / 3.0)}, {str("numerator"), qo::value_float(1.0)}}),
       std::nan("")},
      {"numerator not a number", third, parts(1.0 / 3.0, std::nan(""), 3.0), std::nan("")},
      {"value missing", third, qo::value_dict({}), std::nan("")},
      // The numerator 2^53 + 1 travels as 2^53: the loss enters the residual.
      {"rounded parts", past_doubles, parts(9007199254740992.0, 9007199254740992.0, 1.0), 1.1102230246251564e-16},
      {"inexact value", root, value_only(1.4142135623730951), 0.0},
      {"inexact value off", root, value_only(1.5), 0.05719095841793657},
      // An inexact value needs no parts, and the parts it has are not read.
      {"inexact value with parts", root, parts(1.4142135623730951, 7.0, 5.0), 0.0},
      {"expression the reader refuses", {{"expression", std::string("2^65")}}, value_only(0.0), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::order_of_operations_check, cases);
}

}  // namespace
