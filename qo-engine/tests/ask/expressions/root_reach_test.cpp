// A root written without parentheses, as a question reads it and as a
// capability is given it: over the one factor after it, in the parentheses
// a capability reads a function's argument in, and refused where the term
// goes on after that factor, so that the root may cover more of it.
#include <gtest/gtest.h>

#include <string>

#include "ask/expressions/expression.h"
#include "ask/expressions/shape_slots.h"
#include "ask/tokens/tokens.h"
#include "ask/words/student_words.h"

namespace qo {
namespace {

std::vector<Token> read_tokens(const char* text) { return tokens_as_read(ask_tokenize(text)); }

TEST(RootReach, ARootBeforeATermThatGoesOnIsFound) {
  struct Case {
    const char* question;
    const char* covered;  // "" for none
  };
  const Case cases[] = {
      {"f(x) = \u221a2x", "2x"},
      {"f(x) = sqrt 2x + 1", "2x"},
      {"f(x) = \u221ax(x + 1)", "x(x + 1)"},
      {"f(x) = \u221ax^2x", "x^2x"},
      {"f(x) = \u221a2\u03c0", "2pi"},
      // One factor and its power, then a sign, a space or the end.
      {"f(x) = \u221ax + 1", ""},
      {"f(x) = 2\u221ax", ""},
      {"f(x) = x\u221ax", ""},
      {"f(x) = \u221ax\u00b2", ""},
      {"f(x) = \u221ax^(1/2) - 3", ""},
      {"f(x) = \u221ax (x + 1)", ""},
      {"f(x) = \u221a\u221ax", ""},
      {"f(x) = \u221a(2x)", ""},
      {"find the sqrt of 16", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expr_unclear_root(read_tokens(c.question)).value_or(""), c.covered) << c.question;
}

// The text a capability is given of a written function, as the grammar
// read it.
TEST(RootReach, AFunctionsBareArgumentIsWrittenInItsParentheses) {
  struct Case {
    const char* written;
    const char* text;
  };
  const Case cases[] = {
      {"\u221ax + 1", "sqrt(x) + 1"},
      {"sqrt x + 2x", "sqrt(x) + 2x"},
      {"2\u221ax", "2sqrt(x)"},
      {"\u221ax\u00b2", "sqrt(x^2)"},
      {"x\u221ax - 1", "x*sqrt(x) - 1"},
      {"\u221a\u221ax", "sqrt(sqrt(x))"},
      {"sin 2x + cos(x)", "sin(2x) + cos(x)"},
      {"sqrt(x + 7) - x", "sqrt(x + 7) - x"},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = read_tokens(c.written);
    const std::vector<WrittenExpr> written = read_written_expressions(tokens);
    ASSERT_EQ(written.size(), 1u) << c.written;
    EXPECT_EQ(expr_written_text(tokens, written[0].sides[0]), c.text) << c.written;
  }
}

}  // namespace
}  // namespace qo
