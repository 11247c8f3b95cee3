// The rational and radical equations end to end through the embedded pack:
// exact candidates, exact tests of the excluded values and of the sign of
// the right side, and the extraneous roots reported.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Clearing a/(x + b) = c/(x + d) gives a(x + d) = c(x + b), so x = (cb - ad)/(a - c). In the first
// row that is (2*1 - 3*(-4))/(3 - 2) = 14, and in the second (3*(-2) - 5*6)/(5 - 3) = -18.
TEST(RationalEquation, SolvesTheClearedEquationExactly) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "rational_equation", "inputs": {"a": 3, "b": 1, "c": 2, "d": -4}})", "x=14.0"},
      {R"({"key": "rational_equation", "inputs": {"a": 5, "b": -2, "c": 3, "d": 6}})", "x=-18.0"},
      // Exactly -1/10 before the conversion.
      {R"({"key": "rational_equation", "inputs": {"a": 0.1, "b": 0.2, "c": 0.3, "d": 0.4}})", "x=-0.1"},
      {R"({"key": "rational_equation", "inputs": {"a": 1.5, "b": -2.25, "c": -0.5, "d": 3.125}})", "x=-1.78125"},
  };
  proc_cases::expect_solved(cases);
}

// A candidate is extraneous when it equals -b or -d. That happens when a = 0 (x = -b), when c = 0
// (x = -d) and when b = d. For a = 1, b = 2, c = 3, d = 2 the candidate is (6 - 2)/(1 - 3) = -2,
// where both denominators vanish. With a = c there is no candidate to test, so that refusal has
// its own message.
TEST(RationalEquation, RefusesEqualNumeratorsAndAnExtraneousCandidate) {
  const char* equal =
      "Rational equation a/(x + b) = c/(x + d): no unique solution (equal numerators: no solution or the same "
      "expression on both sides).";
  auto extraneous = [](const char* x) {
    return std::string("Rational equation a/(x + b) = c/(x + d): no solution: the only candidate x = ") + x +
           " makes a denominator 0 (extraneous).";
  };
  // These strings are named locals so that the text behind each c_str() in the table stays alive
  // through the expect_refused call.
  const std::string minus_one = extraneous("-1");
  const std::string minus_two = extraneous("-2");
  const std::string minus_five = extraneous("-5");
  const std::string zero = extraneous("0");
  // The message shows the candidate with six significant digits: the exact value here is -1234567.
  const std::string large = extraneous("-1.23457e+06");
  const std::string tenth = extraneous("-0.1");
  const proc_cases::Refused cases[] = {
      {R"({"key": "rational_equation", "inputs": {"a": 2, "b": 1, "c": 2, "d": 3}})", equal},
      {R"({"key": "rational_equation", "inputs": {"a": 0, "b": 5, "c": 0, "d": 7}})", equal},
      {R"({"key": "rational_equation", "inputs": {"a": 0, "b": 1, "c": 4, "d": -2}})", minus_one.c_str()},
      {R"({"key": "rational_equation", "inputs": {"a": 1, "b": 2, "c": 3, "d": 2}})", minus_two.c_str()},
      {R"({"key": "rational_equation", "inputs": {"a": 1, "b": 0, "c": 0, "d": 5}})", minus_five.c_str()},
      {R"({"key": "rational_equation", "inputs": {"a": 0, "b": 0, "c": 1, "d": 5}})", zero.c_str()},
      {R"({"key": "rational_equation", "inputs": {"a": 0, "b": 1234567, "c": 1, "d": 0}})", large.c_str()},
      // In doubles the candidate would miss -0.1 by one unit in the last place.
      {R"({"key": "rational_equation", "inputs": {"a": 0, "b": 0.1, "c": 3, "d": 1}})", tenth.c_str()},
      {R"({"key": "rational_equation", "inputs": {"a": 1e999, "b": 1, "c": 1, "d": 1}})",
       "Rational equation a/(x + b) = c/(x + d): a must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// Squaring gives c^2 x^2 + (2cd - a)x + (d^2 - b) = 0. At any root of it ax + b equals (cx + d)^2
// and so cannot be negative, which leaves the sign of cx + d as the one thing that separates a
// solution from an extraneous root. For a = 2, b = 3, c = 1, d = 0 the equation is x^2 - 2x - 3 =
// 0 with roots 3 and -1, and the right side x rejects -1.
TEST(RadicalEquation, KeepsTheRootsWhereTheRightSideIsNotNegative) {
  // Finding no solution is an answer here, not a refusal: count is 0 and the rejected root, if
  // there is one, is still listed. For a = 1, b = 4, c = 0, d = -2 the linear equation gives x =
  // 0, but the right side is -2. For a = 1, b = -2, c = 1, d = -1 the equation is x^2 - 3x + 3 = 0
  // with discriminant -3, so both lists are empty.
  const proc_cases::Solved cases[] = {
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 3, "c": 1, "d": 0}})",
       "count=1.0 solutions=[3.0] extraneous=[-1.0]"},
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": 7, "c": 1, "d": -5}})",
       "count=1.0 solutions=[9.0] extraneous=[2.0]"},
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": -1, "c": 1, "d": -1}})",
       "count=2.0 solutions=[1.0,2.0] extraneous=[]"},
      {R"({"key": "radical_equation", "inputs": {"a": 3, "b": -2, "c": -1, "d": 4}})",
       "count=1.0 solutions=[2.0] extraneous=[9.0]"},
      // c = 0: the squared equation is linear.
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": 4, "c": 0, "d": -2}})",
       "count=0.0 solutions=[] extraneous=[0.0]"},
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": -4, "c": 0, "d": 1}})",
       "count=1.0 solutions=[5.0] extraneous=[]"},
      // A right side of exactly 0 is kept.
      {R"({"key": "radical_equation", "inputs": {"a": -1, "b": 0, "c": 1, "d": 0}})",
       "count=1.0 solutions=[0.0] extraneous=[-1.0]"},
      // A double root is listed once.
      {R"({"key": "radical_equation", "inputs": {"a": 4, "b": 0, "c": 1, "d": 1}})",
       "count=1.0 solutions=[1.0] extraneous=[]"},
      {R"({"key": "radical_equation", "inputs": {"a": 2, "b": 1, "c": 1, "d": 1}})",
       "count=1.0 solutions=[0.0] extraneous=[]"},
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": -2, "c": 1, "d": -1}})",
       "count=0.0 solutions=[] extraneous=[]"},
      // Irrational roots, decided exactly and valued in doubles.
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": 1, "c": 1, "d": 0}})",
       "count=1.0 solutions=[1.618033988749895] extraneous=[-0.6180339887498949]"},
      {R"({"key": "radical_equation", "inputs": {"a": 1, "b": 0, "c": -1, "d": 3}})",
       "count=1.0 solutions=[1.6972243622680054] extraneous=[5.302775637731995]"},
      {R"({"key": "radical_equation", "inputs": {"a": 0.5, "b": 0.3, "c": 2, "d": -0.7}})",
       "count=1.0 solutions=[0.7627231431530475] extraneous=[0.0622768568469525]"},
  };
  proc_cases::expect_solved(cases);
  // The second row has both a = 0 and a d too large for a double. It expects the message about d,
  // so the inputs are tested for being finite before a is tested for 0.
  const proc_cases::Refused refused[] = {
      {R"({"key": "radical_equation", "inputs": {"a": 0, "b": 1, "c": 1, "d": 1}})",
       "Radical equation sqrt(ax + b) = cx + d: a must not be 0 (no x under the root)."},
      {R"({"key": "radical_equation", "inputs": {"a": 0, "b": 1, "c": 1, "d": 1e999}})",
       "Radical equation sqrt(ax + b) = cx + d: d must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // The double root 0.1 of the squared equation: its discriminant is
  // exactly 0 in the decimals as typed.
  const proc_cases::Solved double_root[] = {
      {R"({"key": "radical_equation", "inputs": {"a": 0.4, "b": 0, "c": 1, "d": 0.1}})",
       "count=1.0 solutions=[0.1] extraneous=[]"},
  };
  // Here the squared equation is x^2 - 0.2x + 0.01 = 0 and its discriminant is 0.04 - 0.04. A
  // rounding error in it could turn the one root into two close ones or into none.
  proc_cases::expect_solved(double_root);
}

}  // namespace
