// The words a model makes known to the question reader: what it writes for
// a reader of its questions, never the names its author gave to what a
// wording establishes, nor the names of its tables' members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// Every made-up word is written in one place of the pack alone, so that
// whether it is known says whether that place is a source.
const char* const kTermsPack = R"({
  "kinds": {"number": {"dim": [], "unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"},
            "glorp_rate": {"dim": ["0", "1", "-1"], "unit": "m/s"}},
  "labels": {"span": ["length", "apex"]},
  "relations": [{"key": "span_rule", "name": "Span rule", "equation": "s = a", "lhs": "s", "family": "spanology",
    "examples": ["A rod spans 3 m."], "assumptions": ["the rod is rigid"],
    "requires": ["tagrequired"], "excludes": ["tagexcluded"], "dimensions_consistent": true, "order": ["s", "a"],
    "symbols": {"s": {"kind": "length", "desc": "span of the rod"},
                "a": {"kind": "length", "desc": "reach of the rod",
                      "default": {"value": 1, "unit": "m", "unless": ["tagunless"]}}},
    "residual_terms": [{"s": "s"}, {"*": [{"n": -1}, {"s": "a"}]}], "residual_bounded": [],
    "forms": {"s": [{"form": {"s": "a"}, "terms": [], "bounded_terms": []}]}}],
  "procedures": [{"key": "quux_count", "name": "Quux count", "primary": "q", "topic": "quuxology",
    "keywords": ["quuxword"],
    "inputs": [{"symbol": "n", "kind": "number", "type": "number", "meaning": "how many"}],
    "outputs": [{"symbol": "q", "kind": "number", "meaning": "the count", "expr": {"s": "n"}}]}],
  "terms": {
    "unsupported": ["wobbling"], "sign": ["backwardly"], "refine": ["jiggly"],
    "context": [{"phrase": "on planet zog", "tag": "zoggian"}],
    "kind_tags": {"glorp_rate": "glorping"},
    "role_default_tags": ["twirled"],
    "implied": [{"phrase": "at the zenith", "kind": "length", "role": "summit", "value": 3, "unit": "m"}],
    "meaning_changes": [{"why": "Nothing is quantised.", "phrases": ["frobnicated"], "after": ["beyond"],
                         "skip": ["yonder"], "unless_stated": ["plainly"], "with_any_of": ["quibble"],
                         "capabilities": ["quux_count"], "negated_within": 2}],
    "shelved": ["mothballed"]}})";

TEST(PackWords, TheTablesGiveTheirPhrasesAndNamesButNoTag) {
  auto pack = pack_load(kTermsPack);
  ASSERT_TRUE(pack) << pack.error();
  const AskIndex index = ask_index_build(*pack);
  struct Case {
    const char* word;
    bool known;
  } cases[] = {
      // What a question writes: phrases of every table, the words that bound
      // a meaning change, a relation's family, a procedure's topic and
      // keywords.
      {"wobbling", true},
      {"backwardly", true},
      {"jiggly", true},
      {"zog", true},
      {"zenith", true},
      {"frobnicated", true},
      {"beyond", true},
      {"yonder", true},
      {"plainly", true},
      {"quibble", true},
      {"spanology", true},
      {"quuxology", true},
      {"quuxword", true},
      // What names a quantity: a kind's name, a kind and role of a label or
      // of an implied value.
      {"glorp", true},
      {"apex", true},
      {"summit", true},
      // Tags: of a phrase, of a kind, of a default role, required, excluded
      // and cancelling a default.
      {"zoggian", false},
      {"glorping", false},
      {"twirled", false},
      {"tagrequired", false},
      {"tagexcluded", false},
      {"tagunless", false},
      // The tables' member names, a meaning change's note to the author, and
      // a table no reader reads.
      {"phrase", false},
      {"tag", false},
      {"role", false},
      {"value", false},
      {"unit", false},
      {"implied", false},
      {"context", false},
      {"unsupported", false},
      {"why", false},
      {"quantised", false},
      {"negated_within", false},
      {"unless_stated", false},
      {"with_any_of", false},
      {"capabilities", false},
      {"shelved", false},
      {"mothballed", false},
  };
  for (const Case& c : cases) EXPECT_EQ(index.pack_words().contains(ask_normalize_word(c.word)), c.known) << c.word;
}

// The text with every `from` written `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A tag written as a word is refused exactly as a word no table holds is
// in its place, and so is a table's member name; the phrase that
// establishes the tag is still read ("on mars").
TEST(PackWords, ATagOrAMemberNameInAQuestionIsAnUnknownWord) {
  struct Case {
    std::shared_ptr<const Pack> pack;
    std::string question;  // with the model's word
    std::string word;
    std::string made_up;  // the same place, in a word no table holds
  };
  const std::vector<Case> cases = {
      {second_relations_pack(), "A 2 kg box is lifted 2 m in martian gravity. What is its potential energy?", "martian",
       "zorblax"},
      // Hooke's law excludes this tag: an answer would ignore it.
      {second_relations_pack(),
       "A spring with a spring constant of 200 N/m is overstretched by 0.3 m. What force stretches it?",
       "overstretched", "overzorbled"},
      // Right answers refused: "unit" is known to the models only as a
      // member name of their implied values.
      {second_relations_pack(),
       "A force of 20 N acts on an area of 4 m^2. What is the pressure, the force per unit area?", "unit", "zorb"},
      {relations_pack(), "A 2 kg block has a volume of 0.001 m^3. What is its density, its mass per unit volume?",
       "unit", "zorb"},
      {relations_pack(), "A stone is dropped and falls for 3 s in free_fall. How far does it fall?", "free_fall",
       "zorb_fall"},
  };
  for (const Case& c : cases) {
    const AskReport tagged = read_question_report(c.pack, c.question);
    const AskReport unknown = read_question_report(c.pack, replaced(c.question, c.word, c.made_up));
    ASSERT_FALSE(tagged.doubts.empty()) << c.question;
    EXPECT_EQ(tagged.doubts.front(), "word_unknown") << c.question;
    EXPECT_EQ(tagged.doubts, unknown.doubts) << c.question;
    EXPECT_EQ(tagged.unplaced, unknown.unplaced) << c.question;
    EXPECT_EQ(json_write(tagged.outcome), replaced(json_write(unknown.outcome), c.made_up, c.word)) << c.question;
  }
  const Json on_mars =
      read_question(second_relations_pack(), "A 2 kg box is lifted 2 m on mars. What is its potential energy?");
  EXPECT_EQ(json_write(*on_mars.find("outcome")), R"("SOLVED")");
  EXPECT_EQ(json_write(*on_mars.find("answer")->find("value")), "14.84");
}

}  // namespace
}  // namespace qo
