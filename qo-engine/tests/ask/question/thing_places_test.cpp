// Where the story may name a thing and where the words naming it begin and
// end: each token's word as a thing's, a phrase's noun past its modifiers,
// the runs of words around a value, what joins two things, the story's
// clauses with the places in each where a thing may be named away from the
// values, the possessives, and the verbs' forms before a thing's head.
#include "ask/question/thing_places.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "ask/question/question_document.h"
#include "ask/question/story_phrases.h"
#include "ask/question/thing_words.h"
#include "ask/tokens/tokens.h"
#include "story_of.h"

namespace qo {
namespace {

// A thing's word is the word in lower case with a possessive's "'s" and
// every apostrophe off, whether the tokens read the word with its
// apostrophes or not; a token that is no word has none.
TEST(ThingPlaces, AThingsWordHasNoPossessiveNorApostrophe) {
  struct Case {
    const char* question;
    const char* token;
    const char* word;
  };
  const Case cases[] = {
      {"The Resistor's current is 2 A.", "Resistor's", "resistor"},
      {"The balls' speed is 2 m/s.", "balls", "balls"},
      {"The resistors carry 2 A.", "resistors", "resistors"},
      {"O'Brien's dog runs.", "O'Brien's", "obrien"},
      {"It's 2 kg.", "It's", "it"},
      {"A 2 kg ball falls.", "2", ""},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const size_t i = token_at(s, c.token);
    ASSERT_LT(i, s.tokens.size()) << c.question;
    EXPECT_EQ(s.story().thing_words().at(i), c.word) << c.question;
  }
}

// A thing's noun is the first word of its phrase past the verbs' forms
// that modify the word after them, and never past the phrase's last word.
TEST(ThingPlaces, AThingsNounIsPastTheVerbsFormsThatModifyIt) {
  struct Case {
    const char* question;
    const char* first;
    const char* noun;
  };
  const Case cases[] = {
      {"Warm oil fills a tank.", "Warm", "oil"},
      {"2 kg of heated water is cooled.", "heated", "water"},
      {"A 2 kg cooling block is heated.", "cooling", "block"},
      {"It is heated oil.", "heated", "oil"},
      {"2 kg of oil heats by 10 K.", "oil", "oil"},
      // The phrase ends before the value its one modifier stands before.
      {"A warm 2 kg stone is heated.", "warm", "warm"},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const std::optional<ThingPhrase> phrase = s.story().thing_phrase(token_at(s, c.first));
    ASSERT_TRUE(phrase.has_value()) << c.question;
    EXPECT_EQ(s.tokens[thing_noun(s.story(), *phrase)].text, c.noun) << c.question;
  }
}

// The runs of words a thing's rules read from a place: the nouns after a
// value's noun, the words that may be a thing's before "of", and the marks
// and words that join one thing to the next.
TEST(ThingPlaces, TheRunsOfWordsAroundAThing) {
  const QuestionDocument bottle = story_of("A 2 kg water bottle warms.");
  const size_t water = token_at(bottle, "water");
  EXPECT_EQ(written(bottle, water, noun_run_end(bottle, water)), "water bottle");
  EXPECT_EQ(noun_run_end(bottle, bottle.tokens.size()), bottle.tokens.size());

  const QuestionDocument rock = story_of("A heavy red rock of 3 kg falls.");
  const size_t of = token_at(rock, "of");
  EXPECT_EQ(written(rock, thing_run_begin(rock, of), of), "heavy red rock");
  EXPECT_EQ(thing_run_begin(rock, 0), 0u);

  const QuestionDocument mixed = story_of("2 kg of water, and then oil with salt.");
  const size_t comma = token_at(mixed, ",");
  EXPECT_EQ(written(mixed, comma, things_joined_end(mixed, comma)), ", and then");
  const size_t with = token_at(mixed, "with");
  EXPECT_EQ(things_joined_end(mixed, with), with + 1);
  EXPECT_EQ(things_joined_end(mixed, mixed.tokens.size()), mixed.tokens.size());
}

// Each clause runs to the token that ends it, the last to the question's
// end; its places are its articles, links and "of", where a thing may be
// named away from the values ("[x]" marks one).
TEST(ThingPlaces, TheStorysClausesWithThePlacesThatMayNameAThing) {
  struct Case {
    const char* question;
    const char* clauses;
  };
  const Case cases[] = {
      {"It is oil. The mass of the oil is 2 kg; heat it.",
       "It [is] oil | [The] mass [of] [the] oil [is] 2 kg | heat it | "},
      {"A force makes a cart move", "[A] force makes [a] cart move"},
      {"Two 3 kg carts move at 2 m/s. What is the weight of each?",
       "Two 3 kg carts move at 2 m / s | What [is] [the] weight [of] each | "},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const StoryClauses story(s);
    std::string seen;
    for (const StoryClause& clause : story.clauses()) {
      if (clause.begin > 0) seen += " | ";
      size_t place = 0;
      for (size_t i = clause.begin; i < clause.end; ++i) {
        if (i > clause.begin) seen += ' ';
        const bool at_place = place < story.places(clause).size() && story.places(clause)[place] == i;
        seen += at_place ? "[" + s.tokens[i].text + "]" : s.tokens[i].text;
        place += at_place ? 1 : 0;
      }
      EXPECT_EQ(place, story.places(clause).size()) << c.question;
    }
    EXPECT_EQ(seen, c.clauses) << c.question;
  }
}

// A possessive, "ball's" or "balls'", says whose the word after it is; a
// contraction of a function word is none, but "it's" is the pronoun its
// word without the apostrophe is ("[x>y]" marks a possessive and the word
// after it).
TEST(ThingPlaces, ThePossessivesAndWhatFollowsEach) {
  struct Case {
    const char* question;
    const char* places;
  };
  const Case cases[] = {
      {"The cart's speed is 2 m/s.", "[cart's>speed]"},
      {"The balls' mass and their speed; it's 2 kg.", "[balls>mass] [their] [it's]"},
      {"What's its kinetic energy?", "[its]"},
      {"Ohm's law holds.", "[Ohm's>law]"},
      {"A ball falls.", ""},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    std::string seen;
    for (const size_t i : possessive_places(s)) {
      const std::optional<size_t> after = after_possessive(s, i);
      seen += (seen.empty() ? "[" : " [") + s.tokens[i].text;
      seen += after ? ">" + s.tokens[*after].text + "]" : "]";
    }
    EXPECT_EQ(seen, c.places) << c.question;
  }
}

// The verbs' forms in "-ing" a thing's phrase holds before its head, the
// last part of a dashed word read, across the value after the phrase's
// first word; a form that is the head, or past it, is none.
TEST(ThingPlaces, TheFormsInIngBeforeAThingsHead) {
  struct Case {
    const char* question;
    const char* first;
    const char* forms;
  };
  const Case cases[] = {
      {"A braking car drives at 20 m/s.", "braking", "braking"},
      {"A slow-moving red car drives at 2 m/s.", "slow-moving", "slow-moving"},
      {"A skidding 1000 kg car drives at 20 m/s.", "skidding", "skidding"},
      {"A red skidding car drives at 20 m/s.", "red", "skidding"},
      {"A car braking at 3 m/s^2 stops.", "car", ""},
      {"A spring of 2 kg is still.", "spring", ""},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.question);
    const std::optional<ThingPhrase> phrase = s.story().thing_phrase(token_at(s, c.first));
    ASSERT_TRUE(phrase.has_value()) << c.question;
    std::string seen;
    for (const size_t k : ing_forms_before_head(s.story(), *phrase))
      seen += (seen.empty() ? "" : " ") + s.tokens[k].text;
    EXPECT_EQ(seen, c.forms) << c.question;
  }
}

}  // namespace
}  // namespace qo
