// The quadratic, discriminant, cubic and quartic capabilities end to end
// through the embedded pack: roots in their order, real and complex, the
// refusals in the order of the coefficient checks, and coefficients of very
// different sizes answered or refused in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
      // The small root keeps its digits beside the large one (the text as
      // gen_answer_texts.py prints it).
      {R"({"key": "quadratic_roots", "inputs": {"a": 1e-8, "b": 1, "c": 1}})",
       "x1=-99999998.99999999 x2=-1.0000000100000002 discriminant=0.99999996"},
  };
  proc_cases::expect_solved(cases);
  const proc_cases::Refused overflow_refused[] = {
      {R"({"key": "quadratic_roots", "inputs": {"a": 1, "b": 1e200, "c": 1}})",
       "Roots of a quadratic equation: with these inputs, discriminant comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow_refused);
}

TEST(QuadraticDiscriminant, NamesTheNatureFromTheComputedSign) {
  // The last two discriminants as gen_answer_texts.py prints them.
  const proc_cases::Solved cases[] = {
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 4, "c": 4}})",
       R"(discriminant=0.0 nature="one repeated real root")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 2, "b": 1, "c": -3}})",
       R"(discriminant=25.0 nature="two distinct real roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 0, "c": 4}})",
       R"(discriminant=-16.0 nature="two complex conjugate roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 0.2, "c": 0.01}})",
       R"(discriminant=3.608224830031759e-18 nature="two distinct real roots")"},
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 1.4, "c": 0.49}})",
       R"(discriminant=-2.1316282072803005e-16 nature="two complex conjugate roots")"},
  };
  proc_cases::expect_solved(cases);
  const proc_cases::Refused overflow_refused[] = {
      {R"({"key": "quadratic_discriminant", "inputs": {"a": 1, "b": 1e200, "c": 1}})",
       "Discriminant of a quadratic: with these inputs, discriminant comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(overflow_refused);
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
      // The complex roots as gen_answer_texts.py prints them.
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

// A repeated root, found exactly, sends the roots to the exact
// coefficients: repeated roots exactly, each as often as it repeats.
TEST(CubicRoots, RepeatedRootsAreExact) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -3, "c": 3, "d": -1}})", "x1=1.0 x2=1.0 x3=1.0"},
      {R"({"key": "cubic_roots", "inputs": {"a": 8, "b": -12, "c": 6, "d": -1}})", "x1=0.5 x2=0.5 x3=0.5"},
      {R"({"key": "cubic_roots", "inputs": {"a": -2, "b": -6, "c": -6, "d": -2}})", "x1=-1.0 x2=-1.0 x3=-1.0"},
      // Roots in tenths, on which the iteration once settled on a cluster:
      // -0.30000000001 and a complex pair with imaginary parts near 1e-11,
      // or 0.09999999999999998 and 0.10000000000000002.
      {R"({"key": "cubic_roots", "inputs": {"a": -0.5, "b": -0.45, "c": -0.135, "d": -0.0135}})",
       "x1=-0.3 x2=-0.3 x3=-0.3"},
      {R"({"key": "cubic_roots", "inputs": {"a": -0.5, "b": -0.15, "c": 0.045, "d": -0.0025}})",
       "x1=-0.5 x2=0.1 x3=0.1"},
  };
  proc_cases::expect_solved(cases);
}

TEST(QuarticRoots, FourRootsCountedWithMultiplicity) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": 0, "e": 4}})",
       "x1=-2.0 x2=-1.0 x3=1.0 x4=2.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 0, "d": 0, "e": -1}})",
       R"(x1=-1.0 x2=1.0 x3={"re":0.0,"im":1.0} x4={"re":0.0,"im":-1.0})"},
      // The roots as gen_answer_texts.py prints them.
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
      // Roots near 1e-50 beside a root at 0: the iteration snaps them to 0,
      // which the check cannot tell from the true roots.
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -1e-100, "d": 0, "e": 0}})",
       "x1=-1e-50 x2=0.0 x3=0.0 x4=1e-50"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": 0, "c": -1e-100, "d": 0}})", "x1=-1e-50 x2=0.0 x3=1e-50"},
      // Roots at 0 that the iteration already gives exactly stay as they are.
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 1, "d": 0, "e": 0}})",
       R"(x1=0.0 x2=0.0 x3={"re":0.0,"im":1.0} x4={"re":0.0,"im":-1.0})"},
  };
  proc_cases::expect_solved(cases);
  // Three roots near 1e-83 beside 0, once shown as 0.0: the cube roots of
  // 9.89e14 / 8.16e263, two of them complex.
  const proc_cases::Solved tiny_roots[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": 8.16e263, "b": 6.75e-207, "c": 4.58e-23, "d": -9.89e14, "e": 0}})",
       R"(x1=0.0 x2=1.0661918970668234e-83 x3={"re":-5.330959485334117e-84,"im":9.233492681689925e-84} )"
       R"(x4={"re":-5.330959485334117e-84,"im":-9.233492681689925e-84})"},
  };
  proc_cases::expect_solved(tiny_roots);
}

TEST(QuarticRoots, RepeatedRootsAreExact) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -4, "c": 6, "d": -4, "e": 1}})",
       "x1=1.0 x2=1.0 x3=1.0 x4=1.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -2, "c": -3, "d": 4, "e": 4}})",
       "x1=-1.0 x2=-1.0 x3=2.0 x4=2.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": -1, "c": -3, "d": 5, "e": -2}})",
       "x1=-2.0 x2=1.0 x3=1.0 x4=1.0"},
      {R"({"key": "quartic_roots", "inputs": {"a": -0.5, "b": -0.6, "c": -0.27, "d": -0.054, "e": -0.00405}})",
       "x1=-0.3 x2=-0.3 x3=-0.3 x4=-0.3"},
      {R"({"key": "quartic_roots", "inputs": {"a": -0.5, "b": -0.3, "c": -0.045, "d": 0, "e": 0}})",
       "x1=-0.3 x2=-0.3 x3=0.0 x4=0.0"},
  };
  proc_cases::expect_solved(cases);
}

// Coefficients of very different sizes, on which the runtime's iteration
// stops unconverged: the roots come from the exact coefficients (the same
// roots as rootfind_cases.inc, computed apart with mpmath), a root beyond
// the range of doubles is refused in words, and so is a leading coefficient
// that has lost digits among the subnormals. The answers' texts are written
// by gen_answer_texts.py.
TEST(PolynomialRoots, CoefficientsOfVeryDifferentSizes) {
  const proc_cases::Solved solved[] = {
#include "answer_texts/polyroots_sizes.inc"
  };
  proc_cases::expect_solved(solved);
  // A leading coefficient among the subnormals has lost digits that the
  // roots depend on; a root beyond the doubles is refused in words.
  const char* cubic_digits =
      "Roots of a cubic equation: a is smaller than the smallest number this program can represent (about 1e-308) "
      "with all its digits.";
  const char* quartic_digits =
      "Roots of a quartic equation: a is smaller than the smallest number this program can represent (about "
      "1e-308) with all its digits.";
  const proc_cases::Refused refused[] = {
      {R"({"key": "cubic_roots", "inputs": {"a": 1e-323, "b": -6, "c": 11, "d": -6}})", cubic_digits},
      {R"({"key": "cubic_roots", "inputs": {"a": -1e-323, "b": -6, "c": 11, "d": -6}})", cubic_digits},
      {R"({"key": "quartic_roots", "inputs": {"a": 1e-323, "b": 0, "c": -5, "d": 0, "e": 4}})", quartic_digits},
      {R"({"key": "quartic_roots", "inputs": {"a": -1e-323, "b": 0, "c": -5, "d": 0, "e": 4}})", quartic_digits},
      {R"({"key": "quartic_roots", "inputs": {"a": 7.91e-251, "b": -9.7e163, "c": 3.27e248, "d": -7.64e80, "e": -4.38e77}})",
       "Roots of a quartic equation: with these inputs, a root comes out larger than the largest number this program "
       "can represent (about 1e308)."},
  };
  proc_cases::expect_refused(refused);
  // A root near ±6e300 beside two near 1 (a = ±1e-300), roots near 1e150 i
  // (c = ±1e300, ±1e308) and near 1e100 (d = ±1e300, ±1e308): the check
  // scales the polynomial's terms at each root by a power of two, so that
  // none overflows.
  const proc_cases::Solved far_apart[] = {
      {R"({"key": "cubic_roots", "inputs": {"a": 1e-300, "b": -6, "c": 11, "d": -6}})",
       R"(x1=6e+300 x2={"re":0.9166666666666666,"im":0.39965262694272663} )"
       R"(x3={"re":0.9166666666666666,"im":-0.39965262694272663})"},
      {R"({"key": "cubic_roots", "inputs": {"a": -1e-300, "b": -6, "c": 11, "d": -6}})",
       R"(x1=-6e+300 x2={"re":0.9166666666666666,"im":0.39965262694272663} )"
       R"(x3={"re":0.9166666666666666,"im":-0.39965262694272663})"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -6, "c": -1e300, "d": -6}})",
       "x1=-1e+150 x2=-6e-300 x3=1e+150"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -6, "c": 1e308, "d": -6}})",
       R"(x1=6e-308 x2={"re":0.0,"im":1e+154} x3={"re":0.0,"im":-1e+154})"},
      {R"({"key": "cubic_roots", "inputs": {"a": 1, "b": -6, "c": -1e308, "d": -6}})",
       "x1=-1e+154 x2=-6e-308 x3=1e+154"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": 1e308, "d": 0, "e": 4}})",
       R"(x1={"re":0.0,"im":1e+154} x2={"re":0.0,"im":2e-154} x3={"re":0.0,"im":-2e-154} )"
       R"(x4={"re":0.0,"im":-1e+154})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -1e308, "d": 0, "e": 4}})",
       "x1=-1e+154 x2=-2e-154 x3=2e-154 x4=1e+154"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": 1e300, "e": 4}})",
       R"(x1=-1e+100 x2=-4e-300 x3={"re":5e+99,"im":8.660254037844387e+99} )"
       R"(x4={"re":5e+99,"im":-8.660254037844387e+99})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": -1e300, "e": 4}})",
       R"(x1=4e-300 x2=1e+100 x3={"re":-5e+99,"im":8.660254037844387e+99} )"
       R"(x4={"re":-5e+99,"im":-8.660254037844387e+99})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": 1e308, "e": 4}})",
       R"(x1=-4.641588833612779e+102 x2=-4e-308 x3={"re":2.3207944168063893e+102,"im":4.0197338438308485e+102} )"
       R"(x4={"re":2.3207944168063893e+102,"im":-4.0197338438308485e+102})"},
      {R"({"key": "quartic_roots", "inputs": {"a": 1, "b": 0, "c": -5, "d": -1e308, "e": 4}})",
       R"(x1=4e-308 x2=4.641588833612779e+102 x3={"re":-2.3207944168063893e+102,"im":4.0197338438308485e+102} )"
       R"(x4={"re":-2.3207944168063893e+102,"im":-4.0197338438308485e+102})"},
  };
  proc_cases::expect_solved(far_apart);
}

std::string roots_request(const std::vector<double>& coefficients) {
  const char* key = coefficients.size() == 4 ? "cubic_roots" : "quartic_roots";
  std::string inputs;
  for (size_t k = 0; k < coefficients.size(); ++k) {
    inputs += std::string(k == 0 ? "" : ", ") + "\"" + "abcde"[k] +
              "\": " + qo::json_write(qo::Json::number(coefficients[k]));
  }
  return std::string(R"({"key": ")") + key + R"(", "inputs": {)" + inputs + "}}";
}

// c · Π (x − r) for integer roots r, highest power first.
std::vector<double> expanded(double c, const std::vector<int>& roots) {
  std::vector<double> p = {c};
  for (int r : roots) {
    p.push_back(0.0);
    for (size_t k = p.size() - 1; k > 0; --k) p[k] -= double(r) * p[k - 1];
  }
  return p;
}

// Integer roots in −3 … 3, drawn with repeats (so most polynomials have a
// double, triple or quadruple root), under a leading coefficient in ±1 … ±3:
// always solved, the real roots being the integers drawn.
TEST(PolynomialRoots, RandomRepeatedIntegerRootsAreSolved) {
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> root(-3, 3);
  std::uniform_int_distribution<int> degree(3, 4);
  std::uniform_int_distribution<int> lead(1, 3);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<int> roots(size_t(degree(random)));
    for (int& r : roots) r = root(random);
    roots[1] = roots[0];
    std::ranges::sort(roots);
    const double c = double(lead(random)) * (trial % 2 == 0 ? 1.0 : -1.0);
    const std::string request = roots_request(expanded(c, roots));
    qo::Outcome outcome = proc_cases::run_text(request);
    ASSERT_EQ(outcome.code, qo::OutcomeCode::Solved) << request << ": " << outcome.message;
    ASSERT_EQ(outcome.outputs.size(), roots.size()) << request;
    for (size_t k = 0; k < roots.size(); ++k) {
      double x = 0.0;
      ASSERT_TRUE(outcome.outputs[k].value.number_as_f64(x)) << request;
      EXPECT_NEAR(x, double(roots[k]), 1e-9) << request;
    }
  }
}

// Coefficients from 1e-300 to 1e300 in size, some of them 0: each request is
// answered or refused in words, never withheld by its check nor reported as
// a defect of the engine.
TEST(PolynomialRoots, RandomCoefficientSizesAreAnsweredOrRefusedInWords) {
  std::mt19937 random(1212);
  std::uniform_int_distribution<int> digits(100, 999);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::uniform_int_distribution<int> degree(3, 4);
  std::bernoulli_distribution zero(0.2);
  std::bernoulli_distribution negative(0.5);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<double> coefficients(size_t(degree(random)) + 1);
    for (size_t k = 0; k < coefficients.size(); ++k) {
      const std::string mantissa = std::to_string(digits(random));
      const double size =
          std::stod(mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" + std::to_string(exponent(random)));
      coefficients[k] = (k > 0 && zero(random)) ? 0.0 : negative(random) ? -size : size;
    }
    const std::string request = roots_request(coefficients);
    qo::Outcome outcome = proc_cases::run_text(request);
    EXPECT_NE(outcome.code, qo::OutcomeCode::InternalError) << request << ": " << outcome.message;
  }
}

}  // namespace
