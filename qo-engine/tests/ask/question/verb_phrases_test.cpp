// The verbs a text tells with their particles: which particle is read with
// its verb before a value, and what a verb phrase says, by the lexicon's
// classes alone, so that two wordings of one sense and direction read as
// one and the other direction never does.
#include "ask/question/verb_phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "story_of.h"

namespace qo {
namespace {

// The verb phrase the text's first told verb with a particle says.
VerbSense first_phrase(const std::string& text) {
  const QuestionDocument s = story_of(text);
  const std::vector<VerbPhrase> phrases = s.story().verb_phrases();
  EXPECT_EQ(phrases.size(), 1u) << text;
  return phrases.empty() ? VerbSense{} : phrases.front().sense;
}

// The verb a text tells first, with its particle if it has one.
VerbSense first_told(const std::string& text) {
  const std::vector<VerbSense> told = told_verbs(story_of(text));
  EXPECT_FALSE(told.empty()) << text;
  return told.empty() ? VerbSense{} : told.front();
}

TEST(VerbPhrases, AParticleIsReadWithItsVerbBeforeAValue) {
  struct Case {
    const char* text;
    const char* particle;  // empty where none is read
    bool on_value;
  };
  const Case cases[] = {
      {"A 2 kg box goes down 3 m.", "down", true},
      {"A 2 kg box goes down by 3 m.", "down", true},
      {"Warm up a 3 kg ball.", "up", true},
      {"2 kg of water heats up by 10 K.", "up", true},
      {"A 2 kg box goes 3 m down.", "down", true},
      // Where a preposition opens the value, the particle tells what the
      // verb does, not how it changes the value.
      {"A current of 2 A is switched off for 30 s.", "off", false},
      // After the verb its clause opens with, before what the verb acts on,
      // it tells what the verb does, with the first value of the clause.
      {"Switch off a current of 2 A for 30 s.", "off", false},
      {"Warm up the oil by 10 K.", "up", false},
      {"Warm up the oil. It has a mass of 2 kg.", "", false},
      // After a word of no verb's class, it is read with that word.
      {"A 2 kg box is let down 3 m.", "down", true},
      {"A force of 30 N pulls a box up 5 m.", "up", true},
      // Before the state a value is, it is none.
      {"2 kg of water warms up to 40 K.", "", false},
      {"A tank fills up to 3 litres.", "", false},
      // Right after its verb and before what the verb acts on, a particle
      // tells what the verb does, and how it takes the value no more.
      {"A net force of 10 N acts on a 2 kg body.", "on", false},
      {"She switches off a 2 A current for 30 s.", "off", false},
      // After what the verb acts on, or after a value after that.
      {"She switches a 2 A current off for 30 s.", "off", false},
      {"He takes a 2 kg box 3 m down.", "down", true},
      // Nor is a particle away from the values.
      {"A 2 kg box goes down. It falls 3 m.", "", false},
  };
  for (const Case& c : cases) {
    const QuestionDocument s = story_of(c.text);
    const std::vector<VerbPhrase> phrases = s.story().verb_phrases();
    if (std::string(c.particle).empty()) {
      EXPECT_TRUE(phrases.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(phrases.size(), 1u) << c.text;
    EXPECT_EQ(s.tokens[phrases.front().particle].text, c.particle) << c.text;
    EXPECT_EQ(phrases.front().on_value, c.on_value) << c.text;
  }
}

// A verb phrase says what a verb of the same sense and direction says, and
// a particle gives its direction to a verb with none; one of the other
// direction, or another particle with none, says something else.
TEST(VerbPhrases, AVerbPhraseSaysWhatAVerbOfItsSenseAndDirectionSays) {
  struct Case {
    const char* phrase;  // a text with one particle read before a value
    const char* told;    // a text whose first told verb is compared with it
    bool same;
  };
  const Case cases[] = {
      {"2 kg of water heats up by 10 K.", "How much heat warms 2 kg of water by 10 K?", true},
      {"2 kg of water warms up by 10 K.", "A 2 m steel rod is heated by 50 K.", true},
      {"A 2 kg box goes up 3 m.", "A 2 kg box is lifted 3 m.", true},
      {"A 2 kg box moves up by 3 m.", "A 2 kg box rises 3 m.", true},
      // A verb that makes the value after it a change says nothing else by
      // that: raising is lifting.
      {"A 2 kg box is raised up by 3 m.", "A 2 kg box is lifted 3 m.", true},
      {"A current of 2 A is turned on for 30 s.", "A current of 2 A is switched on for 30 s.", true},
      {"A 2 kg box goes down 3 m.", "A 2 kg box is lifted 3 m.", false},
      {"A 2 kg box is lifted down 3 m.", "A 2 kg box is lifted 3 m.", false},
      {"2 kg of water heats down by 10 K.", "How much heat warms 2 kg of water by 10 K?", false},
      {"2 kg of water cools down by 10 K.", "How much heat warms 2 kg of water by 10 K?", false},
      {"A current of 2 A is switched off for 30 s.", "A current of 2 A is switched on for 30 s.", false},
      // Going up is a motion's sense, not a heating's.
      {"The temperature of 2 kg of water goes up by 10 K.", "How much heat warms 2 kg of water by 10 K?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_phrase(c.phrase) == first_told(c.told), c.same) << c.phrase << " / " << c.told;
  }
}

// A told verb of the sense in another direction, or with another particle,
// is told otherwise; one told with neither says nothing of the particle's.
TEST(VerbPhrases, AVerbIsToldOtherwiseOnlyWithAnotherDirectionOrParticle) {
  const VerbSense off = first_phrase("A current of 2 A is switched off for 30 s.");
  EXPECT_TRUE(told_otherwise(off, first_told("A current of 2 A is switched on for 30 s.")));
  EXPECT_FALSE(told_otherwise(off, first_told("A current of 2 A is switched off for 30 s.")));
  EXPECT_FALSE(told_otherwise(off, first_told("A box carries a charge of 3 C.")));
}

}  // namespace
}  // namespace qo
