// The question's words as a rule compares them with words of its own: where
// a noun stands next to a form of its verb, past only what may stand
// between them, and where an adjective is written with a negating prefix
// within one token.
#include "ask/question/word_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/word_phrases.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

// The words from a form of the verb to the noun next to it, as written;
// empty where no form of the verb has the noun next to it.
std::string noun_and_verb(const std::string& question, std::string_view verb, std::string_view noun) {
  const QuestionTokens q = read_question_tokens(ask_tokenize(question));
  const std::vector<std::string_view> compared = {verb, noun};
  const ComparedWords words(q, compared);
  for (size_t k : words.formed()) {
    if (!words.has_form(k, verb)) continue;
    if (const std::optional<size_t> at = words.noun_next_to(k, noun))
      return words_written(q, std::min(k, *at), std::max(k, *at));
  }
  return "";
}

TEST(ComparedWords, ANounStandsNextToItsVerbPastArticlesPossessivesAndHelpers) {
  struct Case {
    const char* question;
    const char* written;
  };
  const Case cases[] = {
      {"A body whose mass changes falls.", "mass changes"},
      {"The cart changes its mass.", "changes its mass"},
      {"It changes the cart's mass.", "changes the cart's mass"},
      {"Its mass is changing.", "mass is changing"},
      {"Its mass does not change.", ""},
      {"The mass of the cart changes.", ""},
      {"A changing mass falls.", "changing mass"},
  };
  for (const Case& c : cases) EXPECT_EQ(noun_and_verb(c.question, "change", "mass"), c.written) << c.question;
}

// The token that writes the adjective negated, or nothing.
std::string negated(const std::string& question, std::string_view adjective) {
  const QuestionTokens q = read_question_tokens(ask_tokenize(question));
  const std::optional<size_t> token = ComparedWords(q, {}).negated(adjective);
  return token ? q.tokens[*token].text : "";
}

TEST(ComparedWords, AnAdjectiveIsNegatedByAPrefixInItsOwnToken) {
  struct Case {
    const char* question;
    const char* adjective;
    const char* written;
  };
  const Case cases[] = {
      {"A non-ohmic resistor draws 2 A.", "ohmic", "non-ohmic"},
      {"An unsteady current of 2 A flows.", "steady", "unsteady"},
      {"A nonuniform rod is 2 m long.", "uniform", "nonuniform"},
      {"The resistor's non-ohmic.", "ohmic", "non-ohmic"},
      {"A non ohmic resistor draws 2 A.", "ohmic", ""},
      {"The resistor is not ohmic.", "ohmic", ""},
      {"An ohmic resistor draws 2 A.", "ohmic", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(negated(c.question, c.adjective), c.written) << c.question;
}

}  // namespace
}  // namespace qo
