// From syntax tree to expression: the fixed vocabulary, decimal literals,
// and each refusal with its exact message.
#include <gtest/gtest.h>

#include "expr_read.h"
#include "symbolic/sympify_stages.h"

namespace qo {
namespace {

// The outcome of the tree of `text`: the printed node or the refusal.
std::string built(std::string_view text) {
  // Every stage that can fail returns its own text instead of failing the test, so a refusal can
  // be compared like any other outcome.
  auto tokens = sym_tokenize(text);
  if (!tokens) return "no tokens";
  SymParser parser(*tokens);
  SymAstPtr tree = parser.parse_expression();
  if (!tree) return "no parse";
  // The source text goes along with the tree because the refusals for unsupported syntax quote it
  // in full.
  SymRead node = sym_from_ast(*tree, text);
  if (!node) return "refused: " + node.error();
  return sym_print(*node);
}

struct BuildCase {
  const char* text;
  const char* outcome;
};

// Decimals become exact fractions before any arithmetic, so 0.1+0.2 is 3/10, where doubles would
// give 0.30000000000000004. An exponent of exactly 64, of either sign, is still accepted. The
// constant is written e on input and printed as E.
TEST(SymFromAst, BuildsCanonicalExpressions) {
  const BuildCase cases[] = {
      {"x", "x"},
      {"pi", "pi"},
      {"e", "E"},
      {"t*z", "t*z"},
      {"0.1", "1/10"},
      {"0.1+0.2", "3/10"},
      {"0.10000000000000001", "1/10"},  // the nearest double is that of 0.1
      {"1e-5", "1/100000"},
      {"2.5e3", "2500"},
      {"x**64", "x**64"},
      {"x**-64", "x**(-64)"},
      {"x**y", "x**y"},
      {"x**(1/2)", "sqrt(x)"},
      {"2**64", "18446744073709551616"},
      {"sin(x)", "sin(x)"},
      {"arcsin(x)", "asin(x)"},
      {"ln(x)", "log(x)"},
      {"sqrt(x)", "sqrt(x)"},
      {"-x", "-x"},
      {"+x", "x"},
      {"x/2", "x/2"},
      {"0x10 + 0b1", "17"},
      {"(x + 1)*(x - 1)", "(x - 1)*(x + 1)"},
      {"2*x - x", "x"},
  };
  for (const BuildCase& c : cases) EXPECT_EQ(built(c.text), c.outcome) << c.text;
  // arcsin and asin, ln and log give one node.
  EXPECT_TRUE(sym_eq(symtest::expr("arcsin(x) + ln(x)"), symtest::expr("asin(x) + log(x)")));
}

TEST(SymFromAst, RefusesWhatItDoesNotKnow) {
  // An unknown function is refused before its arguments are read, so f(a) complains of syntax,
  // while sin(a) gets as far as the unknown name. A quoted text that contains apostrophes is put
  // in double quotes.
  const BuildCase cases[] = {
      {"E", "refused: unknown name 'E' (this capability uses x, y, z, t)"},
      {"a", "refused: unknown name 'a' (this capability uses x, y, z, t)"},
      {"theta", "refused: unknown name 'theta' (this capability uses x, y, z, t)"},
      {"1e400", "refused: unsupported syntax in '1e400'"},
      {"x < 1", "refused: unsupported syntax in 'x < 1'"},
      {"True", "refused: unsupported syntax in 'True'"},
      {"'it''s'", "refused: unsupported syntax in \"'it''s'\""},
      {"1/0", "refused: division by zero in the expression"},
      {"x/0", "refused: division by zero in the expression"},
      {"1/(x-x)", "refused: division by zero in the expression"},
      {"x**65", "refused: exponents are limited to 64 in size"},
      {"x**-65", "refused: exponents are limited to 64 in size"},
      {"2**(10*7)", "refused: exponents are limited to 64 in size"},
      {"x**(64.5)", "refused: exponents are limited to 64 in size"},
      {"sin(x, y)", "refused: unsupported syntax in 'sin(x, y)'"},
      {"sin()", "refused: unsupported syntax in 'sin()'"},
      {"sin(x, k=1)", "refused: unsupported syntax in 'sin(x, k=1)'"},
      {"abs(x)", "refused: unsupported syntax in 'abs(x)'"},
      {"Abs(x)", "refused: unsupported syntax in 'Abs(x)'"},
      {"f(x)", "refused: unsupported syntax in 'f(x)'"},
      {"x//2", "refused: unsupported syntax in 'x//2'"},
      // The first refusal in evaluation order, left before right.
      {"a + 1/0", "refused: unknown name 'a' (this capability uses x, y, z, t)"},
      {"1/0 + a", "refused: division by zero in the expression"},
      {"f(a)", "refused: unsupported syntax in 'f(a)'"},
      {"sin(a)", "refused: unknown name 'a' (this capability uses x, y, z, t)"},
  };
  // The comparison covers the complete message, so a change of wording or quoting in a refusal
  // shows up here.
  for (const BuildCase& c : cases) EXPECT_EQ(built(c.text), c.outcome) << c.text;
}

}  // namespace
}  // namespace qo
