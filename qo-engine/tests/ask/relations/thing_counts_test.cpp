// A relation reads the quantities of one thing: a question that counts
// the thing, names it in the plural beside the one it tells of, asks of
// "them" where its values are of one, or names a second thing by a
// possessive is refused, and one that counts one thing ("each", "one of
// them") or names the one thing again ("the cart's") is read. A default for
// one body is taken only where the words after the thing's noun are the
// body's or the relation's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_subject.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// The doubt the analysis of the question holds as `member`.
std::optional<Doubt> analysed_doubt(const std::string& question, const std::shared_ptr<const Pack>& pack,
                                    std::optional<Doubt> StoryFacts::*member) {
  const AskIndex& index = *ask_index_get(pack);
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  return analyse_question(*pack, index, read, ask_story_subjects(read.tokens, KnownToNoTable{index})).facts.*member;
}

// A doubt as its id and its arguments, "thing_counted(two)"; empty for
// none.
std::string written(const std::optional<Doubt>& d) {
  if (!d) return "";
  std::string args;
  for (const std::string& arg : d->args) args += (args.empty() ? "" : ", ") + arg;
  return std::string(doubt_name(d->id)) + "(" + args + ")";
}

struct Case {
  const char* question;
  const char* doubt;  // as `written` gives it
};

void expect_counted(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(written(analysed_doubt(c.question, relations_pack(), &StoryFacts::thing_counted)), c.doubt) << c.question;
}

TEST(ThingCounts, ACountOfTheThingMakesItSeveral) {
  expect_counted({
      // A count before a value's thing, before the asked or a told thing.
      {"What is the weight of two 70 kg astronauts?", "thing_counted(two)"},
      {"Two 12 ohm resistors carry 0.5 A. What is the voltage?", "thing_counted(Two)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of two such balls?", "thing_counted(two)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of both balls?", "thing_counted(both)"},
      {"A pair of 2 kg balls move at 3 m/s. What is the kinetic energy?", "thing_counted(pair)"},
      {"A dozen 2 kg balls move at 3 m/s. What is the kinetic energy?", "thing_counted(dozen)"},
      {"A team of four 70 kg astronauts is on the moon. What is the weight?", "thing_counted(team)"},
      {"Three 2 kg balls each moving at 3 m/s: what is the kinetic energy?", "thing_counted(Three)"},
      // A count with no thing after it, and one before the noun that opens
      // a sentence.
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of the two?", "thing_counted(two)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of five of them?", "thing_counted(five)"},
      {"A 2 kg ball moves at 3 m/s. What is the voltage across both?", "thing_counted(both)"},
      {"Two balls each of mass 2 kg move at 3 m/s. What is the kinetic energy?", "thing_counted(Two)"},
      // "one second" is no thing asked of one: the story's count holds.
      {"Two 3 kg carts move at 4 m/s. What is the kinetic energy after one second?", "thing_counted(Two)"},
      // A count asked of, though the thing asked is one.
      {"Two 70 kg astronauts are on the moon. What is the weight of each, and of both?", "thing_counted(both)"},
      // One of several asked, where a value is told of them all: the
      // current through both, the force on both, a speed asked at.
      {"A current of 2 A flows through two 5 ohm resistors. What is the voltage across each?", "thing_counted(two)"},
      {"A net force of 10 N acts on two 2 kg bodies. What is the acceleration of each?", "thing_counted(two)"},
      {"Two 3 kg carts move. What is the kinetic energy of each at 4 m/s?", "thing_counted(Two)"},
      // Counting one, or one of several.
      {"One 2 kg ball moves at 3 m/s. What is its kinetic energy?", ""},
      {"A single 2 kg ball moves at 3 m/s. What is its kinetic energy?", ""},
      {"Each 2 kg ball moves at 3 m/s. What is the kinetic energy of each ball?", ""},
      {"Two 70 kg astronauts stand on the moon. What is the weight of each?", ""},
      {"Two 70 kg astronauts stand on the moon. What is the weight of one of them?", ""},
      {"Two 70 kg astronauts stand on the moon. What is the weight of each of the two astronauts?", ""},
      {"Two balls each of mass 2 kg move at 3 m/s. What is the kinetic energy of each?", ""},
      {"If two 3 kg carts move at 4 m/s, what is the kinetic energy of each cart?", ""},
      // A value said in words, and a multiplier, which the ledger reads.
      {"A car drives at 20 m/s for two minutes. What distance does it cover?", ""},
      {"A 3 kg object moves at three times 4 m/s. What is its kinetic energy?", ""},
      {"2 mol of gas fill 0.05 m^3. What is the pressure?", ""},
  });
}

TEST(ThingCounts, APluralOfTheOneThingMakesItSeveral) {
  expect_counted({
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of the balls?", "thing_plural(balls, ball)"},
      {"A 2 kg box moves at 3 m/s. What is the kinetic energy of the boxes?", "thing_plural(boxes, box)"},
      // A noun after an article is the one thing, though a quantity's word.
      {"A spring with k = 200 N/m stores 4 J. What is the extension of the springs?", "thing_plural(springs, spring)"},
      // One of an amount written in the plural.
      {"70 kg of bricks is dropped and falls for 3 s. How far does a brick fall?", "thing_plural(bricks, brick)"},
      // One picked out of several where the story tells of one: another may
      // be picked.
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of one of the balls?", "thing_plural(balls, ball)"},
      // The plural outside what is asked, where one is asked.
      {"Two 70 kg astronauts stand on the moon. What is the weight of each astronaut?", ""},
      {"Two 70 kg astronauts stand on the moon. What is the weight of each of the astronauts?", ""},
      // A word that ends in "s", a possessive, a verb and an amount.
      {"A lens of mass 2 kg moves at 3 m/s. What is its kinetic energy?", ""},
      {"A current of 2 A flows through a 5 ohm resistor. What is the resistor's voltage?", ""},
      {"A stone is dropped and falls for 3 s. What is the height of the fall?", ""},
      {"70 kg of bricks is dropped and falls for 3 s. How far do the bricks fall?", ""},
  });
}

TEST(ThingCounts, APluralPronounAskedOfOneThingMakesItSeveral) {
  expect_counted({
      {"A 2 kg ball moves at 3 m/s. What is their kinetic energy?", "plural_asked(their)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of them all?", "plural_asked(them)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of these?", "plural_asked(these)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of each of them?", "plural_asked(them)"},
      // Values of several: an amount in the plural, a list.
      {"70 kg of bricks is dropped and falls for 3 s. How far do they fall?", ""},
      {"The masses [1, 2] move at 4 m/s. What is their kinetic energy?", ""},
      // "their" before the thing says whose it is.
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of their ball?", ""},
  });
}

// Where a question holds words of several rules, the doubt is the first
// rule's whichever word comes first: a count before a plural, a plural
// before a pronoun.
TEST(ThingCounts, TheFirstRuleThatHoldsNamesTheDoubt) {
  expect_counted({
      {"A 2 kg ball moves at 3 m/s. The balls then stop. What is the kinetic energy of both?", "thing_counted(both)"},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of the balls and of two such balls?",
       "thing_counted(two)"},
      {"A 2 kg ball moves at 3 m/s. What is their kinetic energy, and that of the balls?", "thing_plural(balls, ball)"},
      {"A 2 kg ball moves at 3 m/s. What is their kinetic energy, and that of both?", "thing_counted(both)"},
  });
}

// The things two possessives name, or none.
std::string two_things_of(const std::string& question, const std::shared_ptr<const Pack>& pack) {
  return written(analysed_doubt(question, pack, &StoryFacts::things_untold));
}

TEST(ThingCounts, APossessiveNamesAThing) {
  struct Named {
    const char* question;
    const char* untold;
  };
  const Named cases[] = {
      {"A ball's mass is 2 kg. A cart's speed is 3 m/s. What is the kinetic energy?", "things_untold(ball, cart)"},
      {"A ball's mass is 2 kg. The cart's speed is 3 m/s. What is the ball's kinetic energy?",
       "things_untold(ball, cart)"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of its cart?", "things_untold(ball, cart)"},
      {"The oil's mass is 2 kg. A 3 kg ball moves at 4 m/s. What is the kinetic energy?", "things_untold(ball, oil)"},
      // The one thing named again, a role with a default of its own, a name
      // the model writes, a word the model writes only inside a condition's
      // wording (which that wording's rule reads), a pronoun before a
      // quantity.
      {"A ball's mass is 2 kg and its speed is 3 m/s. What is the ball's kinetic energy?", ""},
      {"A 3 kg cart's speed is 4 m/s. What is the cart's kinetic energy?", ""},
      {"What is the weight of a 70 kg astronaut where the moon's gravity is 1.62 m/s^2?", ""},
      {"By Ohm's law, what is the voltage when a current of 2 A flows through a 5 ohm resistor?", ""},
      {"By Newton's second law, what is the acceleration of a 2 kg body a net force of 10 N acts on?", ""},
      {"A 70 kg man stands on the moon. What is his weight?", ""},
      {"What is the weight of a 70 kg astronaut on the moon's surface?", ""},
      {"A 3 kg object moves at 4 m/s on the moon's surface. What is its kinetic energy?", ""},
  };
  for (const Named& c : cases) EXPECT_EQ(two_things_of(c.question, relations_pack()), c.untold) << c.question;
}

// An answer, or a refusal with why (the first doubt's id, or the needs).
struct Row {
  std::string question;
  std::string inputs;  // JSON
  std::string value;   // JSON of answer.value; empty for a refusal
  std::string why;     // of a refusal
};

void expect_rows(const std::vector<Row>& rows, const std::shared_ptr<const Pack>& pack) {
  for (const Row& row : rows) {
    const AskReport report = read_question_report(pack, row.question);
    EXPECT_EQ(member(report.outcome, "inputs"), row.inputs) << row.question;
    if (row.value.empty()) {
      EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << row.question;
      EXPECT_EQ(why_refused(report), row.why) << row.question;
      continue;
    }
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << row.question << ": " << joined(report.doubts);
    const Json* answer = report.outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), row.value) << row.question;
  }
}

Row answered(std::string question, std::string inputs, std::string value) {
  return {std::move(question), std::move(inputs), std::move(value), {}};
}

Row refused(std::string question, std::string inputs, std::string why) {
  return {std::move(question), std::move(inputs), {}, std::move(why)};
}

TEST(ThingCounts, EachModelReadsOneThing) {
  const std::string ball = R"({"m":"2 kg","v":"3 m/s"})";
  const std::string astronaut = R"({"m":"70 kg","g":"1.62 m/s^2"})";
  expect_rows(
      {
          refused("A 2 kg ball moves at 3 m/s. What is the kinetic energy of two such balls?", ball, "thing_counted"),
          refused("A 2 kg ball moves at 3 m/s. What is the kinetic energy of both balls?", ball, "thing_counted"),
          refused("Three 2 kg balls each moving at 3 m/s: what is the kinetic energy?", ball, "thing_counted"),
          refused("What is the weight of two 70 kg astronauts?", R"({"m":"70 kg"})", "thing_counted"),
          refused("Two 12 ohm resistors in series carry 0.5 A. What is the voltage across both?",
                  R"({"I":"0.5 A","R":"12 ohm"})", "thing_counted"),
          refused("A 2 kg ball moves at 3 m/s. What is the kinetic energy of the balls?", ball, "thing_plural"),
          refused("A 2 kg ball moves at 3 m/s. What is their kinetic energy?", ball, "plural_asked"),
          refused("A ball's mass is 2 kg. A cart's speed is 3 m/s. What is the kinetic energy?", ball, "things_untold"),
          // A value right before a plural is each one's: several are told of.
          refused("What is the weight of the 70 kg astronauts?", R"({"m":"70 kg"})", "thing_plural"),
          refused("The 2 kg masses move at 3 m/s. What is their kinetic energy?", ball, "thing_plural"),
          answered("The 70 kg astronauts stand on the moon. What is the weight of each?", astronaut, "113.4"),
          answered("A 5 kg gas moves at 3 m/s. What is its kinetic energy?", R"({"m":"5 kg","v":"3 m/s"})", "22.5"),
          answered("Two 70 kg astronauts stand on the moon. What is the weight of each?", astronaut, "113.4"),
          answered("Two 70 kg astronauts stand on the moon. What is the weight of one of them?", astronaut, "113.4"),
          answered("A ball's mass is 2 kg and its speed is 3 m/s. What is the ball's kinetic energy?", ball, "9.0"),
          answered("A current of 2 A flows through a 5 ohm resistor. What is the resistor's voltage?",
                   R"({"I":"2 A","R":"5 ohm"})", "10.0"),
          // A thing the model's texts never write, asked of as one.
          answered("A 4 kg rock moves at 2 m/s. What is the kinetic energy of each rock?",
                   R"({"m":"4 kg","v":"2 m/s"})", "8.0"),
          answered("Two 4 kg rocks move at 2 m/s. What is the kinetic energy of one of the rocks?",
                   R"({"m":"4 kg","v":"2 m/s"})", "8.0"),
      },
      relations_pack());
  const std::string cart = R"({"m":"3 kg","v":"2 m/s"})";
  expect_rows(
      {
          refused("A 3 kg cart moves at 2 m/s. What is the momentum of the carts?", cart, "thing_plural"),
          refused("A 3 kg cart moves at 2 m/s. What is the momentum of a pair of such carts?", cart, "thing_counted"),
          refused("A 2 kg box is lifted 3 m. What is the potential energy of the boxes?", R"({"m":"2 kg","h":"3 m"})",
                  "things_untold"),
          refused("20 kg of bricks is lifted 3 m. What is the potential energy of a brick?",
                  R"({"m":"20 kg","h":"3 m"})", "thing_plural"),
          answered("20 kg of bricks is lifted 3 m. What is their potential energy?", R"({"m":"20 kg","h":"3 m"})",
                   "588.6"),
          answered("A 3 kg cart moves at 2 m/s. What is the cart's momentum?", cart, "6.0"),
          answered("Two 3 kg carts move at 2 m/s. What is the momentum of each of the carts?", cart, "6.0"),
          answered("Two 3 kg crates move at 2 m/s. What is the momentum of one crate?", cart, "6.0"),
          refused("A 3 kg crate moves at 2 m/s. What is the momentum of one of the crates?", cart, "thing_plural"),
      },
      second_relations_pack());
}

// A thing's noun is the first word after its value, and a default for one
// body is taken only where the words after that noun are the body's or its
// relation's own: "a 2 kg water bottle" is no water, "a 2 m steel rod" is
// steel, as the expansion's texts write "rod". A verb ends the thing's words
// ("warms"), and the thing named again by one of them is the body it is.
TEST(ThingCounts, ADefaultForABodyReadsTheWordsAfterTheThingsNoun) {
  const std::string water = R"({"m":"2 kg","dT":"10 K"})";
  expect_rows(
      {
          refused("How much heat is needed to warm up a 2 kg water bottle by 10 K?", water, R"(needs: ["c"])"),
          refused("How much heat is needed to warm up a 2 kg water tank by 10 K?", water, R"(needs: ["c"])"),
          refused("How much heat is needed to warm up a 2 kg water sample by 10 K?", water, R"(needs: ["c"])"),
          refused("The oil's mass is 2 kg. How much heat is needed to warm it by 10 K?", water, R"(needs: ["c"])"),
          // The water named again is no water bottle.
          refused("How much heat is needed to warm the water in a 2 kg water bottle by 10 K?", water,
                  R"(needs: ["c"])"),
          answered("How much heat is needed to warm up 2 kg of water by 10 K?", water, "83720.0"),
          answered("The water's mass is 2 kg. How much heat is needed to warm it by 10 K?", water, "83720.0"),
      },
      relations_pack());
  const std::string rod = R"({"L0":"2 m","dT":"50 K"})";
  const std::string expansion = "0.0012000000000000001";
  expect_rows(
      {
          refused("A 2 kg ice bag melts. How much heat is needed?", R"({"m":"2 kg"})", R"(needs: ["L"])"),
          refused("A 2 m steel bar is heated by 50 K. What is its expansion?", rod, R"(needs: ["alpha"])"),
          answered("A 2 kg ice sample melts. How much heat is needed?", R"({"m":"2 kg"})", "668000.0"),
          answered("A 2 m steel rod is heated by 50 K. What is the rod's expansion?", rod, expansion),
          answered("A 2 m steel rod warms by 50 K. What is its expansion?", rod, expansion),
      },
      second_relations_pack());
}

// A question whose last token ends a value: the rules that read the word
// after a value (a thing's noun, a plural) find none there. Under the
// sanitizers a read past the tokens aborts here.
TEST(ThingCounts, AQuestionThatEndsInAValueIsReadToItsEnd) {
  for (const char* question : {"voltage 2 A", "What is the density of 2 kg", "A rock moves at 4 m/s",
                               "Two 3 kg carts move. What is the kinetic energy of each at 4 m/s"}) {
    const AskReport report = read_question_report(relations_pack(), question);
    EXPECT_NE(member(report.outcome, "outcome"), R"("SOLVED")") << question;
  }
  // Every example of both models, cut off after each of its values.
  for (const auto& pack : {relations_pack(), second_relations_pack()}) {
    for (const Relation& relation : pack->relations) {
      for (const std::string& example : relation.examples) {
        const QuestionDocument read(read_question_tokens(ask_tokenize(example)));
        for (size_t i = 0; i < read.tokens.size(); ++i) {
          if (read.tokens[i].kind != TokenKind::Number) continue;
          const UnitSpan* unit = read.units_after.at(i);
          const size_t end = i + 1 + (unit != nullptr ? unit->tokens : 0);
          const std::string cut = tokens_written(read.tokens, 0, end);
          EXPECT_FALSE(member(read_question_report(pack, cut).outcome, "outcome").empty()) << cut;
        }
      }
    }
  }
}

// A question that ends right after a possessive: the rules that read the
// thing's words after it find none there. Under the sanitizers a read past
// the tokens aborts here.
TEST(ThingCounts, AQuestionThatEndsInAPossessiveIsReadToItsEnd) {
  expect_counted({
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of the ball's", ""},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of its", ""},
      {"A 2 kg ball moves at 3 m/s. What is the kinetic energy of the balls'", "thing_plural(balls, ball)"},
  });
}

}  // namespace
}  // namespace qo
