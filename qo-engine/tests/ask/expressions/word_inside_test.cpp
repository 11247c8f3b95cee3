// A word standing inside an expression cuts it into pieces the grammar
// reads apart; words between values, a unit after a number, a word in
// brackets that is no maths, talk after the last value and a word that
// names a relation's side cut nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"
#include "ask/words/student_words.h"

namespace qo {
namespace {

TEST(WordInside, AWordBetweenMathsThatWouldJoinCutsTheExpression) {
  struct Case {
    const char* question;
    const char* word;        // "" for none
    const char* expression;  // "" for none
  };
  const Case cases[] = {
      // Two terms inside a pair of brackets.
      {"Expand (x pls 4)(x - 9)", "pls", "(x pls 4)"},
      {"Expand (x - 4)(x kindly 9)", "kindly", "(x kindly 9)"},
      {"Expand (x please -4)(x - 9)", "please", "(x please -4)"},
      // A sign on one side, a term on the other and a term beyond the sign.
      {"Solve sqrt(2x + 3) pls = x.", "pls", "sqrt(2x + 3) pls = x"},
      {"Solve sqrt(2x + 3) the = x.", "the", "sqrt(2x + 3) the = x"},
      {"Solve 2x + 3 = kindly x", "kindly", "2x + 3 = kindly x"},
      {"Solve log(5x) = thx 2.", "thx", "log(5x) = thx 2"},
      {"Solve the system x pls + y + z = 6, 2x - y + z = 3.", "pls", "x pls + y + z = 6"},
      {"If f(x) = 3 - pls x for x <= 0, find f(0).", "pls", "f(x) = 3 - pls x"},
      {"Solve 2x + 3 <= the 11", "the", "2x + 3 <= the 11"},
      {"Expand (x ball 4)(x - 9)", "ball", "(x ball 4)"},
      // Words between values, and a sign that opens the value after it.
      {"If x = 5 and y = 3, find 2x + y", "", ""},
      {"What is the average of the numbers between 3 and 5?", "", ""},
      {"Solve x + y = 10 and -x + y = 2", "", ""},
      {"Find the LCM of (12 and 18)", "", ""},
      // A word that names a thing before a relation sign is its side.
      {"In triangle ABC, A = 41 degrees, B = 61 degrees and a = 11.", "", ""},
      {"What is the perimeter of a rectangle with length = 8 and width = 5?", "", ""},
      {"a1 = 20 and d = -4, what is the 12th term", "", ""},
      // A unit after a number, a word in brackets, talk after the last value.
      {"What is 3 cm + 4 cm?", "", ""},
      {"What is 15% of 80 + 5?", "", ""},
      {"Divide 120 in the ratio 3:5 (optional)", "", ""},
      {"solve 9x + 5 = -31 thx", "", ""},
      {"Find the angle the vector <1, 1> makes with the x axis", "", ""},
      // A dash that opens a clause asking something, typed "—" or " - ".
      {"x+2y+3z=14, 2x+y+z=7, 3x+y+2z=11 \u2014 find x, y and z", "", ""},
      {"Solve 2x + 3 = 11 - what is x?", "", ""},
      {"Solve 2x + 3 = 11 - pls x", "pls", "2x + 3 = 11 - pls x"},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = tokens_as_read(ask_tokenize(c.question));
    const std::optional<WordInside> inside =
        expr_word_inside(tokens, read_written_expressions(tokens), UnitsAfter(tokens));
    EXPECT_EQ(inside ? inside->word : "", c.word) << c.question;
    EXPECT_EQ(inside ? inside->expression : "", c.expression) << c.question;
  }
}

}  // namespace
}  // namespace qo
