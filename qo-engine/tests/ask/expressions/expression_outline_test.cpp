// The outline of a written expression: two expressions that a shape without
// free sums reads alike have equal outlines and share the skeleton hashed
// from them, so that a question's expressions are compared whole only with
// the patterns of their skeleton; the differences of structure that keep a
// shape from reading an expression change both. A sum the shape reads whole
// may be written any way, and leaves the pattern no skeleton.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

// The outline of the one expression the text writes, read as its left side
// minus its right side when `difference` says so, the sums at `free` read
// whole.
ExprOutline outline_of(const std::string& text, bool difference, const std::set<ExprPath>& free = {}) {
  const std::vector<Token> tokens = ask_tokenize(text);
  const std::vector<WrittenExpr> written = read_written_expressions(tokens);
  EXPECT_EQ(written.size(), 1u) << text;
  if (written.size() != 1) return {};
  const WrittenExpr& e = written[0];
  std::optional<ExprSum> diff;
  if (difference && e.sides.size() == 2) diff = expr_difference(e.sides[0], e.sides[1]);
  return expr_outline(e, diff, 0, free);
}

TEST(ExpressionOutline, AlikeExpressionsShareItAndTheirSkeletonAndOtherStructuresDoNot) {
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
    const ExprOutline a = outline_of(c.a, c.difference);
    const ExprOutline b = outline_of(c.b, c.difference);
    ASSERT_TRUE(a.skeleton() && b.skeleton()) << c.a << " | " << c.b;
    EXPECT_EQ(*a.skeleton() == *b.skeleton(), c.same) << c.a << " | " << c.b;
    EXPECT_EQ(a.reads_alike(b), c.same) << c.a << " | " << c.b;
    EXPECT_EQ(b.reads_alike(a), c.same) << c.b << " | " << c.a;
  }
}

// The argument of the logarithm in "log_2(x + 3) = 5" read whole: whatever
// is written there reads alike, and nothing else changes.
TEST(ExpressionOutline, AFreeSumReadsAnyStructureAndLeavesNoSkeleton) {
  using Step = ExprStep::Kind;
  const ExprPath argument =
      ExprPath(0).then(Step::Side, 0).then(Step::Structured, 0).then(Step::Factor, 0).then(Step::Argument, 1);
  const ExprOutline pattern = outline_of("log_2(x + 3) = 5", false, {argument});
  EXPECT_FALSE(pattern.skeleton());
  struct Case {
    const char* written;
    bool alike;
  };
  const Case cases[] = {
      {"log_2(x + 3) = 5", true},  {"log_2(x^2 + 1) = 5", true},       {"log_2(|x - 1| + sqrt(x)) = 5", true},
      {"log_10(2x) = 1", true},    {"log_2(x + 3) = log_2(x)", false}, {"log_2(x + 3) log_2(x) = 5", false},
      {"log_2(x + 3) < 5", false}, {"sqrt(x + 3) = 5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pattern.reads_alike(outline_of(c.written, false)), c.alike) << c.written;
}

}  // namespace
}  // namespace qo
