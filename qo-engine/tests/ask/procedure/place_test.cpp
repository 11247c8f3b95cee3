// The procedure reader placing what a question states: assignments, lists,
// runs of numbers, written choices, and the doubts that keep a reading from
// being answered when a value does not fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "procedure/test_readings.h"

namespace qo {
namespace {

const char* const kPlacingPack = R"pack({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}, "mass": {"dim": ["1"], "unit": "kg"}},
 "relations": [],
 "procedures": [
  {"key": "mean_of_data", "name": "Mean of a data set", "primary": "mean",
   "inputs": [{"symbol": "data", "kind": "number", "type": "vector", "meaning": "the data values"}],
   "outputs": [{"symbol": "mean", "meaning": "the arithmetic mean"}]},
  {"key": "dot_product", "name": "Dot product of two vectors", "primary": "dot",
   "inputs": [{"symbol": "u", "kind": "number", "type": "vector", "meaning": "first vector"},
              {"symbol": "v", "kind": "number", "type": "vector", "meaning": "second vector"}],
   "outputs": [{"symbol": "dot", "meaning": "the dot product"}]},
  {"key": "angle_convert", "name": "Convert an angle", "primary": "y",
   "inputs": [{"symbol": "x", "kind": "number", "type": "number", "meaning": "the angle"},
              {"symbol": "unit", "kind": "number", "type": "choice", "choices": ["degrees", "radians"]},
              {"symbol": "rel", "kind": "number", "type": "choice", "required": false, "choices": ["above", "below"]}],
   "outputs": [{"symbol": "y", "meaning": "the converted angle"}]},
  {"key": "weight", "name": "Weight of a mass", "primary": "w",
   "inputs": [{"symbol": "m", "kind": "mass", "type": "number", "meaning": "the mass"},
              {"symbol": "n", "kind": "number", "type": "number", "meaning": "the count"}],
   "outputs": [{"symbol": "w", "meaning": "the weight"}]},
  {"key": "discount", "name": "Discounted price", "primary": "p",
   "inputs": [{"symbol": "price", "kind": "number", "type": "number", "meaning": "the original price"},
              {"symbol": "rate", "kind": "number", "type": "number", "meaning": "the discount rate"}],
   "outputs": [{"symbol": "p", "meaning": "the sale price"}]},
  {"key": "rate_percent", "name": "Rate as given", "primary": "r",
   "inputs": [{"symbol": "rate", "kind": "ratio", "type": "number", "meaning": "the rate in percent"}],
   "outputs": [{"symbol": "r", "meaning": "the rate"}]},
  {"key": "take_number", "name": "Take a number", "primary": "y",
   "inputs": [{"symbol": "x", "kind": "number", "type": "number", "meaning": "the number"}],
   "outputs": [{"symbol": "y", "meaning": "the square"}]},
  {"key": "take_bound", "name": "Take a bound", "primary": "y",
   "inputs": [{"symbol": "x", "kind": "bound", "type": "number", "meaning": "the bound (positive)"}],
   "outputs": [{"symbol": "y", "meaning": "the square"}]},
  {"key": "ratio_split", "name": "Divide a quantity in a given ratio", "primary": "part1",
   "inputs": [{"symbol": "total", "kind": "number", "type": "number", "meaning": "the quantity to share"},
              {"symbol": "a", "kind": "number", "type": "number", "meaning": "first term of the ratio (positive)"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "second term of the ratio (positive)"},
              {"symbol": "c", "kind": "number", "type": "number", "required": false,
               "meaning": "third term of the ratio (optional, positive)"}],
   "outputs": [{"symbol": "part1", "meaning": "first share"}]},
  {"key": "rectangle", "name": "Perimeter of a rectangle", "primary": "P",
   "inputs": [{"symbol": "l", "kind": "number", "type": "number", "meaning": "the length"},
              {"symbol": "w", "kind": "number", "type": "number", "meaning": "the width"}],
   "outputs": [{"symbol": "P", "meaning": "the perimeter"}]},
  {"key": "triangle", "name": "Angles of a triangle from its sides", "primary": "A",
   "inputs": [{"symbol": "a", "kind": "number", "type": "number", "meaning": "side a"},
              {"symbol": "b", "kind": "number", "type": "number", "meaning": "side b"},
              {"symbol": "c", "kind": "number", "type": "number", "meaning": "side c"}],
   "outputs": [{"symbol": "A", "meaning": "angle A"}]},
  {"key": "sequence", "name": "Term and partial sum of a sequence", "primary": "an",
   "inputs": [{"symbol": "a1", "kind": "number", "type": "number", "meaning": "the first term a1"},
              {"symbol": "d", "kind": "number", "type": "number", "meaning": "the common difference d"},
              {"symbol": "n", "kind": "number", "type": "integer", "meaning": "the term number n"}],
   "outputs": [{"symbol": "an", "meaning": "the n-th term a_n"},
               {"symbol": "sn", "meaning": "the sum of the first n terms S_n"}]},
  {"key": "items", "name": "Count items", "primary": "c",
   "inputs": [{"symbol": "n", "kind": "number", "type": "integer", "meaning": "the item count"}],
   "outputs": [{"symbol": "c", "meaning": "the total"}]}]
})pack";

struct Read {
  std::string inputs;
  std::vector<std::string> doubts;
  size_t unplaced;
};

Read read_with(std::string_view key, std::string_view question) {
  static const std::shared_ptr<const Pack> pack = load_test_pack(kPlacingPack);
  const Reading reading = read_capability(pack, key, question);
  // Only the placing doubts matter here, not those about the asked output.
  auto placing = [](const Doubt& d) {
    return doubt_row(d.id).step != "target" && d.id != DoubtId::WordBeforeNamesResult &&
           d.id != DoubtId::WordUnmentioned;
  };
  return {read_inputs_json(reading), doubt_texts_kept(reading, placing), reading.unplaced.size()};
}

TEST(Placing, AssignmentsListsAndChoices) {
  using D = std::vector<std::string>;
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    D doubts;
    size_t unplaced;
  } cases[] = {
      {"mean_of_data", "Find the mean of 4, 8, 15 and 16.", R"({"data":[4.0,8.0,15.0,16.0]})", {}, 0},
      {"mean_of_data", "Find the mean of 4, 8, 15, and 16.", R"({"data":[4.0,8.0,15.0,16.0]})", {}, 0},
      {"mean_of_data", "Find the mean of 4 and 8.", "{}", {}, 2},
      {"mean_of_data", "Find the mean of 4, 8 and 15, 16.", "{}", {}, 4},
      {"mean_of_data", "Find the mean of [1, 2, x].", "{}", {"a list that is not a list of numbers"}, 0},
      {"dot_product", "Find the dot product of [1, 2] and [3, 4].", R"({"u":[1,2],"v":[3,4]})", {}, 0},
      {"dot_product",
       "Find the dot product of (1, 2) and (3, 4).",
       R"({"u":[1,2],"v":[3,4]})",
       {"points written as pairs are read only by a documented form",
        "points written as pairs are read only by a documented form"},
       0},
      {"dot_product", "Find the dot product of [[1, 2], [3, 4]].", "{}", {}, 1},
      {"angle_convert", "Convert x = 30 in degrees.", R"({"x":30.0,"unit":"degrees"})", {}, 0},
      // A percentage is a share, no angle.
      {"angle_convert",
       "Convert x: 30 % in degrees.",
       R"({"unit":"degrees"})",
       {"x is the angle, but 30 is a percentage"},
       1},
      {"discount", "Find the sale price: price: 80, rate: 30 %.", R"({"price":80.0,"rate":0.3})", {}, 0},
      {"angle_convert",
       "Convert X = 3, then x = 4 in radians.",
       R"({"x":4.0,"unit":"radians"})",
       {"x is given twice"},
       0},
      {"angle_convert",
       "Convert an angle of 30 from degrees to radians.",
       R"({"x":30.0})",
       {"several values of unit are written"},
       0},
      {"angle_convert", "Convert 30 to radians.", R"({"unit":"radians"})", {}, 1},
      {"angle_convert",
       "Convert x = 3 in radians with rel = below.",
       R"({"x":3.0,"unit":"radians","rel":"below"})",
       {},
       0},
      // The assignment is refused, yet the choice is still written in the question.
      {"angle_convert",
       "Convert x = 3 in radians, rel = below the line.",
       R"({"x":3.0,"unit":"radians","rel":"below"})",
       {"rel is written as an expression this reader does not read"},
       0},
      {"angle_convert", "Convert x = 3 in radians with m = 7.", R"({"x":3.0,"unit":"radians"})", {}, 1},
      {"weight", "Find the weight when m = 5 kg and n = 2.", R"({"m":"5 kg","n":2.0})", {}, 0},
      {"weight",
       "Find the weight when m = 5 and n = 2 kg.",
       "{}",
       {"m needs a unit of its kind", "n is a pure number, but a unit is written after it"},
       2},
      // Free numbers: a unit must fit a dimensioned kind, a plain number a
      // dimensionless one.
      {"weight", "The mass is 5 kg and the count is 2.", R"({"m":"5 kg","n":2.0})", {}, 0},
      {"weight", "The mass is 5 m and the count is 2.", R"({"n":2.0})", {}, 1},
      // A percent is a fraction unless the input itself is in percent.
      {"discount", "The price is 80 and the discount is 15%.", R"({"price":80.0,"rate":0.15})", {}, 0},
      {"rate_percent", "The rate is 15%.", R"({"rate":15.0})", {}, 0},
      // Integer inputs take whole numbers only, never a percent, and never a
      // whole number beyond those a double holds exactly.
      {"items", "The item count is 4.", R"({"n":4})", {}, 0},
      {"items", "The item count is 2.5.", "{}", {}, 1},
      {"items", "The item count is 4%.", "{}", {}, 1},
      {"items", "The item count is 1e30.", "{}", {}, 1},
      // One number left for one input with a generic meaning, unless an
      // output claims the words before it.
      {"take_number", "Take 7.", R"({"x":7.0})", {}, 0},
      {"take_number", "Square 7.", "{}", {}, 1},
      {"take_bound", "Take 7.", "{}", {}, 1},
      // A number of an equation that no shape reads is not placed by the
      // words around it: its place in the equation says what it is.
      {"take_number", "Take y = x + 7.", "{}", {}, 1},
      // A run of numbers fills alike inputs in order, unless one of them is
      // already given: "3:5" is then no rest of a three-term ratio.
      {"ratio_split", "Share the quantity 120 in the ratio 3:5.", R"({"total":120.0,"a":3.0,"b":5.0})", {}, 0},
      {"ratio_split", "Share the quantity 120 in the ratio 3:5, a = 7.", R"({"total":120.0,"a":7.0,"b":3.0})", {}, 1},
      // An optional input takes a free number only where the question names
      // it by a word its meaning alone has, or writes it in its own form:
      // "ratio" names the first and second terms as much as the third.
      {"ratio_split", "Share the quantity 120 (week 4) in the ratio 3:5.", R"({"total":120.0,"a":3.0,"b":5.0})", {}, 1},
      {"ratio_split",
       "Share the quantity 120 in the ratio 3:5, in week 4.",
       R"({"total":120.0,"a":3.0,"b":5.0})",
       {},
       1},
      {"ratio_split",
       "Share the quantity 120 in the ratio 3:5 with a third term of 4.",
       R"({"total":120.0,"a":3.0,"b":5.0,"c":4.0})",
       {},
       0},
      {"ratio_split",
       "Share the quantity 120 in the ratio 3:5:4.",
       R"({"total":120.0,"a":3.0,"b":5.0,"c":4.0})",
       {},
       0},
      // A number written between the words the capability writes around a
      // symbol is that input's: "first" before a count of terms says where
      // the count starts, and names no first term.
      {"sequence",
       "The first term is 10 and the common difference is -3. Find the sum of the first 12 terms.",
       R"({"a1":10.0,"d":-3.0,"n":12})",
       {},
       0},
      {"sequence",
       "Find the sum of the first 12 terms with first term 10 and common difference -3.",
       R"({"a1":10.0,"d":-3.0,"n":12})",
       {},
       0},
      // A number stated through another is no value of an input.
      {"rectangle", "The perimeter: the length is 12 and the width is 4.", R"({"l":12.0,"w":4.0})", {}, 0},
      {"rectangle", "The perimeter: the length is 3 more than the width of 4.", R"({"w":4.0})", {}, 1},
      {"rectangle", "The perimeter: the length is 4 times the width of 3.", R"({"w":3.0})", {}, 1},
      // A value in a unit of two bases is no length, and takes a pure number
      // only where its unit is written out, as a value in one unit does.
      {"rectangle", "The perimeter: the length is 12 metres per second and the width is 4.", R"({"w":4.0})", {}, 1},
      {"rectangle",
       "The perimeter: w = 4, l = 12 metres per second.",
       R"({"w":4.0})",
       {"l is the length, but 12 is a quantity in a unit of two bases"},
       1},
      {"take_number", "Take 7 metres per second.", R"({"x":7.0})", {}, 0},
      {"take_number", "Take 7 m per s.", "{}", {}, 1},
      // A run written as a ratio fills no sides.
      {"triangle", "The sides are 3, 4 and 5.", R"({"a":3.0,"b":4.0,"c":5.0})", {}, 0},
      {"triangle", "The sides are in the ratio 3:4:5.", "{}", {}, 3},
  };
  for (const Case& c : cases) {
    Read r = read_with(c.key, c.question);
    EXPECT_EQ(r.inputs, c.inputs) << c.question;
    EXPECT_EQ(r.doubts, c.doubts) << c.question;
    EXPECT_EQ(r.unplaced, c.unplaced) << c.question;
  }
}

}  // namespace
}  // namespace qo
