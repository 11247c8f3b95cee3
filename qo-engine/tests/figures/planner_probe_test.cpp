// Which inputs the figure planner varies and how it probes them: the
// candidates by group, whole numbers on widening pairs, the probe set that
// decides the sweep, and the sample counts the runs left allow.
#include <gtest/gtest.h>

#include "figures/xml.h"
#include "planner_fixture.h"
#include "qo/figures/planner.h"

namespace qo {
namespace {

using namespace planner_fixture;

TEST_F(Planner, VariedInputCandidates) {
  auto ctx_for = [&](const std::string& key, const std::string& inputs) {
    std::vector<NamedInput> in = inputs_of(inputs);
    Outcome base = run(*pack_, key, in, std::nullopt);
    EXPECT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
    return fig_context_of(*pack_, key, base, in);
  };
  FigureContext square = ctx_for("square_area", R"({"x": "2.5"})");
  FigureBudget b = budget_for("square_area");
  fig_budget_calibrate(b, 0);
  std::vector<VariedInput> varied = fig_varied_inputs(square, b);
  ASSERT_EQ(varied.size(), 1u);
  EXPECT_EQ(varied[0].value, 2.5);
  EXPECT_EQ(varied[0].label, "side length");
  EXPECT_EQ(varied[0].series, (std::vector<OutputKey>{{"area", {}}}));
  EXPECT_FALSE(varied[0].integer);

  // Two runs left: an integer of 100 gets explicit samples without probing.
  FigureContext whole = ctx_for("whole_square", R"({"n": 5})");
  whole.inputs = inputs_of(R"({"n": 100})");
  whole.input_specs[0].min.reset();
  whole.input_specs[0].max.reset();
  FigureBudget low = budget_for("whole_square", 3);
  fig_budget_run(low, whole.inputs);
  size_t before = g_calls;
  std::vector<VariedInput> picked = fig_varied_inputs(whole, low);
  EXPECT_EQ(g_calls, before);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].values, (std::vector<double>{50, 25, 75, 13, 38, 6, 88, 3}));
  EXPECT_TRUE(picked[0].positive_only);
}

// Which numbers are tried, in which groups and how many: every candidate of
// the "mixed" fixture responds with the same score, so the result lists the
// candidates in the order they were built.
TEST_F(Planner, VariedInputCandidatesByGroup) {
  auto labels = [&](const std::string& inputs, uint64_t max_runs) {
    std::vector<NamedInput> in = inputs_of(inputs);
    Outcome base = run(*pack_, "mixed", in, std::nullopt);
    EXPECT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
    FigureContext ctx = fig_context_of(*pack_, "mixed", base, in);
    FigureBudget budget = budget_for("mixed", max_runs);
    fig_budget_calibrate(budget, 0);
    std::vector<std::string> out;
    for (const VariedInput& v : fig_varied_inputs(ctx, budget)) {
      EXPECT_EQ(v.label_output, "state") << v.label;
      out.push_back(v.label);
    }
    return out;
  };
  const std::string route = R"(["t", "abc 012 and 3.5 and 7"])";
  const std::string ten = R"(["v", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"])";
  const std::string grid = R"(["m", "1 2 3; 4 5 6; 7 8 9"])";
  std::string dozen;
  for (char c = 'a'; c <= 'l'; ++c) dozen += std::string(c == 'a' ? "" : ",") + "[\"" + c + "\", 1]";

  // Numbers first, then up to 8 numbers in texts and list entries, cut to 10.
  EXPECT_EQ(labels("[[\"a\", 1], [\"b\", 2], [\"c\", 3], " + route + ", " + ten + ", " + grid + "]", kFigureMaxRuns),
            (std::vector<std::string>{"a", "b", "c", "the number 12 in t (abc 012 and 3.5 and 7)",
                                      "the number 7 in t (abc 012 and 3.5 and 7)", "the weights, entry 1",
                                      "the weights, entry 2", "the weights, entry 3", "the weights, entry 4",
                                      "the weights, entry 5"}));
  EXPECT_EQ(labels("[" + ten + "]", kFigureMaxRuns),
            (std::vector<std::string>{"the weights, entry 1", "the weights, entry 2", "the weights, entry 3",
                                      "the weights, entry 4", "the weights, entry 5", "the weights, entry 6"}));
  // Matrix cells only when nothing else can be varied; seven digits are no number.
  EXPECT_EQ(labels(R"([["t", "x 1234567"], )" + grid + "]", kFigureMaxRuns),
            (std::vector<std::string>{"the grid, row 1 column 1", "the grid, row 1 column 2",
                                      "the grid, row 1 column 3", "the grid, row 2 column 1"}));
  EXPECT_EQ(labels("[" + dozen + "]", kFigureMaxRuns),
            (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
  // A tenth of the runs left: 30 runs probe 3 candidates.
  EXPECT_EQ(labels("[" + dozen + "]", 30), (std::vector<std::string>{"a", "b", "c"}));
  // Nine runs left: the first candidate, unprobed.
  size_t before = g_calls;
  EXPECT_EQ(labels("[" + dozen + "]", 9), (std::vector<std::string>{"a"}));
  EXPECT_EQ(g_calls, before + 1);  // the base run only
}

// Whole numbers are probed at v ± w (w = 0.4 |v|, at least 1), then ± 1, 2,
// 3, 4 and 6, each point only inside the probe range and never at v itself,
// until the output responds.
TEST_F(Planner, WholeNumbersProbedOnWideningPairs) {
  struct Case {
    const char* key;
    int64_t n;
    std::vector<int64_t> probed;
  };
  const Case cases[] = {
      // Range 1..13: every pair fits; the output steps up only at 13.
      {"step_at_13", 7, {4, 10, 6, 8, 5, 9, 4, 10, 3, 11, 1, 13}},
      // Range 0..7: -1, -3 and 9 lie outside and are not run.
      {"step_at_7", 3, {2, 4, 2, 4, 1, 5, 0, 6, 7}},
  };
  for (const Case& c : cases) {
    std::vector<NamedInput> in = inputs_of("{\"n\": " + std::to_string(c.n) + "}");
    Outcome base = run(*pack_, c.key, in, std::nullopt);
    ASSERT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
    FigureContext ctx = fig_context_of(*pack_, c.key, base, in);
    FigureBudget budget = budget_for(c.key);
    fig_budget_calibrate(budget, 0);
    g_whole_inputs.clear();
    std::vector<VariedInput> varied = fig_varied_inputs(ctx, budget);
    EXPECT_EQ(g_whole_inputs, c.probed) << c.key;
    ASSERT_EQ(varied.size(), 1u) << c.key;
    EXPECT_EQ(varied[0].series, (std::vector<OutputKey>{{"y", {}}}));
    EXPECT_FALSE(varied[0].probe_outward || varied[0].symmetric || varied[0].positive_only || varied[0].step);
  }
}

// A number probed by scaling until the output responds; the kind of set
// that answered decides how the line plot sweeps it.
TEST_F(Planner, ProbeSetThatAnsweredDecidesTheSweep) {
  struct Case {
    const char* key;
    const char* caption;  // of the line plot
  };
  const Case cases[] = {
      // Answers only on half numbers: the step of 0.5, 8 steps each side.
      {"halves", "Area of the square as x runs from -2 to 6, every other input as you entered it (17 solutions)."},
      // Responds only beyond 2.5: symmetric around 1, from 1 - 2 to 1 + 2.
      {"beyond_2_5", "Past the mark as x runs from -1 to 3, every other input as you entered it (41 solutions)."},
      // Responds only beyond 5: a tenth to ten times the value.
      {"beyond_5", "Past the mark as x runs from 0.1 to 10, every other input as you entered it (41 solutions)."},
  };
  for (const Case& c : cases) {
    std::string x = std::string(c.key) == "halves" ? "2" : "1";
    std::string request = std::string("{\"key\": \"") + c.key + "\", \"inputs\": {\"x\": " + x + "}}";
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    ASSERT_TRUE(list && !list->items().empty()) << c.key;
    EXPECT_TRUE(list->items()[0].find_string("caption")->starts_with(c.caption))
        << c.key << ": " << *list->items()[0].find_string("caption");
    EXPECT_EQ(figxml::check_document(*list->items()[0].find_string("svg")), "") << c.key;
  }
}

// The first line plot takes its sample count from the runs left after
// probing: min(max(min(r, 9), 0.4 r), 41); with five runs or fewer left the
// input is swept at 0.7 and 1.3 times its value only.
TEST_F(Planner, FirstLinePlotSamplesScaleWithTheRunsLeft) {
  struct Case {
    const char* budget;
    const char* caption;
  };
  const Case cases[] = {
      {"400", "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (41 solutions)."},
      {"103", "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (41 solutions)."},
      {"40", "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (15 solutions)."},
      {"20", "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (9 solutions)."},
      {"8", "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (7 solutions)."},
      {"6", "Area of the square as x runs from 2.1 to 3.9, every other input as you entered it (3 solutions)."},
  };
  for (const Case& c : cases) {
    std::string request = std::string(R"({"key": "square_area", "inputs": {"x": 3}, "budget": )") + c.budget + "}";
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    ASSERT_TRUE(list && !list->items().empty()) << c.budget;
    EXPECT_TRUE(list->items()[0].find_string("caption")->starts_with(c.caption))
        << c.budget << ": " << *list->items()[0].find_string("caption");
  }
  // Two runs: the base run and one sample are too few for a line.
  auto two =
      json_parse(fig_figures_json(*pack_, R"({"key": "square_area", "inputs": {"x": 3}, "budget": 2})", fake_clock));
  ASSERT_EQ(two->items().size(), 1u);
  EXPECT_EQ(*two->items()[0].find_string("title"), "The computed values side by side");
}

// Runs that take 100 ms each: the base run and two more start before
// 250 ms, none after; then only figures that need no run are added.
TEST_F(Planner, NoRunStartsOnceTheTimeIsUp) {
  g_run_us = 100000;
  auto list = json_parse(fig_figures_json(*pack_, R"({"key": "square_area", "inputs": {"x": 3}})", fake_clock));
  EXPECT_EQ(g_calls, 3u);
  ASSERT_EQ(list->items().size(), 2u);
  EXPECT_TRUE(list->items()[0].find_string("caption")->starts_with(
      "Area of the square as x runs from 2.1 to 3.9, every other input as you entered it (3 solutions)."));
  EXPECT_EQ(*list->items()[1].find_string("title"), "The computed values side by side");

  // A base run slower than the whole allowance leaves no line plot at all.
  g_calls = 0;
  g_run_us = 300000;
  list = json_parse(fig_figures_json(*pack_, R"({"key": "square_area", "inputs": {"x": 3}})", fake_clock));
  EXPECT_EQ(g_calls, 1u);
  ASSERT_EQ(list->items().size(), 1u);
  EXPECT_EQ(*list->items()[0].find_string("title"), "The computed values side by side");
  EXPECT_EQ(figxml::check_document(*list->items()[0].find_string("svg")), "");
}

// The fraction fixture has four numbers to vary (d responds most, then b, c
// and a) and a choice: the line plot of the strongest, the choice chart,
// then a further line plot of the next input with max(min(r, 9), 0.6 r)
// samples, at most 29.
TEST_F(Planner, FurtherLinePlotOfTheNextInput) {
  struct Case {
    const char* budget;
    size_t calls;
    std::vector<std::string> captions;  // how each figure's caption starts
  };
  const Case cases[] = {
      {"400",
       80,
       {"The result as a decimal as d runs from 1.5 to 10.5, every other input as you entered it (41 solutions).",
        "The result as a decimal for every choice of op,",
        "The result as a decimal as b runs from 1 to 7, every other input as you entered it (29 solutions)."}},
      // Two candidates probed; five runs are left for the further plot.
      {"21",
       20,
       {"The result as a decimal as b runs from 1 to 7, every other input as you entered it (9 solutions).",
        "The result as a decimal for every choice of op,",
        "The result as a decimal as a runs from 0.75 to 5.25, every other input as you entered it (5 solutions)."}},
      // One candidate probed: nothing left to vary after the first plot.
      {"20",
       14,
       {"The result as a decimal as a runs from 0.75 to 5.25, every other input as you entered it (9 solutions).",
        "The result as a decimal for every choice of op,"}},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    std::string request =
        std::string(
            R"({"key": "fraction_op", "inputs": [["a", 3], ["b", 4], ["c", 5], ["d", 6], ["op", "+"]], "budget": )") +
        c.budget + "}";
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    EXPECT_EQ(g_calls, c.calls) << c.budget;
    ASSERT_EQ(list->items().size(), c.captions.size()) << c.budget;
    for (size_t i = 0; i < c.captions.size(); ++i) {
      const std::string& caption = *list->items()[i].find_string("caption");
      EXPECT_TRUE(caption.starts_with(c.captions[i])) << c.budget << ": " << caption;
      EXPECT_TRUE(caption.ends_with(" Your inputs: a = 3, b = 4, c = 5, d = 6, op = +.")) << caption;
    }
  }
}

}  // namespace
}  // namespace qo
