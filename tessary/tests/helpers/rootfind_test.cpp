// The exact road to the roots of a cubic or quartic: repeated roots split
// off exactly and repeated by their multiplicity, roots of very different
// sizes found together, and the refusal of a root beyond the range of
// doubles. The expected roots were computed apart, by sympy's square-free
// split and mpmath's polyroots at 400 digits (gen_rootfind_cases.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "helpers/rootfind.h"
#include "qo/base/num.h"

namespace {

// The roots as "re:im" with repr's digits, ascending by (re, im), or the
// refusal's message.
std::string roots_text(const qo::PyResult& roots) {
  if (!roots) return roots.error().message;
  std::vector<std::pair<double, double>> parts;
  for (const qo::Value& z : roots->seq().items) parts.emplace_back(z.re(), z.im());
  std::ranges::sort(parts);
  std::string text;
  for (const auto& [re, im] : parts) text += (text.empty() ? "" : " ") + qo::float_repr(re) + ":" + qo::float_repr(im);
  return text;
}

std::string roots_of(const std::vector<qo::Value>& coefficients) {
  qo::PyResult roots = tessary::proc_exact_polynomial_roots(coefficients);
  if (roots) {
    EXPECT_EQ(roots->seq().items.size(), coefficients.size() - 1);
    for (const qo::Value& z : roots->seq().items) EXPECT_TRUE(z.is(qo::Kind::Complex));
  } else {
    EXPECT_EQ(roots.error().kind, qo::ErrorKind::Value);
  }
  return roots_text(roots);
}

TEST(ExactPolynomialRoots, MatchTheRootsComputedApart) {
  struct Case {
    std::vector<double> coefficients;
    const char* roots;
  };
  const Case cases[] = {
#include "rootfind_cases.inc"
  };
  for (const Case& c : cases) {
    std::vector<qo::Value> coefficients;
    for (double x : c.coefficients) coefficients.push_back(qo::value_float(x));
    EXPECT_EQ(roots_of(coefficients), c.roots) << qo::float_repr(c.coefficients[0]) << " …";
  }
}

// Integers enter exactly, also beyond the 53 bits of a double: (x − 2^70)².
TEST(ExactPolynomialRoots, ReadIntegersExactly) {
  EXPECT_EQ(roots_of({qo::value_int(1), qo::value_from_int(qo::ExactInt(-1) << 71),
                      qo::value_from_int(qo::ExactInt(1) << 140)}),
            "1.1805916207174113e+21:0.0 1.1805916207174113e+21:0.0");
  EXPECT_EQ(roots_of({qo::value_int(-1), qo::value_int(3), qo::value_int(-3), qo::value_bool(true)}),
            "1.0:0.0 1.0:0.0 1.0:0.0");
}

// The cubic and quartic capabilities take the exact road at once where
// the polynomial has a repeated root, and only there.
TEST(HasRepeatedRoot, SharesAFactorWithItsDerivative) {
  struct Case {
    std::vector<double> coefficients;
    bool expected;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 0}, true},                 // x⁴
      {{1, 2, 0, 0, 0}, true},                 // x³(x + 2)
      {{1, 0, 1e-100, 0, 0}, true},            // x²(x² + 1e-100)
      {{1, -2, 1, 0}, true},                   // x(x − 1)²
      {{-0.5, -0.45, -0.135, -0.0135}, true},  // −0.5(x + 0.3)³, in tenths
      {{1, 2, 3, 2, 1}, true},                 // (x² + x + 1)²: a complex pair twice
      {{1, 0, -5, 0, 4}, false},               // simple roots
      {{1, -3, 3, -1.0000000001}, false},      // (x − 1)³ − 1e-10: three simple roots
      {{1, 0, 0, 0, 1e-300}, false},           // x⁴ + 1e-300
      {{0, 1, -2, 1, 0}, false},               // a leading zero: refused elsewhere
      {{1, 0, 0, 0, HUGE_VAL}, false},         // not finite: refused elsewhere
  };
  for (const Case& c : cases) {
    std::vector<qo::Value> coefficients;
    for (double x : c.coefficients) coefficients.push_back(qo::value_float(x));
    qo::Result<bool> repeated = tessary::proc_has_repeated_root(coefficients);
    ASSERT_TRUE(repeated.has_value());
    std::string text;
    for (double x : c.coefficients) text += qo::float_repr(x) + " ";
    EXPECT_EQ(*repeated, c.expected) << text;
  }
}

}  // namespace
