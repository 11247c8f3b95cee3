// The logarithm capabilities end to end through the embedded pack:
// logarithms made exact at whole powers, the laws of logarithms, and
// logarithmic equations with their range guard.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// A logarithm is the quotient ln x / ln b, whose rounding can miss a whole number by a last digit,
// so whole powers have to be recognised and returned exactly. This covers negative powers too:
// 0.125 is 2^-3, and 0.1 must give -1.0 although it is only the double nearest to 10^-1. The rows
// ending in 99 keep the plain quotient.
TEST(LogEvaluate, ExactAtWholePowersOfAWholeBase) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "log_evaluate", "inputs": {"b": 2, "x": 32}})", "value=5.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 10, "x": 1000}})", "value=3.0"},
      // The quotients fall just below 5 and just above 3.
      {R"({"key": "log_evaluate", "inputs": {"b": 3, "x": 243}})", "value=5.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 5, "x": 125}})", "value=3.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 2, "x": 0.125}})", "value=-3.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 10, "x": 0.1}})", "value=-1.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 7, "x": 1}})", "value=0.0"},
      {R"({"key": "log_evaluate", "inputs": {"b": 3, "x": 205891132094649}})", "value=30.0"},
      // 3^34 arrives rounded to a double, 3^61 is past the 60th power.
      {R"({"key": "log_evaluate", "inputs": {"b": 3, "x": 16677181699666569}})", "value=33.99999999999999"},
      {R"({"key": "log_evaluate", "inputs": {"b": 3, "x": 1.271734748256486e+29}})", "value=60.99999999999999"},
      {R"({"key": "log_evaluate", "inputs": {"b": 2, "x": 10}})", "value=3.321928094887362"},
  };
  proc_cases::expect_solved(cases);
  const char* base = "Evaluate a logarithm: the base must be positive and not 1.";
  const char* number = "Evaluate a logarithm: the logarithm is defined only for positive numbers.";
  // The opening row has a base of 1 and a negative x, and the base must be reported. The last
  // shows an infinite base refused for not being finite before x is looked at.
  const proc_cases::Refused refused[] = {
      {R"({"key": "log_evaluate", "inputs": {"b": 1, "x": -8}})", base},
      {R"({"key": "log_evaluate", "inputs": {"b": 0, "x": 8}})", base},
      {R"({"key": "log_evaluate", "inputs": {"b": -2, "x": 8}})", base},
      {R"({"key": "log_evaluate", "inputs": {"b": 2, "x": 0}})", number},
      {R"({"key": "log_evaluate", "inputs": {"b": 2, "x": -8}})", number},
      {R"({"key": "log_evaluate", "inputs": {"b": 1e999, "x": -8}})",
       "Evaluate a logarithm: b must be a finite number."},
  };
  proc_cases::expect_refused(refused);
}

// The inputs u and v are themselves logarithms, and the value is p*u + q*v: 2*2 + 1*3 = 7, and
// with q = -1, the quotient law, 3*1.5 - 4 = 0.5. Being logarithms, they may be negative, as in
// the last row.
TEST(LogLaws, CombinesTwoLogarithms) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "log_laws_combine", "inputs": {"u": 2, "v": 3, "p": 2, "q": 1}})", "value=7.0"},
      {R"({"key": "log_laws_combine", "inputs": {"u": 1.5, "v": 4, "p": 3, "q": -1}})", "value=0.5"},
      {R"({"key": "log_laws_combine", "inputs": {"u": 6, "v": 2, "p": 0.5, "q": -2}})", "value=-1.0"},
      {R"({"key": "log_laws_combine", "inputs": {"u": -1, "v": -2, "p": 1, "q": 1}})", "value=-3.0"},
  };
  proc_cases::expect_solved(cases);
  // All four inputs are finite, but p*u = 10 * 1e308 is not, so the refusal falls on the output.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "log_laws_combine", "inputs": {"u": 1e308, "v": 0, "p": 10, "q": 0}})",
       "Laws of logarithms (product, quotient, power): with these inputs, value comes out larger than the largest "
       "number this program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow);
}

// The solution is x = (b^k - d)/c: (2^4 - 1)/3 = 5 and (3^2 + 4)/1 = 13. A negative x is a proper
// answer as long as the argument cx + d is positive: x = -8 with d = 10 leaves 2. With k = 305 and
// c = 1e300 the quotient is 1e5, so the size of b^k alone must not decide a refusal.
TEST(LogEquation, SolvesForTheLinearArgument) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2, "c": 3, "d": 1, "k": 4}})", "x=5.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 3, "c": 1, "d": -4, "k": 2}})", "x=13.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 5, "d": 0, "k": 2}})", "x=20.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2.718281828459045, "c": 2, "d": -1, "k": 3}})",
       "x=10.542768461593832"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2, "c": 1, "d": 10, "k": 1}})", "x=-8.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2, "c": 1, "d": 0, "k": 1009}})",
       "x=5.486124068793689e+303"},
      // Powers far beyond the doubles: b^k is formed in the
      // arbitrary-precision floats, and only an x beyond the doubles is
      // refused.
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1, "d": 0, "k": 305}})", "x=1e+305"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1e300, "d": 0, "k": 305}})", "x=100000.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1, "d": 5, "k": -400}})", "x=-5.0"},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1, "d": 5, "k": -1e12}})", "x=-5.0"},
  };
  proc_cases::expect_solved(cases);
  const char* base = "Logarithmic equation log_b(cx + d) = k: the base must be positive and not 1.";
  // The opening row has b = 1 and c = 0, so the base is tested before c. The last two rows have
  // valid inputs but an x outside the doubles: 2^1030 is too large, and 10^-400 too small. The
  // same power with d = 5 is solved above, because there x is -5 and not the vanished power
  // itself.
  const proc_cases::Refused refused[] = {
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 1, "c": 0, "d": 0, "k": 1}})", base},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 0, "c": 1, "d": 0, "k": 1}})", base},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2, "c": 0, "d": 0, "k": 1}})",
       "Logarithmic equation log_b(cx + d) = k: c must not be 0 (no x inside the logarithm)."},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 2, "c": 1, "d": 0, "k": 1030}})",
       "Logarithmic equation log_b(cx + d) = k: with these inputs, x comes out larger than the largest number this "
       "program can represent (about 1e308)."},
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1, "d": 0, "k": -400}})",
       "Logarithmic equation log_b(cx + d) = k: with these inputs, x comes out smaller than the smallest number "
       "this program can represent (about 1e-308): it is effectively zero."},
  };
  proc_cases::expect_refused(refused);
  // b^k is lost beside d: x = -d to every digit, and the check measures
  // c·x + d against the size of its terms.
  const proc_cases::Solved lost_beside_d[] = {
      {R"({"key": "log_equation_linear_argument", "inputs": {"b": 10, "c": 1, "d": 1e10, "k": -300}})",
       "x=-10000000000.0"},
  };
  // Putting x back gives 1*(-1e10) + 1e10 = 0, which has no logarithm. The answer can only be
  // confirmed by weighing the difference from 1e-300 on the scale of 1e10.
  proc_cases::expect_solved(lost_beside_d);
}

}  // namespace
