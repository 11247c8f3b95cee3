// The procedure reader's judgement of the asked words and of the words that
// point away from a procedure: each doubt it can add, with its exact text and
// in the order the reader's steps add them, and the reader score that the
// asked output earns. A doubt never changes the score.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ask/procedure/procreader.h"
#include "ask/question/question_tokens.h"
#include "procedure/test_readings.h"

namespace qo {
namespace {

// Two procedures with the same required inputs (rect_area, gcd_pair) and two
// with the same inputs and names differing in one word (the quadratics).
const char* const kNotesPack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "rect_area", "name": "Area of a rectangle", "primary": "A", "topic": "geometry",
   "inputs": [{"symbol": "w", "kind": "number", "type": "number", "meaning": "width of the rectangle"},
              {"symbol": "h", "kind": "number", "type": "number", "meaning": "height of the rectangle"},
              {"symbol": "n", "kind": "number", "type": "number", "required": false, "meaning": "the number of terms"}],
   "outputs": [{"symbol": "A", "meaning": "the area"}, {"symbol": "P", "meaning": "the perimeter"}]},
  {"key": "gcd_pair", "name": "GCD of two numbers", "primary": "g", "topic": "arithmetic",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "first number"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "second number"}],
   "outputs": [{"symbol": "g", "meaning": "the greatest common divisor"}]},
  {"key": "quad_real", "name": "Quadratic equation: real roots", "primary": "x1", "topic": "algebra",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x^2"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "coefficient of x"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "constant term"}],
   "outputs": [{"symbol": "x1", "meaning": "the smaller boundary point"}, {"symbol": "d", "meaning": "the discriminant"}]},
  {"key": "quad_complex", "name": "Quadratic equation: complex roots", "primary": "z", "topic": "algebra",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "coefficient of x^2"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "coefficient of x"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "constant term"}],
   "outputs": [{"symbol": "z", "meaning": "the complex root"}]}]
})pack";

const std::shared_ptr<const Pack>& notes_pack() {
  static const std::shared_ptr<const Pack> pack = load_test_pack(kNotesPack);
  return pack;
}

Reading read_with(std::string_view key, std::string_view question) {
  return read_capability(notes_pack(), key, question);
}

const std::string kSides = "The width is 3 and the height is 4. ";

TEST(ReaderNotes, EachDoubtWithItsText) {
  using D = std::vector<std::string>;
  const std::string area_sibling =
      "the question does not say 'area', which tells this capability from GCD of two numbers";
  const std::string real_sibling =
      "the question does not say 'real', which tells this capability from Quadratic equation: complex roots";
  struct Case {
    const char* key;
    std::string question;
    std::optional<std::string> target;
    D doubts;
  } cases[] = {
      {"rect_area", kSides + "What is the area?", "A", {}},
      {"rect_area",
       "The width is 3 and the height is 4 with terms. What is the area?",
       "A",
       {"the question mentions 'term' of the optional input n, which is not read"}},
      {"rect_area",
       kSides + "What is the volume?",
       std::nullopt,
       {"the question does not name a result this capability gives", area_sibling,
        "the asked 'volume' is not a word of this capability"}},
      // Upper-case words and operation words tell, however common; so do the
      // operators "/", "+", "*" and "|" in the asked clause.
      {"rect_area",
       kSides + "What is the GCD?",
       std::nullopt,
       {"the question does not name a result this capability gives",
        "the question asks about 'gcd', which this capability does not mention", area_sibling,
        "the asked 'gcd' is not a word of this capability"}},
      {"rect_area",
       kSides + "What is the ratio of the area?",
       std::nullopt,
       {"the question does not name a result this capability gives",
        "the question asks about 'ratio', which this capability does not mention",
        "the asked 'ratio' is not a word of this capability"}},
      {"rect_area",
       kSides + "What is 3/4 + 1/2?",
       std::nullopt,
       {"the question does not name a result this capability gives",
        "the question asks about '/', which this capability does not mention", area_sibling,
        "the question does not say which quantity it asks for"}},
      {"rect_area",
       "Verify that the width is 3 and the height is 4.",
       std::nullopt,
       {"the question does not name a result this capability gives", area_sibling,
        "the question does not say which quantity it asks for"}},
      {"rect_area",
       kSides + "What is x?",
       std::nullopt,
       {"the question does not name a result this capability gives", area_sibling,
        "the question asks for the value as 'x = ...', which this capability does not give",
        "the asked quantity is written as the symbol 'x'"}},
      {"rect_area",
       kSides + "What is the rectangle width area?",
       "A",
       {"the word 'width' is not read here", "the asked quantity is the input w",
        "the asked 'width' is not a word of this capability"}},
      {"rect_area",
       kSides + "What is the area of the garden?",
       "A",
       {"the question asks about a result of 'garden', which this capability does not name"}},
      {"quad_real",
       "Find the boundary point when a = 1, b = 3, c = 2.",
       "x1",
       {"the result is the 'smaller' one, which the question does not say", real_sibling}},
      {"quad_real", "Find the real smaller boundary point when a = 1, b = 3, c = 2.", "x1", {}},
      {"gcd_pair",
       "The first divisor is 12 and the second is 18. Find the GCD.",
       "g",
       {"the words before 12 describe a result, not a",
        "the result is the 'greatest' one, which the question does not say"}},
  };
  for (const Case& c : cases) {
    Reading reading = read_with(c.key, c.question);
    EXPECT_EQ(reading.target, c.target) << c.question;
    EXPECT_EQ(doubt_texts(reading.doubts), c.doubts) << c.question;
  }
}

TEST(ReaderNotes, ScoreCountsAskedWordsOfTheTarget) {
  struct Case {
    const char* key;
    std::string question;
    float score;
  } cases[] = {
      {"rect_area", kSides + "What is the area?", 2.5f},                          // one word, and the main output
      {"rect_area", kSides + "What is the perimeter?", 1.0f},                     // one word
      {"rect_area", kSides + "What is the area area?", 2.5f},                     // a word counts once
      {"rect_area", kSides + "What is the volume?", 0.0f},                        // no output asked
      {"gcd_pair", "The first is 12 and the second is 18. Find the GCD.", 1.5f},  // the main output, by name
  };
  for (const Case& c : cases) EXPECT_EQ(read_with(c.key, c.question).reader_score, c.score) << c.question;
}

// Whether a sibling's reading fails is judged on a reading cut short at the
// first step that shows it: every procedure, on questions that leave a need,
// an unplaced number, a doubt of its own, only the sibling doubt, or nothing,
// must be judged as its whole reading is.
TEST(ReaderNotes, ReadingCutShortFailsAsTheWholeReading) {
  const std::string questions[] = {
      kSides + "What is the area?",
      "The width is 3. What is the area?",
      kSides + "The depth is 7. What is the area?",
      kSides + "What is the area of the garden?",
      "Find the boundary point when a = 1, b = 3, c = 2.",
      "Find the real smaller boundary point when a = 1, b = 3, c = 2.",
      "Find the complex root when a = 1, b = 3, c = 2.",
      "The first divisor is 12 and the second is 18. Find the GCD.",
      "Find the GCD of 12 and 18.",
      "Solve x^2 + 3x + 2 = 0",
  };
  const std::shared_ptr<const Pack>& pack = notes_pack();
  const AskIndex& index = *ask_index_get(pack);
  size_t failing = 0, passing = 0;
  for (const std::string& question : questions) {
    const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
    const std::vector<WrittenExpr> written = read_written_expressions(read.tokens);
    const QuestionFacts facts = read_question_facts(index, read, written);
    for (size_t procedure = 0; procedure < pack->procedures.size(); ++procedure) {
      const bool whole = incomplete_of_its_own(read_procedure_written(index, *pack, procedure, facts));
      EXPECT_EQ(reads_incomplete_of_its_own(index, *pack, procedure, facts), whole)
          << pack->procedures[procedure].key << ": " << question;
      ++(whole ? failing : passing);
    }
  }
  // Both answers occur, so neither is given blindly.
  EXPECT_GT(failing, 0u);
  EXPECT_GT(passing, 0u);
}

}  // namespace
}  // namespace qo
