// Reading a question against capabilities: the readers' word rules, the
// assignment of stated values to inputs, the asked output, the ranking, and
// read_question end to end over a small fixture pack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/asked_output.h"
#include "ask/index/index.h"
#include "ask/outcome.h"
#include "ask/procedure/reading.h"
#include "ask/rank.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/value_context.h"
#include "ask/words/words.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

// Checks question reading stage by stage, from word lists and score matrices through ranking to
// whole JSON outcomes, against small hand-written packs. The end-to-end tests share this pack
// through fixture_pack(), while the output tests load packs of their own. Its entries are chosen
// for what they tell apart: symbols that differ only in case (a and A), an integer-typed input
// (n), inputs with units (m and v), one form that names a capability and one that gives only an
// outcome. Expected texts further down quote its names, meanings and symbols, so a change to the
// wording here changes them too.
const char* const kFixturePack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"},
           "mass": {"dim": ["1"], "unit": "kg"},
           "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"}},
 "relations": [],
 "procedures": [
  {"key": "linear_equation_root", "name": "Root of a linear equation", "primary": "x", "topic": "algebra",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "constant term"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "right-hand side"}],
   "outputs": [{"symbol": "x", "kind": "number", "meaning": "the root",
                "expr": {"*": [{"+": [{"s": "c"}, {"*": [{"n": -1}, {"s": "b"}]}]}, {"^": [{"s": "a"}, {"n": -1}]}]}}],
   "conditions": [{"text": "a != 0", "diff": {"s": "a"}, "op": "!="}],
   "equations": [{"lhs": {"+": [{"*": [{"s": "a"}, {"s": "x"}]}, {"s": "b"}]}, "rhs": {"s": "c"}}]},
  {"key": "triangle_side_sum", "name": "Side and angle sum of a triangle", "primary": "s", "topic": "trigonometry",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "side a"},
              {"symbol": "A", "kind": "number", "type": "number", "meaning": "angle A"}],
   "outputs": [{"symbol": "s", "kind": "number", "meaning": "the sum", "expr": {"+": [{"s": "a"}, {"s": "A"}]}}],
   "equations": [{"lhs": {"s": "s"}, "rhs": {"+": [{"s": "a"}, {"s": "A"}]}}]},
  {"key": "count_subsets", "name": "Count the subsets of a set", "primary": "count", "topic": "counting",
   "inputs": [{"symbol": "n", "kind": "integer", "type": "integer", "meaning": "the number of elements"}],
   "outputs": [{"symbol": "count", "kind": "number", "meaning": "the count of subsets",
                "expr": {"^": [{"n": 2}, {"s": "n"}]}}],
   "equations": [{"lhs": {"s": "count"}, "rhs": {"^": [{"n": 2}, {"s": "n"}]}}]},
  {"key": "kinetic_energy", "name": "Kinetic energy of a moving object", "primary": "E", "topic": "mechanics",
   "inputs": [{"symbol": "m", "kind": "mass", "type": "number", "meaning": "mass of the object"},
              {"symbol": "v", "kind": "speed", "type": "number", "meaning": "speed of the object"}],
   "outputs": [{"symbol": "E", "kind": "number", "meaning": "the kinetic energy",
                "expr": {"*": [{"q": [1, 2]}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]}}],
   "equations": [{"lhs": {"s": "E"}, "rhs": {"*": [{"q": [1, 2]}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]}}]}],
 "forms": [
  {"q": "Solve 2x - 4 = 6.", "outcome": "SOLVED", "key": "linear_equation_root",
   "inputs": {"a": 2, "b": -4, "c": 6}, "checks": [{"q": "Solve 3x - 4 = 6.", "inputs": {"a": 3, "b": -4, "c": 6}}]},
  {"q": "Solve x + 1 = x.", "outcome": "INVALID_INPUT"}]
})pack";

// Loads the pack on the first call and hands the same pointer to every later caller, so the tests
// must treat it as read-only, which the const type enforces.
std::shared_ptr<const Pack> fixture_pack() {
  static const std::shared_ptr<const Pack> pack = [] {
    auto loaded = pack_load(kFixturePack);
    // EXPECT is used because the lambda returns a value, and a fatal ASSERT needs a function
    // returning void. A load failure is therefore recorded in whichever test calls first, and the
    // empty Pack below still gives the others a pointer that is not null. The error is read only
    // when the load failed.
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error());
    return std::make_shared<const Pack>(loaded ? std::move(*loaded) : Pack{});
  }();
  return pack;
}

// Gives the whole outcome as one text, so a comparison with it fixes the order of the members and
// the way numbers are written as well as the values.
std::string ask(std::string_view question) { return json_write(read_question(fixture_pack(), question)); }

Json ask_json(std::string_view question) { return read_question(fixture_pack(), question); }

// Returns the member as JSON text, so an expected string must carry its own quotes: "\"SOLVED\"",
// not "SOLVED". The bare <absent> is not valid JSON, which keeps a missing member distinct from
// one that is null or an empty string.
std::string member(const Json& object, std::string_view name) {
  const Json* value = object.find(name);
  return value ? json_write(*value) : "<absent>";
}

// Reads content words from token `from` to the end of the text and returns one of the two lists.
// `from` counts tokens, not characters: in "What is the kinetic energy of the second car?" a 1
// starts the reading at "is".
std::vector<std::string> words(std::string_view text, size_t from, bool qualifiers) {
  std::vector<Token> tokens = ask_tokenize(text);
  ContentWords content = read_content_words(tokens, from, tokens.size());
  return qualifiers ? content.qualifiers : content.head;
}

using Words = std::vector<std::string>;

// An "of" parts the head from its qualifiers: "3 kg of sand" gives the head "kg" and the qualifier
// "sand". A number after the head ends the reading, so in "the speed 5 of" the later "of" adds
// nothing, and an opening bracket leaves both lists empty although "speed" follows. "the" is
// dropped but "those" is kept, and "car's" becomes the single word "cars".
TEST(ContentWords, HeadAndQualifierPhrases) {
  struct Case {
    const char* text;
    size_t from;
    Words head;
    Words qualifiers;
  } cases[] = {
      {"What is the kinetic energy of the second car?", 1, {"kinetic", "energy"}, {"second", "car"}},
      {"3 kg of sand", 0, {"kg"}, {"sand"}},
      {"[1, 2] speed", 0, {}, {}},
      {"the speed 5 of", 0, {"speed"}, {}},
      {"how much energy is needed", 1, {"energy"}, {}},
      {"those values", 0, {"those", "values"}, {}},
      {"the car's speed", 0, {"cars", "speed"}, {}},
      {"a b c d e f g h i of j", 0, {"b", "c", "d", "e", "f", "g", "h", "i"}, {"j"}},
      {"", 0, {}, {}},
  };
  // Both lists are checked for each text, so a word that moves from the head to the qualifiers
  // fails twice.
  for (const Case& c : cases) {
    EXPECT_EQ(words(c.text, c.from, false), c.head) << c.text;
    EXPECT_EQ(words(c.text, c.from, true), c.qualifiers) << c.text;
  }
}

// With two requests the later one counts: "Find the speed. Then compute the time." gives "time"
// alone. "What is the value of x?" keeps "of" and "x" but drops "value". A yes-or-no question and
// a plain statement that opens with a number ask for no words, which is an empty list and not an
// error.
TEST(AskedWords, FromTheLastQuestionVerbOrAPlainOpening) {
  struct Case {
    const char* text;
    Words asked;
  } cases[] = {
      {"A car travels 100 km in 2 h. What is its average speed?", {"average", "speed"}},
      {"How much energy is needed?", {"energy"}},
      {"What is the value of x?", {"of", "x"}},
      {"The mean of 3, 5 and 7", {"mean"}},
      {"Is 7 a prime number?", {}},
      {"Given a = 3, find b", {"b"}},
      {"3 apples cost 2 dollars", {}},
      {"Find the speed. Then compute the time.", {"time"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_asked_words(ask_tokenize(c.text)), c.asked) << c.text;
  // A symbol is split at its underscore. In a question an apostrophe is dropped without splitting
  // the word, while a hyphen splits it, so "Don't" stays one word and "anti-clockwise" becomes
  // two.
  EXPECT_EQ(symbol_words("angle_deg"), (Words{"angle", "deg"}));
  EXPECT_EQ(ask_question_words(ask_tokenize("Don't go anti-clockwise")), (Words{"dont", "go", "anti", "clockwise"}));
}

// The margin is a ratio, not a difference. Scores 10 and 8 give 10 / 8 = 1.25, which is accepted
// at a margin of exactly 1.25 and refused at 1.5, although the difference of 2 would pass both.
// The rival may stand in the same row or the same column: with {5, 1} and {4, 1}, rows 0 and 1
// compete for column 0 at 5 / 4 = 1.25, so neither gets it. A lone positive score has no rival and
// wins, and a score of zero is not assigned even when nothing beats it.
TEST(AssignByMargin, AcceptsOnlyClearWinners) {
  struct Case {
    ScoreMatrix scores;
    float margin;
    std::vector<std::pair<size_t, size_t>> pairs;
    std::vector<size_t> rows;
    std::vector<size_t> columns;
  } cases[] = {
      {{{10, 8}}, 1.25f, {{0, 0}}, {}, {1}},
      {{{10, 8}}, 1.5f, {}, {0}, {0, 1}},
      {{{3}}, 1.5f, {{0, 0}}, {}, {}},
      {{{0, 0}, {0, 0}}, 1.5f, {}, {0, 1}, {0, 1}},
      {{{5, 1}, {1, 5}}, 1.5f, {{0, 0}, {1, 1}}, {}, {}},
      {{{5, 1}, {4, 1}}, 1.5f, {}, {0, 1}, {0, 1}},
      {{}, 1.5f, {}, {}, {}},
  };
  // Rows and columns left over are checked beside the pairs, because a refused match must show up
  // in both lists and not just be missing from the pairs.
  for (const Case& c : cases) {
    Assignment a = assign_by_margin(c.scores, c.margin);
    EXPECT_EQ(a.pairs, c.pairs);
    EXPECT_EQ(a.unassigned_rows, c.rows);
    EXPECT_EQ(a.unassigned_columns, c.columns);
  }
}

TEST(ValueContext, WordsNearAValueWeighedByDistance) {
  std::vector<Token> tokens = ask_tokenize("The mass of the ball is 3 kg and its speed is 4 m/s");
  // Token 6 is the "3", counted from zero, and the last argument is 1 here, where the unit "kg"
  // follows the number, and 0 in the calls below, where no unit does. Neither the unit nor the
  // words after "and" enter the context, which leaves "ball" at 1.0 and "mass", further away, at
  // 0.8.
  std::vector<ContextWord> context = value_context_words(tokens, TokenEnds(tokens), 6, 1);
  ASSERT_EQ(context.size(), 2u);
  EXPECT_EQ(context[0].word, "ball");
  EXPECT_EQ(context[0].weight, 1.0f);
  EXPECT_EQ(context[1].word, "mass");
  EXPECT_EQ(context[1].weight, 0.8f);
  WordSet mass = {"mass", "ball"};
  // Without word weights the score is the plain sum, 1.0 + 0.8 = 1.8.
  EXPECT_EQ(context_match_score(context, mass, {}), 1.8f);
  // A very low word weight is not applied as it stands. "ball" gives 1.0 * 2.0 = 2.0, and 0.8 *
  // 0.1 for "mass" would make 2.08 in all; the expected 2.4 leaves 0.4 for "mass", which is 0.8 *
  // 0.5.
  EXPECT_EQ(context_match_score(context, mass, {{"ball", 2.0f}, {"mass", 0.1f}}), 2.4f);

  // A comma ends the context on its side; a hyphenated word gives each part
  // its weight; a word on both sides counts once, with the weight from before.
  tokens = ask_tokenize("the x-coordinate 5 coordinate width, height");
  context = value_context_words(tokens, TokenEnds(tokens), 2, 0);
  ASSERT_EQ(context.size(), 4u);
  EXPECT_EQ(context[0].word, "x");
  EXPECT_EQ(context[1].word, "coordinate");
  EXPECT_EQ(context[1].weight, 1.0f);
  EXPECT_EQ(context[2].word, "coordinate");
  EXPECT_EQ(context[2].weight, 1.5f);
  EXPECT_EQ(context[3].word, "width");
  EXPECT_EQ(context[3].weight, 0.5f);
  // "coordinate" stands before the value at 1.0 and after it at 1.5, yet the score is 1.0, not 1.5
  // or their sum of 2.5. "height" lies beyond the comma and adds nothing.
  EXPECT_EQ(context_match_score(context, WordSet{"coordinate", "height"}, {}), 1.0f);
  // A value at the start has words after it only.
  tokens = ask_tokenize("5 apples");
  context = value_context_words(tokens, TokenEnds(tokens), 0, 0);
  ASSERT_EQ(context.size(), 1u);
  // The context holds the singular, so a plural in the question can match a meaning written in the
  // singular.
  EXPECT_EQ(context[0].word, "apple");
}

// One capability with three outputs, two of them roots.
constexpr const char* kQuadraticPack = R"json({"kinds": {}, "relations": [], "procedures": [
    {"key": "quadratic", "name": "Roots of a quadratic equation", "primary": "x1",
     "outputs": [{"symbol": "x1", "meaning": "first root (the smaller)"}, {"symbol": "x2", "meaning": "second root"},
                 {"symbol": "discriminant", "meaning": "b^2 - 4ac"}]}]})json";

// A target needs one output that beats the others. "second" occurs only in the meaning of x2,
// while "root" occurs in those of both x1 and x2, so "Find the root" gives no target instead of
// falling back to the primary x1. Words that merely name the capability, as in "Solve the
// quadratic equation", choose no output either.
TEST(AskedOutput, OneOutputStrictlyBest) {
  auto pack = pack_load(kQuadraticPack);
  ASSERT_TRUE(pack.has_value());
  const Procedure& quadratic = pack->procedures[0];
  // Records are looked up by the procedure's position in the pack, so index.procedure(0) belongs
  // to pack->procedures[0]; the two must be kept in step in the calls below.
  const AskIndex index = ask_index_build(*pack);
  struct Case {
    const char* question;
    std::optional<std::string> target;
  } cases[] = {
      {"What is the second root?", "x2"},
      {"What is the discriminant?", "discriminant"},
      {"Find the root", std::nullopt},
      {"Solve the quadratic equation", std::nullopt},
      {"What is the value of the data?", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_asked_output(quadratic, index.procedure(0), ask_tokenize(c.question)), c.target) << c.question;
}

// The outputs whose meanings one phrase qualifies, the noun of which is
// asked, are the parts of what it names: asked together, the first the
// target ("the centre": its x- and y-coordinates). A noun the outputs hold
// as their own ("the roots"), or in phrases that tell them apart ("the
// first factor", "the second factor"), names them alike and none of them.
TEST(AskedOutput, ThePartsOfWhatANounNamesAreAskedTogether) {
  auto pack = pack_load(R"json({"kinds": {}, "relations": [], "procedures": [
    {"key": "circle", "name": "Circle from its equation", "primary": "r",
     "outputs": [{"symbol": "h", "meaning": "x-coordinate of the centre"},
                 {"symbol": "k", "meaning": "y-coordinate of the centre"}, {"symbol": "r", "meaning": "the radius"}]},
    {"key": "factors", "name": "Factors of a quadratic", "primary": "p",
     "outputs": [{"symbol": "p", "meaning": "the constant of the first factor"},
                 {"symbol": "q", "meaning": "the constant of the second factor"}]},
    {"key": "quadratic", "name": "Quadratic equation", "primary": "x1",
     "outputs": [{"symbol": "x1", "meaning": "first root"}, {"symbol": "x2", "meaning": "second root"}]}]})json");
  ASSERT_TRUE(pack.has_value());
  const AskIndex index = ask_index_build(*pack);
  // `parts` and `alike` hold output positions, not symbols. For "the centre" the target is h at
  // position 0 and `parts` lists just k at position 1, so the target is not repeated there. For
  // "the roots" there is no target and `alike` lists both, {0, 1}. "center" must read the same as
  // "centre".
  struct Case {
    size_t procedure;
    const char* question;
    std::optional<std::string> target;
    std::vector<size_t> parts;
    std::vector<size_t> alike;
  } cases[] = {
      {0, "Find the centre", "h", {1}, {}},       {0, "Find the center", "h", {1}, {}},
      {0, "Find the radius", "r", {}, {}},        {1, "Find the factor", std::nullopt, {}, {}},
      {1, "Find the second factor", "q", {}, {}}, {2, "Find the roots", std::nullopt, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    // The steps build on each other: the tokens give the clause, the clause gives the asked words,
    // and these give the naming words. The same tokens and clause go to every step, because the
    // clause is a range of positions in exactly this token list.
    const std::vector<Token> tokens = ask_tokenize(c.question);
    const std::pair<size_t, size_t> clause = read_asked_clause(tokens);
    const NamingWords naming = read_naming_words(tokens, clause, read_asked_words(tokens, clause));
    const AskedOutputs asked =
        read_asked_outputs(pack->procedures[c.procedure], index.procedure(c.procedure), tokens, clause, naming, false);
    EXPECT_EQ(asked.target, c.target) << c.question;
    EXPECT_EQ(asked.parts, c.parts) << c.question;
    EXPECT_EQ(asked.alike, c.alike) << c.question;
  }
}

// The words of a documented question ask for the output a reading of it
// gives, and the capability's name for every output; a template's words
// ask for none.
TEST(AskedOutput, ADocumentedQuestionsWordsAskForTheOutputItGives) {
  auto pack = pack_load(R"json({"kinds": {}, "relations": [], "procedures": [
    {"key": "quadratic", "name": "Roots of a quadratic equation", "primary": "x1",
     "questions": ["Solve x^2 - 5x + 6 = 0.", "What is the second root of x^2 - 4 = 0?"],
     "templates": ["What is the larger root of x^2 - 4 = 0?"],
     "outputs": [{"symbol": "x1", "meaning": "first root"}, {"symbol": "x2", "meaning": "second root"}]}]})json");
  ASSERT_TRUE(pack.has_value());
  const AskIndex index = ask_index_build(*pack);
  // Each word maps to a bit mask in which bit i stands for output i, so 1 is x1, 2 is x2 and 3 is
  // both. The lookup below keeps the two low bits, one for each output, and reads a word that is
  // not in the map as 0, the same as a word that asks for none.
  const std::unordered_map<std::string, uint64_t>& asking = index.procedure(0).asking_words;
  auto outputs_asked_by = [&](const std::string& word) {
    const auto it = asking.find(word);
    return it == asking.end() ? uint64_t{0} : it->second & 3;
  };
  // "Solve x^2 - 5x + 6 = 0." names no root, and its words count for x1, the primary output.
  // "quadratic" comes from the capability's name and so counts for both outputs.
  EXPECT_EQ(outputs_asked_by("solve"), 1u);
  EXPECT_EQ(outputs_asked_by("second"), 2u);
  EXPECT_EQ(outputs_asked_by("quadratic"), 3u);
  // "larger" occurs in the template alone, which must leave no trace in the mask.
  EXPECT_EQ(outputs_asked_by("larger"), 0u);
}

// A procedure that no index was built from, such as one changed after its
// pack's index was built, is read with a record of its own, and reads as an
// index built from it reads.
TEST(AskedOutput, ARecordOfItsOwnReadsAsAnIndexOfTheProcedure) {
  // The questions use words from before and after the changes ("root" and "zero", "discriminant"
  // and "smaller"), so a record that kept an old word or missed a new one can give a different
  // answer from the fresh index.
  const char* questions[] = {"What is the second root?",  "What is the second zero?", "Find the zero", "Find the root",
                             "What is the discriminant?", "the second smaller value"};
  struct Change {
    const char* what;
    std::function<void(Procedure&)> apply;
  } changes[] = {
      {"nothing", [](Procedure&) {}},
      {"a meaning", [](Procedure& p) { p.outputs[1].meaning = "second zero"; }},
      {"a symbol", [](Procedure& p) { p.outputs[2].symbol = "smaller"; }},
      {"the name", [](Procedure& p) { p.name = "Zeros of a quadratic"; }},
      {"one output fewer", [](Procedure& p) { p.outputs.pop_back(); }},
  };
  for (const Change& change : changes) {
    // The pack is loaded again for every change, so that each one applies to the unchanged
    // procedure and they do not add up.
    auto changed = pack_load(kQuadraticPack);
    ASSERT_TRUE(changed.has_value());
    change.apply(changed->procedures[0]);
    const Procedure& procedure = changed->procedures[0];
    // The index must be built after the change is applied. The test fixes no answers of its own;
    // it requires just that both ways of making a record agree.
    const AskIndex fresh = ask_index_build(*changed);
    const ProcedureRecord own = ask_procedure_record(procedure);
    for (const char* q : questions)
      EXPECT_EQ(read_asked_output(procedure, own, ask_tokenize(q)),
                read_asked_output(procedure, fresh.procedure(0), ask_tokenize(q)))
          << change.what << ": " << q;
  }
}

// Equal scores are ordered by key, and "doubling_time" comes before "doubling_time_percent"
// because a prefix sorts first. That makes the order independent of the order in which the
// readings were found.
TEST(Ranking, ScoreThenKeyAndRivalsByMargin) {
  std::vector<Reading> readings = {{"doubling_time_percent", {}, {}, {}, {}, {}, 7, 0},
                                   {"doubling_time", {}, {}, {}, {}, {}, 7, 0},
                                   {"b", {}, {}, {}, {}, {}, 8, 0}};
  sort_readings(readings);
  EXPECT_EQ(readings[0].key, "b");
  EXPECT_EQ(readings[1].key, "doubling_time");
  const Pack& pack = *fixture_pack();
  // Without a target, a rival must come close to the best score: against 10, a reading at 8.4 is a
  // rival and one at 8.3 is not. The result holds positions in the sorted list, without the best
  // reading itself.
  std::vector<Reading> close = {
      {"p", {}, {}, {}, {}, {}, 10, 0}, {"q", {}, {}, {}, {}, {}, 8.4f, 0}, {"r", {}, {}, {}, {}, {}, 8.3f, 0}};
  EXPECT_EQ(ask_rivals(pack, close, 0), (std::vector<size_t>{1}));
  // Readings that share a target are held to a looser limit, half of the best score: 5 against 10
  // is a rival and 4.9 is not.
  std::vector<Reading> same = {
      {"p", {}, {}, {}, "t", {}, 10, 0}, {"q", {}, {}, {}, "t", {}, 5, 0}, {"r", {}, {}, {}, "t", {}, 4.9f, 0}};
  EXPECT_EQ(ask_rivals(pack, same, 0), (std::vector<size_t>{1}));

  // Different symbols ask for the same target when their outputs' meanings
  // have the same head words once normalised; incomplete readings never rival.
  auto outputs = pack_load(R"json({"kinds": {}, "relations": [], "procedures": [
    {"key": "p", "name": "P", "outputs": [{"symbol": "t1", "meaning": "the total area"}]},
    {"key": "q", "name": "Q", "outputs": [{"symbol": "t2", "meaning": "the areas"}]},
    {"key": "r", "name": "R", "outputs": [{"symbol": "t3", "meaning": "the volume"}]}]})json");
  ASSERT_TRUE(outputs.has_value());
  // All three candidates stand at 5, exactly half of 10, so the score does not tell them apart.
  // Position 1 is out because of its doubt and position 3 because a volume is not an area.
  // Position 2 remains: "the total area" and "the areas" count as the same target although the
  // symbols are t1 and t2.
  std::vector<Reading> by_meaning = {{"p", {}, {}, {}, "t1", {}, 10, 0},
                                     {"q", {}, {}, {doubt(DoubtId::NoResultNamed)}, "t2", {}, 5, 0},
                                     {"q", {}, {}, {}, "t2", {}, 5, 0},
                                     {"r", {}, {}, {}, "t3", {}, 5, 0}};
  EXPECT_EQ(ask_rivals(*outputs, by_meaning, 0), (std::vector<size_t>{2}));
}

// A reading that places every stated value comes first, and among those one
// that reads a written expression; a reading that leaves a value unplaced
// ranks by its score alone, whatever it read from an expression, so a
// stray "y = 7" read as an expression never outranks the capability the
// words name.
TEST(Ranking, WrittenExpressionsRankOnlyAmongReadingsThatPlaceEveryValue) {
  struct Case {
    const char* what;
    std::vector<Reading> readings;
    std::vector<std::string> order;
  };
  // Builds a reading from the values that matter for the order. The unplaced entries are
  // default-made, since here their number counts and not what they hold.
  auto reading = [](std::string key, size_t unplaced, float score, uint8_t written) {
    Reading r{std::move(key), {}, {}, {}, {}, std::vector<Unplaced>(unplaced), score, 0};
    r.written = written;
    return r;
  };
  // Every case lists its readings in the reverse of the expected order, so a sort that leaves them
  // where they are fails. In the first, a written reading at 5 beats words at 30 because both
  // place every value; in the third, a reading at 5 that places everything beats one at 40 that
  // does not.
  const std::vector<Case> cases = {
      {"both place every value", {reading("words", 0, 30, 0), reading("written", 0, 5, 3)}, {"written", "words"}},
      {"neither places every value", {reading("written", 1, 0, 3), reading("words", 1, 30, 0)}, {"words", "written"}},
      {"only the words place every value",
       {reading("written", 1, 40, 3), reading("words", 0, 5, 0)},
       {"words", "written"}},
  };
  for (const Case& c : cases) {
    std::vector<Reading> readings = c.readings;
    sort_readings(readings);
    std::vector<std::string> order;
    for (const Reading& r : readings) order.push_back(r.key);
    EXPECT_EQ(order, c.order) << c.what;
  }
}

TEST(AskOutcome, IncompleteReadingIsWrittenNotRun) {
  const Pack& pack = *fixture_pack();
  // Infinity and NaN have no form in JSON, so both are written as null. The input b is given twice
  // and appears once with the later value: null, not 2. The request carries a null target although
  // the reading's own target is "x".
  Reading reading{"linear_equation_root",
                  {{"a", InputValue(HUGE_VAL)}, {"b", InputValue(int64_t{2})}, {"b", InputValue(std::nan(""))}},
                  {"c"},
                  {doubt(DoubtId::Negation, {"no"})},
                  "x",
                  {{1, UnplacedCause::NoInputFits}, {3, UnplacedCause::UnitDisagrees}},
                  0,
                  0};
  // The outcome has no "answer" member, because a reading with needs, doubts or unplaced values is
  // not run. An alternative whose key is not in the pack is still listed, with an empty name.
  EXPECT_EQ(
      json_write(reading_outcome(pack, reading, "reader", alternatives_json(pack, {"count_subsets", "nowhere"}))),
      R"({"capability":"linear_equation_root","name":"Root of a linear equation","kind":"procedure",)"
      R"("inputs":{"a":null,"b":null},"target":"x","request":{"key":"linear_equation_root","inputs":{"a":null,"b":null},)"
      R"("target":null},"reading":"reader","alternatives":[{"capability":"count_subsets","name":"Count the )"
      R"(subsets of a set"},{"capability":"nowhere","name":""}],"outcome":"NEEDS_INPUT","needs":["c"],)"
      R"("message":"This looks like Root of a linear equation, but the question could not be read completely )"
      R"((it needs: c; 2 stated value(s) could not be placed; the word 'no' changes the meaning in a way this )"
      R"(reader does not read). Check the inputs and solve it from the form."})");
  // Only a doubt keeps this one from being complete.
  Reading doubted{"nowhere", {}, {}, {doubt(DoubtId::NoResultNamed)}, std::nullopt, {}, 0, 0};
  // An unknown capability gives an empty name and kind instead of an error. The empty list of
  // alternatives leaves its member out altogether, while the empty "needs" is still written.
  EXPECT_EQ(
      json_write(reading_outcome(pack, doubted, "form", {})),
      R"({"capability":"nowhere","name":"","kind":"","inputs":{},"target":null,"request":{"key":"nowhere",)"
      R"("inputs":{},"target":null},"reading":"form","outcome":"NEEDS_INPUT","needs":[],"message":"This looks )"
      R"(like , but the question could not be read completely (the question does not name a result this capability )"
      R"(gives). Check the inputs and solve it from the )"
      R"(form."})");
}

// There are two separate limits: 2001 letters exceed the character limit, while 450 plus signs
// stay far below it and are still refused as too long to read. A blank question and one made up of
// small words are unrecognized rather than invalid, each with a message of its own.
TEST(AskEntry, LimitsAndUnreadableQuestions) {
  struct Case {
    std::string question;
    const char* outcome;
    const char* message;
  } cases[] = {
      {std::string(2001, 'a'), "INVALID_INPUT", "The question is longer than 2000 characters."},
      {"   \t ", "UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."},
      {std::string(450, '+'), "INVALID_INPUT", "The question is too long to read."},
      {"what is the of and", "UNRECOGNIZED_FORMAT",
       "No capability of this model matches these words. Search the capabilities or use one of the documented "
       "examples."},
  };
  for (const Case& c : cases) {
    Json outcome = ask_json(c.question);
    EXPECT_EQ(member(outcome, "outcome"), json_quote(c.outcome));
    EXPECT_EQ(member(outcome, "message"), json_quote(c.message));
  }
  // The limit counts characters, not bytes. A thousand times an accented letter and a space is
  // exactly 2000 characters but 3000 bytes in UTF-8, so a count of bytes would refuse it. Which
  // other message it gets does not matter here.
  std::string accented;
  for (int i = 0; i < 1000; ++i) accented += "\u00e9 ";
  EXPECT_NE(member(ask_json(accented), "message"), json_quote("The question is longer than 2000 characters."));
  // The bytes ff and fe do not occur in valid UTF-8. They must neither stop the reading nor hide
  // the word after them.
  EXPECT_EQ(member(ask_json("\xff\xfe root"), "capability"), "\"linear_equation_root\"");
}

TEST(AskEntry, DocumentedQuestionsAnswerFromTheirForm) {
  // The pack documents this form with 2x and 3x, so 5x shows that the form is matched with its
  // numbers open. The root is (c - b) / a = (6 + 4) / 5 = 2. The inputs stay whole numbers in the
  // request and become doubles in the answer's "si" list. The target is null since the question
  // names none, and the answer then solves for the primary x.
  EXPECT_EQ(ask("Solve 5x - 4 = 6."),
            R"({"capability":"linear_equation_root","name":"Root of a linear equation","kind":"procedure",)"
            R"("inputs":{"a":5,"b":-4,"c":6},"target":null,"request":{"key":"linear_equation_root",)"
            R"("inputs":{"a":5,"b":-4,"c":6},"target":null},"reading":"form","outcome":"SOLVED",)"
            R"("message":"Root of a linear equation.","answer":{"outcome":"SOLVED","message":"","value":2.0,"unit":"",)"
            R"("solved_for":"x","si":[["a",5.0],["b",-4.0],["c",6.0]],"values":[["x",2.0,""]],"target":"x",)"
            R"("phrase":"the root","name":"Root of a linear equation"}})");
  // A form without a key stands for a question the package does not answer: the capability is null
  // and the form's own outcome is passed on.
  EXPECT_EQ(
      ask("Solve x + 1 = x."),
      R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,"message":"This documented )"
      R"(question is not answered by the package: see the capability's guide for what it computes.","reading":"form"})");
}

TEST(AskEntry, CapabilityReadingsPlaceStatedValues) {
  // The expected inputs also show how a value is passed on: a plain number for a number-typed
  // input as a double (5.0), a count for an integer-typed one as a whole number (12), and a value
  // with a unit as text that keeps the unit ("3 kg").
  struct Case {
    const char* question;
    const char* capability;
    const char* inputs;
    const char* outcome;
  } cases[] = {
      // The symbol as written names the input, although a differs only in case.
      {"A = 30 and a = 5. What is the sum of the side and angle?", "\"triangle_side_sum\"", R"({"a":5.0,"A":30.0})",
       "\"SOLVED\""},
      // A formula tree takes no integer-typed input, so only the reading is checked.
      {"How many subsets are there for 12 elements?", "\"count_subsets\"", R"({"n":12})", nullptr},
      // Beyond the doubles that hold whole numbers exactly: never a saturated integer.
      {"How many subsets are there for 1e30 elements?", "\"count_subsets\"", "{}", "\"NEEDS_INPUT\""},
      {"A 3 kg object moves at 4 m/s. What is its kinetic energy?", "\"kinetic_energy\"", R"({"m":"3 kg","v":"4 m/s"})",
       "\"SOLVED\""},
  };
  for (const Case& c : cases) {
    Json outcome = ask_json(c.question);
    EXPECT_EQ(member(outcome, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(outcome, "inputs"), c.inputs) << c.question;
    // A null outcome means that the case checks the reading alone.
    if (c.outcome) {
      EXPECT_EQ(member(outcome, "outcome"), c.outcome) << c.question << "\n" << json_write(outcome);
    }
  }
}

TEST(AskEntry, IncompleteReadingsSayWhy) {
  // The one value shows up twice in the report: n is still needed, and 1e30 is counted as a stated
  // value that found no place.
  Json outcome = ask_json("How many subsets are there for 1e30 elements?");
  EXPECT_EQ(member(outcome, "needs"), R"(["n"])");
  EXPECT_EQ(member(outcome, "message"),
            "\"This looks like Count the subsets of a set, but the question could not be read completely (it needs: n; "
            "1 stated value(s) could not be placed). Check the inputs and solve it from the form.\"");
  // Here 12 would fit n, as the same question with "for" shows, but "without" raises a doubt, and
  // a doubt alone is enough to hold back the answer.
  outcome = ask_json("How many subsets are there without 12 elements?");
  EXPECT_EQ(member(outcome, "outcome"), "\"NEEDS_INPUT\"");
  EXPECT_NE(member(outcome, "message").find("the word 'without' changes the meaning"), std::string::npos);
}

// The report names by id what the message says in words, for the reading
// the outcome reports; a question no capability reads reports the remarks
// its message gives.
TEST(AskEntry, TheReportNamesTheDoubtsAndUnplacedValuesById) {
  using V = std::vector<std::string_view>;
  struct Case {
    const char* question;
    V doubts;
    V unplaced;
  };
  const Case cases[] = {
      {"How many subsets are there for 12 elements?", {}, {}},
      {"How many subsets are there for 1e30 elements?", {}, {"no_input_fits"}},
      {"How many subsets are there without 12 elements?", {"negation"}, {}},
      {"what is the integral of x^2 dx",
       {"no_result_named", "asked_word_unknown", "power_not_read", "word_unknown"},
       {}},
  };
  for (const Case& c : cases) {
    // The report must carry the same outcome that read_question gives, so the two entry points
    // cannot drift apart. The ids are compared in order, not as a set.
    const AskReport report = read_question_report(fixture_pack(), c.question);
    EXPECT_EQ(json_write(report.outcome), json_write(read_question(fixture_pack(), c.question))) << c.question;
    EXPECT_EQ(report.doubts, c.doubts) << c.question;
    EXPECT_EQ(report.unplaced, c.unplaced) << c.question;
  }
}

// The value "1" comes last on purpose to the check: a switch remembered from an earlier call would
// still be off, and the trace expected for "1" would be missing. Near misses such as "true" and
// "01" must write nothing at all.
TEST(AskEntry, TraceOnlyForTheExactSwitch) {
  for (const char* value : {"true", "01", "1"}) {
    setenv("QO_ASK_DEBUG", value, 1);
    testing::internal::CaptureStderr();
    ask("How many subsets are there for 12 elements?");
    std::string trace = testing::internal::GetCapturedStderr();
    if (std::string_view(value) != "1") {
      EXPECT_EQ(trace, "") << value;
      continue;
    }
    // The marks every reading shares, then each reading with its own: what
    // read each word, by rule and tokens.
    EXPECT_EQ(trace.substr(0, trace.find('\n', trace.find('\n') + 1) + 1),
              "question marks [asked_question_words@0-2]\n"
              "count_subsets                            score  12.685 complete true needs [] unplaced [] doubt [] "
              "target Some(\"count\") marks [placed_number@6-7]\n");
    // Doubts by id with their arguments, unplaced values by cause and token.
    testing::internal::CaptureStderr();
    ask("How many subsets are there without 1e30 elements?");
    // Token 6 is "1e30", counted from zero. The value and the doubt must appear in the line of the
    // same reading, next to each other.
    trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("unplaced [no_input_fits@6] doubt [negation(\"without\")]"), std::string::npos) << trace;
  }
  // The environment belongs to the whole process, so a switch left on would make later tests write
  // traces too.
  unsetenv("QO_ASK_DEBUG");
}

}  // namespace
}  // namespace qo
