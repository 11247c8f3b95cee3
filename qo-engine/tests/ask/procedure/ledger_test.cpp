// The reading's ledger: a word or a mark beside a value that the reading
// does not account for doubts it, and a letter of a triangle keeps its
// case and its kind, so that an angle is never placed as a side.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "procedure/test_readings.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

const char* const kTrianglePack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "legs", "name": "Right triangle from its two legs", "primary": "c",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "the leg opposite angle A (positive)"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "the leg opposite angle B (positive)"}],
   "outputs": [{"symbol": "c", "meaning": "the hypotenuse"}, {"symbol": "A", "meaning": "angle opposite a, degrees"},
               {"symbol": "B", "meaning": "angle opposite b, degrees"}],
   "questions": ["A right triangle has legs 3 and 4. Find the hypotenuse."]},
  {"key": "sss", "name": "Law of cosines (three sides)", "primary": "C",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "side a"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "side b"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "side c"}],
   "outputs": [{"symbol": "A", "meaning": "angle A, degrees"}, {"symbol": "B", "meaning": "angle B, degrees"},
               {"symbol": "C", "meaning": "angle C, degrees"}]},
  {"key": "sas", "name": "Law of cosines (two sides and the included angle)", "primary": "a",
   "inputs": [{"symbol": "b", "kind": "number", "type": "number", "meaning": "side b"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "side c"},
              {"symbol": "A", "kind": "number", "type": "number", "meaning": "the included angle A, degrees"}],
   "outputs": [{"symbol": "a", "meaning": "side a"}, {"symbol": "B", "meaning": "angle B, degrees"},
               {"symbol": "C", "meaning": "angle C, degrees"}]},
  {"key": "rectangle", "name": "Perimeter of a rectangle", "primary": "P",
   "inputs": [{"symbol": "l", "kind": "number", "type": "number", "meaning": "the length"},
              {"symbol": "w", "kind": "number", "type": "number", "meaning": "the width"}],
   "outputs": [{"symbol": "P", "meaning": "the perimeter"}]},
  {"key": "sequence", "name": "Term of a geometric sequence", "primary": "an",
   "inputs": [{"symbol": "a1", "kind": "number", "type": "number", "meaning": "the first term a1"},
              {"symbol": "r", "kind": "number", "type": "number", "meaning": "the common ratio r"},
              {"symbol": "n", "kind": "number", "type": "number", "meaning": "the term number n"}],
   "outputs": [{"symbol": "an", "meaning": "the n-th term"}],
   "questions": ["The first term is 3 and the common ratio is 2. Find the 6th term."]},
  {"key": "growth", "name": "Continuous growth or decay", "primary": "amount",
   "inputs": [{"symbol": "n0", "kind": "number", "type": "number", "meaning": "initial amount N0"},
              {"symbol": "k", "kind": "number", "type": "number",
               "meaning": "continuous rate per unit time, as a decimal (negative for decay)"},
              {"symbol": "t", "kind": "number", "type": "number", "meaning": "elapsed time"}],
   "outputs": [{"symbol": "amount", "meaning": "the amount after time t"}]}]
})pack";

std::shared_ptr<const Pack> triangle_pack() {
  static const std::shared_ptr<const Pack> pack = load_test_pack(kTrianglePack);
  return pack;
}

struct Read {
  std::string inputs;
  std::vector<std::string> doubts;
  size_t unplaced;
};

// The reading of one capability, with the doubts of placing and of the
// ledger alone: those about the asked words are another step's.
Read read_with(std::string_view key, std::string_view question) {
  const Reading reading = read_capability(triangle_pack(), key, question);
  auto placing_or_ledger = [](const Doubt& d) {
    return doubt_row(d.id).step == "placing" || doubt_row(d.id).step == "ledger";
  };
  return {read_inputs_json(reading), doubt_texts_kept(reading, placing_or_ledger), reading.unplaced.size()};
}

// A question read by one capability, with the inputs it must place, the
// doubts it must raise and how many stated values it must leave unplaced.
struct PlacedCase {
  const char* key;
  const char* question;
  const char* inputs;
  std::vector<std::string> doubts;
  size_t unplaced;
};

void expect_placed(std::span<const PlacedCase> cases) {
  for (const PlacedCase& c : cases) {
    const Read r = read_with(c.key, c.question);
    EXPECT_EQ(r.inputs, c.inputs) << c.question;
    EXPECT_EQ(r.doubts, c.doubts) << c.question;
    EXPECT_EQ(r.unplaced, c.unplaced) << c.question;
  }
}

TEST(Ledger, AWordBesideAValueIsReadOrTheReadingIsDoubted) {
  using D = std::vector<std::string>;
  struct Case {
    const char* key;
    const char* question;
    D doubts;
  } cases[] = {
      {"legs", "If the legs are 7 and 3, how long is the hypotenuse?", {}},
      // An operation, written as a word or a mark, changes the value.
      {"legs",
       "If the legs are \u221a7 and 3, what is the hypotenuse?",
       {"the word 'sqrt' changes '7', and this reading does not apply it"}},
      {"legs",
       "A right triangle has legs 3 and 4 squared. Find the hypotenuse.",
       {"the word 'squared' changes '4', and this reading does not apply it"}},
      {"legs",
       "The legs are a = 3 and b = half of 8. Find the hypotenuse.",
       {"the word 'half' changes '8', and this reading does not apply it"}},
      {"legs", "The legs are 3 and 4!. Find the hypotenuse.", {"the mark '!' beside '4' is not read"}},
      // The noun a phrase with "of" qualifies is what names the value.
      {"legs",
       "The square of the leg a is 9 and the leg b is 4. Find the hypotenuse.",
       {"the word 'square' changes '9', and this reading does not apply it"}},
      // A fall changes the sign of a value.
      {"growth",
       "A population of 900 falls continuously at 2% per year. Find it after 5 years.",
       {"the word 'falls' changes '2% per year', and this reading does not apply it"}},
      // A word of another quantity beside a value doubts it unless another
      // word beside the value names it; the story's nouns stay.
      {"rectangle", "A rectangle is 15 cm long and 6 cm wide. Find its perimeter.", {}},
      {"rectangle", "Sam's garden has length 15 and width 6. Find its perimeter.", {}},
      {"sequence", "The first term is 5 and the common ratio is 0.4. Find the 6th term.", {}},
      // A bound, a scale or a letter after a number changes it; the word a
      // value is per is read with "per".
      {"legs",
       "A right triangle has legs over 3 and 4. Find the hypotenuse.",
       {"the word 'over' changes '3', and this reading does not apply it"}},
      {"legs", "A right triangle has legs 3 and 4k. Find the hypotenuse.", {"the letter 'k' beside '4' is not read"}},
      {"legs",
       "A right triangle has legs 3 and 4 lakh. Find the hypotenuse.",
       {"the word 'lakh' changes '4', and this reading does not apply it"}},
      {"legs",
       "A right triangle has legs 3 and 4 per mille. Find the hypotenuse.",
       {"the word 'mille' beside '4' is not read"}},
      // A value spoken in two parts is read whole or doubted, never read by
      // its first part alone, nor a fraction by its count; a part that is a
      // unit of time too counts periods only of a time.
      {"growth",
       "The initial amount is 900, the rate is 2% per year and the elapsed time is 5 years and a month.",
       {"the word 'month' changes '5 years', and this reading does not apply it"}},
      {"growth",
       "The initial amount is 900, the rate is 2% per year and the elapsed time is 5 years and three months.",
       {"the word 'three' changes '5 years', and this reading does not apply it"}},
      {"sequence",
       "The first term is 5 and the common ratio is 3 quarters. Find the 6th term.",
       {"the word 'quarters' changes '3', and this reading does not apply it"}},
      {"sequence",
       "The first term is 5 and the common ratio is 3 halves. Find the 6th term.",
       {"the word 'halves' changes '3', and this reading does not apply it"}},
      {"growth", "The initial amount is 900, the rate is 2% per year and the elapsed time is 8 quarters.", {}},
      // A rate's period is read with the rate; beside any other value, or
      // after the period its rate has, it says what no reading reads.
      {"growth", "The initial amount is 900, the rate is 2% annually and the elapsed time is 5 years.", {}},
      {"growth", "The initial amount is 900, the rate is 2% a year and the elapsed time is 5 years.", {}},
      {"growth",
       "The initial amount is 900 annually, the rate is 2% per year and the elapsed time is 5 years.",
       {"the word 'annually' changes '900', and this reading does not apply it"}},
      {"growth",
       "The initial amount is 900 a year, the rate is 2% per year and the elapsed time is 5 years.",
       {"the word 'year' changes '900', and this reading does not apply it"}},
      {"growth",
       "The initial amount is 900, the rate is 2% per hour annually and the elapsed time is 5 hours.",
       {"the word 'annually' changes '2% per hour', and this reading does not apply it"}},
      {"growth",
       "The initial amount is 900, the rate is 2% per hour a year and the elapsed time is 5 hours.",
       {"the word 'year' changes '2% per hour', and this reading does not apply it"}},
      {"legs",
       "A right triangle has legs 3, 4 and a half. Find the hypotenuse.",
       {"the word 'half' changes '4', and this reading does not apply it"}},
      // A word the documented questions write beside a value accounts for
      // it only joined to it by the same words: "the common ratio is 2",
      // never "the common ratio doubled 2".
      {"sequence",
       "The first term is 3 and the common ratio is double 2. Find the 6th term.",
       {"the word 'double' changes '2', and this reading does not apply it"}},
      // A condition that holds none of the reading's values says what the
      // reading does not read; one that holds them is read.
      {"legs",
       "If the legs are 7 and 3, how long is the hypotenuse, unless it was different?",
       {"the condition 'unless' holds no value this reading reads"}},
  };
  for (const Case& c : cases) {
    const Read r = read_with(c.key, c.question);
    EXPECT_EQ(r.doubts, c.doubts) << c.question << "\n  read " << r.inputs << ", unplaced " << r.unplaced;
  }
}

// What stands away from the values has a role too: a sentence after what
// is asked holds a value or is talk, a unit is a value's, and a noun asked
// of itself is asked twice.
TEST(Ledger, WhatStandsAwayFromTheValuesHasARole) {
  using D = std::vector<std::string>;
  struct Case {
    const char* question;
    D doubts;
  } cases[] = {
      {"A right triangle has legs 3 and 4. Find the hypotenuse. Show your working please.", {}},
      {"A right triangle has legs 3 and 4. Find the hypotenuse. Then the area.",
       {"the words from 'area' after what is asked are not read"}},
      {"In cm, a right triangle has legs 3 and 4. Find the hypotenuse.",
       {"the unit 'cm' stands with no value this reading reads"}},
      {"A right triangle has legs 3 and 4. Find the hypotenuse of the hypotenuse.",
       {"the word 'hypotenuse' is written again, and this reading reads it once"}},
  };
  for (const Case& c : cases) {
    const Read r = read_with("legs", c.question);
    EXPECT_EQ(r.doubts, c.doubts) << c.question << "\n  read " << r.inputs;
  }
}

// Every number has a role: a second run of numbers for the inputs a run
// filled gives them twice and is placed nowhere, so no value vanishes.
TEST(Ledger, EveryNumberIsPlacedOnceOrLeftWithItsCause) {
  const Read again = read_with("sss", "The sides are 13, 14 and 15, or was it 13, 14 and 30? Find C.");
  EXPECT_EQ(again.inputs, R"({"a":13.0,"b":14.0,"c":15.0})");
  EXPECT_EQ(again.doubts, std::vector<std::string>{"c is given twice"});
  EXPECT_EQ(again.unplaced, 3u);
  const Read same = read_with("legs", "A right triangle has legs 3 and 4, or was it 3 and 4? Find the hypotenuse.");
  EXPECT_TRUE(same.doubts.empty()) << same.inputs;
  EXPECT_EQ(same.unplaced, 2u);
}

// In triangle notation a capital letter is an angle and the small letter
// the side opposite it: where a capability's symbols use both cases, "C =
// 60" never reaches the side c, and a number named an angle goes only into
// an angle.
TEST(Ledger, TriangleLettersKeepTheirCaseAndTheirKind) {
  const PlacedCase cases[] = {
      {"sss", "In triangle ABC, a = 7, b = 9 and c = 8. Find C.", R"({"a":7.0,"b":9.0,"c":8.0})", {}, 0},
      {"sss", "In triangle ABC, a = 7, b = 9, C = 60 degrees, find c", R"({"a":7.0,"b":9.0})", {}, 1},
      {"sss", "In triangle ABC, side a is 7, side b is 9 and angle C is 60, find c", R"({"b":9.0})", {}, 2},
      {"sas", "For triangle ABC: b=8, angle A = 60 and angle C = 70. find side a", R"({"b":8.0,"A":60.0})", {}, 1},
      {"sas",
       "In triangle ABC, b = 8, c = 30\u00b0 and A = 60. Find a.",
       R"({"b":8.0,"A":60.0})",
       {"c is side c, but 30 is an angle"},
       1},
      {"sas", "In triangle ABC, b = 8, c = 5 and A = 60. Find a.", R"({"b":8.0,"c":5.0,"A":60.0})", {}, 0},
      {"sas", "In triangle ABC, b = 8, c = 5 and A = 60\u00b0. Find a.", R"({"b":8.0,"c":5.0,"A":60.0})", {}, 0},
  };
  expect_placed(cases);
}

// A percentage is a share of some whole and a sum of money an amount:
// neither is an angle or a length, while a rate takes a percentage.
TEST(Ledger, APercentageOrASumOfMoneyGoesIntoNoAngleOrLength) {
  const PlacedCase cases[] = {
      {"sas",
       "In triangle ABC, b = 8, c = 5 and A = 49%. Find a.",
       R"({"b":8.0,"c":5.0})",
       {"A is the included angle A, degrees, but 49 is a percentage"},
       1},
      {"rectangle", "A rectangle has length 8% and width 5%. Find the perimeter.", "{}", {}, 2},
      {"sas",
       "In triangle ABC, b = 8, c = 5 and A = 49$. Find a.",
       R"({"b":8.0,"c":5.0})",
       {"A is the included angle A, degrees, but 49 is a sum of money"},
       1},
      {"rectangle", "A rectangle has length $8 and width 5\u20ac. Find the perimeter.", "{}", {}, 2},
      {"rectangle", "A rectangle has length 8 and width 5. Find the perimeter.", R"({"l":8.0,"w":5.0})", {}, 0},
      {"growth",
       "A population grows continuously with n0 = 500, k = 5% and t = 3. Find the amount.",
       R"({"n0":500.0,"k":0.05,"t":3.0})",
       {},
       0},
  };
  expect_placed(cases);
}

// A mark that no reading reads leaves the question unread, naming the mark;
// one the pack's documented questions write is the pack's to read, and the
// degree sign the unit reader's in every pack.
TEST(Ledger, AMarkNoReadingReadsDoubtsEveryReading) {
  const Json outcome =
      read_question(triangle_pack(), "A right triangle has legs 3 and 4 \u2260 5. Find the hypotenuse.");
  const std::string message = outcome.find_string("message") ? *outcome.find_string("message") : "";
  EXPECT_NE(message.find("the question writes '\u2260', which this reader does not read"), std::string::npos)
      << json_write(outcome);
  const Json degrees = read_question(triangle_pack(), "In triangle ABC, b = 8, c = 5 and A = 60\u00b0. Find a.");
  const std::string read = degrees.find_string("message") ? *degrees.find_string("message") : "";
  EXPECT_EQ(read.find("which this reader does not read"), std::string::npos) << json_write(degrees);
}

}  // namespace
}  // namespace qo
