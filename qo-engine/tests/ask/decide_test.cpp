// The decision of read_question between answering, asking for what is
// missing and reporting an ambiguity, with the outcome objects exactly as
// written: readings that rival each other, an incomplete reading well ahead
// of a complete one, candidates that no procedure reads, and documented
// questions that disagree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qo/ask/ask.h"

namespace qo {
namespace {

// A procedure computing the area of a square from its side, under a key and
// a name of the test's choosing; `extra` adds inputs after the side.
std::string square_procedure(const std::string& key, const std::string& name, const std::string& extra = "") {
  return R"({"key": ")" + key + R"(", "name": ")" + name + R"(", "primary": "A", "topic": "geometry",
   "inputs": [{"symbol": "s", "kind": "number", "type": "number", "meaning": "side of the square"})" +
         extra + R"(],
   "outputs": [{"symbol": "A", "kind": "number", "meaning": "the area", "expr": {"*": [{"s": "s"}, {"s": "s"}]}}],
   "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"s": "s"}, {"s": "s"}]}}]})";
}

std::shared_ptr<const Pack> make_pack(const std::string& procedures, const std::string& relations = "[]",
                                      const std::string& forms = "[]") {
  auto pack = pack_load(R"({"kinds": {"number": {"dim": ["0"], "unit": "1"}}, "relations": )" + relations +
                        R"(, "procedures": [)" + procedures + R"(], "forms": )" + forms + "}");
  EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

std::string ask(const std::shared_ptr<const Pack>& pack, std::string_view question) {
  return json_write(read_question(pack, question));
}

const std::string kSquare = square_procedure("square_area", "Area of a square");

TEST(AskDecision, OneCompleteReadingIsAnswered) {
  auto pack = make_pack(kSquare);
  EXPECT_EQ(ask(pack, "What is the area of a square with side 3?"),
            R"({"capability":"square_area","name":"Area of a square","kind":"procedure","inputs":{"s":3.0},)"
            R"("target":"A","request":{"key":"square_area","inputs":{"s":3.0},"target":null},"reading":"reader",)"
            R"("outcome":"SOLVED","message":"Area of a square.","answer":{"outcome":"SOLVED","message":"",)"
            R"("value":9.0,"unit":"","solved_for":"A","si":[["s",3.0]],"values":[["A",9.0,""]],"target":"A",)"
            R"("phrase":"the area","name":"Area of a square"}})");
}

TEST(AskDecision, CompleteReadingsThatRivalAreNotAnswered) {
  auto pack = make_pack(kSquare + "," + square_procedure("square_area_copy", "Area of a square"));
  EXPECT_EQ(ask(pack, "What is the area of a square with side 3?"),
            R"({"capability":"square_area","name":"Area of a square","kind":"procedure","inputs":{"s":3.0},)"
            R"("target":"A","request":{"key":"square_area","inputs":{"s":3.0},"target":null},"reading":"reader",)"
            R"("alternatives":[{"capability":"square_area_copy","name":"Area of a square"}],"outcome":"AMBIGUOUS",)"
            R"("message":"This question can be read by several capabilities (square_area, square_area_copy): )"
            R"(choose one."})");
}

// A reading that cannot place every value the question states ranks below
// one that can, whatever its words score: the tile's grout is not stated.
TEST(AskDecision, AReadingThatPlacesEveryValueRanksAboveOneThatCannot) {
  auto pack =
      make_pack(kSquare + "," +
                square_procedure("tile_area", "Area of a square ceramic floor tile",
                                 R"(, {"symbol": "u", "kind": "number", "type": "number", "meaning": "tile grout"})"));
  EXPECT_EQ(ask(pack, "A ceramic floor tile is square with side 3. What is its area?"),
            R"({"capability":"square_area","name":"Area of a square","kind":"procedure","inputs":{"s":3.0},)"
            R"("target":"A","request":{"key":"square_area","inputs":{"s":3.0},"target":null},"reading":"reader",)"
            R"("outcome":"SOLVED","message":"Area of a square.","answer":{"outcome":"SOLVED","message":"",)"
            R"("value":9.0,"unit":"","solved_for":"A","si":[["s",3.0]],"values":[["A",9.0,""]],"target":"A",)"
            R"("phrase":"the area","name":"Area of a square"}})");
}

// Both place the side; the tile's reading doubts the "tiled" area the
// question does not ask for but is far ahead on its words, so neither is
// answered.
TEST(AskDecision, AnIncompleteReadingFarAheadIsOfferedBesideTheCompleteOne) {
  const std::string tile = R"({"key": "tile_area", "name": "Area of a square ceramic floor tile", "primary": "A",
   "topic": "geometry", "inputs": [{"symbol": "s", "kind": "number", "type": "number", "meaning": "side of the tile"}],
   "outputs": [{"symbol": "A", "kind": "number", "meaning": "the tiled area", "expr": {"*": [{"s": "s"}, {"s": "s"}]}}],
   "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"s": "s"}, {"s": "s"}]}}]})";
  auto pack = make_pack(kSquare + "," + tile);
  EXPECT_EQ(ask(pack, "A ceramic floor tile is square with side 3. What is its area?"),
            R"({"capability":"tile_area","name":"Area of a square ceramic floor tile","kind":"procedure",)"
            R"("inputs":{"s":3.0},"target":"A","request":{"key":"tile_area","inputs":{"s":3.0},"target":null},)"
            R"("reading":"reader","alternatives":[{"capability":"square_area","name":"Area of a square"}],)"
            R"("outcome":"AMBIGUOUS","needs":[],"message":"This could be Area of a square ceramic floor tile or )"
            R"(Area of a square: choose one."})");
}

TEST(AskDecision, CandidatesThatNoProcedureReadsAreOutOfScope) {
  auto pack = make_pack(kSquare, R"([{"key": "ohm_law", "name": "Ohm law of a resistor", "order": [], "symbols": {},
      "forms": {}, "residual_terms": [], "residual_bounded": []}])");
  EXPECT_EQ(ask(pack, "Ohm law of a resistor"),
            R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,"message":"No capability of )"
            R"(this model reads this question (the asked quantity is not named). Search the capabilities, or use a )"
            R"(documented example.","alternatives":[{"capability":"ohm_law","name":"Ohm law of a resistor"}]})");
}

TEST(AskDecision, NegationWordsMakeEveryReadingIncomplete) {
  auto pack = make_pack(kSquare);
  Json outcome = read_question(pack, "What is the area of a square with side 3 turned anti-clockwise?");
  EXPECT_EQ(json_write(*outcome.find("outcome")), "\"NEEDS_INPUT\"");
  EXPECT_EQ(json_write(*outcome.find("message")),
            "\"This looks like Area of a square, but the question could not be read completely (the word "
            "'clockwise' changes the meaning in a way this reader does not read). Check the inputs and solve it "
            "from the form.\"");
}

TEST(AskDecision, NoMoreThanTwelveCandidatesAreRead) {
  // Thirteen capabilities score alike for "widget"; only the last by key
  // could be answered, and it is never read.
  std::string procedures;
  for (int i = 1; i <= 12; ++i) {
    procedures += R"({"key": "w)" + std::string(i < 10 ? "0" : "") + std::to_string(i) + R"(", "name": "Widget",
      "primary": "y", "inputs": [{"symbol": "k", "kind": "number", "type": "number", "meaning": "the knob"}],
      "outputs": [{"symbol": "y", "kind": "number", "meaning": "the widget", "expr": {"s": "k"}}],
      "equations": [{"lhs": {"s": "y"}, "rhs": {"s": "k"}}]},)";
  }
  procedures += R"({"key": "w13", "name": "Widget", "primary": "y", "inputs": [],
      "outputs": [{"symbol": "y", "kind": "number", "meaning": "the widget", "expr": {"n": 1}}],
      "equations": [{"lhs": {"s": "y"}, "rhs": {"n": 1}}]})";
  Json outcome = read_question(make_pack(procedures), "What is the widget?");
  EXPECT_EQ(json_write(*outcome.find("capability")), "\"w01\"");
  EXPECT_EQ(json_write(*outcome.find("outcome")), "\"NEEDS_INPUT\"");
}

// Documented questions: the first form slots the 4, the second the 5; a
// third form of the same wording names another capability.
const char* const kForms = R"([
  {"q": "Square side 4 plus 5, without rounding.", "outcome": "SOLVED", "key": "square_area", "inputs": {"s": 4}},
  {"q": "Square side 4 plus 5, without rounding.", "outcome": "SOLVED", "key": "square_area", "inputs": {"s": 5}},
  {"q": "Tile side 4 plus 5.", "outcome": "SOLVED", "key": "square_area", "inputs": {"s": 4}},
  {"q": "Tile side 4 plus 5.", "outcome": "SOLVED", "key": "square_area_copy", "inputs": {"s": 4}},
  {"q": "Block side 6 plus 5.", "outcome": "SOLVED", "key": "square_area", "inputs": {"s": 6}},
  {"q": "Block side 6 plus 5.", "outcome": "SOLVED", "key": "square_area", "inputs": {"s": 6}}])";

TEST(AskDecision, DocumentedQuestionsThatDisagreeAreAmbiguous) {
  auto pack = make_pack(kSquare + "," + square_procedure("square_area_copy", "Area of a square"), "[]", kForms);
  const char* const kMessage =
      R"("message":"This question matches documented questions of different capabilities, or reads its values )"
      R"(differently: choose one.")";
  // One capability, two readings of the values: one alternative.
  EXPECT_EQ(ask(pack, "Square side 4 plus 5, without rounding."),
            std::string(R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,)") + kMessage +
                R"(,"alternatives":[{"capability":"square_area","name":"Area of a square"}],"reading":"form"})");
  // Two capabilities: both, in key order.
  EXPECT_EQ(ask(pack, "Tile side 4 plus 5."),
            std::string(R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,)") + kMessage +
                R"(,"alternatives":[{"capability":"square_area","name":"Area of a square"},)"
                R"({"capability":"square_area_copy","name":"Area of a square"}],"reading":"form"})");
  // Forms that read alike answer, and a form is answered whatever its words:
  // "without" is a negation only on the capability route.
  Json agreed = read_question(pack, "Block side 6 plus 5.");
  EXPECT_EQ(json_write(*agreed.find("outcome")), "\"SOLVED\"");
  EXPECT_EQ(json_write(*agreed.find("reading")), "\"form\"");
  Json negated = read_question(pack, "Square side 7 plus 5, without rounding.");
  EXPECT_EQ(json_write(*negated.find("outcome")), "\"SOLVED\"");
  EXPECT_EQ(json_write(*negated.find("inputs")), R"({"s":7})");
}

}  // namespace
}  // namespace qo
