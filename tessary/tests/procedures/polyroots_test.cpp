// The quadratic, discriminant, cubic and quartic capabilities end to end
// through the embedded pack: roots in their order, real and complex, the
// refusals in the order of the coefficient checks, and the answers that are
// withheld or not computed.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

TEST(QuadraticRoots, RealRepeatedAndComplexRoots) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": -5, "c": 6}})", "x1=2.0 x2=3.0 discriminant=1.0"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 2, "b": 3, "c": -2}})", "x1=-2.0 x2=0.5 discriminant=25.0"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 3, "b": 0, "c": -12}})", "x1=-2.0 x2=2.0 discriminant=144.0"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 2, "c": 1}})", "x1=-1.0 x2=-1.0 discriminant=0.0"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 3, "c": 0}})", "x1=-3.0 x2=0.0 discriminant=9.0"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 0, "c": 4}})",
       R"(x1={"re":0.0,"im":2.0} x2={"re":0.0,"im":-2.0} discriminant=-16.0)"},
      {R"({"key": "quadratic_roots", "inputs": {"a": -1, "b": 0, "c": -4}})",
       R"(x1={"re":0.0,"im":2.0} x2={"re":0.0,"im":-2.0} discriminant=-16.0)"},
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 2, "c": 5}})",
       R"(x1={"re":-1.0,"im":2.0} x2={"re":-1.0,"im":-2.0} discriminant=-16.0)"},
      // The small root keeps its digits beside the large one.
      {R"({"key": "quadratic_roots", "inputs": {"a": 1e-8, "b": 1, "c": 1}})",
       "x1=-99999998.99999999 x2=-1.0000000100000002 discriminant=0.99999996"},
  };
  proc_cases::expect_solved(cases);
  const char* overflow[] = {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 1e200, "c": 1}})"};
  proc_cases::expect_withheld(overflow);
}

TEST(QuadraticDiscriminant, NamesTheNatureFromTheComputedSign) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 4, "c": 4}})",
       R"(discriminant=0.0 nature="one repeated real root")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 2, "b": 1, "c": -3}})",
       R"(discriminant=25.0 nature="two distinct real roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 0, "c": 4}})",
       R"(discriminant=-16.0 nature="two complex conjugate roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 0.2, "c": 0.01}})",
       R"(discriminant=6.938893903907228e-18 nature="two distinct real roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 1.4, "c": 0.49}})",
       R"(discriminant=-2.220446049250313e-16 nature="two complex conjugate roots")"},
  };
  proc_cases::expect_solved(cases);
  const char* overflow[] = {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 1e200, "c": 1}})"};
  proc_cases::expect_withheld(overflow);
}

TEST(QuadraticCoefficients, FiniteFirstThenTheLeadingZero) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "quadratic_roots", "inputs": {"a": 0, "b": 2, "c": 1}})",
       "Roots of a quadratic equation: a must not be 0: with a = 0 the equation is linear, not quadratic."},
      {R"({"key": "quadratic_roots", "inputs": {"a": -0.0, "b": 2, "c": 1}})",
       "Roots of a quadratic equation: a must not be 0: with a = 0 the equation is linear, not quadratic."},
      {R"({"key": "quadratic_roots", "inputs": {"a": 0, "b": 2, "c": 1e999}})",
       "Roots of a quadratic equation: c must be a finite real number."},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 1e999, "c": -1e999}})",
       "Discriminant of a quadratic: b must be a finite real number."},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 0, "b": 1, "c": 1}})",
       "Discriminant of a quadratic: a must not be 0: with a = 0 the equation is linear, not quadratic."},
  };
  proc_cases::expect_refused(cases);
}

TEST(CubicRoots, RealRootsAscendThenComplexPairs) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -6, "c": 11, "d": -6}})", "x1=1.0 x2=2.0 x3=3.0"},
      {R"({"key": "cubic_roots", "inputs": {"a": 2, "b": -4, "c": -22, "d": 24}})", "x1=-3.0 x2=1.0 x3=4.0"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": -1}})",
       R"(x1=1.0 x2={"re":-0.5,"im":0.8660254037844386} x3={"re":-0.5,"im":-0.8660254037844386})"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -1, "c": 1, "d": -1}})",
       R"(x1=1.0 x2={"re":0.0,"im":1.0} x3={"re":0.0,"im":-1.0})"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": 0}})", "x1=0.0 x2=0.0 x3=0.0"},
  };
  proc_cases::expect_solved(cases);
  const proc_cases::Refused refused[] = {
      {R"({"key": "cubic_roots", "inputs": {"a": 0, "b": 1, "c": 2, "d": 3}})",
       "Roots of a cubic equation: a must not be 0: with a = 0 the equation has a lower degree."},
      {R"({"key": "cubic_roots", "inputs": {"a": 0, "b": 1, "c": 2, "d": 1e999}})",
       "Roots of a cubic equation: d must be a finite real number."},
  };
  proc_cases::expect_refused(refused);
}

// A triple root does not converge in 200 sweeps: not a refusal of the
// input, but a computation that could not be finished.
TEST(CubicRoots, TripleRootIsNotAnswered) {
  const char* requests[] = {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -3, "c": 3, "d": -1}})"};
  proc_cases::expect_unanswered(requests);
}

TEST(QuarticRoots, FourRootsCountedWithMultiplicity) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": 0, "e": 4}})",
       "x1=-2.0 x2=-1.0 x3=1.0 x4=2.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": 0, "e": -1}})",
       R"(x1=-1.0 x2=1.0 x3={"re":0.0,"im":1.0} x4={"re":0.0,"im":-1.0})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": 0, "e": 1}})",
       R"(x1={"re":-0.7071067811865476,"im":0.7071067811865476} x2={"re":-0.7071067811865476,"im":-0.7071067811865476} )"
       R"(x3={"re":0.7071067811865476,"im":0.7071067811865476} x4={"re":0.7071067811865476,"im":-0.7071067811865476})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -7, "c": 17, "d": -17, "e": 6}})",
       "x1=1.0 x2=1.0 x3=2.0 x4=3.0"},
  };
  proc_cases::expect_solved(cases);
  const proc_cases::Refused refused[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": -0.0, "b": 1, "c": 2, "d": 3, "e": 4}})",
       "Roots of a quartic equation: a must not be 0: with a = 0 the equation has a lower degree."},
      {R"({"key": "quartic_roots", "inputs": {"a": 0, "b": 1, "c": 2, "d": 3, "e": 1e999}})",
       "Roots of a quartic equation: e must be a finite real number."},
  };
  proc_cases::expect_refused(refused);
}

// The iteration leaves a quadruple root at 0 near 2e-31, which no check
// can confirm; the zero roots are then split off exactly and the rest
// solved again.
TEST(QuarticRoots, RootsAtZeroAreExact) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": 0, "e": 0}})",
       "x1=0.0 x2=0.0 x3=0.0 x4=0.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": -2.5, "b": 0, "c": 0, "d": 0, "e": 0}})",
       "x1=0.0 x2=0.0 x3=0.0 x4=0.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 1, "c": 0, "d": 0, "e": 0}})",
       "x1=-1.0 x2=0.0 x3=0.0 x4=0.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -3, "c": 0, "d": 0, "e": 0}})",
       "x1=0.0 x2=0.0 x3=0.0 x4=3.0"},
      // Roots at 0 that the iteration already gives exactly stay as they are.
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 1, "d": 0, "e": 0}})",
       R"(x1=0.0 x2=0.0 x3={"re":0.0,"im":1.0} x4={"re":0.0,"im":-1.0})"},
  };
  proc_cases::expect_solved(cases);
  // A quadruple root elsewhere still does not converge in 200 sweeps.
  const char* requests[] = {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -4, "c": 6, "d": -4, "e": 1}})"};
  proc_cases::expect_unanswered(requests);
}

}  // namespace
