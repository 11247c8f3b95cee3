// Questions of the relation model that tell a story around their values:
// every word of it has a role in a relation reading, or the reading is in
// doubt. Units are known as written, the story's thing is known where a
// value names it, a word that changes a value is one the relation applies
// or the reading is refused, and a default is taken only for the body it
// is for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "relations_pack.h"

namespace qo {
namespace {

std::string member(const Json& outcome, std::string_view key) {
  const Json* found = outcome.find(key);
  return found == nullptr ? "<absent>" : json_write(*found);
}

std::string joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ",") + std::string(name);
  return text;
}

struct Answered {
  std::string question;
  std::string capability;  // JSON
  std::string inputs;      // JSON
  std::string value;       // JSON of answer.value
};

void expect_answered(const std::vector<Answered>& cases) {
  for (const Answered& c : cases) {
    const AskReport report = read_question_report(relations_pack(), c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.question << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(report.outcome, "inputs"), c.inputs) << c.question;
    const Json* answer = report.outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), c.value) << c.question;
  }
}

struct Refused {
  std::string question;
  std::string inputs;  // JSON
  std::string why;     // the first doubt's id, or "needs: <symbols>"
};

std::string why_refused(const AskReport& report) {
  if (!report.doubts.empty()) return std::string(report.doubts.front());
  const Json* needs = report.outcome.find("needs");
  return "needs: " + (needs == nullptr ? std::string("<absent>") : json_write(*needs));
}

void expect_refused(const std::vector<Refused>& cases) {
  for (const Refused& c : cases) {
    const AskReport report = read_question_report(relations_pack(), c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << c.question;
    EXPECT_EQ(member(report.outcome, "inputs"), c.inputs) << c.question;
    EXPECT_EQ(why_refused(report), c.why) << c.question;
  }
}

// A unit is read as written: "mA" and "kΩ" are units, as the unit reader
// reads them, though "ma" and "kω" are none.
TEST(RelationStory, UnitsAreKnownAsWritten) {
  expect_answered({
      {"A current of 20 mA flows through a 2 k\u03a9 resistor. What is the voltage?", R"("ohms_law")",
       "{\"I\":\"20 mA\",\"R\":\"2 k\u03a9\"}", "40.0"},
  });
}

// Each thing as its words joined by spaces, "*" after a thing the story
// makes known.
std::vector<std::string> things_of(const std::string& question) {
  const std::vector<Token> tokens = ask_tokenize(question);
  const QuestionAnalysis a = analyse_question(*relations_pack(), *ask_index_get(relations_pack()), tokens);
  std::vector<std::string> things;
  for (const StoryThing& thing : a.things) {
    std::string words;
    for (const std::string& word : thing.words) words += (words.empty() ? "" : " ") + word;
    things.push_back(words + (thing.known ? "*" : ""));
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
  // value.
  expect_refused({
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a wagon?", R"({"m":"3 kg","v":"4 m/s"})",
       "word_unknown"},
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a ball thrice as heavy?",
       R"({"m":"3 kg","v":"4 m/s"})", "word_unknown"},
      {"3 kg rock moves at 4 m/s. What is its kinetic energy?", R"({"m":"3 kg","v":"4 m/s"})", "word_unknown"},
      {"A rock falls. A stone is dropped and falls for 3 s. How far does it fall?", R"({"t":"3 s"})", "word_unknown"},
  });
}

// A default for one body stands in only where every thing the story names
// is that body: water's specific heat is no oil's, no iron's and no ball's.
TEST(RelationStory, ADefaultIsTakenOnlyForItsBody) {
  expect_refused({
      {"How much heat is needed to warm up 3 kg of oil by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm up 3 kg of salt water by 10 K?", R"({"m":"3 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      {"How much heat is needed to warm up 3 kg of iron by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"How much heat is needed to warm up a 3 kg ball by 10 K?", R"({"m":"3 kg","dT":"10 K"})", R"(needs: ["c"])"},
      {"2 kg of oil is heated by 10 K. How much heat is needed?", R"({"m":"2 kg","dT":"10 K"})", R"(needs: ["c"])"},
      // A quantity's noun is of the thing after it.
      {"The mass of the oil is 2 kg. How much heat is needed to warm it by 10 K?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
      {"Oil is heated by 10 K. Its mass is 2 kg. How much heat is needed?", R"({"m":"2 kg","dT":"10 K"})",
       R"(needs: ["c"])"},
  });
  expect_answered({
      {"How much heat is needed to warm up 3 kg of water by 10 K?", R"("heating")", R"({"m":"3 kg","dT":"10 K"})",
       "125580.0"},
      {"How much heat is needed to warm up 3 kg by 10 K?", R"("heating")", R"({"m":"3 kg","dT":"10 K"})", "125580.0"},
      {"How much heat is needed to raise the temperature of 2 kg of water by 5 K?", R"("heating")",
       R"({"m":"2 kg","dT":"5 K"})", "41860.0"},
      {"How much heat is needed to warm up 3 kg of iron by 10 K? Its specific heat is 450 J/(kg*K).", R"("heating")",
       R"j({"m":"3 kg","c":"450 J/(kg*K)","dT":"10 K"})j", "13500.0"},
      // A default for any body is taken whatever the story is of.
      {"What is the weight of a 70 kg rock?", R"("weight")", R"({"m":"70 kg"})", "686.7"},
      {"2 mol of oil fill 0.05 m^3. What is the pressure?", R"("ideal_gas")", R"({"V":"0.05 m^3","n":"2 mol"})",
       "97495.388658668"},
  });
}

}  // namespace
}  // namespace qo
