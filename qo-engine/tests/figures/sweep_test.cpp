// Sweep ranges, sample values and orders; inputs with one value replaced.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/inputs.h"
#include "figures/sweep.h"

namespace qo {
namespace {

// Checks how a varied input is turned into a range, a list of sample values and an order to run
// them in, and how a sample is written back into the inputs. The helper makes a bare input x with
// the given value; the tests set one or more further fields to choose a rule. The results are
// compared exactly, so a change in how a range or grid is computed shows up even in the last
// digit.
VariedInput varied(double v) {
  VariedInput in;
  in.name = "x";
  in.value = v;
  return in;
}

TEST(SweepRange, RulesInOrderThenBounds) {
  struct Case {
    const char* what;
    VariedInput in;
    double lo, hi;
  };
  auto with = [](double v, auto change) {
    VariedInput in = varied(v);
    change(in);
    return in;
  };
  // A plain value spreads by three quarters of its size, so -2 gives -3.5 to -0.5. Small whole
  // numbers spread by 4, cut at 0 if not negative, and larger ones by 20; a step spreads by 8
  // steps. A positive input runs from a tenth to ten times its value, but 0 falls back to the
  // plain rule. Bounds come last: a max of 0 would leave no width for the value 0, so it is
  // ignored, as is a NaN bound.
  const Case cases[] = {
      {"symmetric zero", with(0, [](auto& in) { in.symmetric = true; }), -3, 3},
      {"plain zero", varied(0), -1, 1},
      {"plain negative", varied(-2), -3.5, -0.5},
      {"integer 3", with(3, [](auto& in) { in.integer = true; }), 0, 7},
      {"integer -3", with(-3, [](auto& in) { in.integer = true; }), -7, 1},
      {"integer 12", with(12, [](auto& in) { in.integer = true; }), -8, 32},
      {"integer 100", with(100, [](auto& in) { in.integer = true; }), 80, 120},
      {"positive 5", with(5, [](auto& in) { in.positive_only = true; }), 0.5, 50},
      {"positive 0", with(0, [](auto& in) { in.positive_only = true; }), -1, 1},
      {"step", with(2, [](auto& in) { in.step = 0.5; }), -2, 6},
      {"min 0", with(0, [](auto& in) { in.min = 0; }), 0, 1},
      {"integer clamped",
       with(0,
            [](auto& in) {
              in.integer = true;
              in.max = 0;
            }),
       0, 4},
      {"NaN bound", with(0, [](auto& in) { in.min = std::nan(""); }), -1, 1},
      // Whole-number inputs stay on whole numbers inside fractional bounds.
      {"integer fractional bounds",
       with(3,
            [](auto& in) {
              in.integer = true;
              in.min = 0.5;
              in.max = 6.5;
            }),
       1, 6},
  };
  for (const Case& c : cases) {
    auto [lo, hi] = plot_input_range(c.in);
    EXPECT_EQ(lo, c.lo) << c.what;
    EXPECT_EQ(hi, c.hi) << c.what;
  }
}

TEST(SweepSamples, GridsAndTheEnteredValue) {
  struct Case {
    const char* what;
    VariedInput in;
    size_t count;
    std::vector<double> expected;
  };
  auto with = [](double v, auto change) {
    VariedInput in = varied(v);
    change(in);
    return in;
  };
  // A stepped input is sampled around the entered value. Whole numbers are listed one by one if
  // they fit the count; 30 to 70 holds 41, so it goes by 5. A positive range is geometric, here
  // with a factor of about 3.16 from 0.5 to 50. Listed values keep their order if the entered
  // value is among them; otherwise it is added and the list is sorted. Values that aren't finite
  // are dropped.
  const Case cases[] = {
      {"step", with(2, [](auto& in) { in.step = 0.5; }), 3, {1.5, 2, 2.5}},
      {"integer 3", with(3, [](auto& in) { in.integer = true; }), 9, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"integer 50", with(50, [](auto& in) { in.integer = true; }), 9, {30, 35, 40, 45, 50, 55, 60, 65, 70}},
      {"even 2", varied(2), 9, {0.5, 0.875, 1.25, 1.625, 2.0, 2.375, 2.75, 3.125, 3.5}},
      {"geometric",
       with(5, [](auto& in) { in.positive_only = true; }),
       5,
       {0.5, 1.5811388300841898, 5.0, 15.811388300841896, 50.0}},
      {"values kept",
       with(1,
            [](auto& in) {
              in.values = std::vector<double>{5, 2, std::nan(""), 1};
            }),
       9,
       {5, 2, 1}},
      {"values sorted",
       with(1.5,
            [](auto& in) {
              in.values = std::vector<double>{5, 2, std::nan(""), 1};
            }),
       9,
       {1, 1.5, 2, 5}},
      {"no finite values", with(4, [](auto& in) { in.values = std::vector<double>{INFINITY}; }), 9, {4}},
      {"integer fractional bounds",
       with(3,
            [](auto& in) {
              in.integer = true;
              in.min = 0.5;
              in.max = 6.5;
            }),
       9,
       {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(plot_sample_values(c.in, c.count), c.expected) << c.what;

  // 7.3 is within one unit in the last place of the fifth value: kept as built.
  std::vector<double> near = plot_sample_values(varied(7.3), 9);
  // Adding the entered value beside its near twin would give ten samples, two of them practically
  // the same.
  EXPECT_EQ(near.size(), 9u);
  EXPECT_EQ(near[4], 7.300000000000001);

  VariedInput many = varied(0);
  many.values = std::vector<double>(100, 1.0);
  for (size_t i = 0; i < 100; ++i) (*many.values)[i] = static_cast<double>(i + 1);
  // Neither the count 9 nor the full 101 values apply: a long list is thinned to a fixed size.
  EXPECT_EQ(plot_sample_values(many, 9).size(), 65u);
}

// The ends come first, then the middle, then the middles of what is left. If the runs stop early,
// the points already taken still cover the whole range.
TEST(SweepOrder, CoarseToFineAndSpreadPick) {
  EXPECT_EQ(plot_sample_order(0), std::vector<uint64_t>{});
  EXPECT_EQ(plot_sample_order(1), std::vector<uint64_t>{0});
  EXPECT_EQ(plot_sample_order(2), (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(plot_sample_order(5), (std::vector<uint64_t>{0, 4, 2, 1, 3}));
  EXPECT_EQ(plot_sample_order(9), (std::vector<uint64_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  // With 41 samples the halves do not divide evenly down to 1. Sorting shows that no index is
  // skipped or repeated.
  std::vector<uint64_t> big = plot_sample_order(41);
  std::sort(big.begin(), big.end());
  for (uint64_t i = 0; i < 41; ++i) EXPECT_EQ(big[i], i);
  std::vector<double> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Positions are i * 9 / 4 rounded down: 0, 2, 4, 6 and 9. The first and last values stay in.
  EXPECT_EQ(fig_spread_pick(ten, 5), (std::vector<double>{0, 2, 4, 6, 9}));
  EXPECT_EQ(fig_spread_pick(ten, 10), ten);
}

TEST(ReplacedInputs, WrittenAsTheUserWroteThem) {
  struct Case {
    const char* what;
    VariedInput in;
    double x;
    const char* expected;
  };
  auto with = [](auto change) {
    VariedInput in = varied(0);
    change(in);
    return in;
  };
  // Whole numbers round halves away from zero, and NaN becomes 0. An element is replaced inside
  // its full list: index 4 with 3 columns is the second row, second column. Zero columns puts each
  // element on its own row and must not divide by zero. In the text row the span from 6 up to but
  // not including 8 covers "12", and 15.4 is written there as 15.
  const Case cases[] = {
      {"integer up", with([](auto& in) { in.integer = true; }), 3.7, "4"},
      {"integer half", with([](auto& in) { in.integer = true; }), -0.5, "-1"},
      {"integer nan", with([](auto& in) { in.integer = true; }), std::nan(""), "0"},
      {"vector", with([](auto& in) {
         in.element = true;
         in.index = 1;
         in.elements = {1, 2, 3};
       }),
       5, "1.0, 5.0, 3.0"},
      {"matrix", with([](auto& in) {
         in.element = true;
         in.index = 4;
         in.columns = 3;
         in.elements = {1, 2, 3, 4, 5, 6};
       }),
       0, "1.0 2.0 3.0; 4.0 0.0 6.0"},
      {"ragged matrix", with([](auto& in) {
         in.element = true;
         in.index = 0;
         in.columns = 2;
         in.elements = {1, 2, 3};
       }),
       9, "9.0 2.0; 3.0"},
      {"zero columns", with([](auto& in) {
         in.element = true;
         in.index = 0;
         in.columns = 0;
         in.elements = {1, 2};
       }),
       7, "7.0; 2.0"},
      {"text", with([](auto& in) {
         in.text = TextSpan{"route 12 to 30", 6, 8};
       }),
       15.4, "route 15 to 30"},
      {"unit", with([](auto& in) { in.value_unit = "m/s"; }), 0.25, "0.25 m/s"},
      {"no unit", varied(0), 0.25, "0.25"},
      {"whole double", varied(0), 2, "2.0"},
  };
  std::vector<NamedInput> inputs = {
      {"a", InputValue(Json::number(int64_t{1}))}, {"x", InputValue(2.0)}, {"x", InputValue(std::string("old"))}};
  for (const Case& c : cases) {
    std::vector<NamedInput> out = fig_inputs_with_number(inputs, c.in, c.x);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<std::string>(out[1].value), c.expected) << c.what;
    // The name x occurs twice in the inputs and both entries are replaced, whatever type they
    // held. The entry for a keeps its JSON number.
    EXPECT_EQ(std::get<std::string>(out[2].value), c.expected) << c.what;
    EXPECT_EQ(std::get<Json>(out[0].value), Json::number(int64_t{1}));
  }
  // An unknown name changes nothing. The 2.0 also shows that the calls in the loop worked on
  // copies and left the original list alone.
  std::vector<NamedInput> same = fig_inputs_with_text(inputs, "nobody", "t");
  EXPECT_EQ(std::get<double>(same[1].value), 2.0);
  EXPECT_EQ(std::get<std::string>(fig_inputs_with_text(inputs, "x", "t")[1].value), "t");
}

TEST(ReplacedInputs, TextInputsOfLettersOnly) {
  FigureContext ctx;
  for (const char* name : {"a", "b", "c", "d", "e", "n"}) {
    InputDecl d;
    d.symbol = name;
    d.type = std::string(name) == "n" ? "number" : "text";
    ctx.input_specs.push_back(d);
  }
  ctx.inputs = {{"a", std::string("ab")},       {"n", std::string("hello")},  {"b", std::string("hello world!")},
                {"c", std::string("Ünïcödé")},  {"z", std::string("nodecl")}, {"d", std::string("two words")},
                {"e", std::string("third one")}};
  // The walk holds a pointer to the context and its own position, so each call goes on where the
  // last one stopped, in the order of the inputs. The final 2 limits how many it hands out.
  TextInputWalk walk{&ctx, 0, 2};
  auto first = fig_next_text_input(walk);
  auto second = fig_next_text_input(walk);
  ASSERT_TRUE(first && second);
  // Passed over on the way are the two-letter "ab", the input declared as a number, the text with
  // an exclamation mark and the one with no declaration. Accented letters and spaces are accepted.
  EXPECT_EQ(first->first, "c");
  EXPECT_EQ(first->second, "Ünïcödé");
  EXPECT_EQ(second->first, "d");
  // The input e would qualify just as d did, but the limit of two has been reached.
  EXPECT_FALSE(fig_next_text_input(walk));
}

}  // namespace
}  // namespace qo
