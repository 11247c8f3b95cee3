// The printer: numbers and constants, the print order of sums, the
// numerator and denominator of products, and the forms of powers.
#include <gtest/gtest.h>

#include "sym_build.h"

namespace qo {
namespace {

using namespace symtest;

// Each row pairs a node with the exact text that sym_print must give for it. Most nodes come from
// the canonical builders, so a row also depends on their simplification; raw_mul is used where the
// product has to stay exactly as written. The separate factor test calls sym_fmt_factors, which
// gives one text per factor instead of a joined product.
struct Case {
  SymNode node;
  const char* text;
};

// A lone x**(-2) stays a power, while inside a product the same exponent moves its base below the
// line, as in x/y**2. Exponents -1 and -1/2 print as quotients even alone.
TEST(SymPrint, Texts) {
  SymNode x = sym("x");
  SymNode y = sym("y");
  // This sum shows when parentheses are needed: as a factor, a base or a denominator, but not
  // directly inside a function call, as in log(x + 1).
  SymNode x1 = add({x, n(1)});
  const Case cases[] = {
      {n(3), "3"},
      {r(-3, 4), "-3/4"},
      {pi(), "pi"},
      {E(), "E"},
      {zoo(), "zoo"},
      {nan(), "nan"},
      {SymNode::number(ExactRational(ExactInt("123456789012345678901234567890"))), "123456789012345678901234567890"},
      // Sums
      {add({pw(x, n(2)), mul({n(2), x}), n(1)}), "x**2 + 2*x + 1"},
      {add({pw(x, n(2)), mul({n(-2), x}), n(1)}), "x**2 - 2*x + 1"},
      {add({n(1), mul({x, y}), x}), "x*y + x + 1"},
      {add({n(-5), sym_neg(x)}), "-x - 5"},
      // Products
      {mul({n(2), x}), "2*x"},
      {sym_neg(x), "-x"},
      {sym_div(x, n(2)), "x/2"},
      {sym_div(n(3), mul({n(4), x})), "3/(4*x)"},
      {mul({x, pw(y, n(-2))}), "x/y**2"},
      {SymNode::raw_mul({n(2), x1}), "2*(x + 1)"},
      {sym_div(mul({n(-3), x}), mul({n(4), y})), "-3*x/(4*y)"},
      {sym_div(n(1), mul({x, y})), "1/(x*y)"},
      {sym_div(n(1), SymNode::raw_mul({n(2), x1})), "1/(2*(x + 1))"},
      {mul({r(-1, 2), pw(x, n(-1))}), "-1/(2*x)"},
      {mul({r(2, 3), x, pw(y, r(-1, 2))}), "2*x/(3*sqrt(y))"},
      // Powers
      {pw(x, r(1, 2)), "sqrt(x)"},
      {pw(x, r(-1, 2)), "1/sqrt(x)"},
      {pw(x1, n(-1)), "1/(x + 1)"},
      {pw(n(-2), x), "(-2)**x"},
      {pw(r(1, 2), x), "(1/2)**x"},
      {pw(x, n(-2)), "x**(-2)"},
      {pw(x, r(2, 3)), "x**(2/3)"},
      {pw(x1, n(3)), "(x + 1)**3"},
      {pw(n(2), x), "2**x"},
      {pw(x, pi()), "x**pi"},
      {pw(x, add({sym("n"), n(1)})), "x**(n + 1)"},
      {pw(x, mul({n(2), y})), "x**(2*y)"},
      {pw(pw(x, y), y), "(x**y)**y"},
      {pw(x, fn(FuncKind::Sin, x)), "x**(sin(x))"},
      {pw(fn(FuncKind::Sin, x), n(2)), "sin(x)**2"},
      // Functions
      {fn(FuncKind::Sin, x), "sin(x)"},
      {fn(FuncKind::Abs, x), "Abs(x)"},
      {fn(FuncKind::Log, add({x, n(1)})), "log(x + 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(sym_print(c.node), c.text);
}

TEST(SymPrint, FactorTexts) {
  // The texts are appended to this vector in the order of the factors. Only the sum is wrapped,
  // since y**2 binds tighter than a product.
  std::vector<std::string> out;
  SymNode factors[] = {sym("x"), add({sym("x"), n(1)}), pw(sym("y"), n(2))};
  sym_fmt_factors(factors, out);
  EXPECT_EQ(out, (std::vector<std::string>{"x", "(x + 1)", "y**2"}));
}

}  // namespace
}  // namespace qo
