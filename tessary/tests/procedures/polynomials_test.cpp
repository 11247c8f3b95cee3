// Synthetic division, long division and rational roots end to end through
// the embedded pack: exact division of the coefficients as written, the
// order of the refusals, and the rational roots found once each.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Each quotient coefficient is the previous one times r plus the next coefficient, and the last
// such value is the remainder. For [1, 0, -3, 0, 2] and r = 3 that gives 1, 3, 6, 18 and then 2 +
// 54 = 56.
TEST(SyntheticDivision, DividesExactlyAndRoundsEachCoefficientOnce) {
  // The quotient has one coefficient fewer than the dividend once leading zeros are gone: [0, 0,
  // 1, -1] counts as x - 1, so its quotient is [1.0] and not a list padded with zeros.
  const proc_cases::Solved cases[] = {
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [1, -6, 11, -6], "r": 1}})",
       "quotient=[1.0,-5.0,6.0] remainder=0.0"},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [1, 0, -3, 0, 2], "r": 3}})",
       "quotient=[1.0,3.0,6.0,18.0] remainder=56.0"},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [2, 0, 3, -4], "r": -2}})",
       "quotient=[2.0,-4.0,11.0] remainder=-26.0"},
      // 0.1 + 0.2 exactly, not the 0.30000000000000004 of doubles.
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [1, 0.1], "r": 0.2}})",
       "quotient=[1.0] remainder=0.3"},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [0, 0, 1, -1], "r": 1}})",
       "quotient=[1.0] remainder=0.0"},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [0.5, -1.25, 3], "r": 0.75}})",
       "quotient=[0.5,-0.875] remainder=2.34375"},
  };
  proc_cases::expect_solved(cases);
  // Both [0, 5] and [0, 0] shrink to a single coefficient, so the zero polynomial gets the same
  // message as any other constant.
  const char* constant = "Synthetic division and the remainder theorem: the dividend must have degree at least 1.";
  // The degree must be judged after leading zeros are dropped; by its raw length of two, [0, 5]
  // would pass as degree 1.
  const proc_cases::Refused refused[] = {
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [0, 5], "r": 1}})", constant},
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [0, 0], "r": 1}})", constant},
      // A bad r is reported before a dividend of degree 0.
      {R"({"key": "synthetic_division", "inputs": {"coefficients": [0, 5], "r": 1e999}})",
       "Synthetic division and the remainder theorem: r must be a finite number."},
  };
  proc_cases::expect_refused(refused);
}

// The first row in steps: 2x³ + 3x² - x + 5 less 2x(x² + 1) leaves 3x² - 3x + 5, and less 3(x² +
// 1) leaves -3x + 2, which has a lower degree than the divisor and is the remainder.
TEST(PolynomialLongDivision, QuotientAndRemainderFromExactCoefficients) {
  // Zeros inside or at the end of a quotient hold a place and stay, as in [1.0, 0.0] for the
  // quotient x. The last row depends on reading 0.3 as 3/10: the quotient is 10/3 and -97/9, the
  // remainder 1/5 + 97/9 = 494/45, and rounding to doubles comes only after that.
  const proc_cases::Solved cases[] = {
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [2, 3, -1, 5], "divisor": [1, 0, 1]}})",
       "quotient=[2.0,3.0] remainder=[-3.0,2.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [6, -5, 0, 4], "divisor": [2, -3]}})",
       "quotient=[3.0,2.0,3.0] remainder=[13.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 0, 0, 0, -1], "divisor": [1, 1, 1]}})",
       "quotient=[1.0,-1.0,0.0] remainder=[1.0,-1.0]"},
      // The remainder's leading zero is removed; a zero remainder stays one zero.
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 1, 1, 1], "divisor": [1, 1, 1]}})",
       "quotient=[1.0,0.0] remainder=[1.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, -1], "divisor": [1, -1]}})",
       "quotient=[1.0] remainder=[0.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 0, 0, 0], "divisor": [3, 1]}})",
       "quotient=[0.3333333333333333,-0.1111111111111111,0.037037037037037035] remainder=[-0.037037037037037035]"},
      // A dividend of lower degree is all remainder.
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [5], "divisor": [1, 1]}})",
       "quotient=[0.0] remainder=[5.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 2], "divisor": [1, 2, 3]}})",
       "quotient=[0.0] remainder=[1.0,2.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [0, 0, 0], "divisor": [1, 1]}})",
       "quotient=[0.0] remainder=[0.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [0, 0, 2, 4], "divisor": [0, 1, 1]}})",
       "quotient=[2.0] remainder=[2.0]"},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 0.1, 0.2], "divisor": [0.3, 1]}})",
       "quotient=[3.3333333333333335,-10.777777777777779] remainder=[10.977777777777778]"},
  };
  proc_cases::expect_solved(cases);
  // The zero polynomial must be tested before the degree, since [0, 0] reduces to one coefficient
  // and would otherwise be reported as a divisor of too low a degree.
  const proc_cases::Refused refused[] = {
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 2], "divisor": [0, 0]}})",
       "Polynomial long division: the divisor must not be the zero polynomial."},
      {R"({"key": "polynomial_long_division", "inputs": {"dividend": [1, 2], "divisor": [0, 3]}})",
       "Polynomial long division: the divisor must have degree at least 1."},
  };
  proc_cases::expect_refused(refused);
}

// By the rational root theorem a nonzero root in lowest terms has a numerator dividing the last
// nonzero coefficient and a denominator dividing the leading one: 6x² - 5x + 1 can only have ±1
// over 1, 2, 3 or 6, and 1/3 and 1/2 fit. Zero is no such quotient and has to be found from a
// trailing zero coefficient.
TEST(RationalRoots, EveryRationalRootOnceInAscendingOrder) {
  // Count is the number of distinct roots, not the degree: x² + 2x + 1 counts 1. The texts keep
  // the sign in the numerator and leave out a denominator of 1. Coefficients of exactly 10000000
  // are still accepted.
  const proc_cases::Solved cases[] = {
      {R"({"key": "rational_roots", "inputs": {"coefficients": [2, -3, -11, 6]}})",
       R"(count=3.0 roots=[-2.0,0.5,3.0] roots_exact=["-2","1/2","3"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, 0, -7, 6]}})",
       R"(count=3.0 roots=[-3.0,1.0,2.0] roots_exact=["-3","1","2"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [6, -5, 1]}})",
       R"(count=2.0 roots=[0.3333333333333333,0.5] roots_exact=["1/3","1/2"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, 0, -2]}})", "count=0.0 roots=[] roots_exact=[]"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, 2, 1]}})",
       R"(count=1.0 roots=[-1.0] roots_exact=["-1"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, -3, 3, -1]}})",
       R"(count=1.0 roots=[1.0] roots_exact=["1"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [3, 0, 0, 0]}})",
       R"(count=1.0 roots=[0.0] roots_exact=["0"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, -1, 0]}})",
       R"(count=2.0 roots=[0.0,1.0] roots_exact=["0","1"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [0, 2, 1]}})",
       R"(count=1.0 roots=[-0.5] roots_exact=["-1/2"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [10000000, -10000000]}})",
       R"(count=1.0 roots=[1.0] roots_exact=["1"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [10000000, 1]}})",
       R"(count=1.0 roots=[-1e-7] roots_exact=["-1/10000000"])"},
      // (2x - 1)^2 (3x + 2)(x + 3) x (x^2 + 1).
      {R"({"key": "rational_roots", "inputs": {"coefficients": [12, 32, -5, 19, -11, -13, 6, 0]}})",
       R"(count=4.0 roots=[-3.0,-0.6666666666666666,0.0,0.5] roots_exact=["-3","-2/3","0","1/2"])"},
  };
  proc_cases::expect_solved(cases);
}

// End coefficients with very many divisors (448 each for 8648640), roots at
// the edges of the size bounds that let the search skip candidates, and
// roots among thousands of candidates.
// Expected answers from rational_roots_cases.py, a brute-force search.
TEST(RationalRoots, CostlySearchesAndRootsAtTheSizeBounds) {
  // The second row nearly has the root -1: the two large terms cancel and leave -4, so only an
  // exact test rejects it. In the third, the roots of x² - 9999998x - 9999999 can be at most 1 +
  // 9999999 in size, and 9999999 lies just inside; the fourth has the reciprocal roots and tries
  // the lower end. The factor 720x² + x + 720 has a negative discriminant, so it adds divisors to
  // search but no real roots.
  const proc_cases::Solved cases[] = {
      {R"({"key": "rational_roots", "inputs": {"coefficients": [8648640, 1, 1, 1, 1, 1, 1, 1, 8648640]}})",
       "count=0.0 roots=[] roots_exact=[]"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [720720, -1, 1, -1, 1, 720720]}})",
       "count=0.0 roots=[] roots_exact=[]"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1, -9999998, -9999999]}})",
       R"(count=2.0 roots=[-1.0,9999999.0] roots_exact=["-1","9999999"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [9999999, 9999998, -1]}})",
       R"(count=2.0 roots=[-1.0,1.00000010000001e-7] roots_exact=["-1","1/9999999"])"},
      // (x - 1)(x + 1)(2x - 3)(x + 4)(5x - 6)(3x + 7)(7x - 1) x
      {R"({"key": "rational_roots", "inputs": {"coefficients": [210, 733, -1572, -3452, 5304, 2215, -3942, 504, 0]}})",
       R"(count=8.0 roots=[-4.0,-2.3333333333333335,-1.0,0.0,0.14285714285714285,1.0,1.2,1.5] )"
       R"(roots_exact=["-4","-7/3","-1","0","1/7","1","6/5","3/2"])"},
      // Thousands of candidates, so the table of roots modulo the small
      // prime 1021 sieves them: (1021x + 3)(x - 7)(720x² + x + 720), a
      // denominator the prime divides; (2x - 1021)(3x + 5)(720x² + x + 720),
      // a numerator it divides and a negative root.
      {R"({"key": "rational_roots", "inputs": {"coefficients": [735120, -5142659, 712856, -5143701, -15120]}})",
       R"(count=2.0 roots=[-0.002938295788442703,7.0] roots_exact=["-3/1021","7"])"},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [4320, -2198154, -3674333, -2203265, -3675600]}})",
       R"(count=2.0 roots=[-1.6666666666666667,510.5] roots_exact=["-5/3","1021/2"])"},
  };
  proc_cases::expect_solved(cases);
}

// Leading zeros go first, then the whole-number test, the degree and the size.
TEST(RationalRoots, RefusalsInTheirOrder) {
  // The texts are the whole messages, with the capability's title before the reason and a full
  // stop after it.
  const char* whole = "Rational roots of a polynomial (rational root theorem): the coefficients must be whole numbers.";
  const char* degree =
      "Rational roots of a polynomial (rational root theorem): the polynomial must have degree at least 1.";
  const char* size =
      "Rational roots of a polynomial (rational root theorem): coefficients are limited to 10^7 in size.";
  // Several rows break two rules to fix the order. After stripping, [0, 2.5] is both fractional
  // and constant and reports the fraction; [0, 0, 20000000] is both constant and too large and
  // reports the degree. 10000001 is the first whole number over the limit. 1e300 is a whole number
  // as a double, so it passes the first test and must be stopped by the size.
  const proc_cases::Refused cases[] = {
      {R"({"key": "rational_roots", "inputs": {"coefficients": [0.5, 0, -2]}})", whole},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [0, 2.5]}})", whole},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [0, 0, 3]}})", degree},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [0, 0, 20000000]}})", degree},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [10000001, 1]}})", size},
      {R"({"key": "rational_roots", "inputs": {"coefficients": [1e300, 1]}})", size},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
