// The checks of the complex-number procedures catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
// The refusals that the runner's own bounds shadow are called on the solve
// bodies directly.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/complex.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::expect_refusal;
using proc_cases::str;

TEST(ComplexArithmetic, CheckUndoesProductsAndQuotients) {
  const proc_cases::Checked cases[] = {
#include "check_cases/complex_arithmetic.inc"
  };
  proc_cases::expect_residuals(tessary::complex_arithmetic_check, cases);
}

TEST(ComplexArithmetic, RefusesInputsThatAreNotFiniteBeforeTheZeroDivisor) {
  auto solve = [](double a, const char* op) {
    return tessary::complex_arithmetic_solve(qo::value_float(a), qo::value_float(1), qo::value_float(0),
                                             qo::value_float(0), str(op));
  };
  expect_refusal(solve(NAN, "/"), "a must be a finite number");
  expect_refusal(solve(1, "/"), "division by 0");
}

TEST(ComplexModulusArgument, CheckRebuildsTheNumberAndBoundsTheArgument) {
  const proc_cases::Checked cases[] = {
#include "check_cases/complex_modulus_argument.inc"
  };
  proc_cases::expect_residuals(tessary::modulus_argument_angle_check, cases);
}

TEST(DeMoivrePower, CheckMultipliesThePowerOutAgain) {
  const proc_cases::Checked cases[] = {
#include "check_cases/complex_de_moivre.inc"
  };
  proc_cases::expect_residuals(tessary::de_moivre_power_check, cases);
}

TEST(DeMoivrePower, RefusesPowersBeyondForty) {
  auto solve = [](int64_t n) {
    return tessary::de_moivre_power_solve(qo::value_float(1), qo::value_float(1), qo::value_int(n));
  };
  expect_refusal(solve(41), "the power is limited to 40 in size");
  expect_refusal(solve(-41), "the power is limited to 40 in size");
  ASSERT_TRUE(solve(-40).has_value());
  expect_refusal(tessary::de_moivre_power_solve(qo::value_float(1), qo::value_float(INFINITY), qo::value_int(2)),
                 "b must be a finite number");
}

TEST(ComplexNthRoots, CheckDemandsTheCountTheOrderAndEveryRoot) {
  const proc_cases::Checked cases[] = {
#include "check_cases/complex_nth_roots.inc"
  };
  proc_cases::expect_residuals(tessary::complex_nth_roots_check, cases);
}

TEST(ComplexNthRoots, RefusesRootsOutsideTwoToTwelve) {
  auto solve = [](int64_t n) {
    return tessary::complex_nth_roots_solve(qo::value_float(1), qo::value_float(0), qo::value_int(n));
  };
  expect_refusal(solve(1), "n must be a whole number from 2 to 12");
  expect_refusal(solve(13), "n must be a whole number from 2 to 12");
}

TEST(ComplexNthRoots, ArgumentKeyCountsAHairBelowAFullTurnAsZero) {
  struct Case {
    qo::Value w;
    double degrees;
  };
  const Case cases[] = {
#include "check_cases/complex_argument_keys.inc"
  };
  for (const Case& c : cases) {
    qo::PyResult key = tessary::complex_nth_roots_arg_deg(c.w);
    ASSERT_TRUE(key.has_value()) << qo::value_repr(c.w);
    EXPECT_EQ(key->as_f64(), c.degrees) << qo::value_repr(c.w);
  }
  qo::PyResult text = tessary::complex_nth_roots_arg_deg(str("1"));
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error().kind, qo::ErrorKind::Type);
}

}  // namespace
