// The phrases the relation route reads around the values, each kind with
// its own boundary, read once: a thing's phrase (no function or stop word,
// ending before the verb it does), the value roles' phrase (stop words
// kept, no value) and the "of" a thing's words follow. Every predicate is
// false past the last token, where the rules reading on from a value ask.
#include "ask/question/story_phrases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "story_of.h"

namespace qo {
namespace {

// The phrase of a thing whose first word is `first`: its words, which end
// before the verb the thing does, and its words to its head. A verb's form
// before the noun modifies it where an article, a count, "of" or a value
// leads it, or where its clause has a verb after the noun; a form in
// "-ing" does after a word of the phrase; a word no class makes a verb is
// the phrase's, as a preposition is.
TEST(StoryPhrases, AThingsPhraseEndsBeforeItsVerb) {
  struct Case {
    const char* question;
    const char* first;
    const char* words;  // to the first word that may be no thing's, or the verb
    const char* head;   // from the first word to the head
  };
  const Case cases[] = {
      {"2 kg of hot water is heated by 10 K.", "hot", "hot water", "hot water"},
      {"A red car drives at 20 m/s.", "red", "red car", "red car"},
      {"A braking car drives at 20 m/s.", "braking", "braking car", "braking car"},
      // The value right after the first word is the phrase's, up to its head.
      {"A skidding 1000 kg car drives at 20 m/s.", "skidding", "skidding", "skidding 1000 kg car"},
      {"A warm 2 kg stone is heated.", "warm", "warm", "warm 2 kg stone"},
      // The verb after the noun, in any form and of any class.
      {"2 kg of oil heats by 10 K.", "oil", "oil", "oil"},
      {"2 kg of salt water warms up by 10 K.", "salt", "salt water", "salt water"},
      {"2 kg of ice melts.", "ice", "ice", "ice"},
      {"2 mol of gas fills 0.05 m^3.", "gas", "gas", "gas"},
      {"The oil changes its temperature.", "oil", "oil", "oil"},
      {"A current of 2 A is switched on.", "current", "current", "current"},
      {"A spring stores 4 J.", "spring", "spring", "spring"},
      {"2 kg of melting ice takes heat.", "melting", "melting ice", "melting ice"},
      {"42000 J of heat warms 2 kg of water.", "heat", "heat", "heat"},
      // A verb's form before the noun modifies it.
      {"2 kg of heated water is cooled.", "heated", "heated water", "heated water"},
      {"A 2 kg cooling block is heated.", "cooling", "cooling block", "cooling block"},
      {"Cool water of 2 kg is heated by 10 K.", "Cool", "Cool water", "Cool water"},
      {"Warm oil fills a tank.", "Warm", "Warm oil", "Warm oil"},
      {"A red cooling fan draws 0.5 A.", "red", "red cooling fan", "red cooling fan"},
      {"It is heated oil.", "heated", "heated oil", "heated oil"},
      // With no noun after it, the word is the noun.
      {"The switch is open.", "switch", "switch", "switch"},
      {"A car braking at 3 m/s^2 stops.", "car", "car braking", "car braking"},
      {"2 kg of ice without heat loss melts.", "ice", "ice without heat loss", "ice without heat loss"},
      // A unit word before the noun leaves the thing as it is.
      {"A car pulls the second cart.", "second", "second cart", "second cart"},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const StoryPhrases& phrases = s.story();
    const std::optional<ThingPhrase> phrase = phrases.thing_phrase(token_at(s, c.first));
    ASSERT_TRUE(phrase.has_value()) << c.question;
    EXPECT_EQ(written(s, phrase->first, phrase->end), c.words) << c.question;
    EXPECT_EQ(written(s, phrase->first, phrases.thing_head(*phrase) + 1), c.head) << c.question;
  }
}

// No thing's phrase opens at the verb its clause opens with, before a
// value, an article, a pronoun, a preposition or a particle, or before a
// noun its clause has no verb after; nor at the verb after a thing's noun;
// nor where its noun is a unit.
TEST(StoryPhrases, NoThingsPhraseOpensAtAVerbOrEndsInAUnit) {
  struct Case {
    const char* question;
    const char* first;
    bool verb;  // the word is the verb that opens its clause or ends a phrase
  };
  const Case cases[] = {
      {"Heat oil of 2 kg by 10 K.", "Heat", true},
      {"Heat glass of 2 m by 50 K.", "Heat", true},
      {"Heats water to 40 C.", "Heats", true},
      {"Heat 2 kg of water by 10 K.", "Heat", true},
      {"Warm up 2 kg of water.", "Warm", true},
      {"Cool it by 10 K.", "Cool", true},
      {"First, heat the oil.", "heat", true},
      {"Heat water until it boils.", "Heat", true},
      {"2 kg of oil heats by 10 K.", "heats", true},
      {"2 kg of water is heated by 10 K.", "heated", true},
      {"A car drives at 20 m/s and takes a minute.", "minute", false},
      {"How far has it gone an hour after 30 s?", "hour", false},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const StoryPhrases& phrases = s.story();
    const size_t first = token_at(s, c.first);
    EXPECT_FALSE(phrases.thing_phrase(first).has_value()) << c.question;
    EXPECT_EQ(phrases.is_thing_verb(first), c.verb) << c.question;
    EXPECT_FALSE(phrases.is_thing_modifier(first)) << c.question;
  }
}

// What leads a thing's words is no word of them: an article, a word that
// counts one and the "of" after it; and a word that may be no thing's
// opens no thing's phrase.
TEST(StoryPhrases, WhatLeadsAThingsWordsIsPassedOver) {
  const QuestionDocument s = story_of("What is the weight of one of the 3 kg carts?");
  const StoryPhrases& phrases = s.story();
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
  const QuestionDocument s = story_of("The temperature change of 2 kg of the water is 10 K.");
  const StoryPhrases& phrases = s.story();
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

// The value roles' phrases before a value are joined by an article, "of",
// "in", "for" or a value: by "of", "in" or "for" past an article the one
// before names the one after; by anything else it acts on it ("warm 2 kg
// of water"). Nothing joins a phrase to no role word before it, nor across
// a word that joins nothing ("is").
TEST(StoryPhrases, WhatJoinsTheRolesPhrases) {
  struct Case {
    const char* question;
    const char* first;  // the phrase's first word
    const char* join;   // the first token of what joins it to the one before; null for none
    bool qualifies;
  };
  const Case cases[] = {
      {"The temperature change of a 2 m steel rod is 50 K.", "steel", "of", true},
      {"Raise the temperature of the water 10 K.", "water", "of", true},
      {"What is the change in temperature?", "temperature", "in", true},
      {"Warm 2 kg of water 10 K.", "water", "2", false},
      {"Raise the temperature of the water 10 K.", "temperature", "the", false},
      {"Water is 10 K.", "Water", nullptr, false},
      {"The water is 10 K.", "water", nullptr, false},
      {"2 kg of water is 10 K.", "water", nullptr, false},
      {"It is heated by 10 K.", "heated", nullptr, false},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const StoryPhrases& phrases = s.story();
    size_t first = 0;
    while (first < s.tokens.size() && s.tokens[first].text != c.first) ++first;
    const std::optional<RoleJoin> join = phrases.role_phrase_joined(first);
    ASSERT_EQ(join.has_value(), c.join != nullptr) << c.question << " / " << c.first;
    if (!join) continue;
    EXPECT_EQ(s.tokens[join->begin].text, c.join) << c.question << " / " << c.first;
    EXPECT_EQ(join->qualifies, c.qualifies) << c.question << " / " << c.first;
  }
}

// The words a value measures run from it over the value roles' words, stop
// words kept, to a function word or a value.
TEST(StoryPhrases, TheRolesPhraseAfterAValue) {
  const QuestionDocument s = story_of("a 50 K temperature rise of the 2 kg water");
  const StoryPhrases& phrases = s.story();
  EXPECT_EQ(written(s, 3, phrases.role_phrase_end(3)), "temperature rise");
  EXPECT_EQ(phrases.role_phrase_end(5), 5u);  // "of"
  EXPECT_EQ(written(s, 9, phrases.role_phrase_end(9)), "water");
}

// Each predicate a rule asks of the token after a value or a word is false
// past the last token: "... of 3 kg" ends the question.
TEST(StoryPhrases, EveryPredicateIsFalsePastTheLastToken) {
  const QuestionDocument s = story_of("a rock of 3 kg");
  const QuestionTokens& q = s;
  const StoryPhrases& phrases = s.story();
  const size_t past = q.tokens.size();
  for (size_t i : {past, past + 1}) {
    EXPECT_FALSE(q.is_word(i));
    EXPECT_FALSE(q.is_of(i));
    EXPECT_FALSE(q.is_article(i));
    EXPECT_FALSE(q.is_thing_word(i));
    EXPECT_FALSE(q.is_noun_word(i));
    EXPECT_FALSE(q.is_story_noun(i));
    EXPECT_FALSE(q.is_unit_word(i));
    EXPECT_FALSE(q.written_as(i, WordClass::OfWhat));
    EXPECT_FALSE(q.is_number(i));
    EXPECT_FALSE(q.opens_qualifier(i));
    EXPECT_EQ(q.first_written_as(WordClass::OfWhat, i), std::nullopt);
    EXPECT_FALSE(q.typed_as(i, WordClass::OfWhat));
    EXPECT_FALSE(phrases.in_value(i));
    EXPECT_FALSE(phrases.is_role_word(i));
    EXPECT_FALSE(phrases.thing_phrase(i).has_value());
    EXPECT_FALSE(phrases.is_thing_verb(i));
    EXPECT_FALSE(phrases.is_thing_modifier(i));
    EXPECT_EQ(phrases.value_at(i), nullptr);
    EXPECT_EQ(phrases.role_phrase_end(i), i);
  }
  EXPECT_TRUE(phrases.ends_value(past));
  EXPECT_EQ(phrases.past_leads(past), past);
  EXPECT_TRUE(q.is_unit_word(past - 1));  // "kg"
}

// Whether a thing's phrase names one of a set of words is read over its
// words alone, each in its normal form: a word past the phrase's end is
// none of its.
TEST(StoryPhrases, APhraseNamesAWordByTheNormalFormOfOneOfItsWords) {
  struct Case {
    const char* question;
    const char* first;
    const char* word;
    bool named;
  };
  const Case cases[] = {
      {"What is their kinetic energy?", "kinetic", "energy", true},
      {"What is their kinetic energy?", "kinetic", "kinetic", true},
      {"What are the speeds of the balls?", "speeds", "speed", true},
      {"What is the speed of their cart?", "cart", "speed", false},
      {"Their cart of energy moves.", "cart", "energy", false},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const StoryPhrases& phrases = s.story();
    const std::optional<ThingPhrase> phrase = phrases.thing_phrase(token_at(s, c.first));
    ASSERT_TRUE(phrase.has_value()) << c.question;
    EXPECT_EQ(phrases.names_one_of(*phrase, WordSet{c.word}), c.named) << c.question << " / " << c.word;
  }
}

}  // namespace
}  // namespace qo
