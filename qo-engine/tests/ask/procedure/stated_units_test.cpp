// One unit per dimension: a capability of pure numbers computes in whatever
// unit its numbers are written in, so a number written in another unit of
// its dimension than the numbers placed before it, or than its input's
// meaning names, is left unplaced, and a result asked in another unit than
// the values is doubted. Words of time and rate count as units of time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "procedure/test_readings.h"

namespace qo {
namespace {

const char* const kUnitsPack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "rectangle_perimeter", "name": "Perimeter of a rectangle", "primary": "P",
   "questions": ["A garden is 12.5 m long and 4 m wide. What is its perimeter?"],
   "inputs": [{"symbol": "l", "kind": "number", "type": "number", "meaning": "the length"},
              {"symbol": "w", "kind": "number", "type": "number", "meaning": "the width"}],
   "outputs": [{"symbol": "P", "meaning": "the perimeter"}]},
  {"key": "decay", "name": "Amount remaining after decay (half-life)", "primary": "remaining",
   "questions": ["An 80 g sample has a half-life of 5 years. How much remains after 15 years?"],
   "inputs": [{"symbol": "n0", "kind": "number", "type": "number", "meaning": "initial amount"},
              {"symbol": "half_life", "kind": "number", "type": "number", "meaning": "the half-life T"},
              {"symbol": "t", "kind": "number", "type": "number", "meaning": "elapsed time, in the unit of T"}],
   "outputs": [{"symbol": "remaining", "meaning": "amount remaining"}]},
  {"key": "interest", "name": "Simple interest", "primary": "I",
   "questions": ["The interest rate is 5% per year. What is the interest after 6 years?"],
   "inputs": [{"symbol": "r", "kind": "number", "type": "number", "meaning": "the annual interest rate"},
              {"symbol": "t", "kind": "number", "type": "number", "meaning": "the time in years"}],
   "outputs": [{"symbol": "I", "meaning": "the interest earned"}]}],
 "forms": [
  {"q": "A garden is 12.5 m long and 4 m wide. What is its perimeter?", "outcome": "SOLVED",
   "key": "rectangle_perimeter", "inputs": {"l": 12.5, "w": 4},
   "checks": [{"q": "A garden is 15 m long and 4 m wide. What is its perimeter?", "inputs": {"l": 15, "w": 4}},
              {"q": "A garden is 12.5 m long and 6 m wide. What is its perimeter?", "inputs": {"l": 12.5, "w": 6}}]},
  {"q": "An 80 g sample has a half-life of 5 years. How much remains after 15 years?", "outcome": "SOLVED",
   "key": "decay", "inputs": {"n0": 80, "half_life": 5, "t": 15},
   "checks": [{"q": "An 120 g sample has a half-life of 5 years. How much remains after 15 years?",
               "inputs": {"n0": 120, "half_life": 5, "t": 15}},
              {"q": "An 80 g sample has a half-life of 3 years. How much remains after 15 years?",
               "inputs": {"n0": 80, "half_life": 3, "t": 15}},
              {"q": "An 80 g sample has a half-life of 5 years. How much remains after 10 years?",
               "inputs": {"n0": 80, "half_life": 5, "t": 10}}]},
  {"q": "The interest rate is 5% per year. What is the interest after 6 years?", "outcome": "SOLVED",
   "key": "interest", "inputs": {"r": 0.05, "t": 6},
   "checks": [{"q": "The interest rate is 7% per year. What is the interest after 6 years?",
               "inputs": {"r": 0.07, "t": 6}},
              {"q": "The interest rate is 5% per year. What is the interest after 9 years?",
               "inputs": {"r": 0.05, "t": 9}}]}]
})pack";

struct Read {
  std::string inputs;
  size_t unplaced;
  std::vector<std::string> unit_doubts;
};

Read read_with(std::string_view key, std::string_view question) {
  static const std::shared_ptr<const Pack> pack = load_test_pack(kUnitsPack);
  const Reading reading = read_capability(pack, key, question);
  auto asked_unit = [](const Doubt& d) {
    return d.id == DoubtId::AskedUnitNamedOtherwise || d.id == DoubtId::AskedUnitStatedOtherwise;
  };
  return {read_inputs_json(reading), reading.unplaced.size(), doubt_texts_kept(reading, asked_unit)};
}

TEST(StatedUnits, NumbersOfOneDimensionArePlacedOnlyInOneUnit) {
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    size_t unplaced;
  };
  const Case cases[] = {
      {"rectangle_perimeter", "A garden is 12 m long and 4 m wide. What is its perimeter?", R"({"l":12.0,"w":4.0})", 0},
      {"rectangle_perimeter", "A garden is 120 cm long and 40 cm wide. What is its perimeter?",
       R"({"l":120.0,"w":40.0})", 0},
      // Another unit of length than the first: the later number is not placed.
      {"rectangle_perimeter", "A garden is 2 m long and 50 cm wide. What is its perimeter?", R"({"l":2.0})", 1},
      {"rectangle_perimeter", "A garden is 12.5 m long and 4 ft wide. What is its perimeter?", R"({"l":12.5})", 1},
      {"rectangle_perimeter", "A garden is 3 km long and 400 m wide. What is its perimeter?", R"({"l":3.0})", 1},
      // A unit written out measures as its symbol does.
      {"rectangle_perimeter", "A garden is 12 ft long and 4 feet wide. What is its perimeter?", R"({"l":12.0,"w":4.0})",
       0},
      {"rectangle_perimeter", "A garden is 12 inches long and 8 in wide. What is its perimeter?",
       R"({"l":12.0,"w":8.0})", 0},
      {"rectangle_perimeter", "A garden is 12 inches long and 1 ft wide. What is its perimeter?", R"({"l":12.0})", 1},
      // Words of time are units of time.
      {"decay", "An 80 g sample has a half-life of 5 years. How much remains after 15 years?",
       R"({"n0":80.0,"half_life":5.0,"t":15.0})", 0},
      {"decay", "A 200 mg sample has a half-life of 8 days. How much remains after 20 days?",
       R"({"n0":200.0,"half_life":8.0,"t":20.0})", 0},
      {"decay", "An 80 g sample has a half-life of 5 years. How much remains after 15 months?",
       R"({"n0":80.0,"half_life":5.0})", 1},
      {"decay", "An 80 g sample has a half-life of 5 years. How much remains after 15 days?",
       R"({"n0":80.0,"half_life":5.0})", 1},
      {"decay", "A 200 mg sample has a half-life of 8 days. How much remains after 2 weeks?",
       R"({"n0":200.0,"half_life":8.0})", 1},
      {"decay", "A 200 mg sample has a half-life of 8 hrs. How much remains after 20 hours?",
       R"({"n0":200.0,"half_life":8.0,"t":20.0})", 0},
      {"decay", "An 80 g sample has a half-life of 2 decades. How much remains after 30 years?",
       R"({"n0":80.0,"half_life":2.0})", 1},
      // A rate per a time measures time as the time does.
      {"interest", "The interest rate is 5% per year. What is the interest after 6 years?", R"({"r":0.05,"t":6.0})", 0},
      {"interest", "The interest rate is 5% annually. What is the interest after 6 years?", R"({"r":0.05,"t":6.0})", 0},
      // A unit the input's meaning names: the time in years, an annual rate.
      {"interest", "The interest rate is 5%. What is the interest after 18 months?", R"({"r":0.05})", 1},
      {"interest", "The interest rate is 1% per month. What is the interest after 6 years?", R"({"t":6.0})", 1},
      {"interest", "The interest rate is r = 0.05 per year. What is the interest after 18 months?", R"({"r":0.05})", 1},
  };
  for (const Case& c : cases) {
    Read r = read_with(c.key, c.question);
    EXPECT_EQ(r.inputs, c.inputs) << c.question;
    EXPECT_EQ(r.unplaced, c.unplaced) << c.question;
  }
}

// "per" after a value's unit and before a unit makes one unit of the two,
// which no input of a length or a time takes; after a rate, after a
// percentage but for a rate of time, or before what is no unit, it says per
// what the value is, which no reading reads.
TEST(StatedUnits, PerJoinsAUnitToTheUnitBeforeIt) {
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    size_t unplaced;
    std::vector<std::string> doubts;
  };
  const Case cases[] = {
      {"rectangle_perimeter",
       "A garden is 12 metres per second long and 4 m wide. What is its perimeter?",
       R"({"w":4.0})",
       1,
       {}},
      {"rectangle_perimeter",
       "A garden is 12 m per s long and 4 m wide. What is its perimeter?",
       R"({"w":4.0})",
       1,
       {}},
      {"interest",
       "The interest rate is 5% per year. What is the interest after 6 years per gram?",
       R"({"r":0.05})",
       1,
       {}},
      {"interest",
       "The interest rate is 5% per year. What is the interest when t = 6 years per gram?",
       R"({"r":0.05})",
       1,
       {}},
      {"interest",
       "The interest rate is 5% per year. What is the interest after 6 years per dollar?",
       R"({"r":0.05,"t":6.0})",
       0,
       {"the word 'per' changes '6 years', and this reading does not apply it"}},
      {"interest",
       "The interest rate is 5% per year per gram. What is the interest after 6 years?",
       R"({"r":0.05,"t":6.0})",
       0,
       {"the word 'per' changes '5% per year', and this reading does not apply it"}},
      {"interest",
       "The interest rate is 5% per gram. What is the interest after 6 years?",
       R"({"r":0.05,"t":6.0})",
       0,
       {"the word 'per' changes '5%', and this reading does not apply it"}},
      // A percentage or a bare number before "per" and a unit of time is a
      // rate.
      {"interest",
       "The interest rate is 0.05 per year. What is the interest after 6 years?",
       R"({"r":0.05,"t":6.0})",
       0,
       {}},
  };
  for (const Case& c : cases) {
    static const std::shared_ptr<const Pack> pack = load_test_pack(kUnitsPack);
    const Reading reading = read_capability(pack, c.key, c.question);
    EXPECT_EQ(read_inputs_json(reading), c.inputs) << c.question;
    EXPECT_EQ(reading.unplaced.size(), c.unplaced) << c.question;
    auto per = [](const Doubt& d) { return d.id == DoubtId::ChangingWordBesideValue && d.args[0] == "per"; };
    EXPECT_EQ(doubt_texts_kept(reading, per), c.doubts) << c.question;
  }
}

TEST(StatedUnits, AResultAskedInAnotherUnitThanTheValuesIsDoubted) {
  struct Case {
    const char* question;
    std::vector<std::string> doubts;
  };
  const Case cases[] = {
      {"A garden is 12 m long and 4 m wide. What is its perimeter in m?", {}},
      {"A garden is 12 m long and 4 m wide. What is its perimeter in cm?",
       {"the question asks for the result in 'cm', but states its values in 'm'"}},
      {"A garden is 12 by 4. What is its perimeter in cm?", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read_with("rectangle_perimeter", c.question).unit_doubts, c.doubts) << c.question;
  EXPECT_EQ(
      read_with("decay", "A sample of 80 g has a half-life of 8 days. How many weeks until 10 g remain?").unit_doubts,
      (std::vector<std::string>{"the question asks for the result in 'weeks', but states its values in 'days'"}));
}

}  // namespace
}  // namespace qo
