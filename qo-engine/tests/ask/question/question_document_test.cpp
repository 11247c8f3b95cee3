// What the question's document reads once for both routes: the numbers it
// states, one record from which each route takes its values by its own
// rule, and the clause that asks.
#include "ask/question/question_document.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "ask/words/value_context.h"

namespace qo {
namespace {

struct NumberSeen {
  std::string number;
  std::string unit;  // as the unit table reads it, empty for none
  bool percent = false;
  bool in_unit = false;
  bool operator==(const NumberSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NumberSeen& n) {
  return out << n.number << " [" << n.unit << "]" << (n.percent ? " %" : "") << (n.in_unit ? " in unit" : "");
}

std::vector<NumberSeen> numbers_of(const std::string& question) {
  const QuestionDocument q(read_question_tokens(ask_tokenize(question)));
  std::vector<NumberSeen> seen;
  for (const QuestionNumber& n : q.numbers)
    seen.push_back({q.tokens[n.position].text, n.unit != nullptr ? n.unit->text : "", n.percent, n.in_unit});
  return seen;
}

// Every number but an exponent is stated, with the unit read after it
// once: a percent sign is its unit and marked as one, and a number the
// unit before it holds is marked, so that a route reading units whole
// passes over it.
TEST(QuestionDocument, EveryNumberButAnExponentIsStatedOnceWithItsUnit) {
  struct Case {
    const char* question;
    std::vector<NumberSeen> numbers;
  };
  const Case cases[] = {
      {"A 3 kg ball falls 2 m.", {{"3", "kg"}, {"2", "m"}}},
      {"What is x^2 where x is 3?", {{"3", ""}}},
      {"What is 20% of 150?", {{"20", "%", true}, {"150", ""}}},
      {"It accelerates at 3 m/s^2 for 4 s.", {{"3", "m/s^2"}, {"4", "s"}}},
      {"A plate of 7 m^(2) weighs 3 kg.", {{"7", "m^(2)"}, {"2", "", false, true}, {"3", "kg"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers_of(c.question), c.numbers) << c.question;
}

// The words around a number are read once, by its unit's tokens; a route
// that reads another span of its unit reads them again by that span.
TEST(QuestionDocument, ANumbersWordsAreReadByTheSpanAskedFor) {
  const QuestionDocument q(read_question_tokens(ask_tokenize("The rate rose 3 %/year since 2010.")));
  ASSERT_FALSE(q.numbers.empty());
  const QuestionNumber& rate = q.numbers.front();
  ASSERT_NE(rate.unit, nullptr);
  for (size_t unit_tokens : {size_t{1}, rate.unit_tokens()}) {
    const std::vector<ContextWord> expected = value_context_words(q.tokens, q.ends, rate.position, unit_tokens);
    const std::vector<ContextWord> read = q.number_context(rate, unit_tokens);
    ASSERT_EQ(read.size(), expected.size()) << unit_tokens;
    for (size_t k = 0; k < read.size(); ++k) EXPECT_EQ(read[k].word, expected[k].word) << unit_tokens;
  }
}

// The asked clause runs from the last question verb to the end of its
// sentence, and the sentence that asks opens where the clause before it
// ends.
TEST(QuestionDocument, TheAskedClauseAndTheSentenceItStandsIn) {
  struct Case {
    const char* question;
    std::pair<size_t, size_t> clause;
    size_t sentence;
  };
  const Case cases[] = {
      {"A ball falls. After 3 s, how far has it gone?", {8, 13}, 4},
      {"Find the speed. Then what is the time?", {5, 9}, 4},
      {"what is 2 + 3", {0, 5}, 0},
  };
  for (const Case& c : cases) {
    const QuestionDocument q(read_question_tokens(ask_tokenize(c.question)));
    EXPECT_EQ(q.asked_clause, c.clause) << c.question;
    EXPECT_EQ(q.sentence_begin(q.asked_clause.first), c.sentence) << c.question;
  }
}

}  // namespace
}  // namespace qo
