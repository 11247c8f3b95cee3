// The geometric series, partial fractions, three linear equations and the
// integer factoring end to end through the embedded pack.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// The closed form is a / (1 - r), so a = 8 with r = 0.5 gives 8 / 0.5 = 16, and a = 3 with r =
// -0.5 gives 3 / 1.5 = 2.
TEST(InfiniteGeometricSeries, SumsWhenTheRatioIsBelowOneInSize) {
  // The ratio 0.333333 is not quite 1/3, so the first sum is 6 / 0.666667 = 8.9999955..., just
  // short of 9. With r = 0 the series is its first term alone, and a = 0 is an answer of 0, not a
  // refusal.
  const proc_cases::Solved cases[] = {
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 6, "r": 0.333333}})", "sum=8.99999550000225"},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 5, "r": 0}})", "sum=5.0"},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 0, "r": 0.9}})", "sum=0.0"},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 3, "r": -0.5}})", "sum=2.0"},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 8, "r": 0.5}})", "sum=16.0"},
  };
  proc_cases::expect_solved(cases);
  // The bound is strict: r = 1 and r = -1 are refused in the same words as ratios beyond them.
  const char* diverges = "Sum of an infinite geometric series: the series diverges unless |r| < 1.";
  // The row with a = 1e999 and r = 2 breaks two rules at once and expects the message about a, so
  // finiteness has to be reported before divergence. The same holds for r = -1e999, whose size is
  // also above 1.
  const proc_cases::Refused refused[] = {
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 2, "r": 1.5}})", diverges},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 1, "r": 1}})", diverges},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 1, "r": -1}})", diverges},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": -2, "r": -2}})", diverges},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 1e999, "r": 2}})",
       "Sum of an infinite geometric series: a must be a finite number."},
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 1, "r": -1e999}})",
       "Sum of an infinite geometric series: r must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // The sum overflows the doubles.
  const proc_cases::Refused overflow_refused[] = {
      {R"({"key": "infinite_geometric_series", "inputs": {"a": 1e308, "r": 0.5}})",
       "Sum of an infinite geometric series: with these inputs, sum comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  // Both inputs are finite and |r| < 1, so the input rules let them through. The sum would be
  // 1e308 / 0.5 = 2e308, above the largest double (about 1.8e308), and the refusal names the
  // output instead of an input.
  proc_cases::expect_refused(overflow_refused);
}

// The outputs satisfy (px + q) / ((x - r1)(x - r2)) = A / (x - r1) + B / (x - r2), so A = (p·r1 +
// q) / (r1 - r2) and B = (p·r2 + q) / (r2 - r1). In the first row A = 6 / 3 = 2 and B = -9 / -3 =
// 3.
TEST(PartialFractions, CoverUpRuleOverTwoDistinctFactors) {
  // In the zero numerator row, A worked out directly in doubles would be 0 / (1 - 2) = -0.0, but
  // the expected text has no minus sign.
  const proc_cases::Solved cases[] = {
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 5, "q": 1, "r1": 1, "r2": -2}})", "A=2.0 B=3.0"},
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 3, "q": 5, "r1": 2, "r2": -1}})",
       "A=3.6666666666666665 B=-0.6666666666666666"},
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 0, "q": 0, "r1": 1, "r2": 2}})", "A=0.0 B=0.0"},
  };
  proc_cases::expect_solved(cases);
  const char* repeated =
      "Partial fractions (two distinct linear factors): the two linear factors must be different (repeated factors "
      "need another form).";
  // 0.0 and -0.0 compare equal, so they count as a repeated root. In the last row q and r1 are
  // both out of range, and the message must name q.
  const proc_cases::Refused refused[] = {
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 2, "q": 3, "r1": 4, "r2": 4}})", repeated},
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 2, "q": 3, "r1": 0.0, "r2": -0.0}})", repeated},
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 2, "q": 1e999, "r1": 1e999, "r2": 1}})",
       "Partial fractions (two distinct linear factors): q must be a finite number."},
  };
  proc_cases::expect_refused(refused);
  // Roots one unit in the last place apart: the quotients overflow.
  const proc_cases::Refused overflow_refused[] = {
      {R"({"key": "partial_fractions_linear", "inputs": {"p": 1e300, "q": 0, "r1": 1, "r2": 1.0000000000000002}})",
       "Partial fractions (two distinct linear factors): with these inputs, A comes out larger than the largest number "
       "this program can represent (about 1e308)."},
  };
  // The roots differ, so the repeated-factor rule does not apply. Their gap is about 2.2e-16,
  // which makes A about -1e300 / 2.2e-16, or -4.5e315. B overflows too, but the message names A,
  // the first output.
  proc_cases::expect_refused(overflow_refused);
}

TEST(LinearSystem, SolvesExactlyOnTheEntriesAsWritten) {
  // The first row passes the matrix as text, with semicolons between rows and spaces between
  // numbers; the others pass nested lists.
  const proc_cases::Solved cases[] = {
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": "1 1 1 6; 2 -1 1 3; 1 2 -1 2"}})", "x=1.0 y=2.0 z=3.0"},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[2, 1, -1, 8], [-3, -1, 2, -11], [-2, 1, 2, -3]]}})",
       "x=2.0 y=3.0 z=-1.0"},
      // The first pivot needs a row swap.
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[0, 1, 1, 2], [1, 0, 1, 2], [1, 1, 0, 2]]}})",
       "x=1.0 y=1.0 z=1.0"},
      // x = -10/3, y = 20/3, z = 0 exactly, as the decimals say.
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[0.1, 0.2, 0.3, 1], [0.4, 0.5, 0.6, 2], [0.7, 0.8, 1.0, 3]]}})",
       "x=-3.3333333333333335 y=6.666666666666667 z=0.0"},
  };
  proc_cases::expect_solved(cases);
  // One message covers both ways to be singular. In the first row the second equation is twice the
  // first, leaving infinitely many solutions; in the second, equal left sides are set to 4 and to
  // 5, leaving none.
  const char* singular = "System of three linear equations: the system has no unique solution (its determinant is 0).";
  const char* shape =
      "System of three linear equations: the augmented matrix must have 3 rows of 4 numbers (a, b, c | d).";
  // The shape is strict even where the excess would change nothing: a fourth row of zeros and a
  // fifth column of zeros are both refused.
  const proc_cases::Refused refused[] = {
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 1, 1, 1], [2, 2, 2, 2], [1, -1, 0, 0]]}})",
       singular},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 2, 3, 4], [1, 2, 3, 5], [0, 0, 1, 1]]}})",
       singular},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 1, 1, 6], [2, -1, 1, 3]]}})", shape},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 1, 1, 6], [2, -1, 1, 3], [1, 2, -1, 2], [0, 0, 0, 0]]}})",
       shape},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 1, 1], [2, -1, 1], [1, 2, -1]]}})", shape},
      {R"({"key": "linear_system_3x3", "inputs": {"augmented": [[1, 1, 1, 6, 0], [2, -1, 1, 3, 0], [1, 2, -1, 2, 0]]}})",
       shape},
  };
  proc_cases::expect_refused(refused);
}

// The result is g(px + q)(rx + s). Since g takes the sign of a, p and r stay positive: -2x² + 8
// gives g = -2 with (x + 2)(x - 2). In these rows the factor with the smaller root comes first, so
// (4x + 3), root -3/4, precedes (3x - 4), root 4/3.
TEST(FactorQuadratic, CommonFactorWithTheSignOfAThenPrimitiveFactors) {
  // For 6, 5, -6 the discriminant is 25 + 144 = 169 = 13², giving roots -3/2 and 2/3. In the last
  // row it is about 6.4e19, and a itself is an odd number above 2^53 that no double holds, so a
  // must stay an integer from the request onward.
  const proc_cases::Solved cases[] = {
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 6, "b": 5, "c": -6}})",
       R"t(g=1.0 p=2.0 q=3.0 r=3.0 s=-2.0 factored="(2x + 3)(3x - 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 6, "b": 13, "c": 6}})",
       R"t(g=1.0 p=2.0 q=3.0 r=3.0 s=2.0 factored="(2x + 3)(3x + 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 12, "b": -7, "c": -12}})",
       R"t(g=1.0 p=4.0 q=3.0 r=3.0 s=-4.0 factored="(4x + 3)(3x - 4)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 2, "b": 0, "c": -8}})",
       R"t(g=2.0 p=1.0 q=2.0 r=1.0 s=-2.0 factored="2(x + 2)(x - 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": -2, "b": 0, "c": 8}})",
       R"t(g=-2.0 p=1.0 q=2.0 r=1.0 s=-2.0 factored="-2(x + 2)(x - 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": -6, "b": -5, "c": 6}})",
       R"t(g=-1.0 p=2.0 q=3.0 r=3.0 s=-2.0 factored="-(2x + 3)(3x - 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 1, "b": 3, "c": 0}})",
       R"t(g=1.0 p=1.0 q=3.0 r=1.0 s=0.0 factored="(x + 3)(x)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": -3, "b": 6, "c": 0}})",
       R"t(g=-3.0 p=1.0 q=0.0 r=1.0 s=-2.0 factored="-3(x)(x - 2)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": -4, "b": 4, "c": -1}})",
       R"t(g=-1.0 p=2.0 q=-1.0 r=2.0 s=-1.0 factored="-(2x - 1)(2x - 1)")t"},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 5, "b": 0, "c": 0}})",
       R"t(g=5.0 p=1.0 q=0.0 r=1.0 s=0.0 factored="5(x)(x)")t"},
      // The discriminant leaves 64 bits and stays exact.
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 999999943999999559, "b": -2000000224, "c": -15}})",
       R"t(g=1.0 p=1000000007.0 q=3.0 r=999999937.0 s=-5.0 factored="(1000000007x + 3)(999999937x - 5)")t"},
  };
  proc_cases::expect_solved(cases);
  const char* no_factors =
      "Factor a quadratic over the integers: this quadratic does not factor over the integers (its discriminant is "
      "not a perfect square).";
  // The discriminants of the first three rows are -31, -4 and 5, so complex roots and irrational
  // real ones share a message. With a = 0 the discriminant is 1, a perfect square, so that case
  // needs its own rule.
  const proc_cases::Refused refused[] = {
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 2, "b": 3, "c": 5}})", no_factors},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 1, "b": 0, "c": 1}})", no_factors},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 1, "b": 1, "c": -1}})", no_factors},
      {R"({"key": "factor_quadratic_integer", "inputs": {"a": 0, "b": 1, "c": 1}})",
       "Factor a quadratic over the integers: a must not be 0 (not a quadratic)."},
  };
  proc_cases::expect_refused(refused);
}

}  // namespace
