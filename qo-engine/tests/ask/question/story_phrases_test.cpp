// The phrases the relation route reads around the values, each kind with
// its own boundary, read once: a thing's phrase (no function or stop word,
// its head before the verb it does), the value roles' phrase (stop words
// kept, no value) and the "of" a thing's words follow. Every predicate is
// false past the last token, where the rules reading on from a value ask.
#include "ask/question/story_phrases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/question/question_floor.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

// A question's tokens and the values the relation route reads in it: each
// number with its unit.
struct Story {
  QuestionTokens question;
  std::vector<ValueSpan> values;
};

Story story_of(const std::string& text) {
  Story s{read_question_tokens(ask_tokenize(text)), {}};
  for (const QuestionNumber& n : read_question_floor(s.question).numbers) {
    if (!n.in_unit) s.values.push_back({n.position, n.position + 1 + n.unit_tokens()});
  }
  return s;
}

std::string written(const Story& s, size_t begin, size_t end) { return tokens_written(s.question.tokens, begin, end); }

// The phrase of a thing whose first word is `first`: its words, and its
// words to its head.
TEST(StoryPhrases, AThingsPhraseRunsOverItsWordsAndEndsItsHeadBeforeItsVerb) {
  struct Case {
    const char* question;
    const char* first;
    const char* words;  // to the first word that may be no thing's
    const char* head;   // from the first word to the head
  };
  const Case cases[] = {
      {"2 kg of hot water is heated by 10 K.", "hot", "hot water", "hot water"},
      {"A red car drives at 20 m/s.", "red", "red car drives", "red car"},
      {"A braking car drives at 20 m/s.", "braking", "braking car drives", "braking car"},
      // The value right after the first word is the phrase's, up to its head.
      {"A skidding 1000 kg car drives at 20 m/s.", "skidding", "skidding", "skidding 1000 kg car"},
      // Its first word is never its verb.
      {"Heats water to 40 C.", "Heats", "Heats water", "Heats water"},
      {"A car braking at 3 m/s^2 stops.", "car", "car braking", "car braking"},
  };
  for (const Case& c : cases) {
    const Story s = story_of(c.question);
    const StoryPhrases phrases(s.question, s.values);
    size_t first = 0;
    while (first < s.question.tokens.size() && s.question.tokens[first].text != c.first) ++first;
    const std::optional<ThingPhrase> phrase = phrases.thing_phrase(first);
    ASSERT_TRUE(phrase.has_value()) << c.question;
    EXPECT_EQ(written(s, phrase->first, phrase->end), c.words) << c.question;
    EXPECT_EQ(written(s, phrase->first, phrases.thing_head(*phrase) + 1), c.head) << c.question;
  }
}

// What leads a thing's words is no word of them: an article, a word that
// counts one and the "of" after it; and a word that may be no thing's
// opens no thing's phrase.
TEST(StoryPhrases, WhatLeadsAThingsWordsIsPassedOver) {
  const Story s = story_of("What is the weight of one of the 3 kg carts?");
  const StoryPhrases phrases(s.question, s.values);
  // After "weight of": past "one of the" to the value, which no thing's
  // word is.
  EXPECT_EQ(phrases.past_leads(5), 8u);
  EXPECT_FALSE(phrases.thing_phrase(8).has_value());
  EXPECT_EQ(phrases.past_leads(2), 3u);  // "the weight"
  EXPECT_EQ(phrases.thing_phrase(3)->end, 4u);
}

// The value roles' phrase keeps stop words and ends at a value or a
// function word; the "of" a thing's words follow is found past them and
// articles, never inside a value.
TEST(StoryPhrases, TheRolesPhraseAndTheOfBeforeAThing) {
  const Story s = story_of("The temperature change of 2 kg of the water is 10 K.");
  const StoryPhrases phrases(s.question, s.values);
  // "temperature change" ends before "of" (3), after the article.
  EXPECT_EQ(written(s, phrases.role_phrase_begin(3), 3), "temperature change");
  EXPECT_EQ(phrases.role_phrase_begin(6), 6u);  // right after the value "2 kg"
  // "water" (8): the "of" at 6, past "the".
  EXPECT_EQ(phrases.of_before(9), std::optional<size_t>(6));
  // "kg" is in a value: no "of" is read back across it.
  EXPECT_EQ(phrases.of_before(6), std::nullopt);
  EXPECT_TRUE(phrases.in_value(5));
  EXPECT_TRUE(phrases.ends_value(6));
  ASSERT_NE(phrases.value_at(4), nullptr);
  EXPECT_EQ(phrases.value_at(4)->end, 6u);
}

// Each predicate a rule asks of the token after a value or a word is false
// past the last token: "... of 3 kg" ends the question.
TEST(StoryPhrases, EveryPredicateIsFalsePastTheLastToken) {
  const Story s = story_of("a rock of 3 kg");
  const QuestionTokens& q = s.question;
  const StoryPhrases phrases(q, s.values);
  const size_t past = q.tokens.size();
  for (size_t i : {past, past + 1}) {
    EXPECT_FALSE(q.is_word(i));
    EXPECT_FALSE(q.is_of(i));
    EXPECT_FALSE(q.is_article(i));
    EXPECT_FALSE(q.is_thing_word(i));
    EXPECT_FALSE(q.is_noun_word(i));
    EXPECT_FALSE(q.is_story_noun(i));
    EXPECT_FALSE(q.written_as(i, WordClass::OfWhat));
    EXPECT_FALSE(q.typed_as(i, WordClass::OfWhat));
    EXPECT_FALSE(q.is_unit(i));
    EXPECT_FALSE(phrases.in_value(i));
    EXPECT_FALSE(phrases.is_role_word(i));
    EXPECT_FALSE(phrases.thing_phrase(i).has_value());
    EXPECT_EQ(phrases.value_at(i), nullptr);
  }
  EXPECT_TRUE(phrases.ends_value(past));
  EXPECT_EQ(phrases.past_leads(past), past);
}

}  // namespace
}  // namespace qo
