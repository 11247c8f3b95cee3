// The node model: the structural order, the coefficient split, the symbol
// walk, the print order of sum terms, and the release of deep trees.
#include <gtest/gtest.h>

#include "sym_build.h"

namespace qo {
namespace {

using namespace symtest;

// Nodes are built through the canonical builders and then compared, split, walked and printed,
// which pins down the structure that other symbolic code relies on. Two orders are kept apart:
// sym_cmp fixes how terms are stored, while sym_print rearranges the terms of a sum by degree. The
// last tests go below the builders, with a raw function chain of extreme depth and with rationals
// made from machine integers.
TEST(SymOrder, VariantsThenPayloads) {
  // Each node sorts strictly before the next one.
  const std::vector<SymNode> ascending = {n(-5),
                                          n(3),
                                          pi(),
                                          E(),
                                          sym("x"),
                                          sym("xa"),
                                          sym("y"),
                                          add({sym("x"), n(1)}),
                                          mul({n(2), sym("x")}),
                                          pw(sym("x"), n(2)),
                                          fn(FuncKind::Sin, sym("x")),
                                          fn(FuncKind::Cos, sym("x")),
                                          zoo(),
                                          nan()};
  // Only neighbours are compared, in both directions. A new kind of node belongs at its exact
  // place in the list, or two neighbouring pairs fail.
  for (size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_TRUE(sym_cmp(ascending[i], ascending[i + 1]) < 0)
        << sym_print(ascending[i]) << " vs " << sym_print(ascending[i + 1]);
    EXPECT_TRUE(sym_cmp(ascending[i + 1], ascending[i]) > 0);
    EXPECT_FALSE(sym_eq(ascending[i], ascending[i + 1]));
  }
  // The builder sorts terms, so the input order is lost. Equality is structural, so nan equals
  // itself, unlike a floating-point NaN.
  EXPECT_TRUE(sym_eq(add({sym("x"), n(1)}), add({n(1), sym("x")})));
  EXPECT_TRUE(sym_eq(nan(), nan()));
}

// x*y is a prefix of x*y*z and sorts first. For powers the base decides before the exponent, so
// x**3 precedes y**2.
TEST(SymOrder, ListsCompareElementwiseThenByLength) {
  SymNode xy = mul({sym("x"), sym("y")});
  SymNode xyz = mul({sym("x"), sym("y"), sym("z")});
  EXPECT_TRUE(sym_cmp(xy, xyz) < 0);
  EXPECT_TRUE(sym_cmp(pw(sym("x"), n(2)), pw(sym("x"), n(3))) < 0);
  EXPECT_TRUE(sym_cmp(pw(sym("x"), n(3)), pw(sym("y"), n(2))) < 0);
}

// A plain number leaves the rest 1, and a product left with one factor gives that factor bare, as
// 2*x gives x.
TEST(SymSplit, CoefficientAndRest) {
  struct Case {
    SymNode x;
    const char* coefficient;
    const char* rest;
  };
  const Case cases[] = {
      {n(3), "3", "1"},
      {mul({n(2), sym("x"), sym("y")}), "2", "x*y"},
      {mul({n(2), sym("x")}), "2", "x"},
      {mul({sym("x"), sym("y")}), "1", "x*y"},
      {sym("x"), "1", "x"},
  };
  for (const Case& c : cases) {
    auto [k, rest] = sym_split_numeric_term(c.x);
    EXPECT_EQ(k.get_str(), c.coefficient) << sym_print(c.x);
    EXPECT_EQ(sym_print(rest), c.rest) << sym_print(c.x);
  }
  // Products that differ only in their coefficient differ, their rests do not.
  SymNode a = mul({n(2), sym("x"), sym("y")});
  SymNode b = mul({n(3), sym("x"), sym("y")});
  EXPECT_FALSE(sym_eq(a, b));
  EXPECT_TRUE(sym_eq(sym_split_numeric_term(a).second, sym_split_numeric_term(b).second));
}

TEST(SymSymbols, NamesInOrderOfFirstOccurrence) {
  std::vector<std::string> names;
  // Names are appended to the caller's vector, and the second x, inside sin, adds no duplicate.
  sym_has_symbol(add({mul({sym("x"), sym("y")}), fn(FuncKind::Sin, sym("x"))}), names);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(sym_is_constant(add({pi(), pw(n(2), r(1, 2))})));
  EXPECT_FALSE(sym_is_constant(fn(FuncKind::Exp, sym("t"))));
}

TEST(SymPrintOrder, HigherDegreeFirstNumbersLast) {
  SymNode x = sym("x");
  SymNode y = sym("y");
  EXPECT_EQ(sym_print(add({pw(x, n(3)), pw(y, n(2)), x, n(5)})), "x**3 + y**2 + x + 5");
  // x*y and x**2 both have degree 2 and keep their stored order.
  SymNode s = add({pw(x, n(2)), mul({x, y})});
  EXPECT_EQ(stored(s), (std::vector<std::string>{"x*y", "x**2"}));
  EXPECT_EQ(sym_print(s), "x*y + x**2");
  EXPECT_EQ(sym_print(add({fn(FuncKind::Sin, x), n(2)})), "sin(x) + 2");
  // Degrees add over the factors and the number counts 0: x gives 1 and y**(1/2) gives 1/2, so
  // 3/2.
  EXPECT_EQ(sym_term_degree(mul({n(3), x, pw(y, r(1, 2))})), ExactRational(3, 2));
}

TEST(SymNodes, ReleasingADeepTreeNeedsNoStack) {
  // A chain far deeper than any recursion could follow.
  SymNode chain = sym("x");
  // The leaf has depth 1, so a million wrappings give 1000001. Moving the chain hands the tree on
  // at each step.
  for (int i = 0; i < 1000000; ++i) chain = SymNode::raw_func(FuncKind::Sin, std::move(chain));
  EXPECT_EQ(chain.depth(), 1000001U);
  SymNode copy = chain;
  // The copy must survive losing the original. The tree is finally released when the test returns,
  // where a recursive destructor would exhaust the stack.
  chain = n(0);
  EXPECT_EQ(copy.depth(), 1000001U);
}

// GMP compares rationals correctly only in lowest terms, so 2/4 must already be reduced to 1/2.
TEST(SymNodes, SmallRationals) {
  EXPECT_EQ(rat_from_ints(2, 4), ExactRational(1, 2));
  EXPECT_EQ(rat_from_ints(-6, 3), ExactRational(-2));
  EXPECT_EQ(sym_print(SymNode::number(rat_from_ints(64, 1))), "64");
}

}  // namespace
}  // namespace qo
