// The words a rule reads by their classes wherever they stand: each
// condition word with the clause it stands in.
#include "ask/question/class_words.h"

#include <gtest/gtest.h>

#include <string>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

void add(std::string& text, const std::string& word) { text += (text.empty() ? "" : " ") + word; }

// Each condition word with the clause it stands in, as written: from the
// word where it opens the clause, else from the clause's start, to the
// clause's end at ".?!;" or a comma, or the question's end. The conditions
// of one long clause each run to its end.
TEST(ClassWords, EachConditionStandsInItsClause) {
  struct Case {
    const char* question;
    const char* conditions;
  };
  const Case cases[] = {
      {"Find y if x is 3, and z unless y is 4.", "if: if x is 3; unless: unless y is 4;"},
      {"Find y if x is 3 if z is 4 if w is 5",
       "if: if x is 3 if z is 4 if w is 5; if: if z is 4 if w is 5; "
       "if: if w is 5;"},
      {"The ball must be red; the box only holds 3, so find y.",
       "must: The ball must be red; only: the box only holds 3;"},
      {"Solve it, as long as x is 3 and so long as y is 4.",
       "as: as long as x is 3 and so long as y is 4; "
       "so: so long as y is 4;"},
      {"As long as it is, find y", "As: As long as it is;"},
      {"if", "if: if;"},
      {"Find y as x is long.", ""},
  };
  for (const Case& c : cases) {
    const QuestionTokens q = read_question_tokens(ask_tokenize(c.question));
    std::string text;
    for (const ConditionClause& condition : condition_clauses(q, true))
      add(text, q.tokens[condition.word].text + ": " + tokens_written(q.tokens, condition.begin, condition.end) + ";");
    EXPECT_EQ(text, c.conditions) << c.question;
  }
}

}  // namespace
}  // namespace qo
