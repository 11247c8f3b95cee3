// The skeleton of a written expression: every two expressions that a shape
// without free sums reads alike share it, so that a question's expressions
// are compared whole only with the patterns of their skeleton; and the
// differences of structure that keep a shape from reading an expression
// change it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/expression.h"

namespace qo {
namespace {

// The skeleton of the one expression the text writes, read as its left side
// minus its right side when `difference` says so.
uint64_t skeleton_of(const std::string& text, bool difference) {
  const std::vector<Token> tokens = ask_tokenize(text);
  const std::vector<WrittenExpr> written = read_written_expressions(tokens);
  EXPECT_EQ(written.size(), 1u) << text;
  if (written.size() != 1) return 0;
  const WrittenExpr& e = written[0];
  std::optional<ExprSum> diff;
  if (difference && e.sides.size() == 2) diff = expr_difference(e.sides[0], e.sides[1]);
  return expr_skeleton(e, diff);
}

TEST(ExpressionSkeleton, AlikeExpressionsShareItAndOtherStructuresDoNot) {
  struct Case {
    const char* a;
    const char* b;
    bool difference;
    bool same;
  };
  const Case cases[] = {
      // Spacing, the order of terms, coefficients and powers of monomials.
      {"2x -4=6", "-4 + 2x = 6", false, true},
      {"x^2 + 2x - 15 = 0", "3x^3 = 8", false, true},
      {"x^2 = 4", "x^2 - 4 = 0", true, true},
      // "y = ..." and "f(x) = ..." define f, as an expression alone does.
      {"y = 2x - 6", "f(x) = 3x + 1", false, true},
      {"y = 2x - 6", "2x - 6", false, true},
      {"g(x) = 2x - 6", "2x - 6", false, false},
      // A function's name is free; the structure inside it is not.
      {"sin(2x) = 0.5", "cos(x) = 1", false, true},
      {"sin(2x) = 0.5", "sin(|x|) = 0.5", false, false},
      // Every relation but "=" reads alike; "=" only as "=".
      {"|3x - 2| < 10", "|x + 5| >= 1", false, true},
      {"|3x - 2| < 10", "|3x - 2| = 10", false, false},
      {"x + 1 < 2", "x + 1 < 2 < 3", false, false},
      // Bars, roots, groups and fractions are kept as written.
      {"sqrt(x + 5) = x - 1", "|x + 5| = x - 1", false, false},
      {"(x + 1)/(x - 2)", "(x + 1)(x - 2)", false, false},
      {"(x + 1)/(x - 2)", "(2x + 3)/(x + 7)", false, true},
      {"log_2(x + 3) = 5", "log_10(2x) = 1", false, true},
      {"2^(x - 1) = 8", "3^(x + 2) = 8", false, true},
      {"2^(x - 1) = 8", "2^(x - 1) + 2^x = 8", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(skeleton_of(c.a, c.difference) == skeleton_of(c.b, c.difference), c.same) << c.a << " | " << c.b;
  }
}

}  // namespace
}  // namespace qo
