// Questions of the relation model that tell a story around their values:
// every word of it has a role in a relation reading, or the reading is in
// doubt. Units are known as written, the story's thing is known where a
// value names it, a word that changes a value is one the relation applies
// or the reading is refused, and a default is taken only for the body it
// is for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_subject.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "qo/base/text.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

// A unit is read as written: "mA" and "kΩ" are units, as the unit reader
// reads them, though "ma" and "kω" are none.
TEST(RelationStory, UnitsAreKnownAsWritten) {
  expect_answered({
      {"A current of 20 mA flows through a 2 k\u03a9 resistor. What is the voltage?", R"("ohms_law")",
       "{\"I\":\"20 mA\",\"R\":\"2 k\u03a9\"}", "40.0"},
  });
}

// Each thing as its words joined by spaces, "*" after a thing the story
// makes known, "?" after one it refers to.
std::vector<std::string> things_of(const std::string& question) {
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  const AskIndex& index = *ask_index_get(relations_pack());
  const QuestionAnalysis a =
      analyse_question(*relations_pack(), index, read, ask_story_subjects(read.tokens, KnownToNoTable{index}));
  std::vector<std::string> things;
  for (const StoryThing& thing : a.facts.things) {
    std::string words;
    for (const std::string& word : thing.words) words += (words.empty() ? "" : " ") + word;
    things.push_back(words + (thing.known ? "*" : "") + (thing.refers ? "?" : ""));
  }
  return things;
}

TEST(RelationStory, ThingsAreNamedBesideValuesAndWhereASentenceOpens) {
  struct Case {
    const char* question;
    std::vector<std::string> things;
  };
  const Case cases[] = {
      {"A 3 kg rock moves at 4 m/s.", {"rock*"}},
      {"A heavy rock of 3 kg moves at 4 m/s.", {"heavy rock*"}},
      {"2 kg of salt water is heated by 10 K.", {"salt water*"}},
      {"A rock is dropped from rest and falls for 3 s.", {"rock*"}},
      // No value in its sentence: the thing is not made known.
      {"A rock is dropped.", {"rock"}},
      {"Oil is heated by 10 K.", {"oil"}},
      // A quantity is of the thing after it.
      {"The mass of the oil is 2 kg.", {"oil"}},
      {"The temperature of 2 kg of water is raised by 10 K.", {"water*"}},
      {"A net force of 10 N acts on a 2 kg body.", {"body*"}},
      // No article before the value, nothing after "of", no noun.
      {"3 kg rock moves at 4 m/s.", {}},
      {"How much heat warms 2 kg by 10 K?", {}},
      // What a verb acts on, what a quantity is of, never a place after a
      // preposition.
      {"A 3 kg increase makes a cart move at 4 m/s.", {"increase*", "cart"}},
      {"How much heat warms the oil by 10 K?", {"oil"}},
      {"A 3 kg load moves. What is the kinetic energy of the cart?", {"load*", "cart"}},
      // What a question asks of, after its helping verb.
      {"A car drives at 20 m/s. How far does the truck go?", {"car*", "truck"}},
      {"A stone is dropped on the moon and falls for 3 s.", {"stone*"}},
      {"A current of 2 A flows through a 5 ohm resistor.", {"resistor*"}},
      // A verb of a physical story may open a sentence with its thing.
      {"Warm oil is heated by 10 K.", {"warm oil"}},
      {"A 3 kg ball rolls across a table, above a floor.", {"ball*"}},
      // What a link says a thing is: a story's noun, or one after an
      // article.
      {"It is oil. 2 kg is heated.", {"oil"}},
      {"The liquid is an oil.", {"liquid", "oil"}},
      {"A stone is dropped.", {"stone"}},
      // A quantity is of a story's noun, never of what a relation reads.
      {"A stone falls for 3 s. What is the height of the fall?", {"stone*"}},
      // A noun joined to a thing, by a word or in a list.
      {"2 kg of water and oil is heated.", {"water*", "oil"}},
      {"2 kg of water, then oil, is heated.", {"water*", "oil"}},
      {"2 kg of water with salt is heated.", {"water*", "salt"}},
      {"2 kg of water, oil and salt is heated.", {"water*", "oil", "salt"}},
      {"Water and oil: how much heat warms 2 kg?", {"water", "oil"}},
      // ... never to a verb, nor a sentence's opening word a comma sets off.
      {"A rock falls and hits 3 m below.", {"rock*"}},
      {"The ball is a 3 kg ball and moves.", {"ball*", "ball*"}},
      {"Earlier, a 3 kg object moved.", {"object*"}},
      // A pronoun after a value's "of" refers to a thing; the story's
      // subject is none.
      {"How much heat warms 2 kg of it?", {"it?"}},
      {"Tom has a 3 kg object.", {"object*"}},
  };
  for (const Case& c : cases) EXPECT_EQ(things_of(c.question), c.things) << c.question;
}

// The story's thing is known where a value's phrase names it, or the
// article that opens a sentence stating a value: a relation reads its
// quantities whatever its noun.
TEST(RelationStory, TheThingAValueNamesIsKnown) {
  expect_answered({
      {"A 3 kg rock moves at 4 m/s. What is its kinetic energy?", R"("kinetic_energy")", R"({"m":"3 kg","v":"4 m/s"})",
       "24.0"},
      {"A rock of 3 kg moves at 4 m/s. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"A rock is dropped from rest and falls for 3 s. How far does it fall?", R"("free_fall")", R"({"t":"3 s"})",
       "44.145"},
      {"What is the weight of a 70 kg rock on the Moon?", R"("weight")", R"({"m":"70 kg","g":"1.62 m/s^2"})", "113.4"},
  });
  // Elsewhere a word no table holds is still unknown: not the noun of a
  // value's phrase, or after no article, or in a sentence that states no
  // value. Named as a second thing, it is doubted as that first.
  expect_refused({
      {"A 3 kg ball moves at 4 m/s in a wagon. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "word_unknown", "wagon"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a ball thrice as heavy?",
       R"({"m":"3 kg","v":"4 m/s"})", "word_unknown"},
      {"3 kg rock moves at 4 m/s. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})", "word_unknown"},
      {"A stone is dropped and falls for 3 s onto rock. How far does it fall?", R"({"t":"3 s"})", "word_unknown",
       "rock"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a wagon?", R"({"m":"3 kg","v":"4 m/s"})",
       "things_untold", "wagon"},
      {"A rock falls. A stone is dropped and falls for 3 s. How far does it fall?", R"({"t":"3 s"})", "things_untold",
       "rock"},
  });
}

// A default for one body stands in only where every thing the story names
// is that body: water's specific heat is no oil's, no iron's and no ball's.
TEST(RelationStory, ADefaultIsTakenOnlyForItsBody) {
  expect_refused({
      {"How much heat is needed to warm up 3 kg of oil by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      // A liquid is not said to be water: the thing's noun is the body's.
      {"How much heat is needed to warm 2 kg of liquid by 10 K?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm 2 kg of the liquid by 10 K?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm 2 kg of a liquid by 10 K?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      // A thing the question refers to and never names, and one a verb
      // acts on.
      {"How much heat is needed to warm 2 kg of it by 10 K?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm the oil if it is 2 kg and warms by 10 K?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      {"How much heat is needed to warm up 3 kg of salt water by 10 K?", R"({"m":"3 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      {"How much heat is needed to warm up 3 kg of iron by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"Warm oil: how much heat is needed to warm 2 kg by 10 K?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm up a 3 kg ball by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"2 kg of oil is heated by 10 K. How much heat is needed?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      // A quantity's noun is of the thing after it.
      {"The mass of the oil is 2 kg. How much heat is needed to warm it by 10 K?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      {"Oil is heated by 10 K. Its mass is 2 kg. How much heat is needed?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      // A name the story is told of may be the body: no table says it is
      // water.
      {"Mercury has a mass of 2 kg. How much heat is needed to warm it by 10 K?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
  });
  expect_answered({
      {"How much heat is needed to warm up 3 kg of water by 10 K?", R"("heating")", R"({"m":"3 kg","dT":"10 K"})",
       "125580.0"},
      {"How much heat is needed to warm up 3 kg by 10 K?", R"("heating")", R"({"m":"3 kg","dT":"10 K"})", "125580.0"},
      {"How much heat is needed to warm 2 kg of liquid water by 10 K?", R"("heating")", R"({"m":"2 kg","dT":"10 K"})",
       "83720.0"},
      {"Water is heated. How much heat is needed to warm 2 kg of it by 10 K?", R"("heating")",
       R"({"m":"2 kg","dT":"10 K"})", "83720.0"},
      {"How much heat is needed to raise the temperature of 2 kg of water by 5 K?", R"("heating")",
       R"({"m":"2 kg","dT":"5 K"})", "41860.0"},
      // A quantity is no thing: "of heat warms" names none, and the specific
      // heat asked needs no default.
      {"42000 J of heat warms 2 kg of a liquid by 5 K. What is its specific heat?", R"("heating")",
       R"({"Q":"42000 J","m":"2 kg","dT":"5 K"})", "4200.0"},
      {"How much heat is needed to warm up 3 kg of iron by 10 K? Its specific heat is 450 J/(kg*K).", R"("heating")",
       R"j({"m":"3 kg","c":"450 J/(kg*K)","dT":"10 K"})j", "13500.0"},
      // A default for any body is taken whatever the story is of.
      {"What is the weight of a 70 kg rock?", R"("weight")", R"({"m":"70 kg"})", "686.7"},
      {"2 mol of oil fill 0.05 m^3. What is the pressure?", R"("ideal_gas")", R"({"V":"0.05 m^3","n":"2 mol"})",
       "97495.388658668"},
  });
}

// A relation reads the quantities of one body: a story of two things
// leaves it not knowing whose value is whose, however the second is named.
TEST(RelationStory, AStoryOfTwoThingsIsRefused) {
  const std::string cart = R"({"m":"3 kg","v":"4 m/s"})";
  const std::string heat = R"({"m":"2 kg","dT":"10 K"})";
  expect_refused({
      {"A cart carries a 3 kg load and moves at 4 m/s. What is its kinetic energy?", cart, "things_untold", "load"},
      {"A cart with a 3 kg load moves at 4 m/s. What is its kinetic energy?", cart, "things_untold", "load"},
      {"A 3 kg increase makes a cart move at 4 m/s. What is its kinetic energy?", cart, "things_untold", "cart"},
      {"A 3 kg load moves at 4 m/s. What is the kinetic energy of the cart?", cart, "things_untold", "cart"},
      {"A 3 kg load moves at 4 m/s. What kinetic energy does the cart have?", cart, "things_untold", "cart"},
      {"How much heat is needed to warm 2 kg of water and oil by 10 K?", heat, "things_untold", "oil"},
      {"How much heat is needed to warm 2 kg of water or oil by 10 K?", heat, "things_untold", "oil"},
      {"How much heat is needed to warm 2 kg of water with salt by 10 K?", heat, "things_untold", "salt"},
      {"How much heat is needed to warm 2 kg of water with oil by 10 K?", heat, "things_untold", "oil"},
      {"Water and oil: how much heat is needed to warm 2 kg by 10 K?", heat, "things_untold", "oil"},
      {"2 kg of water, then oil, is heated by 10 K. How much heat is supplied?", heat, "things_untold", "oil"},
      {"How much heat is needed to warm 2 kg of water by 10 K when it is oil?", heat, "things_untold", "oil"},
      {"How much heat is needed to warm 2 kg of water by 10 K? It is oil.", heat, "things_untold", "oil"},
  });
  expect_answered({
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of the ball?", R"("kinetic_energy")", cart, "24.0"},
      {"Earlier, a 3 kg object moved at 4 m/s. What was its kinetic energy?", R"("kinetic_energy")", cart, "24.0"},
      {"The ball is a 3 kg ball and moves at 4 m/s. What is its kinetic energy?", R"("kinetic_energy")", cart, "24.0"},
      {"A stone is dropped and falls for 3 s. What is the height of the fall?", R"("free_fall")", R"({"t":"3 s"})",
       "44.145"},
      {"How much heat is needed to warm 2 kg of salt water? It warms the salt water by 10 K. Its specific heat is "
       "3900 J/(kg*K).",
       R"("heating")", R"j({"m":"2 kg","c":"3900 J/(kg*K)","dT":"10 K"})j", "78000.0"},
  });
}

// A relation reading places each value as written: a word that changes a
// value beside it or away from the values is one its relation applies, or
// the reading is refused.
TEST(RelationStory, AWordThatChangesAValueIsOneTheRelationApplies) {
  const std::string ball = R"({"m":"3 kg","v":"4 m/s"})";
  expect_refused({
      {"A ball of 3 kg moves at more than 4 m/s. What is its kinetic energy?", ball, "changing_word_beside_value",
       "more"},
      {"A 3 kg ball moves at twice 4 m/s. What is its kinetic energy?", ball, "changing_word_beside_value", "twice"},
      {"A 3 kg ball moves at 4 m/s and a half. What is its kinetic energy?", ball, "changing_word_beside_value",
       "half"},
      {"A 3 kg ball moves at 4 m/s and a gram. What is its kinetic energy?", ball, "changing_word_beside_value",
       "gram"},
      {"A stone is dropped and falls for half of 4 s. How far does it fall?", R"({"t":"4 s"})",
       "changing_word_beside_value", "half"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a dozen such balls?", ball, "word_unmentioned",
       "dozen"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a ball twice as heavy?", ball, "word_unmentioned",
       "twice"},
      {"A 3 kg ball moves at 4 m/s k. What is its kinetic energy?", ball, "letter_after_number", "k"},
      // A wording of the term tables is applied only by the relations that
      // read its situation: a fall is none of kinetic energy's.
      {"A 3 kg ball is dropped and moves at 4 m/s. What is its kinetic energy?", ball, "word_unmentioned", "dropped"},
      // "after" says when only of a time: of a mass it places it in an
      // order.
      {"A ball moves at 4 m/s after 3 kg. What is its kinetic energy?", ball, "changing_word_beside_value", "after"},
      // ... and of a time only where the time is asked at: in a statement
      // it says when the story starts.
      {"After 4 s, a stone is dropped. What height does it fall?", R"({"t":"4 s"})", "changing_word_beside_value",
       "After"},
      {"A stone is dropped from rest after 3 s. What height does it fall?", R"({"t":"3 s"})",
       "changing_word_beside_value", "after"},
      // "goes up" is a motion's verb phrase: the lexicon gives "go" no
      // sense of heating, so it is not the heating's "warms".
      {"The temperature of 2 kg of water goes up by 10 K. How much heat is needed?", R"({"m":"2 kg","dT":"10 K"})",
       "changing_word_beside_value", "up"},
      // A "per" its unit did not take in makes the value another.
      {"A force of 10 N per kg acts on a 2 kg body. What is its acceleration?", R"({"F":"10 N","m":"2 kg"})",
       "word_beside_value", "per"},
      {"A net force of 10 N per second acts on a 2 kg body. What is its acceleration?", R"({"F":"10 N","m":"2 kg"})",
       "word_beside_value", "per"},
      {"2 kg per litre of water is heated by 10 K. How much heat is supplied?", R"({"m":"2 kg","dT":"10 K"})",
       "word_beside_value", "per"},
      {"A 3 kg rock moves at 4 m/s per hour. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "word_beside_value", "per"},
      // An average is no speed the relation reads: the model lists it.
      {"A 3 kg rock moves at 4 m/s on average. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "wording_not_read", "average"},
      {"A 3 kg rock moves at a 4 m/s average. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "wording_not_read", "average"},
      {"A 3 kg rock moves at a mean speed of 4 m/s. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "wording_not_read", "mean"},
  });
  expect_answered({
      // "falls" and "fall" are the free fall's own words, and "dropped" and
      // "on the moon" the wordings it reads.
      {"A stone is dropped and falls for 3 s. How far does it fall?", R"("free_fall")", R"({"t":"3 s"})", "44.145"},
      {"A stone is dropped on the moon and falls for 3 s. How far does it fall?", R"("free_fall")",
       R"({"g":"1.62 m/s^2","t":"3 s"})", "7.290000000000001"},
      // "warm up" says what the heating relation's example "warms 2 kg"
      // says.
      {"How much heat is needed to warm up 2 kg of water by 10 K?", R"("heating")", R"({"m":"2 kg","dT":"10 K"})",
       "83720.0"},
      // "after 4 s" is the time at which the speed is asked.
      {"A cart starts at 2 m/s and accelerates at 3 m/s^2. What is its final speed after 4 s?",
       R"("accelerated_motion")", R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", "14.0"},
      // The sentence that asks may open with it.
      {"A car drives at 20 m/s. After 30 s, how far has it gone?", R"("uniform_motion")",
       R"({"v":"20 m/s","t":"30 s"})", "600.0"},
  });
}

// A letter before a value names the quantity the value fills, or another:
// the relation reads the value as the letter's only where it is that
// quantity. After a value a letter names none ("4 m/s k").
TEST(RelationStory, ALetterBeforeAValueNamesTheQuantityItFills) {
  expect_answered({
      {"A stone is dropped and falls for 3 s if g = 3.7 m/s^2. How far does it fall?", R"("free_fall")",
       R"({"g":"3.7 m/s^2","t":"3 s"})", "16.650000000000002"},
      {"A 3 kg ball moves at v = 4 m/s. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
  });
  expect_refused({
      {"A 3 kg ball moves at u = 4 m/s. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})",
       "letter_after_number", "u"},
      {"A spring of stiffness k = 200 N/m is stretched by d = 0.1 m. What is its elastic energy?",
       R"({"k":"200 N/m","x":"0.1 m"})", "letter_after_number", "d"},
  });
}

// A time written before "after" and a value moves the value by that time
// ("an hour after 30 s"), which no relation adds to it; "after" alone says
// when, at the time asked.
TEST(RelationStory, ATimeThatMovesAValueIsRefused) {
  expect_refused({
      {"A car drives at 20 m/s. How far has it gone an hour after 30 s?", R"({"v":"20 m/s","t":"30 s"})",
       "changing_word_beside_value", "hour"},
  });
  const std::string question =
      "A cart starts at 2 m/s and accelerates at 3 m/s^2. What is its final speed a minute after 4 s?";
  const AskReport report = read_question_report(relations_pack(), question);
  EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")");
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  const QuestionAnalysis a = analyse_question(*relations_pack(), *ask_index_get(relations_pack()), read);
  const auto moves = [](const RelationLedgerWord& w) {
    return w.id == DoubtId::ChangingWordBesideValue && w.text == "minute" && w.value == "4 s";
  };
  EXPECT_TRUE(std::any_of(a.facts.ledger.begin(), a.facts.ledger.end(), moves)) << question;
}

std::shared_ptr<const Pack> loaded(const std::string& text) {
  auto pack = pack_load(text);
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

// The relation model with the texts that write "flows" and "warm" told
// another way.
std::shared_ptr<const Pack> model_told_without_story_verbs() {
  std::string text(relations_pack_text());
  const std::pair<std::string_view, std::string_view> retold[] = {
      {"A current of 2 A flows through a 5 ohm resistor.", "A 5 ohm resistor carries a current of 2 A."},
      {"Heat to warm a body", "Heat for a temperature change"},
      {"How much heat warms 2 kg of water by 10 K?",
       "How much heat does 2 kg of water take for a temperature change of 10 K?"},
  };
  for (const auto& [was, is] : retold) {
    const size_t at = text.find(was);
    EXPECT_NE(at, std::string::npos) << was;
    if (at != std::string::npos) text.replace(at, was.size(), is);
  }
  for (std::string_view verb : {"flow", "warm"}) EXPECT_EQ(text_lower(text).find(verb), std::string::npos) << verb;
  return loaded(text);
}

// Ohm's law alone, whose texts write no verb of a physical story but
// "carries".
std::shared_ptr<const Pack> ohms_law_alone() {
  return loaded(R"({"kinds": {"number": {"dim": [], "unit": "1"},
      "electric_current": {"dim": ["0", "0", "0", "1"], "unit": "A"},
      "voltage": {"dim": ["1", "2", "-3", "-1"], "unit": "V"},
      "resistance": {"dim": ["1", "2", "-3", "-2"], "unit": "ohm"}},
    "labels": {"current": ["electric_current", "plain"], "voltage": ["voltage", "plain"],
               "resistance": ["resistance", "plain"]},
    "relations": [{"key": "ohms_law", "name": "Ohm's law", "equation": "V = I*R", "lhs": "V",
      "dimensions_consistent": true, "examples": ["A 5 ohm resistor carries a current of 2 A. What is the voltage?"],
      "order": ["V", "I", "R"],
      "symbols": {"V": {"kind": "voltage", "desc": "voltage across the resistor"},
                  "I": {"kind": "electric_current", "desc": "current through the resistor"},
                  "R": {"kind": "resistance", "sign": "positive", "desc": "resistance of the resistor"}},
      "residual_terms": [{"s": "V"}, {"*": [{"n": -1}, {"s": "I"}, {"s": "R"}]}], "residual_bounded": [],
      "forms": {"V": [{"form": {"*": [{"s": "I"}, {"s": "R"}]}, "terms": [], "bounded_terms": []}],
                "I": [{"form": {"*": [{"s": "V"}, {"^": [{"s": "R"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}],
                "R": [{"form": {"*": [{"s": "V"}, {"^": [{"s": "I"}, {"n": -1}]}]}, "terms": [],
                       "bounded_terms": []}]}}]})");
}

// A model's texts cannot be expected to write every harmless verb of a
// story: the reader knows them on any model, as it knows "the" or "bank".
// A verb that changes a value ("cools") is still the relation's to apply,
// and a verb no table knows is still unknown.
TEST(RelationStory, PhysicalStoryVerbsAreKnownOnAnyModel) {
  const std::string resistor = "{\"I\":\"20 mA\",\"R\":\"2 k\u03a9\"}";
  expect_answered(
      {
          {"A current of 20 mA flows through a 2 k\u03a9 resistor. What is the voltage?", R"("ohms_law")", resistor,
           "40.0"},
          {"How much heat is needed to warm 2 kg of water by 10 \u00b0C?", R"("heating")",
           "{\"m\":\"2 kg\",\"dT\":\"10 \u00b0C\"}", "83720.0"},
      },
      model_told_without_story_verbs());
  expect_answered(
      {
          {"A current of 20 mA passes through a 2 k\u03a9 resistor and heats it. What is the voltage?", R"("ohms_law")",
           resistor, "40.0"},
          {"A 2 k\u03a9 resistor glows as a current of 20 mA flows through it. What is the voltage?", R"("ohms_law")",
           resistor, "40.0"},
      },
      ohms_law_alone());
  expect_refused(
      {
          {"A current of 20 mA flows through a 2 k\u03a9 resistor as it cools. What is the voltage?", resistor,
           "word_unmentioned", "cools"},
          {"A 2 k\u03a9 resistor cools as 20 mA flows through it. What is the voltage?", resistor,
           "changing_word_beside_value", "cools"},
          {"A current of 20 mA blorfs through a 2 k\u03a9 resistor. What is the voltage?", resistor, "word_unknown",
           "blorfs"},
      },
      ohms_law_alone());
}

// Each verb of a physical story, said of the story's thing, is neither a
// second thing nor a change to a value: the question is answered as
// without it.
TEST(RelationStory, APhysicalStoryVerbIsNoThingAndNoValue) {
  const std::shared_ptr<const Pack> pack = ohms_law_alone();
  for (const LexiconWord& w : lexicon()) {
    if (!w.classes.has(WordClass::PhysicalVerb)) continue;
    const std::string question = "The resistor " + std::string(w.word) +
                                 " as a current of 20 mA flows through a 2 k\u03a9 resistor. What is the voltage?";
    expect_answered({{question, R"("ohms_law")", "{\"I\":\"20 mA\",\"R\":\"2 k\u03a9\"}", "40.0"}}, pack);
  }
}

// A task told of the one who does it is the task itself on the relation
// route as on the procedure route: the answer, to the last member of the
// outcome, is the bare task's, on either model. A sentence that tells what
// the subject got or claims, or one a later sentence asks about the
// subject of, is never answered.
TEST(RelationStory, ATaskToldOfItsSubjectIsTheTaskItself) {
  struct Case {
    std::shared_ptr<const Pack> pack;
    const char* told;
    const char* task;
  };
  const Case cases[] = {
      {relations_pack(), "Omar finds the kinetic energy of a 2 kg ball moving at 3 m/s.",
       "Find the kinetic energy of a 2 kg ball moving at 3 m/s."},
      {relations_pack(), "A 2 kg ball moves at 3 m/s. Omar calculates its kinetic energy.",
       "A 2 kg ball moves at 3 m/s. Calculate its kinetic energy."},
      {relations_pack(), "Omar determines the force on a 2 kg body accelerating at 3 m/s^2.",
       "Determine the force on a 2 kg body accelerating at 3 m/s^2."},
      {relations_pack(), "A stone is dropped from rest and falls for 3 s. Omar works out how far it falls.",
       "A stone is dropped from rest and falls for 3 s. Work out how far it falls."},
      {relations_pack(), "Omar needs the weight of a 2 kg box.", "Need the weight of a 2 kg box."},
      {second_relations_pack(), "Omar finds the momentum of a 3 kg cart moving at 2 m/s.",
       "Find the momentum of a 3 kg cart moving at 2 m/s."},
      {second_relations_pack(), "A motor does 600 J of work in 20 s. Omar computes its power.",
       "A motor does 600 J of work in 20 s. Compute its power."},
      {second_relations_pack(), "A mains lamp draws 0.5 A at 12 V. Omar wants its electric power.",
       "A mains lamp draws 0.5 A at 12 V. Want its electric power."},
  };
  for (const Case& c : cases) {
    const Json task = read_question(c.pack, c.task);
    EXPECT_EQ(member(task, "outcome"), R"("SOLVED")") << c.task;
    EXPECT_EQ(json_write(read_question(c.pack, c.told)), json_write(task)) << c.told;
  }
  for (const char* question :
       {"Omar finds the weight of a 2 kg box and gets 19.6 N.", "Omar finds that the weight of a 2 kg box is 19.6 N.",
        "Omar finds the weight of a 2 kg box is 19.6 N.", "Omar finds the weight of a 2 kg box. Is he right?"}) {
    EXPECT_EQ(read_question(relations_pack(), question).find("answer"), nullptr) << question;
  }
  // Before a later question, the task's sentence is the story, whose
  // subject the name is, as before a story verb.
  expect_answered({{"Omar raises a 2 kg box by 3 m. What is its potential energy?", R"("potential_energy")",
                    R"({"m":"2 kg","h":"3 m"})", "58.86"}},
                  second_relations_pack());
}

// A condition is read where it holds a value the reading places or a
// wording it applies; one that holds neither says what no relation reads.
TEST(RelationStory, AConditionHoldsAValueOrAWordingTheRelationReads) {
  expect_refused({
      {"How much heat is needed to warm 2 kg of water by 10 K if it is oil?", R"({"m":"2 kg","dT":"10 K"})",
       "condition_not_read", "if"},
      {"Unless it is oil, how much heat is needed to warm 2 kg of water by 10 K?", R"({"m":"2 kg","dT":"10 K"})",
       "condition_not_read", "Unless"},
  });
  expect_answered({
      {"If a 3 kg ball moves at 4 m/s, what is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"What is the kinetic energy of a 3 kg ball if it moves at 4 m/s?", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0"},
      {"What is the weight of a 70 kg astronaut if he is on the moon?", R"("weight")",
       R"({"m":"70 kg","g":"1.62 m/s^2"})", "113.4"},
  });
}

std::vector<std::string> split_at_spaces(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string joined_by_spaces(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The words with `inserted` written after the word at `i`, before the mark
// that ends its sentence.
std::string written_after(std::vector<std::string> words, size_t i, const std::string& inserted) {
  std::string& word = words[i];
  const bool ends = word.ends_with('.') || word.ends_with('?');
  const std::string mark = ends ? word.substr(word.size() - 1) : "";
  if (ends) word.pop_back();
  word += " " + inserted + mark;
  return joined_by_spaces(words);
}

std::string written_before(std::vector<std::string> words, size_t i, const std::string& inserted) {
  words[i] = inserted + " " + words[i];
  return joined_by_spaces(words);
}

// A relation gives its one target: a second quantity asked is refused,
// whatever the relation's texts write, and where the relation holds it at
// its default, unless the story states it; a verb joined by "and" that
// tells a value asks nothing.
TEST(RelationStory, ASecondQuantityAskedIsRefused) {
  const std::string ball = R"({"m":"3 kg","v":"4 m/s"})";
  expect_refused({
      {"A 3 kg ball moves at 4 m/s. What is its kinetic energy and its momentum?", ball, "asked_not_given"},
      {"A block of 2 kg has a volume of 0.001 m^3. What is its density and its weight?",
       R"({"m":"2 kg","V":"0.001 m^3"})", "asked_not_given"},
      {"2 mol of gas fill 0.05 m^3. What are its pressure and temperature?", R"({"V":"0.05 m^3","n":"2 mol"})",
       "asked_not_given"},
  });
  expect_refused({{"How much heat is needed to melt 2 kg of ice, and also its latent heat?", R"({"m":"2 kg"})",
                   "asked_not_given"}},
                 second_relations_pack());
  const std::string pendulum = R"({"L":"2 m"})";
  expect_refused({{"A 2 m pendulum swings. What are its period and the gravitational field strength?", pendulum,
                   "asked_not_given"},
                  {"A 2 m pendulum swings. What are its period and its gravity?", pendulum, "asked_not_given"},
                  {"How much energy is released by burning 0.5 kg of petrol, and also its heat of combustion?",
                   R"({"m":"0.5 kg"})", "asked_not_given"}},
                 third_relations_pack());
  expect_answered({
      {"A 3 kg object moves at 4 m/s. What are its kinetic energy and its speed?", R"("kinetic_energy")", ball, "24.0"},
      {"What volume do 3 mol of an ideal gas occupy at 100 kPa and 300 K?", R"("ideal_gas")",
       R"({"p":"100 kPa","n":"3 mol","T":"300 K"})", "0.07483016356200001"},
      {"can u find the final speed of a cart that starts at 2 m/s and accelerates at 3 m/s^2 for 4 s?",
       R"("accelerated_motion")", R"({"u":"2 m/s","a":"3 m/s^2","t":"4 s"})", "14.0"},
  });
  expect_answered({{"A 2 m pendulum swings. What are its period and length?", R"("pendulum_period")", R"({"L":"2 m"})",
                    "2.837006706885775"}},
                  third_relations_pack());
}

// A value fills a quantity of a role of its own that has a default (the
// gravity of the weight) only where the words around it name that role:
// a body's own acceleration is no gravity.
TEST(RelationStory, AValueFillsARoleOnlyWhereItsWordsNameIt) {
  for (const char* question : {"What is the weight of a 2 kg body accelerating at 3 m/s^2?",
                               "A 2 kg body accelerates at 3 m/s^2. What is its weight?"}) {
    const AskReport report = read_question_report(relations_pack(), question);
    EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << question;
  }
  expect_answered({
      {"What is the weight of a 2 kg body where the gravity is 3.7 m/s^2?", R"("weight")",
       R"({"m":"2 kg","g":"3.7 m/s^2"})", "7.4"},
      {"What is the weight of a 2 kg body if g = 3.7 m/s^2?", R"("weight")", R"({"m":"2 kg","g":"3.7 m/s^2"})", "7.4"},
      {"A stone falls freely for 2 s with a gravitational acceleration of 9.8 m/s^2. How far does it fall?",
       R"("free_fall")", R"({"g":"9.8 m/s^2","t":"2 s"})", "19.6"},
  });
}

// Each relation example with a word or a mark that changes one of its values
// written beside it, before its number or after its unit: the question is
// refused, never answered as the example was.
TEST(RelationStory, EveryExampleWithAChangedValueIsRefused) {
  const std::vector<std::string> before = {"more than", "twice",   "half of",       "nearly",      "at least",
                                           "over",      "almost",  "up to",         "three times", "3 *",
                                           "roughly",   "at most", "approximately", "under"};
  const std::vector<std::string> after = {"squared", "k", "or more", "and a gram"};
  for (const Relation& relation : relations_pack()->relations) {
    for (const std::string& example : relation.examples) {
      const std::vector<std::string> words = split_at_spaces(example);
      for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].empty() || words[i][0] < '0' || words[i][0] > '9') continue;
        std::vector<std::string> questions;
        for (const std::string& word : before) questions.push_back(written_before(words, i, word));
        for (const std::string& word : after) questions.push_back(written_after(words, i + 1, word));
        for (const std::string& question : questions) {
          const std::string outcome = member(read_question(relations_pack(), question), "outcome");
          EXPECT_TRUE(outcome == R"("NEEDS_INPUT")" || outcome == R"("OUT_OF_SCOPE")") << question << ": " << outcome;
        }
      }
    }
  }
}

// An estimate a teacher reads as the value ("about", "around", "an
// estimated") before a value: the value is read as written, where a bound or
// an estimate written as one is refused (above).
TEST(RelationStory, AnEstimateBeforeAValueIsReadAsTheValue) {
  const std::string ball = R"({"m":"3 kg","v":"4 m/s"})";
  expect_answered({
      {"A ball of about 2 kg moves at 4 m/s. What is its kinetic energy?", R"("kinetic_energy")",
       R"({"m":"2 kg","v":"4 m/s"})", "16.0"},
      {"A 3 kg object moves at around 4 m/s. What is its kinetic energy?", R"("kinetic_energy")", ball, "24.0"},
      {"A 3 kg object moves at an estimated 4 m/s. What is its kinetic energy?", R"("kinetic_energy")", ball, "24.0"},
      {"A current of about 2 A flows through a 5 ohm resistor. What is the voltage?", R"("ohms_law")",
       R"({"I":"2 A","R":"5 ohm"})", "10.0"},
      {"A car drives at about 20 m/s for around 30 s. What distance does it cover?", R"("uniform_motion")",
       R"({"v":"20 m/s","t":"30 s"})", "600.0"},
  });
}

}  // namespace
}  // namespace qo
