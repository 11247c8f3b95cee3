// The values of sin, cos and tan from one of them, and the trigonometric
// equations over one turn, end to end through the embedded pack.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The given ratio fixes the size of the others and the quadrant fixes their signs. For sin 0.6 in
// quadrant 2, cos is -sqrt(1 - 0.36) = -0.8, tan is 0.6 / -0.8 = -0.75, sin2 is 2 · 0.6 · -0.8 =
// -0.96 and cos2 is 0.64 - 0.36 = 0.28. The expected texts keep the rounding of the doubles, so
// tan reads -0.7499999999999999 there.
TEST(TrigValuesFromOne, GivesEveryValueWithTheQuadrantsSigns) {
  // The tan = 2 row needs the quadrant most: a positive tangent fits quadrants 1 and 3, and only
  // the 3 makes both sine and cosine negative. In the rows with a huge tangent the sine rounds to
  // 1, yet the tiny cosine must keep its digits, since sin2 is twice their product.
  const proc_cases::Solved cases[] = {
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": 0.6, "quadrant": 2}})",
       "sin=0.6 cos=-0.8 tan=-0.7499999999999999 sin2=-0.96 cos2=0.2800000000000001"},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "cos", "value": -0.38461538461538464, "quadrant": 3}})",
       "sin=-0.9230769230769231 cos=-0.38461538461538464 tan=2.4 sin2=0.7100591715976332 cos2=-0.7041420118343197"},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": 2, "quadrant": 3}})",
       "sin=-0.8944271909999159 cos=-0.4472135954999579 tan=2.0 sin2=0.7999999999999999 cos2=-0.6"},
      // tan is always s / c, so it may differ from the given value.
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": -0.75, "quadrant": 4}})",
       "sin=-0.6000000000000001 cos=0.8 tan=-0.7500000000000001 sin2=-0.9600000000000002 cos2=0.27999999999999997"},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": 1e150, "quadrant": 1}})",
       "sin=1.0 cos=1e-150 tan=1e+150 sin2=2e-150 cos2=-1.0"},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": 1.3407807929942596e154, "quadrant": 1}})",
       "sin=1.0 cos=7.458340731200208e-155 tan=1.3407807929942594e+154 sin2=1.4916681462400417e-154 cos2=-1.0"},
  };
  proc_cases::expect_solved(cases);
}

// A value is refused for its size, for lying on an axis, or for a sign the quadrant rules out,
// each with its own words.
TEST(TrigValuesFromOne, RefusesValuesTheQuadrantContradicts) {
  const std::string name = "Trigonometric values from one value and the quadrant: ";
  // Shared by the rows for 1, -1, -0.0 and 1.5. The sign of 1 in quadrant 1 and of -1 in quadrant
  // 3 is right, so only the strict bound refuses them.
  const std::string strictly =
      name + "a sine or cosine strictly inside a quadrant lies strictly between -1 and 1 and is not 0.";
  // Tangent has no bound of 1, so zero is its only axis value here. The row gives -0.0, which
  // equals 0 and must get this message, not one about its sign.
  const std::string axis = name + "tan = 0 is on an axis, not inside a quadrant.";
  // The sign messages state what the quadrant demands, not what was given: this one answers a sine
  // of +0.6.
  const std::string sine = name + "sine is negative in quadrant 3.";
  const std::string cosine = name + "cosine is negative in quadrant 2.";
  const std::string tangent = name + "tangent is negative in quadrant 2.";
  // 1e999 is past the largest double, about 1.8e308. Infinity also lies outside -1 to 1, so this
  // row holds the finite test ahead of the range test.
  const std::string finite = name + "value must be a finite number.";
  // The rows take c_str() pointers, so the strings stay named locals that outlive the call below.
  const proc_cases::Refused cases[] = {
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": 0.6, "quadrant": 3}})", sine.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "cos", "value": 0.5, "quadrant": 2}})", cosine.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": 1, "quadrant": 2}})", tangent.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": 1, "quadrant": 1}})", strictly.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": -1, "quadrant": 3}})", strictly.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "cos", "value": -0.0, "quadrant": 2}})", strictly.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": 1.5, "quadrant": 1}})", strictly.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": -0.0, "quadrant": 1}})", axis.c_str()},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "sin", "value": 1e999, "quadrant": 1}})", finite.c_str()},
  };
  proc_cases::expect_refused(cases);
}

// The cosine is 1 / hypot(1, tan): a tangent whose square would overflow
// still gives every value.
TEST(TrigValuesFromOne, ATangentWhoseSquareWouldOverflowIsAnswered) {
  // 1.4e154 squared is 1.96e308, past the largest double, while its cosine 1 / 1.4e154 = 7.14e-155
  // fits easily. In the quadrant 2 row, tan comes back as -9.999999999999999e+299 because it is
  // divided out again from the rounded cosine.
  const proc_cases::Solved cases[] = {
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": 1.4e154, "quadrant": 1}})",
       "sin=1.0 cos=7.142857142857143e-155 tan=1.4e+154 sin2=1.4285714285714286e-154 cos2=-1.0"},
      {R"({"key": "trig_values_from_one", "inputs": {"func": "tan", "value": -1e300, "quadrant": 2}})",
       "sin=1.0 cos=-1e-300 tan=-9.999999999999999e+299 sin2=-2e-300 cos2=-1.0"},
  };
  proc_cases::expect_solved(cases);
}

// Solves func(n·x) = k for x from 0 up to but not including a full turn, so sin x = 0 gives 0 and
// 180, not 360. Rows that leave out n or unit get 1 and degrees.
TEST(TrigEquation, GivesEverySolutionOverOneTurn) {
  // Each base angle repeats every period and is then divided by n. For tan with k = 1 and n = 2,
  // the base 45 and period 180 give (45 + 180j) / 2 = 22.5, 112.5, 202.5 and 292.5. For cos with k
  // = 0.5 and n = 12, the bases 60 and 300 give 5 + 30j and 25 + 30j, 24 roots merged in ascending
  // order.
  const proc_cases::Solved cases[] = {
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 0.5, "n": 1, "unit": "degrees"}})",
       "count=2.0 solutions=[30.000000000000004,150.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "cos", "k": 0.5, "unit": "radians"}})",
       "count=2.0 solutions=[1.0471975511965979,5.235987755982989]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "tan", "k": 1, "n": 2}})",
       "count=4.0 solutions=[22.5,112.5,202.5,292.5]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "tan", "k": 1, "n": 3}})",
       "count=6.0 solutions=[15.0,75.0,135.0,195.0,255.0,315.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 0, "unit": "radians"}})",
       "count=2.0 solutions=[0.0,3.141592653589793]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "tan", "k": 0}})", "count=2.0 solutions=[0.0,180.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "tan", "k": -1}})", "count=2.0 solutions=[135.0,315.0]"},
      // At ±1 the two bases coincide: one root per period.
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 1}})", "count=1.0 solutions=[90.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": -1}})", "count=1.0 solutions=[270.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "cos", "k": 1}})", "count=1.0 solutions=[0.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "cos", "k": -1}})", "count=1.0 solutions=[180.0]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 1, "n": 3}})",
       "count=3.0 solutions=[30.0,150.0,270.0]"},
      // No solution is an answer, not a refusal.
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 1.3333333333333333}})",
       "count=0.0 solutions=[]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 1.0000000000000002}})",
       "count=0.0 solutions=[]"},
      // A base a hair below 360 is 0; one a little farther is kept.
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": -1e-12}})",
       "count=2.0 solutions=[0.0,180.0000000000573]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": -1e-10}})",
       "count=2.0 solutions=[180.0000000057296,359.9999999942704]"},
      {R"({"key": "trig_equation_interval", "inputs": {"func": "cos", "k": 0.5, "n": 12}})",
       "count=24.0 solutions=[5.000000000000001,25.0,35.0,55.0,65.0,85.0,95.0,115.0,125.0,145.0,155.0,175.0,185.0,"
       "205.0,215.0,235.0,245.0,265.0,275.0,295.0,305.0,325.0,335.0,355.0]"},
  };
  proc_cases::expect_solved(cases);
}

// Only a k that is not finite is refused; a finite one, however large, is answered.
TEST(TrigEquation, RefusesAValueThatIsNotFiniteAndSolvesTanNearItsPoles) {
  const std::string name = "Solve a trigonometric equation over one full turn: ";
  const std::string finite = name + "k must be a finite number.";
  const proc_cases::Refused cases[] = {
      {R"({"key": "trig_equation_interval", "inputs": {"func": "sin", "k": 1e999}})", finite.c_str()},
  };
  proc_cases::expect_refused(cases);
  // Near its poles the check measures sin − k·cos against hypot(1, k), so
  // solutions a rounding error from 90 and 270 degrees are confirmed.
  const proc_cases::Solved near_the_poles[] = {
      {R"({"key": "trig_equation_interval", "inputs": {"func": "tan", "k": 1e300}})",
       "count=2.0 solutions=[90.0,270.0]"},
  };
  // In doubles the cosine of 90 degrees is about 6.1e-17, so tan there is near 1.6e16, nowhere
  // close to 1e300. Measured the other way, 1 - 1e300 · 6.1e-17 is about -6.1e283, and divided by
  // hypot(1, 1e300) it is only about -6.1e-17.
  proc_cases::expect_solved(near_the_poles);
}

}  // namespace
