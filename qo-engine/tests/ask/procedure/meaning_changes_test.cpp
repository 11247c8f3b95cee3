// Words that change what a question asks in a way no reading reads, and
// with them the other wordings that turn a plain reading wrong: a conversion
// asked the other way, a relation of figures the capability does not
// describe, the part of a hyphened result the question does not say.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "procedure/test_readings.h"

namespace qo {
namespace {

TEST(MeaningChanges, TheWordThatChangesWhatIsAskedIsFound) {
  struct Case {
    const char* question;
    const char* word;  // "" for none
  };
  const Case cases[] = {
      {"round 2.71 up to 1 decimal place", "up"},
      {"round down 9.99 to 1 decimal place", "down"},
      {"round 3.14159 to 2 decimal places", ""},
      {"truncate 2.718 to 2 decimal places", "truncate"},
      {"convert 45 degrees fahrenheit to celsius", "fahrenheit"},
      {"how many degrees is 3 revolutions", "revolutions"},
      {"convert 90 gradians to degrees", "gradians"},
      {"what is the perimeter if the length is doubled", "doubled"},
      {"how long until the population has doubled", ""},
      // A scale word the student words did not read, and a result asked scaled.
      {"how many eggs are in 2 dozen boxes", "dozen"},
      {"a town of 3 millions", "millions"},
      {"what is the profit in thousands", "thousands"},
      // Whether a statement holds, said of it: the reading would answer it
      // as if it held. How exact a value is, said before "to", is a rounding.
      {"solve 3x + 2 < 14 is false", "false"},
      {"solve (3x + 2 < 14) = false", "false"},
      {"2x - 4 = 6 is incorrect, solve it", "incorrect"},
      {"is it true that 3 + 4 = 7", "true"},
      {"write 9.996 correct to 3 s.f.", ""},
      // What a model lacks is the model's to say, not the reader's.
      {"what is the simple interest on 500 at 4% for 3 years", ""},
      {"how many ways can 3 letters be chosen with replacement", ""},
      {"after a 20% discount a shirt costs 40 dollars, what was the original price", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ask_meaning_change(read_question_tokens(ask_tokenize(c.question))).value_or(""), c.word) << c.question;
}

// A model's own wordings, read from its "meaning_changes" table by rules
// that hold for any model.
TEST(MeaningChanges, TheModelsWordingsAreFoundByTheirTablesRules) {
  const auto terms = json_parse(R"json({"meaning_changes": [
    "not an object",
    {"phrases": ["simple interest", "ago", 7], "capabilities": ["compound"]},
    {"phrases": ["replacement", "repeat"], "negated_within": 3},
    {"after": ["from"], "skip": ["the", "due"], "phrases": ["north", "y-axis"]},
    {"after": ["in"], "phrases": ["euros"], "unless_stated": ["€", "euro", "euros"]},
    {"phrases": ["", "!!"]},
    {"phrases": ["after", "including"], "with_any_of": ["discount", "tax"]}
  ]})json");
  ASSERT_TRUE(terms.has_value());
  const std::vector<MeaningChangeTerm> table = meaning_changes_read(*terms);
  ASSERT_EQ(table.size(), 6u) << "an element that is no object is skipped";
  EXPECT_TRUE(meaning_change_applies(table[0], "compound"));
  EXPECT_FALSE(meaning_change_applies(table[0], "linear"));
  EXPECT_TRUE(meaning_change_applies(table[1], "linear")) << "a term naming no capability doubts every reading";

  struct Case {
    const char* question;
    const char* found;  // each term's word, "|"-joined in the table's order
  };
  const Case cases[] = {
      // A phrase names its first word as written.
      {"what is the simple interest on 500 at 4%", "simple"},
      {"a culture of 500 cells 3 hours ago", "ago"},
      {"interest that is simple", ""},
      // A word that negates what follows, within three words before.
      {"chosen with replacement", "replacement"},
      {"chosen without replacement", ""},
      {"the digits dont ever repeat", ""},
      {"without any of the letters to repeat", "repeat"},
      {"beads placed clockwise with repetition", ""},
      {"codes excluding 0 that repeat", "repeat"},
      // Right after an `after` word, past the words it skips; a phrase of
      // two words written with a hyphen is named as written.
      {"an angle of 30 degrees from due north", "north"},
      {"measured from the y-axis", "y-axis"},
      {"north of the river, 3 km from the school", ""},
      // Unless the question states it elsewhere, as a word or as a mark.
      {"how much is 100 dollars in euros", "euros"},
      {"I have 100 euros; how much is it in euros", ""},
      {"I have €100; how much is it in euros", ""},
      {"simple interest in euros, 5 hours ago, with replacement", "simple|replacement|euros"},
      // Only beside a word it wants somewhere in the question.
      {"a shirt costs 40 dollars after a 20% discount", "after"},
      {"the price including 8% tax is 54", "including"},
      {"how long does it take to double after 3 years", ""},
      {"a discount of 9 is 12% of the original price", ""},
  };
  for (const Case& c : cases) {
    std::string found;
    for (const MeaningChangeFound& m : ask_model_meaning_changes(table, read_question_tokens(ask_tokenize(c.question))))
      found += (found.empty() ? "" : "|") + m.word;
    EXPECT_EQ(found, c.found) << c.question;
  }
  EXPECT_TRUE(meaning_changes_read(Json::object()).empty());
  EXPECT_TRUE(meaning_changes_read(*json_parse(R"({"meaning_changes": {}})")).empty());
}

TEST(MeaningChanges, AQuestionKeepsToTheRealNumbersButNotTheRealPart) {
  EXPECT_EQ(ask_real_restriction(read_question_tokens(ask_tokenize("solve x^2 + 1 = 0 over the reals"))).value_or(""),
            "reals");
  EXPECT_EQ(ask_real_restriction(read_question_tokens(ask_tokenize("solve x^2 = -4 for real x"))).value_or(""), "real");
  EXPECT_EQ(ask_real_restriction(read_question_tokens(ask_tokenize("find the real part of (2+3i)(1-i)"))),
            std::nullopt);
}

// Two conversions named one way each, a figure's relation and a hyphened
// result: the reading of the other way, of the relation the capability does
// not describe, or of the half where the whole is asked is not answered.
const char* const kWordingPack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}}, "relations": [],
 "procedures": [
  {"key": "to_cm", "name": "Metres to centimetres", "primary": "cm",
   "inputs": [{"symbol": "m", "kind": "number", "type": "number", "meaning": "the length in metres"}],
   "outputs": [{"symbol": "cm", "meaning": "the length in centimetres", "expr": {"s": "m"}}]},
  {"key": "to_m", "name": "Centimetres to metres", "primary": "m",
   "inputs": [{"symbol": "cm", "kind": "number", "type": "number", "meaning": "the length in centimetres"}],
   "outputs": [{"symbol": "m", "meaning": "the length in metres", "expr": {"s": "cm"}}]},
  {"key": "perpendicular", "name": "Slope of a perpendicular line", "primary": "m2", "topic": "parallel and perpendicular lines",
   "inputs": [{"symbol": "m1", "kind": "number", "type": "number", "meaning": "the slope of the given line"}],
   "outputs": [{"symbol": "m2", "meaning": "the slope of every line perpendicular to it", "expr": {"s": "m1"}}]},
  {"key": "half_sum", "name": "Semi-perimeter of a triangle", "primary": "s",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "side a"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "side b"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "side c"}],
   "outputs": [{"symbol": "s", "meaning": "the semi-perimeter", "expr": {"s": "a"}}]}]
})pack";

std::string doubts_of(std::string_view key, std::string_view question) {
  static const std::shared_ptr<const Pack> pack = load_test_pack(kWordingPack);
  const Reading reading = read_capability(pack, key, question);
  std::string doubts;
  for (const Doubt& d : reading.doubts) doubts += doubt_text(d) + "; ";
  return doubts;
}

TEST(MeaningChanges, WordingsThatTurnAPlainReadingWrongAreDoubted) {
  struct Case {
    const char* key;
    const char* question;
    const char* doubt;  // "" for a reading these wordings leave alone
  };
  const Case cases[] = {
      {"to_m", "convert 250 from metres to centimetres", "the question converts from 'metre'"},
      {"to_m", "convert 250 to metres", ""},
      {"to_cm", "convert 250 to metres", "the question converts to 'metre'"},
      {"perpendicular", "what is the slope of a line parallel to a line with slope 4",
       "the question asks about 'parallel', which this capability does not mention"},
      {"perpendicular", "what is the slope of a line perpendicular to a line with slope 4", ""},
      {"half_sum", "what is the perimeter of a triangle with sides 3, 4 and 5",
       "the result is the 'semi' one, which the question does not say"},
  };
  for (const Case& c : cases) {
    const std::string doubts = doubts_of(c.key, c.question);
    if (*c.doubt == '\0') {
      EXPECT_EQ(doubts.find("converts"), std::string::npos) << c.question << ": " << doubts;
      EXPECT_EQ(doubts.find("parallel"), std::string::npos) << c.question << ": " << doubts;
    } else {
      EXPECT_NE(doubts.find(c.doubt), std::string::npos) << c.question << ": " << doubts;
    }
  }
}

}  // namespace
}  // namespace qo
