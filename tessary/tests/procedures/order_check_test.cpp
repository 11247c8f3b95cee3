// The check of the order-of-operations procedure catches wrong answers: the
// wrapper is handed results that differ from the true one and must report
// the residual its check defines (Python's fractions on the same terms), so
// that the runner withholds them.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(OrderOfOperations, RefusesAnExpressionThatIsNotText) {
  qo::PyResult solved = tessary::order_of_operations_solve(qo::value_float(9.0));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, "only numbers, + - * / ^ and parentheses are allowed");
}

TEST(OrderOfOperations, CheckMeasuresTheValueAndTheExactParts) {
  const proc_cases::Checked cases[] = {
#include "check_cases/order_of_operations.inc"
  };
  proc_cases::expect_residuals(tessary::order_of_operations_check, cases);
}

}  // namespace
