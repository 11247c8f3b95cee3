// Canonical sums, products and powers: collection of like terms, merging of
// powers, the rule order of the power, exact rational powers with radicals
// extracted, and the bounds that keep hostile powers cheap.
#include <chrono>

#include <gtest/gtest.h>

#include "sym_build.h"

namespace qo {
namespace {

using namespace symtest;

// The node is built while the table itself is evaluated, so every row's expression exists before
// the first comparison runs.
struct PrintCase {
  SymNode node;
  const char* text;
};

// Failures are non-fatal, so one wrong row does not hide the rows after it. They all report this
// one source line, and the expected text tells the rows apart.
void expect_prints(std::initializer_list<PrintCase> cases) {
  for (const PrintCase& c : cases) EXPECT_EQ(sym_print(c.node), c.text);
}

const SymNode x = sym("x");
const SymNode y = sym("y");

// Equal terms add their coefficients, so 2*x + 3*x gives 5*x, and a term whose coefficient reaches
// 0 disappears. One zoo absorbs finite terms, but two give nan, and nan wins over both.
TEST(SymAdd, CollectsLikeTermsAndNumbers) {
  expect_prints({
      {add({}), "0"},
      {add({x}), "x"},
      {add({n(1), n(2)}), "3"},
      {add({x, sym_neg(x)}), "0"},
      {add({x, n(1), sym_neg(x)}), "1"},
      {add({mul({n(2), x}), mul({n(3), x})}), "5*x"},
      {add({mul({n(2), x, y}), mul({n(-5), x, y})}), "-3*x*y"},
      {add({x, y, x}), "y + 2*x"},
      {add({mul({n(3), x}), mul({n(2), y})}), "2*y + 3*x"},
      {add({x, mul({n(2), y})}), "x + 2*y"},
      {add({mul({n(2), x}), y}), "y + 2*x"},
      {add({pw(x, n(2)), mul({n(3), x}), n(1)}), "x**2 + 3*x + 1"},
      {add({add({x, n(1)}), add({x, n(2)})}), "2*x + 3"},
      {add({x, zoo()}), "zoo"},
      {add({zoo(), zoo()}), "nan"},
      {add({nan(), x}), "nan"},
      {add({zoo(), nan()}), "nan"},
  });
  // Stored order is checked apart from the printed text because the two can differ: x**2 + 3*x + 1
  // prints the highest power first but holds 1, 3*x, x**2.
  EXPECT_EQ(stored(add({x, y, x})), (std::vector<std::string>{"y", "2*x"}));
  EXPECT_EQ(stored(add({mul({n(3), x}), mul({n(2), y})})), (std::vector<std::string>{"2*y", "3*x"}));
  EXPECT_EQ(stored(add({pw(x, n(2)), mul({n(3), x}), n(1)})), (std::vector<std::string>{"1", "3*x", "x**2"}));
  // A sum left with one term is that term itself, here the product 5*x, not a sum with one
  // argument.
  EXPECT_TRUE(add({mul({n(2), x}), mul({n(3), x})}).is(SymKind::Mul));
}

TEST(SymAdd, LongSumsSortLikeShortOnes) {
  // Above twenty terms the merge sort takes over; the order must not change.
  std::vector<SymNode> terms;
  // The exponents are all different, so nothing merges and 40 terms remain. The coefficients run
  // from 1 to 7, so none vanishes, and the input starts in descending order of exponent.
  for (int i = 40; i >= 1; --i) terms.push_back(mul({n(i % 7 + 1), pw(x, n(i))}));
  SymNode sum = add(terms);
  ASSERT_EQ(sum.args().size(), 40U);
  // The strict comparison also rules out equal neighbours. Writing i + 1 < size() avoids the
  // unsigned wrap that size() - 1 would have on an empty list.
  for (size_t i = 0; i + 1 < sum.args().size(); ++i) EXPECT_TRUE(sym_cmp(sum.args()[i], sum.args()[i + 1]) < 0);
  std::string text = sym_print(sum);
  // For i = 40 the coefficient is 40 % 7 + 1 = 6, for 39 it is 5, and for 1 it is 2, which fixes
  // both ends of the text.
  EXPECT_TRUE(text.starts_with("6*x**40 + 5*x**39")) << text;
  EXPECT_TRUE(text.ends_with(" + 2*x")) << text;
}

TEST(SymScale, CoefficientTimesTerm) {
  expect_prints({
      {sym_scale(ExactRational(0), x), "0"},
      {sym_scale(ExactRational(5), n(1)), "5"},
      {sym_scale(ExactRational(1), x), "x"},
      {sym_scale(ExactRational(2), add({x, y})), "2*x + 2*y"},
      {sym_scale(ExactRational(-1), x), "-x"},
  });
  // The coefficient joins the existing factors in one flat product, not a product nested inside
  // another.
  EXPECT_EQ(stored(sym_scale(ExactRational(2), mul({x, y}))), (std::vector<std::string>{"2", "x", "y"}));
}

// Powers of one base add their exponents: three factors sqrt(2) make 2**(3/2), which comes out as
// 2*sqrt(2). E counts as exp(1), so E*exp(x) is exp(x + 1). Zero does not absorb zoo or nan; both
// products are nan.
TEST(SymMul, CoefficientsAndMergedPowers) {
  expect_prints({
      {mul({}), "1"},
      {mul({x}), "x"},
      {mul({n(2), n(3)}), "6"},
      {mul({n(2), x, r(1, 2)}), "x"},
      {mul({n(0), x}), "0"},
      {mul({n(0), zoo()}), "nan"},
      {mul({x, zoo()}), "zoo"},
      {mul({nan(), n(0)}), "nan"},
      {mul({n(2), add({x, y})}), "2*x + 2*y"},
      {mul({n(1), add({x, y})}), "x + y"},
      {mul({x, x}), "x**2"},
      {mul({pw(x, n(2)), pw(x, n(-2))}), "1"},
      {mul({pw(x, r(1, 2)), pw(x, r(1, 2))}), "x"},
      {mul({E(), fn(FuncKind::Exp, x)}), "exp(x + 1)"},
      {mul({fn(FuncKind::Exp, x), fn(FuncKind::Exp, sym_neg(x))}), "1"},
      {mul({pw(n(2), r(1, 2)), pw(n(2), r(1, 2))}), "2"},
      {mul({pw(n(2), r(1, 2)), pw(n(2), r(1, 2)), pw(n(2), r(1, 2))}), "2*sqrt(2)"},
      {sym_div(x, x), "1"},
      {sym_div(n(1), n(0)), "zoo"},
      {sym_div(n(0), n(0)), "nan"},
      {sym_div(x, n(2)), "x/2"},
      {sym_neg(add({x, n(1)})), "-x - 1"},
  });
  EXPECT_EQ(stored(mul({y, x, n(3)})), (std::vector<std::string>{"3", "x", "y"}));
  // A number is distributed over a sum when the two are the whole product, as in 2*(x + y). With x
  // as a further factor the sum stays intact.
  EXPECT_EQ(stored(mul({n(2), x, add({x, y})})), (std::vector<std::string>{"2", "x", "x + y"}));
  EXPECT_EQ(stored(mul({x, fn(FuncKind::Exp, x), n(2)})), (std::vector<std::string>{"2", "x", "exp(x)"}));
  // The coefficient 2 is not folded into the radical as 2**(3/2).
  EXPECT_EQ(stored(mul({n(2), pw(n(2), r(1, 2))})), (std::vector<std::string>{"2", "sqrt(2)"}));
  // Division by a number is stored as a rational coefficient; the form x/2 arises in printing.
  EXPECT_EQ(stored(sym_div(x, n(2))), (std::vector<std::string>{"1/2", "x"}));
}

// The order shows where rules overlap: nan**0 is nan, so nan is settled before the zero exponent,
// while zoo**0 is 1. 0**x stays as it is because the result depends on x: exponent -1 gives zoo
// and 1/2 gives 0. The Abs rows hold for real x.
TEST(SymPow, RulesInOrder) {
  expect_prints({
      {pw(x, n(0)), "1"},
      {pw(zoo(), n(0)), "1"},
      {pw(nan(), n(0)), "nan"},
      {pw(x, n(1)), "x"},
      {pw(n(1), x), "1"},
      {pw(n(0), n(0)), "1"},
      {pw(n(0), n(-1)), "zoo"},
      {pw(n(0), r(1, 2)), "0"},
      {pw(n(0), x), "0**x"},
      {pw(E(), x), "exp(x)"},
      {pw(E(), n(2)), "exp(2)"},
      {pw(zoo(), n(-1)), "0"},
      {pw(zoo(), n(2)), "zoo"},
      {pw(zoo(), x), "nan"},
      {pw(n(2), n(10)), "1024"},
      {pw(n(2), n(-2)), "1/4"},
      {pw(r(2, 3), n(-2)), "9/4"},
      {pw(n(-1), r(1, 2)), "sqrt(-1)"},
      {pw(n(-8), r(1, 3)), "(-8)**(1/3)"},
      {pw(fn(FuncKind::Abs, x), n(2)), "x**2"},
      {pw(fn(FuncKind::Abs, x), n(3)), "Abs(x)**3"},
      {sym_sqrt(pw(x, n(2))), "Abs(x)"},
      {sym_sqrt(pw(x, n(4))), "x**2"},
      {sym_sqrt(pw(x, n(3))), "sqrt(x**3)"},
      {sym_sqrt(pw(pi(), n(2))), "sqrt(pi**2)"},
      {pw(pw(x, r(1, 2)), n(2)), "x"},
      {pw(pw(x, n(2)), n(3)), "x**6"},
      {pw(mul({n(2), x}), n(2)), "4*x**2"},
      {pw(fn(FuncKind::Exp, x), n(2)), "exp(2*x)"},
      {pw(add({x, n(1)}), n(2)), "(x + 1)**2"},
  });
  EXPECT_TRUE(pw(n(2), x).is(SymKind::Pow));
  EXPECT_TRUE(pw(n(-1), r(1, 2)).is(SymKind::Pow));
  // The exponents 3 and 1/2 are not multiplied into x**(3/2), so the base is still the power x**3.
  EXPECT_TRUE(sym_sqrt(pw(x, n(3))).base().is(SymKind::Pow));
  EXPECT_EQ(stored(pw(mul({n(2), x}), n(2))), (std::vector<std::string>{"4", "x**2"}));
}

TEST(SymPowRational, RadicalsExtracted) {
  // The base is bn/bd and the exponent en/ed; signs sit in the numerators, since the denominators
  // are unsigned.
  struct Case {
    long bn;
    unsigned long bd;
    long en;
    unsigned long ed;
    const char* text;
    std::vector<std::string> stored;  // empty for a number or a single power
  };
  // 8**(1/2) splits into 4*2, so 2 moves outside and sqrt(2) remains. Equal values may keep
  // different forms: (1/2)**(1/2) stays 1/sqrt(2), but 2**(-1/2) becomes sqrt(2)/2.
  const Case cases[] = {
      {4, 1, 1, 2, "2", {}},
      {8, 1, 1, 2, "2*sqrt(2)", {"2", "sqrt(2)"}},
      {12, 1, 1, 2, "2*sqrt(3)", {"2", "sqrt(3)"}},
      {8, 1, 2, 3, "4", {}},
      {2, 1, 2, 3, "2**(2/3)", {}},
      {2, 9, 1, 2, "sqrt(2)/3", {"1/3", "sqrt(2)"}},
      {1, 2, 1, 2, "1/sqrt(2)", {}},
      {2, 1, -1, 2, "sqrt(2)/2", {"1/2", "sqrt(2)"}},
      // The two radicals keep the order numerator, denominator.
      {3, 2, 1, 2, "sqrt(3)/sqrt(2)", {"sqrt(3)", "1/sqrt(2)"}},
      {9, 2, 1, 2, "3/sqrt(2)", {"3", "1/sqrt(2)"}},
  };
  for (const Case& c : cases) {
    auto power = sym_pow_rational(rat_from_ints(c.bn, c.bd), rat_from_ints(c.en, c.ed));
    // The value is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(power.has_value()) << c.text;
    EXPECT_EQ(sym_print(*power), c.text);
    if (!c.stored.empty()) {
      EXPECT_EQ(stored(*power), c.stored) << c.text;
    }
  }
  // A negative base under a fractional exponent yields no value, and pw keeps such a power whole,
  // as in (-8)**(1/3) above.
  EXPECT_FALSE(sym_pow_rational(ExactRational(-8), rat_from_ints(1, 3)).has_value());
}

// The result satisfies n = outside**q * inside; for 12 and q = 2 that is 2**2 * 3.
TEST(SymPowRational, ExtractPower) {
  struct Case {
    // Numbers are given as text because 10**30 does not fit in a 64-bit integer.
    const char* n;
    uint32_t q;
    const char* outside;
    const char* inside;
  };
  // The inside part may still contain a q-th power: 2*100003**2 comes back whole, although
  // 100003**2 alone and 4*100003**2 are extracted completely.
  const Case cases[] = {
      {"12", 2, "2", "3"},
      {"16", 2, "4", "1"},
      {"8", 3, "2", "1"},
      {"2", 2, "1", "2"},
      {"1", 5, "1", "1"},
      {"10000600009", 2, "100003", "1"},       // 100003**2
      {"40002400036", 2, "200006", "1"},       // 4*100003**2
      {"20001200018", 2, "1", "20001200018"},  // 2*100003**2
      {"1000000000000000000000000000000", 3, "10000000000", "1"},
      {"100", 4000000000U, "1", "100"},
  };
  for (const Case& c : cases) {
    auto [outside, inside] = int_extract_power(ExactInt(c.n), c.q);
    EXPECT_EQ(outside.get_str(), c.outside) << c.n << " " << c.q;
    EXPECT_EQ(inside.get_str(), c.inside) << c.n << " " << c.q;
  }
}

TEST(SymPowRational, HugePowersStayUnevaluated) {
  // ((2**64)**64)**64... would need 2**(64**6); it stays a power of numbers
  // and each step returns at once.
  SymNode v = pw(n(2), n(64));
  // The first pass gives 2**4096, the second keeps it as a base with exponent 64, and the other
  // four multiply that exponent by 64 each, reaching 64**5 = 1073741824.
  for (int i = 0; i < 6; ++i) v = pw(v, n(64));
  // 2**4096 is still evaluated; its 64th power is not, and later powers
  // multiply the exponent instead.
  ASSERT_TRUE(v.is(SymKind::Pow));
  EXPECT_EQ(v.base().number(), ExactRational(ExactInt(1) << 4096));
  EXPECT_EQ(sym_print(v.exponent()), "1073741824");
  // These are the ends of the 64-bit range; INT64_MIN has no positive counterpart there, so a
  // plain negation would overflow.
  EXPECT_TRUE(pw(n(3), n(INT64_MAX)).is(SymKind::Pow));
  EXPECT_TRUE(pw(r(1, 3), n(INT64_MIN)).is(SymKind::Pow));
  // A root with a denominator beyond 32 bits, and a huge root of 100.
  EXPECT_TRUE(pw(n(2), r(1, 5000000000UL)).is(SymKind::Pow));
  // 4000000000 still fits in 32 unsigned bits, unlike 5000000000 above, but no factor of 100 above
  // 1 is such a power, so nothing comes out.
  EXPECT_EQ(sym_print(pw(n(100), r(1, 4000000000UL))), "100**(1/4000000000)");
  // Powers of ±1 are always evaluated.
  EXPECT_EQ(sym_print(pw(n(-1), n(INT64_MAX))), "-1");
  // Within the budget the exact value is kept.
  EXPECT_EQ(sym_print(pw(n(2), n(100))), "1267650600228229401496703205376");
}

}  // namespace
}  // namespace qo
