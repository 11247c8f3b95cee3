// Where the story may count its things or name several of them: the places
// of each kind of word, read in one walk, and the runs of words the counts'
// rules read back or on from a place.
#include "ask/question/count_places.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "ask/question/question_document.h"
#include "ask/tokens/tokens.h"
#include "story_of.h"

namespace qo {
namespace {

std::string words_at(const QuestionTokens& q, std::span<const uint32_t> places) {
  std::string seen;
  for (const uint32_t i : places) seen += (seen.empty() ? "" : " ") + q.tokens[i].text;
  return seen;
}

// A plural may be any word of no value that is no unit's; a count, a word
// that counts one, a plural pronoun and a noun after an article are found
// by their classes.
TEST(CountPlaces, ThePlacesOfEachKindOfWord) {
  struct Case {
    const char* question;
    const char* counts;
    const char* ones;
    const char* plurals;
    const char* pronouns;
    const char* nouns_after_article;
  };
  const Case cases[] = {
      {"Two 3 kg carts move at 2 m/s. What is their speed?", "Two", "", "Two carts move at What is their speed",
       "their", ""},
      {"A team of four lifts the 20 kg box. What is the weight of each?", "team four", "each",
       "A team of four lifts the box What is the weight of each", "", "team weight"},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const CountPlaces places = read_count_places(s.story());
    EXPECT_EQ(words_at(s, places.counts), c.counts) << c.question;
    EXPECT_EQ(words_at(s, places.ones), c.ones) << c.question;
    EXPECT_EQ(words_at(s, places.plurals), c.plurals) << c.question;
    EXPECT_EQ(words_at(s, places.plural_pronouns), c.pronouns) << c.question;
    EXPECT_EQ(words_at(s, places.nouns_after_article), c.nouns_after_article) << c.question;
  }
}

// The first token of what leads a count back, of where a sentence's count
// stands, and of an amount's words before its "of".
TEST(CountPlaces, TheRunsACountsRulesRead) {
  enum class Run { Leads, SentenceCount, AmountWords };
  struct Case {
    const char* question;
    Run run;
    const char* at;     // the token the run is read from
    const char* first;  // the first token of the run, or past it
  };
  const Case cases[] = {
      {"What is the weight of each of the two carts?", Run::Leads, "carts", "the"},
      {"What is the weight of one of them?", Run::Leads, "them", "them"},
      {"Two carts move. If two 3 kg carts collide, how fast?", Run::SentenceCount, "collide", "two"},
      {"A team of four lifts a box.", Run::SentenceCount, "box", "four"},
      {"A 2 kg bag of apples falls.", Run::AmountWords, "of", "bag"},
      {"70 kg of bricks fall.", Run::AmountWords, "of", "of"},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    size_t at = 0;
    while (at < s.tokens.size() && s.tokens[at].text != c.at) ++at;
    ASSERT_LT(at, s.tokens.size()) << c.question;
    size_t first = 0;
    if (c.run == Run::Leads) first = count_leads_begin(s, at);
    if (c.run == Run::SentenceCount) first = sentence_count_place(s, at);
    if (c.run == Run::AmountWords) first = thing_words_begin(s.story(), at);
    ASSERT_LT(first, s.tokens.size()) << c.question;
    EXPECT_EQ(s.tokens[first].text, c.first) << c.question;
  }
}

}  // namespace
}  // namespace qo
