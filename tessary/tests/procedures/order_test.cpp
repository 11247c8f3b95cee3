// Evaluating a typed arithmetic expression end to end through the embedded
// pack: exact values with their numerator and denominator, the gate of
// admitted characters, the reader's refusals passed on, and a value beyond
// the doubles refused. Expected values come from Python's fractions on the
// same expressions.
#include <gtest/gtest.h>

#include <string>

#include "shared/proc_run_cases.h"

namespace {

std::string request(const std::string& expression) {
  return R"({"key": "order_of_operations", "inputs": {"expression": ")" + expression + R"("}})";
}

TEST(OrderOfOperations, EvaluatesExactlyWithThePrecedenceOfTheOperators) {
  const std::string cases[][2] = {
      {"3 + 4 * (2 - 5)^2 / 6", "value=9.0 numerator=9.0 denominator=1.0"},
      {"8 - 2 * 3^2 + 10 / 5", "value=-8.0 numerator=-8.0 denominator=1.0"},
      // The sign applies after the power; powers group from the right.
      {"-2^2 + 3 * (4 - 1)", "value=5.0 numerator=5.0 denominator=1.0"},
      {"2^3^2", "value=512.0 numerator=512.0 denominator=1.0"},
      {"(1/2)^-3", "value=8.0 numerator=8.0 denominator=1.0"},
      {"1/3", "value=0.3333333333333333 numerator=1.0 denominator=3.0"},
      // Decimals are read as written: exactly 3/10, not 0.30000000000000004.
      {"0.1 + 0.2", "value=0.3 numerator=3.0 denominator=10.0"},
      {"(-7/2)^3", "value=-42.875 numerator=-343.0 denominator=8.0"},
      // Typographic signs, brackets, implicit products and ** as typed.
      {"7 ÷ 2", "value=3.5 numerator=7.0 denominator=2.0"},
      {"7÷2", "value=3.5 numerator=7.0 denominator=2.0"},
      {"2 × 3", "value=6.0 numerator=6.0 denominator=1.0"},
      {"5 − 8", "value=-3.0 numerator=-3.0 denominator=1.0"},
      {"[2 + 3] * 4", "value=20.0 numerator=20.0 denominator=1.0"},
      {"2(3 + 1)", "value=8.0 numerator=8.0 denominator=1.0"},
      {"2 ** 3", "value=8.0 numerator=8.0 denominator=1.0"},
      // Past 2^53 the parts are doubles like the value: 2^64 is one exactly,
      // 3^40 is rounded, and the check accepts a rounding that small.
      {"2^64", "value=1.8446744073709552e+19 numerator=1.8446744073709552e+19 denominator=1.0"},
      {"3^40", "value=1.2157665459056929e+19 numerator=1.2157665459056929e+19 denominator=1.0"},
      {"1 / 3^40", "value=8.225263339969959e-20 numerator=1.0 denominator=1.2157665459056929e+19"},
      // A power that is not whole leaves the exact numbers: the value alone.
      {"2^0.5", "value=1.4142135623730951"},
  };
  for (const auto& [expression, outputs] : cases) {
    const std::string text = request(expression);
    const proc_cases::Solved solved[] = {{text.c_str(), outputs.c_str()}};
    proc_cases::expect_solved(solved);
  }
}

TEST(OrderOfOperations, RefusesWhatIsNotArithmeticAndPassesOnTheReadersRefusals) {
  const std::string only = "only numbers, + - * / ^ and parentheses are allowed";
  const std::string cases[][2] = {
      {"x + 1", only},
      {"2π", only},
      {"sqrt(4)", only},
      {"√4", only},
      {"1e5", only},
      {"3 < 4", only},
      {"1,5", only},
      {"   ", only},
      // A division sign with nothing before it is left as words.
      {"÷2", only},
      {"6 / (3 - 3) + 1", "division by zero"},
      {"2^65", "exponents are limited to 64 in size"},
      {"0^-1", "division by zero (zero to a negative power)"},
      {"(-8)^(1/3)", "a non-integer power of a number that is not positive"},
      {"(2 + 3", "unbalanced parentheses"},
      {"2 3", "cannot read the expression (unexpected text at the end)"},
  };
  for (const auto& [expression, message] : cases) {
    const std::string text = request(expression);
    const std::string full = "Evaluate an arithmetic expression (order of operations): " + message + ".";
    const proc_cases::Refused refused[] = {{text.c_str(), full.c_str()}};
    proc_cases::expect_refused(refused);
  }
  // Input coercion measures the text before the procedure sees it.
  const std::string too_long = request(std::string(201, '1'));
  const proc_cases::Refused coerced[] = {{too_long.c_str(), "expression: allows at most 200 entries, got 201."}};
  proc_cases::expect_refused(coerced);
}

// 321 digits pass the reader's size limit, but the value is no double.
TEST(OrderOfOperations, RefusesAValueBeyondTheRangeOfDoubles) {
  const std::string huge = request("10^64 * 10^64 * 10^64 * 10^64 * 10^64");
  const proc_cases::Refused refused[] = {
      {huge.c_str(),
       "Evaluate an arithmetic expression (order of operations): with these inputs, value comes out larger than the "
       "largest number this program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(refused);
}

}  // namespace
