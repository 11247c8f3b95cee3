// The checks of the complex-number procedures catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
// The refusals that the runner's own bounds shadow are called on the solve
// bodies directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/complex.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;
using proc_cases::floats;
using proc_cases::expect_refusal;

qo::InputMap arithmetic(double a, double b, double c, double d, const char* op) {
  return {{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"op", std::string(op)}};
}

TEST(ComplexArithmetic, CheckUndoesProductsAndQuotients) {
  auto parts = [](double re, double im) { return floats({{"re", re}, {"im", im}}); };
  const proc_cases::Checked cases[] = {
      {"quotient off", arithmetic(3, 2, 1, -1, "/"), parts(0.5, 2.6), 0.03776947873002493},
      {"product conjugated", arithmetic(2, -3, 4, 1, "*"), parts(11, 10), 1.345345587992625},
      {"nonzero product with zero", arithmetic(1, 1, 0, 0, "*"), parts(1, 1), 1.4142135623730951},
      {"sum off", arithmetic(2, -3, 4, 1, "+"), parts(6, -1), 0.24253562503633297},
      {"sum for a difference", arithmetic(5, 1, 2, -4, "-"), parts(7, -3), 1.7541160386140586},
      {"imaginary part missing", arithmetic(5, 1, 2, -4, "-"), floats({{"re", 3.0}}), std::nan("")},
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
  const qo::InputMap inputs{{"a", -1.0}, {"b", 1.0}};
  auto answer = [](double deg, double rad) {
    std::vector<qo::DictEntry> entries{{str("modulus"), qo::value_float(1.4142135623730951)},
                                       {str("argument_deg"), qo::value_float(deg)},
                                       {str("argument_rad"), qo::value_float(rad)},
                                       {str("polar"), str("")}};
    return qo::value_dict(std::move(entries));
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(135.0, 2.356194490192345), 3.7905385079340875e-16},
      {"radians off", inputs, answer(135.0, 2.0), 0.3561944901923452},
      {"argument of the conjugate", inputs, answer(-135.0, -2.356194490192345), 1.4142135623730951},
      {"argument missing", inputs, floats({{"modulus", 1.4142135623730951}}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::modulus_argument_angle_check, cases);
}

TEST(DeMoivrePower, CheckMultipliesThePowerOutAgain) {
  const qo::InputMap inputs{{"a", 1.0}, {"b", 1.0}, {"n", int64_t(8)}};
  const qo::InputMap zero{{"a", 0.0}, {"b", 0.0}, {"n", int64_t(3)}};
  auto answer = [](double re, double im, double modulus, double deg) {
    return floats({{"re", re}, {"im", im}, {"modulus", modulus}, {"argument_deg", deg}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(16, 0, 16, 0), 0.0},
      {"imaginary part off", inputs, answer(16, 1, 16, 0), 1.0625},
      {"argument off", inputs, answer(16, 0, 16, 90), 1.414213562373095},
      {"zero base, no angle to test", zero, answer(0, 0, 0, 0), 0.0},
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
  const qo::InputMap inputs{{"a", 0.0}, {"b", 8.0}, {"n", int64_t(3)}};
  const qo::Value first = qo::value_complex(1.73205080757, 1.0);
  const qo::Value second = qo::value_complex(-1.73205080757, 1.0);
  const qo::Value third = qo::value_complex(0.0, -2.0);
  auto answer = [](double count, std::vector<qo::Value> roots) {
    return qo::value_dict({{str("modulus"), qo::value_float(2.0)},
                           {str("count"), qo::value_float(count)},
                           {str("roots"), qo::value_list(std::move(roots))}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(3, {first, second, third}), 1.6840262194303285e-12},
      {"count off", inputs, answer(2, {first, second, third}), 1.0},
      {"a root short", inputs, answer(3, {first, second}), 1.0},
      {"out of order", inputs, answer(3, {second, first, third}), 1.0},
      {"last root too long", inputs, answer(3, {first, second, qo::value_complex(0.0, -2.1)}), 0.15762500000000013},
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
      {qo::value_complex(1.0, -1e-11), 0.0},
      {qo::value_complex(1.0, -1e-10), 359.9999999942704},
      {qo::value_complex(-1.0, 0.0), 180.0},
      {qo::value_float(-2.0), 180.0},
      {qo::value_int(3), 0.0},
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
