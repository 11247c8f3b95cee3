// Paths into written expressions: a walk lists every number, sum and name
// with its path, and a path followed step by step leads back to the same
// place, in every kind of structure and whether a relation is read side by
// side or as its difference; a path that leads nowhere finds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_slots.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

using Step = ExprStep::Kind;

// A question's text carried through tokens, written expressions and their differences, kept
// together so that a test can follow paths into the result.
struct Read {
  std::vector<Token> tokens;
  std::vector<WrittenExpr> exprs;
  ExprDifferences differences;

  // Members are initialised in the order they are declared, and each is built from the one before
  // it, so tokens, exprs and differences must stay declared in this order.
  Read(const std::string& text, bool difference)
      : tokens(ask_tokenize(text)),
        exprs(read_written_expressions(tokens)),
        differences(expr_differences(exprs, difference)) {}
  ShapedExprs shaped() const { return {exprs, differences}; }
};

// Makes the round trip for each text: expr_contents gives places with their paths, and expr_place
// must lead from each path back to the same number, sum or name. every_expr_number is then held to
// the same list.
TEST(ExpressionPaths, EveryPlaceAWalkListsIsWhereItsPathLeads) {
  const char* const texts[] = {
      "2x^2 - 3x + 1 = 0",
      "x^2 = 5x + 14",
      "|3x - 2| < 10",
      "(x + 1)/(x - 2) + 3/(x - 2) = 4",
      "log_2(x + 3) = 5 and 2sin(2x) = 1 on [0, 2pi)",
      "sqrt(x + 5) = x - 1",
      "f(x) = 3x - 6, find f(g(2)) where g(x) = x^2",
      "the coefficient of x^3 in (x + 2)^5",
      "0 <= 2^(x - 1) < 8",
      "[[1, 2], [3, 4]] times <3, 4>",
      "z = (2 - 3i)(4 + i)",
  };
  for (const char* text : texts) {
    for (bool difference : {false, true}) {
      const Read read(text, difference);
      const ExprContents contents = expr_contents(read.shaped());
      // Every text must write at least one number; without one the loops below would check
      // nothing, and the stopping check relies on it too.
      ASSERT_FALSE(contents.numbers.empty()) << text;
      for (const ExprNumber& n : contents.numbers) {
        const ExprPlace place = expr_place(read.shaped(), n.path);
        ASSERT_TRUE(place.number.has_value()) << text;
        // Compared exactly, without a tolerance: the path has to lead to the very value the walk
        // listed, not to one computed again.
        EXPECT_EQ(*place.number, n.value) << text;
        EXPECT_FALSE(place.sum || place.name) << text;
      }
      for (const auto& [path, sum] : contents.sums) EXPECT_EQ(expr_place(read.shaped(), path).sum, sum) << text;
      for (const auto& [path, name] : contents.names) EXPECT_EQ(expr_place(read.shaped(), path).name, name) << text;
      std::vector<std::pair<ExprPath, double>> tested;
      // The callback accepts every number, so the result must be true and the whole walk is
      // recorded, to be compared in order with the contents.
      EXPECT_TRUE(every_expr_number(read.shaped(), [&](const ExprPath& path, double value) {
        tested.emplace_back(path, value);
        return true;
      }));
      // Stops the test on a difference in length, because the loop below indexes both lists by the
      // same i.
      ASSERT_EQ(tested.size(), contents.numbers.size()) << text;
      for (size_t i = 0; i < tested.size(); ++i) {
        EXPECT_EQ(tested[i].first, contents.numbers[i].path) << text;
        EXPECT_EQ(tested[i].second, contents.numbers[i].value) << text;
      }
      // The walk stops at the first number that fails.
      size_t asked = 0;
      // The callback accepts the first number and refuses the second. With two or more numbers the
      // walk returns false after 2 calls; with a single number nothing is refused, so it returns
      // true after 1.
      EXPECT_EQ(every_expr_number(read.shaped(), [&](const ExprPath&, double) { return ++asked < 2; }),
                contents.numbers.size() < 2);
      EXPECT_EQ(asked, std::min<size_t>(2, contents.numbers.size())) << text;
    }
  }
}

TEST(ExpressionPaths, APathThatLeadsNowhereFindsNothing) {
  // Read without differences, so the Difference step below has nothing to enter. The text gives
  // two expressions, at indexes 0 and 1, each with two sides and one relation.
  const Read read("2x^2 - 3x + 1 = 0 and |x - 1| < 2", false);
  const ExprPath first(0);
  // Each path goes wrong in its own way: it is empty or stops at a whole expression, takes an
  // index one past the end (expression 2, side 2, relation 1), or asks for a part that is not
  // there, such as a monomial in y or a second factor beside the bars.
  const ExprPath paths[] = {
      ExprPath(),
      first,
      ExprPath(2).then(Step::Side, 0),
      first.then(Step::Side, 2),
      first.then(Step::Difference),
      first.then(Step::Side, 0).then(Step::Monomial, "y"),
      first.then(Step::Side, 0).then(Step::Structured, 0),
      ExprPath(1).then(Step::Side, 0).then(Step::Structured, 0).then(Step::Factor, 1),
      ExprPath(1).then(Step::Side, 0).then(Step::Structured, 0).then(Step::Factor, 0).then(Step::Argument, 1),
      ExprPath(1).then(Step::Side, 0).then(Step::Structured, 0).then(Step::Factor, 0).then(Step::Name),
      first.then(Step::Relation, 1),
  };
  for (const ExprPath& path : paths) {
    const ExprPlace place = expr_place(read.shaped(), path);
    EXPECT_FALSE(place.sum || place.number || place.name);
  }
}

}  // namespace
}  // namespace qo
