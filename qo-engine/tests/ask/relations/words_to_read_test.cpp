// The words every reading must read, on both relation test models: a word
// that can change what a story asks (a particle, a determiner, "per", a
// verb of change) is read by a rule of the relation that answers, which
// the table names, or the question is refused. Each row puts one such word
// in one place of a story the models answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

std::shared_ptr<const Pack> first() { return relations_pack(); }
std::shared_ptr<const Pack> second() { return second_relations_pack(); }
std::shared_ptr<const Pack> third() { return third_relations_pack(); }
// The second model as a model is written that lists no examples.
std::shared_ptr<const Pack> second_unexampled() {
  static const std::shared_ptr<const Pack> pack =
      relation_model_without_examples(second_relations_pack_text(), "dynamis without examples");
  return pack;
}

// A question answered, and the rule that read each word to read, in order.
struct ReadBy {
  std::shared_ptr<const Pack> (*model)();
  std::string question;
  std::string value;                                    // JSON of answer.value
  std::vector<std::pair<std::string, std::string>> by;  // word, rule
};

void expect_read(const std::vector<ReadBy>& cases) {
  for (const ReadBy& c : cases) {
    const AskWordsRead read = read_question_words(c.model(), c.question);
    EXPECT_EQ(member(read.outcome, "outcome"), R"("SOLVED")") << c.question;
    const Json* answer = read.outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), c.value) << c.question;
    std::vector<std::pair<std::string, std::string>> by;
    for (const WordRead& word : read.words) by.emplace_back(word.word, word.rule);
    EXPECT_EQ(by, c.by) << c.question;
  }
}

// A question refused, with the first doubt of its reported reading.
struct RefusedFor {
  std::shared_ptr<const Pack> (*model)();
  std::string question;
  std::string why;
};

void expect_refused_for(const std::vector<RefusedFor>& cases) {
  for (const RefusedFor& c : cases) {
    const AskReport report = read_question_report(c.model(), c.question);
    EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << c.question;
    EXPECT_EQ(why_refused(report), c.why) << c.question;
  }
}

// A particle is its verb's where the verb stands before it, its object or
// its value; the relation reads it where its examples tell a verb of the
// same sense and direction, and never one told otherwise ("switched on").
TEST(WordsToRead, AParticleIsReadWithItsVerbOrNotAtAll) {
  expect_read({
      {second, "A 2 kg box goes up 3 m. What is its potential energy?", "58.86", {{"up", "verb_particle"}}},
      {second,
       "A current of 2 A is switched on for 30 s. How much charge does it carry?",
       "60.0",
       {{"on", "verb_particle"}}},
      {first, "A net force of 10 N acts on a 2 kg body. What is its acceleration?", "5.0", {{"on", "thing_phrase"}}},
      {second,
       "A force of 600 N presses on an area of 2 m^2. What is the pressure?",
       "300.0",
       {{"on", "thing_phrase"}}},
      // The moon's gravity is the value "on the moon" implies.
      {first, "What is the weight of a 70 kg astronaut on the moon?", "113.4", {{"on", "implied_value"}}},
      {second, "A 3 kg cart moves at 2 m/s on the way to Mars. What is its momentum?", "6.0", {{"on", "thing_phrase"}}},
  });
  expect_refused_for({
      {second, "She switches a 2 A current off for 30 s. How much charge does it carry?", "changing_word_beside_value"},
      {second, "She switches off a 2 A current for 30 s. How much charge does it carry?", "changing_word_beside_value"},
      {second, "She turns off a 2 A current for 30 s. How much charge does it carry?", "changing_word_beside_value"},
      {second, "He takes a 2 kg box 3 m down. What is its potential energy?", "changing_word_beside_value"},
      {second, "A 2 kg box goes down 3 m. What is its potential energy?", "changing_word_beside_value"},
  });
}

// Some, any and such lead a thing's phrase as an article does; another and
// other name a thing the story gives no values for.
TEST(WordsToRead, ADeterminerIsReadByTheThingItLeadsOrCounts) {
  expect_read({
      {second, "How much heat is needed to melt 2 kg of some ice?", "668000.0", {{"some", "thing_phrase"}}},
      {first,
       "What is the weight of each 70 kg astronaut on the moon?",
       "113.4",
       {{"each", "thing_count"}, {"on", "implied_value"}}},
      {first,
       "A stone is dropped and falls for 3 s with no air resistance. What height does it fall?",
       "44.145",
       {{"dropped", "situation"}, {"falls", "ledger_applied"}, {"no", "assumed_away"}, {"fall", "ledger_applied"}}},
  });
  expect_refused_for({
      {first, "How much heat is needed to warm 2 kg of some liquid by 10 K?", "needs: [\"c\"]"},
      {first, "2 kg of some oil is heated by 10 K. How much heat does it take?", "needs: [\"c\"]"},
      {first, "A 3 kg object moves at 4 m/s. What is the kinetic energy of another object?", "things_untold"},
      {second, "A 3 kg cart moves at 2 m/s. What is the momentum of the other cart?", "things_untold"},
      {first, "A 3 kg object moves at 4 m/s with some air resistance. What is its kinetic energy?", "word_unread"},
  });
}

// A preposition of the asked clause is read where it says what the quantity
// is asked of, the story's thing: before a pronoun for it, or ending the
// clause after that pronoun or the thing's noun. A particle that says how
// the thing stands ("off"), one after a verb, or one of a thing the story
// does not name, is not.
TEST(WordsToRead, APrepositionOfTheAskedClauseIsReadWhereItAsksOfTheThing) {
  expect_read({
      {third,
       "A block of volume 0.002 m^3 is fully immersed in water. What is the buoyant force on it?",
       "19.62",
       {{"on", "asked_of_thing"}}},
      {second, "A 60 W bulb draws 0.25 A. What voltage is it on?", "240.0", {{"on", "asked_of_thing"}}},
      {second, "A 60 W bulb draws 0.25 A. What voltage is the bulb on?", "240.0", {{"on", "asked_of_thing"}}},
      {second,
       "A force of 600 N presses on an area of 2 m^2. What is the pressure on it?",
       "300.0",
       {{"on", "thing_phrase"}, {"on", "asked_of_thing"}}},
  });
  expect_refused_for({
      {second, "A 60 W bulb draws 0.25 A. What voltage is it off?", "word_unread"},
      {second, "A 60 W bulb draws 0.25 A. What voltage does it run on?", "word_unread"},
      {second, "A 60 W bulb draws 0.25 A. What voltage is the bulb switched on?", "word_unread"},
      {second, "A 60 W bulb draws 0.25 A. What voltage is a lamp on?", "things_untold"},
  });
}

// "per" after the asked noun asks for another quantity than the noun's.
TEST(WordsToRead, PerAfterTheAskedNounAsksAnotherQuantity) {
  expect_refused_for({
      {second, "A 3 kg cart moves at 2 m/s. What is its momentum per kilogram?", "word_unread"},
      {second, "A 2 m steel rod is heated by 50 K. What is its expansion per metre?", "word_unread"},
  });
}

// A verb of change is read by a relation whose examples tell a verb of its
// sense and direction, by the value it makes a change, or by a temperature
// that it leaves as the reading takes it; anywhere else it is refused.
TEST(WordsToRead, AVerbOfChangeIsReadByTheRelationThatTellsIt) {
  expect_read({
      {second, "A 2 kg box is lifted 3 m. What is its potential energy?", "58.86", {{"lifted", "value_role"}}},
      {second, "A 2 kg box rises 3 m. What is its potential energy?", "58.86", {{"rises", "value_role"}}},
      {second,
       "A spring with a spring constant of 200 N/m is stretched by 0.1 m. What force stretches it?",
       "20.0",
       {{"stretched", "value_role"}, {"stretches", "relation_text"}}},
      {second,
       "A 2 m steel rod is heated by 50 K. What is its expansion?",
       "0.0012000000000000001",
       {{"heated", "value_role"}}},
      {first,
       "How much heat is needed to raise the temperature of 2 kg of water 10 K?",
       "83720.0",
       {{"raise", "value_role"}}},
      {second, "A cooling fan draws 0.5 A at 12 V. What is its power?", "6.0", {{"cooling", "thing_phrase"}}},
      {first,
       "A 3 kg object moves at 4 m/s as it heats up. What is its kinetic energy?",
       "24.0",
       {{"heats", "temperature_change"}, {"up", "temperature_change"}}},
  });
  // A verb the situation's phrase tells in the same sense reads as that
  // phrase does: "dropped" sets a free fall.
  expect_read({
      {first,
       "A stone is dropped and descends for 3 s. What height does it fall?",
       "44.145",
       {{"dropped", "situation"}, {"descends", "relation_text"}, {"fall", "ledger_applied"}}},
  });
  expect_refused_for({
      {first, "A stone is dropped and rises for 3 s. What height does it fall?", "word_unread"},
      {first, "A car drives at 20 m/s for 30 s and its speed rises. What distance does it cover?", "word_unread"},
      {first, "A stone is dropped from a rising balloon and falls for 3 s. What height does it fall?", "word_unread"},
      {first, "A stone is dropped from a sinking balloon and falls for 3 s. What height does it fall?", "word_unread"},
      {second, "A 2 kg box is lowered 3 m. What is its potential energy?", "changing_word_beside_value"},
      {second, "A 2 kg box falls 3 m. What is its potential energy?", "changing_word_beside_value"},
  });
}

// A verb that raises a body is read by the height its value fills, as the
// change the verb makes, the height it brings the body to or the height
// the words name, whatever the relation's examples tell; a verb that lowers
// it, a particle of a direction before a place, and a verb phrase no
// example tells are read by no rule.
TEST(WordsToRead, AVerbThatRaisesABodyIsReadByTheHeightItsValueFills) {
  expect_read({
      {second_unexampled,
       "A 2 kg rock is lifted 10 m. What is its potential energy?",
       "196.20000000000002",
       {{"lifted", "value_role"}}},
      {second_unexampled,
       "A 2 kg rock is raised 3 m. What is its potential energy?",
       "58.86",
       {{"raised", "value_role"}}},
      {second_unexampled,
       "A 2 kg rock rises 10 m. What is its potential energy?",
       "196.20000000000002",
       {{"rises", "value_role"}}},
      {second_unexampled,
       "A 2 kg rock is lifted through 10 m. What is its potential energy?",
       "196.20000000000002",
       {{"lifted", "value_role"}}},
      {second_unexampled,
       "A 2 kg rock is lifted to a height of 10 m. What is its potential energy?",
       "196.20000000000002",
       {{"lifted", "value_role"}}},
      {second_unexampled,
       "A 2 kg rock is lifted to 3 m. What is its potential energy?",
       "58.86",
       {{"lifted", "value_role"}}},
      {first,
       "A spring with k = 200 N/m is stretched 0.1 m. What is its elastic potential energy?",
       "1.0000000000000002",
       {{"stretched", "value_role"}}},
  });
  expect_refused_for({
      {second_unexampled, "A 2 kg box goes down 3 m. What is its potential energy?", "changing_word_beside_value"},
      {second_unexampled, "A 2 kg box is lowered 3 m. What is its potential energy?", "changing_word_beside_value"},
      {second, "A 2 kg box goes down the hill by 3 m. What is its potential energy?", "word_unread"},
      {second, "A 2 kg box is lifted 3 m and then carried down a hill. What is its potential energy?", "word_unread"},
      {second, "She swings a 4 kg box down through 6 m. What is its potential energy?", "changing_word_beside_value"},
      {third, "A heater rated 6 V and 2 A is turned off for 60 s. How much electrical energy does it use in that time?",
       "changing_word_beside_value"},
      {third, "A steady force of 6 N slows a 2 kg cart for 2 s. What is its speed change?",
       "changing_word_beside_value"},
  });
}

// A verb's form that heats or cools before a thing's noun says what the
// thing is, which a reading that places a temperature or a change of one
// reads, and no other.
TEST(WordsToRead, AHeatingWordBeforeANounIsReadWhereATemperatureIs) {
  expect_read({
      {first,
       "How much heat is needed to warm 2 kg of cooled oil by 10 K if its specific heat is 2000 J/(kg*K)?",
       "40000.0",
       {{"warm", "value_role"}, {"cooled", "temperature_change"}}},
  });
  expect_refused_for({
      {third, "How much energy is released by burning 0.5 kg of heating oil?", "word_unread"},
      {third, "How much energy is released by burning 0.5 kg of warming oil?", "word_unread"},
  });
}

// Where a rule of the reading doubts a word to read, that doubt alone
// names it.
TEST(WordsToRead, AWordARuleDoubtsIsNamedByThatDoubtAlone) {
  const std::vector<RefusedFor> cases = {
      {second, "A cart of 2 kg moves at 3 m/s. What is the momentum of both carts?", "thing_counted"},
      {first, "A 2 kg ball moves at 3 m/s. What is the kinetic energy of all the balls?", "thing_plural"},
      {second, "A current of 2 A is turned off for 30 s. How much charge does it carry?", "changing_word_beside_value"},
      {second, "A 2 kg box goes down 3 m. What is its potential energy?", "changing_word_beside_value"},
  };
  for (const RefusedFor& c : cases)
    EXPECT_EQ(joined(read_question_report(c.model(), c.question).doubts), c.why) << c.question;
}

// A unit with no number before it names a thing, but a while; a story word
// one letter off a situation's word, in its phrase, may be that phrase.
TEST(WordsToRead, WhatAStoryNamesIsNoDefaultsBody) {
  expect_refused_for({
      {first, "The bar is heated by 10 K. Its mass is 2 kg. How much heat does it take?", "needs: [\"c\"]"},
      {second, "A bar is heated by 20 K. Its length is 3 m. What is its expansion?", "needs: [\"alpha\"]"},
      {first, "A car drives at 20 m/s and takes a minute. How far does it travel?", "needs: [\"t\"]"},
      {first, "What is the weight of a 70 kg astronaut on the noon?", "phrase_word_near"},
  });
  expect_read({
      {first, "What is the weight of a 70 kg astronaut at noon?", "686.7", {}},
      {first,
       "A 3 kg object moves at 4 m/s on the noon. What is its kinetic energy?",
       "24.0",
       {{"on", "thing_phrase"}}},
  });
}

}  // namespace
}  // namespace qo
