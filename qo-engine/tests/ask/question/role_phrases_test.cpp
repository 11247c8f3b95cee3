// The value roles' phrases as a chain before a value: each naming the one
// after it by "of", "in" or "for", at most four, and the phrase acting on
// the body they name; the last word of a phrase before its direction
// words; and the links that leave the words before a value naming it.
#include "ask/question/role_phrases.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "ask/question/question_document.h"
#include "ask/tokens/tokens.h"
#include "story_of.h"

namespace qo {
namespace {

std::string joined(std::span<const std::string> words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Read on from the nearest word: a phrase joined to the one before by "of",
// "in" or "for" past an article or a value is named by it, and the chain
// goes on; joined by anything else, the one before acts on it, and the
// chain ends; no join before an article that opens the question.
TEST(RolePhrases, TheChainOfPhrasesBeforeAValue) {
  struct Case {
    const char* question;
    const char* nearest;
    const char* naming;  // nearest first, "|" between phrases
    const char* acting;
  };
  const Case cases[] = {
      {"The temperature change of a 2 m steel rod is 50 K.", "rod", "steel rod|temperature change", ""},
      {"Warm 2 kg of water 10 K.", "water", "water", "warm"},
      {"Raise the temperature of 2 kg of water 10 K.", "water", "water|temperature", "raise"},
      // A function word ends a phrase, and the fifth is never read.
      {"It is heated by 10 K.", "heated", "heated", ""},
      {"The change in the heat of the oil of the pot of the ship is 5 K.", "ship", "ship|pot|oil|heat", ""},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const RolePhrasesBefore before = role_phrases_before(s.story(), token_at(s, c.nearest));
    std::string naming;
    for (std::span<const std::string> phrase : before.naming) naming += (naming.empty() ? "" : "|") + joined(phrase);
    EXPECT_EQ(naming, c.naming) << c.question;
    EXPECT_EQ(joined(before.acting), c.acting) << c.question;
  }
}

// The verb of "warm up" is "warm"; a phrase of direction words has none.
TEST(RolePhrases, ThePhrasesLastWordBeforeItsDirections) {
  const QuestionDocument s = story_of("Warm up the oil; go up.");
  const std::string* warm = last_word_before_directions(s.words_of(0, 2));
  ASSERT_NE(warm, nullptr);
  EXPECT_EQ(*warm, "warm");
  EXPECT_EQ(*last_word_before_directions(s.words_of(2, 4)), "oil");
  EXPECT_EQ(last_word_before_directions(s.words_of(7, 8)), nullptr);  // "up"
  EXPECT_EQ(last_word_before_directions({}), nullptr);
}

// Between a value and the words naming it only "of", an article, a form of
// "be", "=" or ":" may stand; "to", "from", "at" and "now" say a state.
TEST(RolePhrases, TheLinksBetweenAValueAndItsName) {
  struct Case {
    const char* question;
    const char* after;  // the word the links follow
    const char* value;  // the value's first token
    bool links;
  };
  const Case cases[] = {
      {"dT = 10 K", "dT", "10", true},
      {"a temperature change of 10 K", "change", "10", true},
      {"the rise is a 10 K", "rise", "10", true},
      {"a rise to 40 °C", "rise", "40", false},
      {"heated now 50 K", "heated", "50", false},
      {"a rise 10 K", "rise", "10", true},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    EXPECT_EQ(only_name_links(s, token_at(s, c.after) + 1, token_at(s, c.value)), c.links) << c.question;
  }
}

}  // namespace
}  // namespace qo
