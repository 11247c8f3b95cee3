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
#include "qo/symbolic/poly.h"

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

// The repeated-root test recomputed the long way: the polynomial shares a
// factor with its derivative. Every product of linear factors with roots
// among a few integers, up to degree four, with and without its constant
// term moved by one (which parts a repeated root), in whole numbers and in
// tenths, which enter as the decimals their texts show.
TEST(HasRepeatedRoot, AgreesWithTheCommonFactorOfTheDerivative) {
  const int roots[] = {-2, -1, 0, 1, 3};
  std::vector<std::vector<int64_t>> products = {{2}, {-3}};  // highest power first
  for (int degree = 1; degree <= 4; ++degree) {
    std::vector<std::vector<int64_t>> longer;
    for (const std::vector<int64_t>& p : products) {
      for (int r : roots) {
        std::vector<int64_t> q(p.size() + 1, 0);
        for (size_t k = 0; k < p.size(); ++k) {
          q[k] += p[k];
          q[k + 1] -= p[k] * r;
        }
        longer.push_back(q);
      }
    }
    products = std::move(longer);
    for (std::vector<int64_t> p : products) {
      if (p.size() < 3) continue;
      for (int moved = 0; moved < 2; ++moved) {
        p.back() += moved;
        for (bool tenths : {false, true}) {
          std::vector<qo::Value> coefficients;
          qo::PolyCoeffs lowest_first;
          for (int64_t c : p) {
            coefficients.push_back(tenths ? qo::value_float(double(c) / 10) : qo::value_int(c));
            lowest_first.insert(lowest_first.begin(), qo::ExactRational(c, tenths ? 10 : 1));
          }
          for (qo::ExactRational& q : lowest_first) q.canonicalize();
          const qo::Poly poly = qo::poly_new("x", lowest_first);
          qo::Result<qo::Poly> common = qo::poly_gcd(poly, qo::poly_diff(poly));
          ASSERT_TRUE(common.has_value());
          qo::Result<bool> repeated = tessary::proc_has_repeated_root(coefficients);
          ASSERT_TRUE(repeated.has_value());
          std::string text;
          for (int64_t c : p) text += std::to_string(c) + " ";
          EXPECT_EQ(*repeated, common->coeffs.size() > 1) << text << (tenths ? "tenths" : "");
        }
      }
    }
  }
}

// Above degree four the common factor with the derivative decides:
// (x − 1)²(x³ + 2) and x⁵ − x − 1.
TEST(HasRepeatedRoot, DecidesHigherDegreesByTheCommonFactor) {
  auto repeated = [](std::vector<int64_t> p) {
    std::vector<qo::Value> coefficients;
    for (int64_t c : p) coefficients.push_back(qo::value_int(c));
    qo::Result<bool> found = tessary::proc_has_repeated_root(coefficients);
    EXPECT_TRUE(found.has_value());
    return found.value_or(false);
  };
  EXPECT_TRUE(repeated({1, -2, 1, 2, -4, 2}));
  EXPECT_FALSE(repeated({1, 0, 0, 0, -1, -1}));
}

}  // namespace
