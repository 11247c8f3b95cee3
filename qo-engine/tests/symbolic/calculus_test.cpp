// Derivatives, expansion with its budget, and integration with its
// refusals.
#include "symbolic/calculus.h"

#include <gtest/gtest.h>

#include <functional>

#include "expr_read.h"
#include "qo/runtime/operations.h"
#include "symbolic/bridge.h"
#include "symbolic/canonical.h"
#include "symbolic/functions.h"

namespace qo {
namespace {

using symtest::expr;

// Parses expression texts into nodes, applies a derivative, an expansion or an integral, and
// mostly compares the printed result with a fixed text. Such a comparison also fails when only
// term order or printing changes, even if the mathematics is the same. Expansion gets a second
// check that multiplies polynomials out step by step and compares nodes instead of texts.
// Integration is exercised on nodes first and then through the method form that takes script
// values.
struct TransformCase {
  const char* input;
  const char* expected;
};

TEST(SymDiff, DifferentiatesEveryKindOfNode) {
  // Symbols other than x are constants, so y and sin(y) give 0. The row x**x needs the general
  // power rule, since base and exponent both depend on x. Derivatives of tan, cot and tanh are
  // written in the function itself, as in tan(x)**2 + 1.
  const TransformCase cases[] = {
      {"x**2", "2*x"},
      {"x**x", "(log(x) + 1)*x**x"},
      {"sin(2*x)", "2*cos(2*x)"},
      {"log(x)", "1/x"},
      {"pi*x", "pi"},
      {"y", "0"},
      {"x", "1"},
      {"7", "0"},
      {"e", "0"},
      {"tan(x)", "tan(x)**2 + 1"},
      {"asin(x)", "1/sqrt(-x**2 + 1)"},
      {"acos(x)", "-1/sqrt(-x**2 + 1)"},
      {"atan(x)", "1/(x**2 + 1)"},
      {"cos(x)", "-sin(x)"},
      {"sec(x)", "tan(x)*sec(x)"},
      {"csc(x)", "-csc(x)*cot(x)"},
      {"cot(x)", "-cot(x)**2 - 1"},
      {"sinh(x)", "cosh(x)"},
      {"cosh(x)", "sinh(x)"},
      {"tanh(x)", "-tanh(x)**2 + 1"},
      {"exp(3*x)", "3*exp(3*x)"},
      {"x*y*sin(x)", "x*y*cos(x) + y*sin(x)"},
      {"2**x", "2**x*log(2)"},
      {"sqrt(x)", "1/(2*sqrt(x))"},
      {"sin(y)", "0"},
  };
  for (const TransformCase& c : cases) EXPECT_EQ(sym_print(sym_diff(expr(c.input), "x")), c.expected) << c.input;
}

TEST(SymDiff, HandlesAbsoluteValueAndUndefinedNodes) {
  SymNode abs_x = sym_func(FuncKind::Abs, SymNode::symbol("x"));
  EXPECT_EQ(sym_print(sym_diff(abs_x, "x")), "x/Abs(x)");
  // Neither node contains x, yet the derivative is nan and not the 0 of an ordinary constant.
  EXPECT_TRUE(sym_diff(SymNode::complex_infinity(), "x").is(SymKind::NaN));
  EXPECT_TRUE(sym_diff(SymNode::nan(), "x").is(SymKind::NaN));
  // The variable is compared byte for byte.
  EXPECT_EQ(sym_print(sym_diff(SymNode::symbol("xx"), "x")), "0");
}

TEST(SymExpand, DistributesProductsAndSmallPowersOfSums) {
  // Only whole positive powers of a sum are multiplied out; the exponents -2 and 1/2 leave the sum
  // intact. Expansion also goes into function arguments, and like terms are collected afterwards,
  // which is how x**3 cancels in the last but one row.
  const TransformCase cases[] = {
      {"(x + 1)**2", "x**2 + 2*x + 1"},
      {"(x + y)*(x - y)", "-y**2 + x**2"},
      {"sin(x*(x + 1))", "sin(x**2 + x)"},
      {"(x + 1)**(-2)", "(x + 1)**(-2)"},
      {"(2*x + 2)**(1/2)", "sqrt(2*x + 2)"},
      {"2*x*(x + y)", "2*x*y + 2*x**2"},
      {"(x*(x + 1))**2", "x**4 + 2*x**3 + x**2"},
      {"(x + 1)**3 - x**3", "3*x**2 + 3*x + 1"},
      {"x", "x"},
  };
  for (const TransformCase& c : cases) {
    Result<SymNode> expanded = sym_expand(expr(c.input));
    ASSERT_TRUE(expanded) << c.input;
    EXPECT_EQ(sym_print(*expanded), c.expected) << c.input;
  }
  // Powers above 64 stay whole; the reader never makes them, the builders do.
  SymNode above = sym_pow(expr("x + 1"), SymNode::integer(65));
  Result<SymNode> kept = sym_expand(above);
  // Passing the power limit is not an error: the call succeeds and hands the node back unchanged,
  // unlike the budget refusal tested further down.
  ASSERT_TRUE(kept);
  EXPECT_TRUE(sym_eq(*kept, above));
  Result<SymNode> binomial = sym_expand(expr("(x + 1)**64"));
  ASSERT_TRUE(binomial);
  // One term for each power of x from 0 to 64.
  EXPECT_EQ(binomial->args().size(), 65u);
}

// Polynomials in symbols are multiplied out as monomial maps; the node must
// be the one that distributing term by term gives.
TEST(SymExpand, PolynomialsMatchTermByTermDistribution) {
  // Exponents in these texts must be whole and not negative, because the reference below
  // multiplies by simple repetition. The row with x**60*x**30 reaches x**91, so a single symbol
  // may go past the 64 that limits powers of sums.
  const char* polynomials[] = {"(x + 1)**10*(x - 2)**5", "3*(x + 1)**2", "(x + y/2 - 3)**7*(2*x*y + 1)",
                               "x**60*x**30*(x + 1)*(t - z)", "(x - x*y + 1/3)**4*y**2*7", "(x + 1)*(x - 1) - x**2",
                               // Coefficients beyond 64 bits, of either sign.
                               "(12345678901*x - 98765432101*y)**5", "(-9223372036854775807*x - 2)**2*(x + 1)",
                               // Symbols met out of their order; terms that cancel; one monomial.
                               "(z + y + x)**3*(t - 2)", "(x + y)*(x - y)*(x**2 + y**2)", "y*x**2*z*(x)",
                               "(x + y + 1)**8"};
  for (const char* text : polynomials) {
    SymNode node = expr(text);
    // Distribute every product and power of a sum by hand.
    std::function<SymNode(const SymNode&)> by_hand = [&](const SymNode& n) -> SymNode {
      // The largest possible budget keeps the reference from being refused, so its results are
      // dereferenced without a check.
      uint64_t budget = UINT64_MAX;
      if (n.is(SymKind::Add)) {
        std::vector<SymNode> terms;
        for (const SymNode& t : n.args()) terms.push_back(by_hand(t));
        return sym_add(std::move(terms));
      }
      if (n.is(SymKind::Mul)) {
        SymNode acc = SymNode::integer(1);
        // Factors are expanded before they are distributed, so the accumulated product meets only
        // sums that are already flat.
        for (const SymNode& f : n.args()) acc = *sym_distribute(acc, by_hand(f), budget);
        return acc;
      }
      if (n.is(SymKind::Pow) && n.base().is(SymKind::Add)) {
        SymNode acc = SymNode::integer(1);
        SymNode base = by_hand(n.base());
        // The count is the numerator of the exponent alone: a fraction such as 3/2 would run three
        // times and a negative exponent not at all, giving 1.
        for (long i = 0; i < n.exponent().number().get_num().get_si(); ++i) acc = *sym_distribute(acc, base, budget);
        return acc;
      }
      // What remains is a number, a symbol or a power of a symbol, which has nothing to
      // distribute.
      return n;
    };
    Result<SymNode> fast = sym_expand(node);
    ASSERT_TRUE(fast) << text;
    SymNode slow = by_hand(node);
    EXPECT_TRUE(sym_eq(*fast, slow)) << text << "\n  " << sym_print(*fast) << "\n  " << sym_print(slow);
  }
}

// A multinomial whose expansion would form millions of term products is
// refused instead of running for minutes; so is a power whose base alone
// is too large, which once expanded to 1.
TEST(SymExpand, RefusesExpansionsBeyondTheBudget) {
  // The power of five summands has 814385 distinct terms. In the second row each factor has only
  // 2145, but multiplying them forms 2145 * 2145, about 4.6 million products. The last two rows
  // show that a refusal inside a function argument or a base reaches the caller.
  const char* too_large[] = {"(x + y + z + t + 1)**64", "(x + y + 1)**64*(x + y + 2)**64",
                             "sin((x + y + z + t + 1)**64)", "((x + y + z + t + 1)**64 + 1)**2"};
  for (const char* text : too_large) {
    Result<SymNode> expanded = sym_expand(expr(text));
    ASSERT_FALSE(expanded) << text;
    EXPECT_EQ(expanded.error(), (ScriptError{ErrorKind::Unsupported, "expansion too large"})) << text;
  }
  // With its 2145 terms this power fits the budget, so the refusal of the product above comes from
  // the multiplication and not from either factor.
  EXPECT_TRUE(sym_expand(expr("(x + y + 1)**64")));
}

TEST(SymIntegrate, IntegratesPolynomialTermsAndLinearArgumentsOfSinCosExp) {
  // A linear argument divides by its slope: sin(2*x) gives -cos(2*x)/2. The square is multiplied
  // out first and no constant is added, which is why x**3/3 + x**2 + x appears instead of (x +
  // 1)**3/3.
  const TransformCase cases[] = {
      {"3*x**2 + 2", "x**3 + 2*x"},
      {"x*y", "y*x**2/2"},
      {"sin(y)", "x*sin(y)"},
      {"sin(2*x)", "-cos(2*x)/2"},
      {"3*exp(x) + x", "x**2/2 + 3*exp(x)"},
      {"cos(3*x + 1)*y", "y*sin(3*x + 1)/3"},
      {"e**(2*x)", "exp(2*x)/2"},
      {"(x + 1)**2", "x**3/3 + x**2 + x"},
      {"0", "0"},
  };
  for (const TransformCase& c : cases) {
    Result<SymNode> integral = sym_integrate_var(expr(c.input), "x");
    ASSERT_TRUE(integral) << c.input << ": " << integral.error().message;
    EXPECT_EQ(sym_print(*integral), c.expected) << c.input;
  }
}

TEST(SymIntegrate, RefusesWhatItCannotIntegrate) {
  // Some of these have a simple antiderivative, such as 1/x and x**(1/2), but they are refused
  // with the same error as the rest.
  for (const char* text : {"exp(x)*sin(x)", "sin(x)*cos(x)", "1/x", "tan(x)", "sin(x**2)", "log(x)", "x**(1/2)"}) {
    Result<SymNode> integral = sym_integrate_var(expr(text), "x");
    ASSERT_FALSE(integral) << text;
    EXPECT_EQ(integral.error(), (ScriptError{ErrorKind::Unsupported, "integrate of a non-polynomial"})) << text;
  }
}

// Calls the method form, where each argument is a variable or a tuple of variable, lower bound and
// upper bound.
PyResult integrate_value(const char* text, std::vector<Value> args) { return sym_integrate(expr(text), args); }

TEST(SymIntegrate, TakesVariablesAndBoundsAsMethodArguments) {
  Value x = value_from_str("x");
  Value y = value_from_symnode(SymNode::symbol("y"));
  PyResult definite = integrate_value("x**2", {value_tuple({x, value_int(0), value_int(1)})});
  ASSERT_TRUE(definite);
  EXPECT_EQ(sym_print(value_symnode(*definite)), "1/3");
  // Arguments are applied one after another: x becomes x**2/2 and then, taken over y, y*x**2/2.
  PyResult twice = integrate_value("x", {x, y});
  ASSERT_TRUE(twice);
  EXPECT_EQ(sym_print(value_symnode(*twice)), "y*x**2/2");
  // Bounds may be expressions: x**2 at y minus x**2 at 0 leaves y**2.
  PyResult symbolic_bounds = integrate_value("2*x", {value_tuple({x, value_int(0), y})});
  ASSERT_TRUE(symbolic_bounds);
  EXPECT_EQ(sym_print(value_symnode(*symbolic_bounds)), "y**2");

  EXPECT_EQ(integrate_value("x", {}).error(), (ScriptError{ErrorKind::Unsupported, "integrate without a variable"}));
  // A tuple of two is not read as a variable with one bound; it fails as something that is no
  // variable.
  EXPECT_EQ(integrate_value("x", {value_tuple({x, value_int(0)})}).error(),
            (ScriptError{ErrorKind::Type, "a variable is expected"}));
  // A string names a variable in the first place of the tuple, but as a bound it is not turned
  // into a symbol.
  EXPECT_EQ(integrate_value("x", {value_tuple({x, value_from_str("a"), value_int(1)})}).error(),
            (ScriptError{ErrorKind::Type, "cannot use str as an expression"}));
  EXPECT_EQ(integrate_value("1/x", {x}).error(),
            (ScriptError{ErrorKind::Unsupported, "integrate of a non-polynomial"}));
}

}  // namespace
}  // namespace qo
