// Fraction arithmetic end to end through the embedded pack: exact results
// in lowest terms, the refusals, and the check handed wrong answers.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The operands are pasted in as bare JSON numbers, so "-2" arrives as the number -2, while op is
// put in quotes. Nothing is escaped, so the arguments must already be valid JSON text.
std::string request(const char* a, const char* b, const char* c, const char* d, const char* op) {
  return std::string(R"({"key": "fraction_arithmetic", "inputs": {"a": )") + a + R"(, "b": )" + b + R"(, "c": )" + c +
         R"(, "d": )" + d + R"(, "op": ")" + op + R"("}})";
}

TEST(FractionArithmetic, GivesTheResultInLowestTermsWithAPositiveDenominator) {
  // The row owns its request as a std::string because request() returns a temporary; the c_str()
  // taken in the loop then points into the table, which outlives each call.
  struct Case {
    std::string request;
    const char* outputs;
  };
  // The sign moves to the numerator: 1/(-2) + 1/3 is (3 - 2)/(-6), reported as -1/6. A zero result
  // is reduced to 0/1, as 1/2 - 1/2 shows.
  const Case cases[] = {
      {request("3", "4", "5", "6", "+"), "numerator=19.0 denominator=12.0 value=1.5833333333333333"},
      {request("2", "3", "9", "10", "*"), "numerator=3.0 denominator=5.0 value=0.6"},
      {request("7", "8", "1", "6", "-"), "numerator=17.0 denominator=24.0 value=0.7083333333333334"},
      {request("1", "-2", "1", "3", "+"), "numerator=-1.0 denominator=6.0 value=-0.16666666666666666"},
      {request("1", "2", "1", "2", "-"), "numerator=0.0 denominator=1.0 value=0.0"},
      {request("1", "2", "-1", "4", "/"), "numerator=-2.0 denominator=1.0 value=-2.0"},
      // A zero second fraction is accepted by every operation but "/".
      {request("-3", "-4", "0", "5", "+"), "numerator=3.0 denominator=4.0 value=0.75"},
      {request("-3", "-4", "0", "5", "*"), "numerator=0.0 denominator=1.0 value=0.0"},
  };
  for (const Case& c : cases) {
    const proc_cases::Solved solved[] = {{c.request.c_str(), c.outputs}};
    proc_cases::expect_solved(solved);
  }
}

// The last row, 1/0 divided by 0/3, has both faults and expects the denominator message. In 5/6
// divided by 0/3 both denominators are nonzero, so only there is the second fraction's value of 0
// the reason.
TEST(FractionArithmetic, RefusesZeroDenominatorsBeforeDivisionByZero) {
  const char* denominator = "Arithmetic with fractions: a denominator must not be 0.";
  struct Case {
    std::string request;
    const char* message;
  };
  const Case cases[] = {
      {request("5", "6", "0", "3", "/"), "Arithmetic with fractions: division by the fraction 0."},
      {request("1", "0", "1", "2", "+"), denominator},
      {request("1", "2", "1", "0", "*"), denominator},
      {request("1", "0", "0", "3", "/"), denominator},
  };
  for (const Case& c : cases) {
    const proc_cases::Refused refused[] = {{c.request.c_str(), c.message}};
    proc_cases::expect_refused(refused);
  }
}

}  // namespace
