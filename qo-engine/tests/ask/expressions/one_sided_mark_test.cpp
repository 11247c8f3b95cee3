// A sign, a separator or a joining word after a value with nothing after it
// that a reading reads: a term may have been cut off there, and a reading
// of what stands before it answers without that term.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/student_words.h"

namespace qo {
namespace {

struct Case {
  const char* question;
  const char* mark;    // "" for none
  const char* before;  // "" for none
};

void expect_marks(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const std::vector<Token> tokens = tokens_as_read(ask_tokenize(c.question));
    const std::optional<OneSidedMark> found = expr_one_sided_mark(
        tokens, lexicon_token_classes(tokens), TokenEnds(tokens), read_written_expressions(tokens), UnitsAfter(tokens));
    EXPECT_EQ(found ? found->mark : "", c.mark) << c.question;
    EXPECT_EQ(found ? found->before : "", c.before) << c.question;
  }
}

TEST(OneSidedMark, AMarkAfterAValueWithNothingReadAfterItIsFound) {
  const Case cases[] = {
      // Each operation sign, typed or folded, at the end of the question,
      // before its end mark, or before a sentence that follows.
      {"Solve 2x + 3 = 11 -", "-", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 +", "+", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 *", "*", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 /.", "/", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 ^ ?", "^", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 \u00d7", "*", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 \u00f7", "/", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 \u2014", "-", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11-", "-", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 -. Show your work.", "-", "2x + 3 = 11"},
      {"Solve x^2 - 5x + 6 = 0 -", "-", "x^2 - 5x + 6 = 0"},
      {"Evaluate f(4) for f(x) = 2x^2 - 3x + 1 -", "-", "f(x) = 2x^2 - 3x + 1"},
      {"Simplify (2 - 3i) + (4 + i) *", "*", "(2 - 3i) + (4 + i)"},
      {"Solve 4x -", "-", "4x"},
      // A value with its postfix mark or its unit.
      {"What is 20% -", "-", "20%"},
      {"A 3 kg ball moves at 4 m/s -.", "-", "4 m/s"},
      // A word no expression reads after a sign; a lone letter is no clause.
      {"Solve 2x + 3 = 11 - a", "-", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 * thanks", "*", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 -thanks", "-", "2x + 3 = 11"},
      {"Solve 2x + 3 = 11 - sin", "-", "2x + 3 = 11"},
      // A separator after a run's last term, or after an expression.
      {"Divide 120 in the ratio 3:5:", ":", "3:5"},
      {"Divide 120 in the ratio 3:5 :", ":", "3:5"},
      {"Divide 120 in the ratio 3:5;", ";", "3:5"},
      {"Find the mean of 2, 4, 6,.", ",", "6"},
      {"Solve x + y = 10, x - y = 2,", ",", "x - y = 2"},
      // A joining word, alone or after a mark, before the end.
      {"Divide 120 in the ratio 3:5 and", "and", "3:5"},
      {"Divide 120 in the ratio 3:5 and then?", "and", "3:5"},
      {"Solve x + y = 10, x - y = 2 or", "or", "x - y = 2"},
      {"Solve 2x + 3 = 11 - and", "-", "2x + 3 = 11"},
      {"Divide 120 in the ratio 3:5: and", ":", "3:5"},
      // Marks written one after another have nothing after the last.
      {"Divide 120 in the ratio 3:5::", ":", "3:5"},
      {"Solve 2x + 3 = 11 - -", "-", "2x + 3 = 11"},
  };
  expect_marks(cases);
}

TEST(OneSidedMark, AMarkWithItsOtherSideOrNoValueBeforeItIsNone) {
  const Case cases[] = {
      // The marks inside an expression, a vector or a unit are theirs.
      {"Solve 2x + 3 = 11.", "", ""},
      {"Find the magnitude of <4, -5, 6>.", "", ""},
      {"|(1 + i)(2 - 3i)|.", "", ""},
      {"A ball accelerates at 9.8 m/s^2.", "", ""},
      {"A car drives at 20 km/h for 3 hours.", "", ""},
      {"A belt carries 5 t/h.", "", ""},
      // A sign that opens a value; dots after a sign or a separator.
      {"Solve x + y = 10 and -x + y = 2", "", ""},
      {"Find the sum of 8 + 4 + 2 + 1 + ...", "", ""},
      {"Find the sum of 8 + 4 + 2 + 1 + \u2026", "", ""},
      {"Find the next term of 1, 2, 3, ...", "", ""},
      {"Find the next term of 1, 2, and ...", "", ""},
      // A postfix mark closes its value.
      {"What is 5!", "", ""},
      {"What is 20% of 150?", "", ""},
      {"Convert 30\u00b0 to radians.", "", ""},
      // No value right before the mark, and a separator after a word.
      {"A 2 kg ball moves at 3 m/s. What is its kinetic energy? -", "", ""},
      {"Divide 120 in the ratio: 3:5", "", ""},
      {"Solve 2x + 3 = 11 for x:", "", ""},
      {"Find the mean and", "", ""},
      // A dash or a separator before a clause of words; a joining word
      // before anything.
      {"A right triangle has legs 7 and 24 - how long is the hypotenuse?", "", ""},
      {"Solve 2x + 3 = 11 - what is x?", "", ""},
      {"Solve 2x + 3 = 11 - pls", "", ""},
      {"Solve 2x + 3 = 11 - and find x", "", ""},
      {"For the matrix with first row 5, 2 and second row 3, 6, find the determinant.", "", ""},
      {"Divide 120 in the ratio 3:5, please.", "", ""},
      {"Divide 120 in the ratio 3:5 and show the parts.", "", ""},
      {"In triangle ABC, a = 7, b = 8 and c = 9.", "", ""},
      // A hyphen.
      {"Find the x- and y-intercepts of 2x + 3y = 12.", "", ""},
      {"A 5-year loan of $2000 at 4%.", "", ""},
  };
  expect_marks(cases);
}

}  // namespace
}  // namespace qo
