// Brackets and bars without their partners, which leave where an expression
// reaches unwritten; an interval's round and square brackets are partners.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

TEST(UnmatchedBracket, ABracketOrBarWithoutItsPartnerIsFound) {
  struct Case {
    const char* question;
    const char* bracket;  // "" for none
  };
  const Case cases[] = {
      // Left open, closed without opening, the outermost open one named.
      {"Solve 2x - 4 = 6(x.", "("},
      {"Solve 2x - 4 = 6 [x", "["},
      {"Solve {2x - 4 = 6", "{"},
      {"Solve sqrt(2x + 3)) = x.", ")"},
      {"Solve 2x - 4) = 6(x", ")"},
      {"f(x) = ((2x + 5)/(3x - 4)", "("},
      {"Solve |2x - 3 = 7", "|"},
      {"Solve |2x - 3| = |x", "|"},
      // Matched, an interval's mixed brackets, lists and points.
      {"Solve 2x - 4 = 6(x + 1)", ""},
      {"f(x) = ((2x + 5)/(3x - 4))", ""},
      {"Solve 2cos(x) = 1 on [0, 2pi)", ""},
      {"x in (0, 5] and [1, 2]", ""},
      {"the line through (2, 3) and (4, 7)", ""},
      {"Solve |2x - 3| = |x + 1|", ""},
      // A face typed after the question has a mouth, not a bracket; one
      // written against the value is still a bracket.
      {"solve x^2-5x+6=0 :)", ""},
      {"factor x^2 - 9 pls ;-(", ""},
      {"Solve 2x - 4 = 6 :(x", "("},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> bracket = expr_unmatched_bracket(ask_tokenize(c.question));
    EXPECT_EQ(bracket.value_or(""), c.bracket) << c.question;
  }
}

}  // namespace
}  // namespace qo
