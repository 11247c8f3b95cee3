// Polynomial values: sums, products, powers, derivatives, monic forms, and
// division, gcd and square-free decomposition checked against sympy.
#include <gtest/gtest.h>

#include "symbolic/bridge.h"
#include "qo/symbolic/poly.h"

namespace qo {
namespace {

using Texts = std::vector<std::string>;

// Polynomials are written as lists of coefficient texts, lowest degree first, turned into values
// by coeffs_of and px and back into texts by texts_of for comparison. An empty list is the zero
// polynomial. Division, gcd and square-free results are compared with tables, and the gcd also
// with a plain Euclid on seeded random input. The arithmetic tests pin the edge cases and check
// powers against repeated products.
PolyCoeffs coeffs_of(const Texts& texts) {
  PolyCoeffs out;
  for (const std::string& t : texts) {
    ExactRational q(t);
    // Reading a rational from text does not reduce it, and GMP arithmetic and comparison expect
    // lowest terms.
    q.canonicalize();
    out.push_back(q);
  }
  return out;
}

Poly px(const Texts& texts) { return poly_new("x", coeffs_of(texts)); }

Texts texts_of(const PolyCoeffs& coeffs) {
  Texts out;
  for (const ExactRational& c : coeffs) out.push_back(c.get_str());
  return out;
}

struct DivGcdCase {
  Texts a, b, quotient, remainder, gcd;
};
struct SqfFactorCase {
  Texts factor;
  uint32_t multiplicity;
};
// The polynomial p equals leading times the product of the factors, each raised to its
// multiplicity; part is the expected result of poly_sqf_part.
struct SqfCase {
  Texts p;
  const char* leading;
  std::vector<SqfFactorCase> factors;
  Texts part;
};

#include "tables/poly_cases.inc"

TEST(PolyDivision, QuotientRemainderAndGcdAsSympy) {
  for (const DivGcdCase& c : div_gcd_cases) {
    auto [q, r] = poly_divmod(px(c.a), coeffs_of(c.b)).value();
    EXPECT_EQ(texts_of(q.coeffs), c.quotient);
    EXPECT_EQ(texts_of(r.coeffs), c.remainder);
    EXPECT_EQ(texts_of(poly_gcd(px(c.a), px(c.b)).value().coeffs), c.gcd);
    // Swapping the arguments must not change the result, including when the first has the lower
    // degree.
    EXPECT_EQ(texts_of(poly_gcd(px(c.b), px(c.a)).value().coeffs), c.gcd);
  }
}

// Euclid's algorithm on rationals, as written: the reference the fast gcd
// must agree with.
Poly euclid_reference(Poly a, Poly b) {
  // Replacing (a, b) by (b, a mod b) keeps the gcd, and the remainder's degree falls each time, so
  // b ends up empty.
  while (!b.coeffs.empty()) {
    Poly r = poly_divmod(a, b.coeffs).value().second;
    a = std::move(b);
    b = std::move(r);
  }
  // A gcd is fixed only up to a constant factor; making it monic gives one form that can be
  // compared exactly.
  return poly_monic(a);
}

TEST(PolyDivision, GcdAgreesWithRationalEuclid) {
  // Seeded products sharing a factor with large coefficients, so that the
  // modular gcd needs several primes; rational coefficients included.
  gmp_randclass random(gmp_randinit_default);
  // The fixed seed makes a failing round repeatable.
  random.seed(20261212);
  for (int round = 0; round < 30; ++round) {
    auto random_poly = [&](size_t degree, unsigned long bits) {
      PolyCoeffs c;
      for (size_t i = 0; i <= degree; ++i) {
        // Numerators run from -2^(bits-1) to 2^(bits-1) - 1 and denominators from 1 to 256, so no
        // denominator is zero.
        ExactRational q(random.get_z_bits(bits) - (ExactInt(1) << (bits - 1)), random.get_z_bits(8) + 1);
        q.canonicalize();
        c.push_back(q);
      }
      // A zero top coefficient would leave the list longer than its true degree, so it becomes 1.
      if (sgn(c.back()) == 0) c.back() = 1;
      return poly_new("x", std::move(c));
    };
    // The shared factor has degree 0 to 5 and numerators of 40 to 120 bits. Degree 0 covers pairs
    // with only a constant built in as common factor.
    Poly common = random_poly(size_t(round % 6), 40 + 10 * unsigned(round % 9));
    Poly a = poly_mul(random_poly(size_t(round % 7 + 1), 30), common.coeffs).value();
    Poly b = poly_mul(random_poly(size_t(round % 5 + 2), 60), common.coeffs).value();
    EXPECT_EQ(poly_gcd(a, b).value().coeffs, euclid_reference(a, b).coeffs) << round;
  }
}

TEST(PolySquareFree, DecompositionAsSympy) {
  for (const SqfCase& c : sqf_cases) {
    SqfList list = poly_sqf_list(px(c.p)).value();
    EXPECT_EQ(list.leading.get_str(), c.leading);
    // This must stop the test on a mismatch, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(list.factors.size(), c.factors.size());
    for (size_t i = 0; i < c.factors.size(); ++i) {
      EXPECT_EQ(texts_of(list.factors[i].factor.coeffs), c.factors[i].factor);
      EXPECT_EQ(list.factors[i].multiplicity, c.factors[i].multiplicity);
    }
    EXPECT_EQ(texts_of(poly_sqf_part(px(c.p)).value().coeffs), c.part);
  }
}

// A constant goes wholly into leading and leaves no factors; zero does the same with leading 0.
// The square-free part of 5 is 1.
TEST(PolySquareFree, ConstantsAndZero) {
  EXPECT_EQ(poly_sqf_list(px({"5"})).value().leading, 5);
  EXPECT_TRUE(poly_sqf_list(px({"5"})).value().factors.empty());
  EXPECT_EQ(poly_sqf_list(px({})).value().leading, 0);
  EXPECT_TRUE(poly_sqf_list(px({})).value().factors.empty());
  EXPECT_EQ(texts_of(poly_sqf_part(px({"5"})).value().coeffs), Texts{"1"});
}

// Cancelled sums must shrink to the empty list: (x + 1) + (-x - 1) stores nothing. Integration
// puts 0 in the constant place. poly_all_coeffs reverses to highest degree first and shows zero as
// a single 0, and the zero polynomial to the power 0 is 1.
TEST(PolyArithmetic, EdgeCases) {
  EXPECT_TRUE(poly_add(px({"1", "1"}), coeffs_of({"-1", "-1"})).coeffs.empty());
  EXPECT_EQ(texts_of(poly_neg(px({"0", "-2", "3"})).coeffs), (Texts{"0", "2", "-3"}));
  EXPECT_EQ(texts_of(poly_mul(px({"1", "1"}), coeffs_of({"-1", "1"})).value().coeffs), (Texts{"-1", "0", "1"}));
  EXPECT_TRUE(poly_mul(px({"1", "1"}), {}).value().coeffs.empty());
  EXPECT_TRUE(poly_diff(px({"7"})).coeffs.empty());
  EXPECT_TRUE(poly_diff(px({})).coeffs.empty());
  EXPECT_EQ(texts_of(poly_diff(px({"0", "2", "0", "1"})).coeffs), (Texts{"2", "0", "3"}));
  EXPECT_EQ(texts_of(poly_integrate(px({"2", "0", "3"})).coeffs), (Texts{"0", "2", "0", "1"}));
  EXPECT_TRUE(poly_integrate(px({})).coeffs.empty());
  EXPECT_EQ(texts_of(poly_monic(px({"4", "2"})).coeffs), (Texts{"2", "1"}));
  EXPECT_EQ(texts_of(poly_all_coeffs(coeffs_of({"-1", "0", "1"}))), (Texts{"1", "0", "-1"}));
  EXPECT_EQ(texts_of(poly_all_coeffs({})), Texts{"0"});
  EXPECT_EQ(texts_of(poly_pow(px({}), 0).value().coeffs), Texts{"1"});
  EXPECT_EQ(poly_pow(px({"1", "1"}), 3).value().gen, "x");
}

TEST(PolyArithmetic, PowerMatchesRepeatedProducts) {
  // Small coefficients, and ones whose powers soon leave 64 bits.
  for (const Texts& base : {Texts{"1/2", "-3", "2/7"}, Texts{"-1000000000007", "0", "3/5"}}) {
    Poly p = px(base);
    // Starting from the constant 1 makes n = 0 a real comparison; after each check the product
    // moves on to the next power.
    Poly repeated = poly_new("x", {ExactRational(1)});
    for (uint32_t n = 0; n <= 13; ++n) {
      EXPECT_EQ(poly_pow(p, n).value().coeffs, repeated.coeffs) << base[0] << " " << n;
      repeated = poly_mul(repeated, p.coeffs).value();
    }
  }
  // (x + 1)**20: the binomial coefficients.
  Poly binomial = poly_pow(px({"1", "1"}), 20).value();
  // Degree 20 means 21 coefficients, and the middle one is 20 choose 10, or 184756.
  ASSERT_EQ(binomial.coeffs.size(), 21U);
  EXPECT_EQ(binomial.coeffs[10], 184756);
}

TEST(PolyArithmetic, DivisionKeepsTheShorterDividend) {
  // This is x + y with the symbol y as a coefficient. Dividing by x**2, of higher degree, must
  // return it untouched as the remainder, and its leading 1 makes it monic already.
  Poly a = poly_new_symbolic("x", {SymNode::symbol("y"), SymNode::integer(1)});
  auto [q, r] = poly_divmod(a, coeffs_of({"0", "0", "1"})).value();
  EXPECT_TRUE(q.coeffs.empty());
  EXPECT_EQ(r.sym_coeffs, a.sym_coeffs);
  EXPECT_EQ(poly_monic(a).sym_coeffs, a.sym_coeffs);
}

}  // namespace
}  // namespace qo
