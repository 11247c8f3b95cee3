// A written expression related by words or marks to a value no expression
// reads with it: the grammar ends the expression before the link, so a
// reading of what it read would answer one side of the relation alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"
#include "ask/words/student_words.h"

namespace qo {
namespace {

std::vector<Token> read_tokens(const char* text) { return tokens_as_read(ask_tokenize(text)); }

TEST(UnreadRelation, AnExpressionLinkedToAValueTheGrammarDoesNotReadWithItIsFound) {
  struct Case {
    const char* question;
    const char* link;        // "" for none
    const char* expression;  // "" for none
  };
  const Case cases[] = {
      // A word that says what the expression equals, after it or before it.
      {"solve x^2 - 5x + 6 is x", "is x", "x^2 - 5x + 6"},
      {"x^2 - 5x + 6 is x, solve it", "is x", "x^2 - 5x + 6"},
      {"solve 2x + 3 gives 7", "gives 7", "2x + 3"},
      {"0 is x^2 - 5x + 6", "0 is", "x^2 - 5x + 6"},
      {"12 is 2x + 4, find x", "12 is", "2x + 4"},
      // A comma and a relative word may lead to the link.
      {"find the roots of x^2 - 5x + 6 which is x", "is x", "x^2 - 5x + 6"},
      {"find the roots of x^2 - 5x + 6, which equals x", "equals x", "x^2 - 5x + 6"},
      {"factor x^2 - 5x + 6, which is a quadratic", "", ""},
      // Marks the grammar does not read as one relation.
      {"sqrt(2x + 3) := x", ":= x", "sqrt(2x + 3)"},
      {"solve x^2 - 5x + 6 = = x", "= = x", "x^2 - 5x + 6"},
      {"solve x^2 - 5x + 6 != x", "!= x", "x^2 - 5x + 6"},
      // A remark in brackets between the expression and its relation, and
      // brackets the expression closes without opening them.
      {"x^2 - 5x + 6 (the quadratic) = x", "= x", "x^2 - 5x + 6"},
      {"(3x + 2 < 14) = 0", "= 0", "3x + 2 < 14"},
      // The relation read, and "is" where it links no value to an expression.
      {"solve x^2 - 5x + 6 = 0", "", ""},
      {"solve x^2 - 5x + 6 == x", "", ""},
      {"x = 3 is a root of x^2 - 5x + 6?", "", ""},
      {"What is the slope of the line through (1, 2) and (3, 6)?", "", ""},
      {"What is the slope of y = 2x + 3?", "", ""},
      {"f(x) = 2x + 1 is a function, find f(3)", "", ""},
      {"y = 2x + 1 is a line, find its slope", "", ""},
      {"10 to what power is 1000", "", ""},
      {"5 is what percent of 20", "", ""},
      {"factor x^2 - 5x + 6 (2 marks)", "", ""},
      {"solve x + y = 5 (1) and x - y = 1 (2)", "", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = read_tokens(c.question);
    const std::optional<UnreadRelation> relation = expr_unread_relation(tokens, read_written_expressions(tokens));
    EXPECT_EQ(relation ? relation->link : "", c.link) << c.question;
    EXPECT_EQ(relation ? relation->expression : "", c.expression) << c.question;
  }
}

// A relation sign with nothing after it but the end of the question or of
// its sentence has one side: after a side in a letter, or after a relation
// stated before, the side an equation needs is missing; after a side with
// no letter, or a lone letter, it asks for that side's value. A sign with
// nothing before it has one side too.
TEST(UnreadRelation, ASignWithNothingAfterItLeavesOutASideAfterALetterOrARelation) {
  struct Case {
    const char* question;
    const char* link;        // "" for none
    const char* expression;  // "" for none
  };
  const Case cases[] = {
      {"Solve 4x + 1 =", "=", "4x + 1"},
      {"Solve sqrt(2x + 3) =", "=", "sqrt(2x + 3)"},
      {"Solve 2x + 3 = .", "=", "2x + 3"},
      {"Solve 2x + 3 =.", "=", "2x + 3"},
      {"Solve 2x + 3 = ? Show your work.", "=", "2x + 3"},
      {"Solve 2x + 3 <=", "<=", "2x + 3"},
      {"Solve 2x - 4 >", ">", "2x - 4"},
      // A later relation of a system, or of the expression's own chain,
      // whatever its side.
      {"Solve x + y = 10, x - y =", "=", "x - y"},
      {"Solve x + y = 10 =", "=", "x + y = 10"},
      {"Solve x + y = 10, 1/2 + 1/3 = ?", "=", "1/2 + 1/3"},
      {"Solve sin(x) = 0.5 for 0 <=", "<=", "0"},
      // A side with no letter asks for its value, a lone letter for its own.
      {"1/2 + 1/3 = ?", "", ""},
      {"What is 3/4 + 1/8 =", "", ""},
      {"Simplify (2 - 3i) + (4 + i) = ?", "", ""},
      {"Solve 2x + 3 = 11. x = ?", "", ""},
      {"Rewrite 5x + 2y = 8 as y =", "", ""},
      {"What is 5 =", "", ""},
      {"1 + 2 + 3 + ... + 100 =", "", ""},
      // A definition relates no letter to a side; a vector closes its ">".
      {"If f(x) = 2x + 1, what is f(3) = ?", "", ""},
      {"Find the angle between u = <3, 4> and v = <4, -3>.", "", ""},
      {"Solve 2x + 3 = 11.", "", ""},
      // A sign with nothing before it but the start of the question, a task
      // or question verb or a word that opens a statement; a noun or a
      // letter before it is its side.
      {"solve = 2x + 3", "=", "2x + 3"},
      {"= 2x + 3", "=", "2x + 3"},
      {"find = x^2 - 5x + 6", "=", "x^2 - 5x + 6"},
      {"If = 2x + 3, find f(4).", "=", "2x + 3"},
      {"Solve < 2x + 3", "<", "2x + 3"},
      {"What is the area of a square with side = 5?", "", ""},
      {"In triangle ABC, a = 7, b = 8 and c = 9.", "", ""},
      {"A = 50 degrees and a = 12, find b", "", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = read_tokens(c.question);
    const std::optional<UnreadRelation> relation =
        expr_one_sided_relation(tokens, TokenEnds(tokens), read_written_expressions(tokens));
    EXPECT_EQ(relation ? relation->link : "", c.link) << c.question;
    EXPECT_EQ(relation ? relation->expression : "", c.expression) << c.question;
  }
}

// "==" states the equation "=" does, as a programmer writes it.
TEST(UnreadRelation, TwoEqualsSignsWrittenTogetherAreOneEquation) {
  for (const char* written : {"x^2 - 5x + 6 == x", "x^2 - 5x + 6 = x"}) {
    const std::vector<Token> tokens = read_tokens(written);
    const std::vector<WrittenExpr> exprs = read_written_expressions(tokens);
    ASSERT_EQ(exprs.size(), 1u) << written;
    EXPECT_EQ(exprs[0].relations, std::vector<std::string>{"="}) << written;
    EXPECT_EQ(exprs[0].end, tokens.size()) << written;
  }
}

}  // namespace
}  // namespace qo
