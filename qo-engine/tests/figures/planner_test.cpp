// The figure planner and its budget over a small fixture pack whose native
// procedures are written here (planner_fixture.h): the request, the figures
// chosen, the budget's limits and the sweeps of the line plot.
#include "qo/figures/planner.h"

#include <gtest/gtest.h>

#include "figures/paint.h"
#include "figures/xml.h"
#include "meter_checks.h"
#include "planner_fixture.h"

namespace qo {
namespace {

using namespace planner_fixture;

// The worked fraction case: 3/4 and 5/6 under each operation, "+" chosen
// and in colour, the others in grey; each bar stands on the zero line
// (y 255) or hangs from it, its value above or below it.
const std::vector<std::string> kFractionChoiceShapes = {
    "line.qop-g 96,255 504,255",
    "text.qop-t 90,260 end '0'",
    "line.qop-g 96,192.3 504,192.3",
    "text.qop-t 90,197.3 end '0.5'",
    "line.qop-g 96,129.7 504,129.7",
    "text.qop-t 90,134.7 end '1'",
    "line.qop-g 96,67 504,67",
    "text.qop-t 90,72 end '1.5'",
    "rect.qop-f 96,44 408x234",
    "text.qop-l 300,326 middle 'The operation'",
    "text.qop-l up 16,161 middle 'The result as a decimal'",
    "text.qop-mt 96,20 start 'value = 1.583'",
    "rect.qop-b 117,56.5 59x198.5",
    "text.qop-bt 147,55 middle '1.583'",
    "text.qop-t 147,298 middle '+'",
    "rect.qop-b4 219,255 59x10.4",
    "text.qop-bt 249,278.5 middle '-0.08333'",
    "text.qop-t 249,298 middle '-'",
    "rect.qop-b4 321,176.7 59x78.3",
    "text.qop-bt 351,172.7 middle '0.625'",
    "text.qop-t 351,298 middle '*'",
    "rect.qop-b4 423,142.2 59x112.8",
    "text.qop-bt 453,138.2 middle '0.9'",
    "text.qop-t 453,298 middle '/'",
};

TEST_F(Planner, RequestFieldsAndTheirFallbacks) {
  struct Case {
    const char* budget;
    uint64_t expected;
  };
  // A whole number is held between 1 and 400, so 0 gives 1 and 1000 gives 400. A negative,
  // fractional, quoted or oversized number is not clamped to the nearer end but falls back to 400,
  // which is why -5 does not give 1.
  const Case budgets[] = {{"0", 1},       {"-5", 400},   {"2.5", 400}, {"1e3", 400},
                          {"\"7\"", 400}, {"1000", 400}, {"7", 7},     {"99999999999999999999999", 400}};
  for (const Case& c : budgets) {
    auto request = json_parse(std::string("{\"budget\": ") + c.budget + "}");
    EXPECT_EQ(fig_read_request(*request).max_runs, c.expected) << c.budget;
  }
  // A time that is zero, negative or given as text counts as no time at all, while a fractional
  // one such as 2.5 is kept as it is.
  for (const char* ms : {"0", "-3", "\"5\""}) {
    EXPECT_FALSE(fig_read_request(*json_parse(std::string("{\"ms\": ") + ms + "}")).ms) << ms;
  }
  EXPECT_EQ(fig_read_request(*json_parse("{\"ms\": 2.5}")).ms, 2.5);

  // Entries of the pair form keep their places even when malformed: a name that is not text
  // becomes the empty name, and a pair without a value gets the JSON null. Three entries go in and
  // three come out.
  FigurePlanRequest r =
      fig_read_request(*json_parse(R"({"key": "k", "target": "t", "inputs": [["a", 1], [2, 3], ["c"]]})"));
  EXPECT_EQ(r.key, "k");
  EXPECT_EQ(r.target, "t");
  ASSERT_EQ(r.inputs.size(), 3u);
  EXPECT_EQ(r.inputs[0].name, "a");
  EXPECT_EQ(r.inputs[0].value, InputValue(int64_t{1}));
  EXPECT_EQ(r.inputs[1].name, "");
  EXPECT_EQ(r.inputs[1].value, InputValue(int64_t{3}));
  EXPECT_EQ(r.inputs[2].name, "c");
  EXPECT_EQ(r.inputs[2].value, InputValue(Json()));
  // Of 70 entries 64 are kept, which bounds the work a single request can ask for.
  std::string many = "[";
  for (int i = 0; i < 70; ++i) many += std::string(i ? "," : "") + "[\"v" + std::to_string(i) + "\", 1]";
  EXPECT_EQ(inputs_of(many + "]").size(), 64u);
}

// Each way of having no answer ends in the text of an empty list rather than an error. The first
// request lacks its closing brace, and the last enters a negative side, which square_area refuses.
TEST_F(Planner, NoFiguresWithoutAnAnswer) {
  EXPECT_EQ(fig_figures_json(*pack_, "{\"key\": \"square_area\"", fake_clock), "[]");
  EXPECT_EQ(fig_figures_json(*pack_, R"({"key": "nothing", "inputs": {"x": 1}})", fake_clock), "[]");
  EXPECT_EQ(fig_figures_json(*pack_, R"({"key": "refuse_all", "inputs": {"x": 1}})", fake_clock), "[]");
  EXPECT_EQ(fig_figures_json(*pack_, R"({"key": "square_area", "inputs": {"x": -1}})", fake_clock), "[]");
}

TEST_F(Planner, LinePlotOfTheMainOutput) {
  std::string request = R"({"key": "square_area", "inputs": {"x": 3}})";
  std::string text = fig_figures_json(*pack_, request, fake_clock);
  auto list = json_parse(text);
  ASSERT_TRUE(list && list->is_array());
  // The line plot, then (units being alike) the answers side by side.
  ASSERT_EQ(list->items().size(), 2u) << text;
  // The slug is the key with hyphens for underscores, then "live" and the figure's place in the
  // list counted from 1.
  EXPECT_EQ(*list->items()[1].find_string("slug"), "square-area-live-2");
  EXPECT_EQ(*list->items()[1].find_string("title"), "The computed values side by side");
  const Json& figure = list->items()[0];
  // The members and their order are part of the output: the slug comes first, and with title,
  // caption and svg there are exactly four.
  ASSERT_EQ(figure.members().size(), 4u);
  EXPECT_EQ(figure.members()[0].first, "slug");
  EXPECT_EQ(*figure.find_string("slug"), "square-area-live-1");
  EXPECT_EQ(*figure.find_string("title"), "Area of the square as side length varies");
  const std::string& caption = *figure.find_string("caption");
  EXPECT_TRUE(caption.starts_with("Area of the square as x runs from ")) << caption;
  // The mark stands at the entered value, so its numbers come from the base run: 3 squared is 9,
  // and the answer line checked further down adds the perimeter, 4 times 3.
  EXPECT_NE(caption.find(" Marked: your x = 3 gives area = 9."), std::string::npos) << caption;
  EXPECT_TRUE(caption.ends_with(" Your inputs: x = 3.")) << caption;
  const std::string& svg = *figure.find_string("svg");
  EXPECT_EQ(figxml::check_document(svg), "");
  EXPECT_NE(svg.find(">area = 9;  perimeter = 12</text>"), std::string::npos);
  EXPECT_NE(svg.find("<circle class=\"qop-m\""), std::string::npos);

  // The same clock gives the same plan.
  EXPECT_EQ(fig_figures_json(*pack_, request, fake_clock), text);
}

TEST_F(Planner, RememberedRunSparesTheBaseRun) {
  std::string request = R"({"key": "square_area", "inputs": {"x": 3}})";
  // This plan makes its own base run, so the count it leaves is the full one that both later
  // counts are compared with.
  fig_figures_json(*pack_, request, fake_clock);
  size_t without_memo = g_calls;

  Outcome base = run(*pack_, "square_area", inputs_of(R"({"x": 3})"), std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved);
  // The remembered request lists its members in another order and carries a budget that the later
  // request lacks. It is still recognised, so the match rests on the key and the inputs, not on
  // the request's text.
  fig_remember_run(*json_parse(R"({"inputs": {"x": 3}, "key": "square_area", "budget": 5})"), base, 10);
  g_calls = 0;
  std::string with_memo = fig_figures_json(*pack_, request, fake_clock);
  EXPECT_EQ(g_calls, without_memo - 1);
  EXPECT_NE(with_memo, "[]");

  // A run remembered for x = 4 must not serve a request for x = 3, as its answers would be drawn
  // as the user's own. The base run is made again and the count is back at its full value.
  fig_remember_run(*json_parse(R"({"key": "square_area", "inputs": {"x": 4}})"), base, 10);
  g_calls = 0;
  fig_figures_json(*pack_, request, fake_clock);
  EXPECT_EQ(g_calls, without_memo);
}

TEST_F(Planner, ChoiceBarsOfTheFractionOperation) {
  std::vector<NamedInput> inputs = inputs_of(R"({"a": 3, "b": 4, "c": 5, "d": 6, "op": "+"})");
  Outcome base = run(*pack_, "fraction_op", inputs, std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
  FigureContext ctx = fig_context_of(*pack_, "fraction_op", base, inputs);
  FigureBudget budget = budget_for("fraction_op");
  // The base run was made outside this budget, so its cost is handed over here before runs are
  // planned. Calibrating charges neither a run nor steps, which is why the count below starts from
  // 0.
  fig_budget_calibrate(budget, 0);
  auto figure = plot_choice_bars(ctx, budget);
  ASSERT_TRUE(figure);
  // The bar of the user's own choice takes its answer from the base run, so four choices need
  // three runs.
  EXPECT_EQ(budget.runs, 3u);
  EXPECT_EQ(figure->title, "The result as a decimal for each choice of the operation");
  // The captioned values are 3/4 + 5/6 = 19/12, 3/4 - 5/6 = -1/12, 15/24 and 18/20, each cut to
  // four significant digits.
  EXPECT_EQ(figure->caption,
            "The result as a decimal for every choice of op, every other input as you entered it (highlighted: your "
            "choice). +: 1.583; -: -0.08333; *: 0.625; /: 0.9.");
  // The zero line at y 255 and the 1.5 line at y 67 make about 125.3 units per 1. So 1.583 rises
  // about 198 units above the zero line, and -0.08333 hangs 10.4 below it.
  EXPECT_EQ(figxml::shapes(figure->body), kFractionChoiceShapes);

  std::vector<Figure> figures;
  // The sentence about the inputs is added to the caption inside the desc element. The ids end in
  // 1 because the list was empty, and the aria attributes must name the same ids as the title and
  // desc elements.
  svg_push_figure(" Your inputs: op = +.", "fraction-op", figures, figure);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].svg,
            "<svg class=\"qop\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"qor-fraction-op-1-t\" "
            "aria-describedby=\"qor-fraction-op-1-d\" xmlns=\"http://www.w3.org/2000/svg\" "
            "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
                std::string(svg_style_sheet()) +
                "</style><title id=\"qor-fraction-op-1-t\">The result as a decimal for each choice of the "
                "operation</title><desc id=\"qor-fraction-op-1-d\">The result as a decimal for every choice of op, "
                "every other input as you entered it (highlighted: your choice). +: 1.583; -: -0.08333; *: 0.625; "
                "/: 0.9. Your inputs: op = +.</desc>" +
                figure->body + "</svg>");
  EXPECT_EQ(figxml::check_document(figures[0].svg), "");

  FigureBudget short_budget = budget_for("fraction_op", 2);
  fig_budget_calibrate(short_budget, 0);
  EXPECT_FALSE(plot_choice_bars(ctx, short_budget));  // 2 runs left, 3 needed
  // The runs needed are compared with the runs left before the first one starts, so a chart that
  // cannot be finished costs nothing and leaves the budget to other figures.
  EXPECT_EQ(short_budget.runs, 0u);
}

// Dividing by a zero fraction gives no answer: that bar is left empty and
// the caption says so.
TEST_F(Planner, ChoiceWithoutAnAnswerKeepsItsPlace) {
  // With c = 0 the second fraction is 0/6: adding or subtracting it leaves 0.75 and multiplying
  // gives 0, so the division is the one choice that fails.
  std::vector<NamedInput> inputs = inputs_of(R"({"a": 3, "b": 4, "c": 0, "d": 6, "op": "+"})");
  Outcome base = run(*pack_, "fraction_op", inputs, std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
  FigureContext ctx = fig_context_of(*pack_, "fraction_op", base, inputs);
  FigureBudget budget = budget_for("fraction_op");
  fig_budget_calibrate(budget, 0);
  auto figure = plot_choice_bars(ctx, budget);
  ASSERT_TRUE(figure);
  EXPECT_TRUE(figure->caption.ends_with("(highlighted: your choice). +: 0.75; -: 0.75; *: 0; /: no answer."))
      << figure->caption;
  size_t bars = 0;
  // The search text stops before the closing quote of the class, so it finds both the highlighted
  // bar (qop-b) and the grey ones (qop-b4).
  for (size_t at = figure->body.find("<rect class=\"qop-b"); at != std::string::npos;
       at = figure->body.find("<rect class=\"qop-b", at + 1)) {
    ++bars;
  }
  // The product of 0 is an answer and still has its rectangle; the failed division has none.
  EXPECT_EQ(bars, 3u);
  EXPECT_NE(figure->body.find(">/</text>"), std::string::npos);  // the empty bar keeps its label
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

TEST_F(Planner, ChoiceBarsPickTheFirstInputThatQualifies) {
  // The inputs are given as pairs because their order matters: the chart goes to the first entered
  // input that qualifies, so flag wins here although cmp would also do.
  std::vector<NamedInput> inputs = inputs_of(R"([["many", "c0"], ["same", "a"], ["flag", true], ["cmp", "lt"]])");
  Outcome base = run(*pack_, "switches", inputs, std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
  // One base outcome serves every chart below, because the reordered inputs enter the same values
  // and a chart takes only the user's own bar from it.
  auto chart = [&](std::vector<NamedInput> in, uint64_t max_runs, uint64_t expected_runs) {
    FigureContext ctx = fig_context_of(*pack_, "switches", base, in);
    FigureBudget budget = budget_for("switches", max_runs);
    fig_budget_calibrate(budget, 0);
    auto figure = plot_choice_bars(ctx, budget);
    EXPECT_EQ(budget.runs, expected_runs);
    return figure;
  };

  // Thirteen choices are never charted, equal answers pass the input over,
  // and a boolean needs one run: its "true" bar is the user's answer.
  auto flag = chart(inputs, kFigureMaxRuns, 2);
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->title, "The value for each choice of whether it is on");
  EXPECT_EQ(flag->caption,
            "The value for every choice of flag, every other input as you entered it (highlighted: your choice). "
            "true: 2; false: 1.");

  // The user's '  LT ' is the declared "lt": three runs for the others.
  std::vector<NamedInput> spaced = inputs_of(R"([["cmp", "  LT "], ["flag", true], ["many", "c0"], ["same", "a"]])");
  auto cmp = chart(spaced, 3, 3);
  ASSERT_TRUE(cmp);
  EXPECT_TRUE(cmp->caption.ends_with("(highlighted: your choice). lt: 2; le: 4; gt: 6; ge: 8.")) << cmp->caption;
  EXPECT_EQ(figxml::check_body(cmp->body), "");
  // The first and the last match are the same place, so no second bar is highlighted. The closing
  // quote in the search text keeps the grey class qop-b4 out.
  EXPECT_EQ(cmp->body.find("<rect class=\"qop-b\" "), cmp->body.rfind("<rect class=\"qop-b\" "));

  // Two runs left: the comparison (three needed) is passed over for the flag.
  auto fallback = chart(spaced, 2, 1);
  ASSERT_TRUE(fallback);
  EXPECT_TRUE(fallback->caption.starts_with("The value for every choice of flag,")) << fallback->caption;

  // A declaration without meaning: no x title, and nothing after "of ".
  FigureContext bare = fig_context_of(*pack_, "switches", base, spaced);
  // The meanings are cleared in this context's own specs, so the charts above are not affected.
  for (InputDecl& d : bare.input_specs) d.meaning.clear();
  FigureBudget budget = budget_for("switches");
  fig_budget_calibrate(budget, 0);
  auto unnamed = plot_choice_bars(bare, budget);
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->title, "The value for each choice of ");
  // The x title is the text drawn at y 326, as the fraction chart's shapes show, so without that
  // coordinate there is no title.
  EXPECT_EQ(unnamed->body.find("y=\"326\""), std::string::npos);
}

TEST_F(Planner, WholeNumberInputStaysOnWholeNumbersInsideFractionalBounds) {
  std::string text = fig_figures_json(*pack_, R"({"key": "whole_square", "inputs": {"n": 3}})", fake_clock);
  ASSERT_NE(text, "[]");
  // The recorded inputs cover probes and sweep alike, so the loop checks every run and not just
  // the points drawn. An empty record would let the loop pass without checking anything.
  ASSERT_FALSE(g_whole_inputs.empty());
  for (int64_t n : g_whole_inputs) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
  }
  auto list = json_parse(text);
  const std::string& caption = *list->items()[0].find_string("caption");
  // Six solutions from 1 to 6 mean that each whole number in the range is run into the plot once,
  // with no fractional or repeated samples.
  EXPECT_TRUE(caption.starts_with("Total as n runs from 1 to 6, every other input as you entered it (6 solutions)."))
      << caption;
}

TEST_F(Planner, BudgetCountsRunsStepsAndTime) {
  FigureBudget b = budget_for("square_area");
  // Each run now moves the fake clock by 5 ms, so the time limit can be worked out exactly.
  g_run_us = 5000;
  auto first = fig_budget_run(b, inputs_of(R"({"x": 2})"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(b.calibrated);
  EXPECT_EQ(b.run_cost, 2000u);  // a cheap run still costs 2000 steps
  EXPECT_EQ(b.steps_used, 2000u);
  // The allowance is 600 times the cost of a run: 600 times 2000 here, and 600 times 3000 for the
  // remembered run below.
  EXPECT_EQ(fig_budget_step_allowance(b), 1200000u);
  // Time is the tighter limit here, since the steps alone would admit hundreds of runs at 2000
  // each.
  EXPECT_EQ(fig_budget_runs_left(b), 49u);  // (250,000 - 5,000) / 5,000

  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": -1})")));  // refused by the capability
  // A refusal by the capability is an answer of its own kind and not a limit that was hit, yet the
  // run is still counted.
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.runs, 2u);
  // The first run sets the cost and is left out of the measured runs, so the one counted here is
  // the refused run.
  EXPECT_EQ(b.runs_measured, 1u);

  g_now_us += kFigureTimeUs;
  EXPECT_EQ(fig_budget_runs_left(b), 0u);
  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": 2})")));
  // A run that is not admitted is not counted either, so the number stays at 2.
  EXPECT_EQ(b.runs, 2u);

  // A maximum of 0 is raised to 1, so that the base run can still be made; the second run is then
  // turned away.
  FigureBudget one = budget_for("square_area", 0);
  EXPECT_EQ(one.max_runs, 1u);
  EXPECT_TRUE(fig_budget_run(one, inputs_of(R"({"x": 2})")));
  EXPECT_FALSE(fig_budget_run(one, inputs_of(R"({"x": 2})")));

  FigureBudget slow = budget_for("square_area", 5, 1000.0);
  fig_budget_calibrate(slow, 5000);
  // The allowance of 2250 steps is below the cost of a single run. Once one run's 5000 steps are
  // used, nothing more is admitted.
  EXPECT_EQ(fig_budget_step_allowance(slow), 2250u);
  slow.steps_used = 5000;
  EXPECT_FALSE(fig_budget_admits(slow));
  EXPECT_EQ(fig_budget_run_cap(slow), 5u);
  fig_budget_calibrate(slow, 20000);
  EXPECT_EQ(fig_budget_run_cap(slow), 400u);

  FigureBudget remembered = budget_for("square_area");
  fig_budget_calibrate(remembered, 3000);
  // A remembered run was paid for earlier, so it sets the cost without using up steps. 1,800,000
  // steps would hold 600 runs at 3000 each, so the maximum of 400 decides the runs left.
  EXPECT_EQ(remembered.steps_used, 0u);
  EXPECT_EQ(fig_budget_step_allowance(remembered), 1800000u);
  EXPECT_EQ(fig_budget_runs_left(remembered), 400u);

  g_now_us = 10;  // a clock reading before the start counts as no time
  FigureBudget early = budget_for("square_area");
  g_now_us = 5;
  // An unsigned difference of 5 and 10 would wrap round to a huge time and end the planning at
  // once, so it is held at 0.
  EXPECT_EQ(fig_budget_elapsed_us(early), 0u);
}

TEST_F(Planner, EachLimitedRunStopsAtItsShareOfTheSteps) {
  FigureBudget b = budget_for("slow_square");
  ASSERT_TRUE(fig_budget_run(b, inputs_of(R"({"x": 3})")));
  EXPECT_EQ(b.run_cost, 3000u);
  EXPECT_EQ(fig_budget_step_allowance(b), 1800000u);

  // The per-run limit is an eighth of the allowance: 225,000 steps.
  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": 4})")));
  EXPECT_TRUE(b.hit_limit);
  // The run is stopped at the first step past its limit, hence 225,001, and those steps are
  // charged although it gave no answer.
  EXPECT_EQ(b.steps_used, 3000u + 225001u);
  EXPECT_EQ(b.runs_measured, 1u);
  // The limit belongs to the one run. It must be lifted and the exceeded flag cleared afterwards,
  // or the next computation would start already stopped.
  EXPECT_EQ(step_budget.limit, UINT64_MAX);
  EXPECT_FALSE(budget_exceeded());

  ASSERT_TRUE(fig_budget_run(b, inputs_of(R"({"x": 2})")));
  // The flag speaks of the latest run only, so a run that finishes resets it.
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.steps_total, 225001u + 2000u);
  // The forecast uses the mean of the measured runs, the stopped one included: 227,001 / 2 is
  // 113,500 steps, and the 1,569,999 steps left hold 13 such runs. One slow value thus cuts the
  // forecast sharply.
  EXPECT_EQ(fig_budget_runs_left(b), (1800000u - 230001u) / (227001u / 2));
}

TEST_F(Planner, FlatOutputsWithChangingLabelsAreDrawnAsBandsOnly) {
  auto list = json_parse(fig_figures_json(*pack_, R"({"key": "banded", "inputs": {"x": 3}})", fake_clock));
  ASSERT_TRUE(list && !list->items().empty());
  const Json& figure = list->items()[0];
  EXPECT_EQ(*figure.find_string("title"), "The band as side length varies");
  const std::string& caption = *figure.find_string("caption");
  EXPECT_TRUE(caption.ends_with(" Shaded by the band: low, mid, high. Your inputs: x = 3.")) << caption;
  EXPECT_EQ(caption.find(" Marked:"), std::string::npos) << caption;
  const std::string& svg = *figure.find_string("svg");
  // With outputs that stay flat there is no curve to draw and no point to mark, so both the path
  // and the marker are missing. The three shades stand for the three bands in the caption.
  EXPECT_EQ(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("qop-m\""), std::string::npos);
  for (const char* shade : {"<rect class=\"qop-s\"", "<rect class=\"qop-s2\"", "<rect class=\"qop-s3\""}) {
    EXPECT_NE(svg.find(shade), std::string::npos) << shade;
  }
  EXPECT_EQ(figxml::check_document(svg), "");
}

// Answers only on a narrow stretch: the first pass finds two, the zoom pass
// fills the stretch in, and the plot is drawn over it alone.
TEST_F(Planner, ZoomPassFillsInANarrowStretchOfAnswers) {
  auto list = json_parse(fig_figures_json(*pack_, R"({"key": "narrow", "inputs": {"x": 3}})", fake_clock));
  ASSERT_TRUE(list && !list->items().empty());
  const std::string& caption = *list->items()[0].find_string("caption");
  // The 25 solutions lie about 0.012 apart. Spread from 0.75 to 5.25 as for square_area, 41 points
  // would lie 0.1125 apart, and at most three could fall in this stretch.
  EXPECT_EQ(caption,
            "Area of the square as x runs from 2.901 to 3.198, every other input as you entered it (25 solutions). "
            "Marked: your x = 3 gives area = 9. Your inputs: x = 3.");
  EXPECT_EQ(figxml::check_document(*list->items()[0].find_string("svg")), "");
}

// Answers only far from the entered whole number: the unit steps outward
// find them, and the plot steps outward until 16 points are defined.
TEST_F(Planner, WholeNumbersProbedOutwardStepByStep) {
  auto list = json_parse(fig_figures_json(*pack_, R"({"key": "gap", "inputs": {"n": 20}})", fake_clock));
  ASSERT_TRUE(list && !list->items().empty());
  const std::string& caption = *list->items()[0].find_string("caption");
  // From 20 to 47 there are 28 whole numbers, of which 16 have an answer and 12 do not. The sweep
  // ends where the sixteenth defined point is reached.
  EXPECT_EQ(caption,
            "Total as n runs from 20 to 47, every other input as you entered it (16 solutions). Values in this range "
            "where the inputs admit no answer (12 of 28) are left out. Marked: your n = 20 gives total = 400. Your "
            "inputs: n = 20.");
  EXPECT_EQ(figxml::check_document(*list->items()[0].find_string("svg")), "");
}

TEST_F(Planner, SlowValuesAreLeftOutOfTheLinePlot) {
  std::string text = fig_figures_json(*pack_, R"({"key": "slow_square", "inputs": {"x": 3}})", fake_clock);
  auto list = json_parse(text);
  ASSERT_TRUE(list && !list->items().empty()) << text;
  const std::string& caption = *list->items()[0].find_string("caption");
  // Nine values were tried: seven gave answers and two ran into the limit of a single run. The
  // caption words these apart from values that admit no answer, since a slow value may well have
  // one.
  EXPECT_EQ(caption,
            "Area of the square as x runs from 0.75 to 5.25, every other input as you entered it (7 solutions). 2 "
            "values that would take too long to compute here are left out. Marked: your x = 3 gives area = 9. Your "
            "inputs: x = 3.");
  EXPECT_EQ(figxml::check_document(*list->items()[0].find_string("svg")), "");
}

TEST_F(Planner, SeriesAnswerAndHeadlineOfTheWorkingRecord) {
  struct Case {
    const char* name;
    std::vector<OutcomeOutput> outputs;
    std::vector<OutputKey> series;
    std::string answer;
    std::optional<std::string> headline;
  };
  // The value is JSON text, so a text output needs its own quotes inside the string.
  auto out = [](const char* name, const char* value, const char* unit = "") {
    return OutcomeOutput{name, *json_parse(value), unit};
  };
  // This label has 45 characters. The answer line keeps the first 38 and adds three dots, and the
  // long part moves behind the short one.
  const std::string long_label = "\"a label that runs on and on to forty-five chx\"";
  // A second output joins the line plot only with the same unit and a similar size: 50 / 2 = 25 is
  // within 30, 70 / 2 = 35 is not. A list of five gives its first four entries as series, a list
  // of seven gives none, though the answer line shows four entries either way. A text cannot be
  // plotted, so a labelled primary becomes the headline and the next number is drawn.
  const Case cases[] = {
      {"same unit within 30",
       {out("area", "2", "m"), out("perimeter", "50", "m")},
       {{"area", {}}, {"perimeter", {}}},
       "area = 2 m;  perimeter = 50 m",
       {}},
      {"ratio 35",
       {out("area", "2", "m"), out("perimeter", "70", "m")},
       {{"area", {}}},
       "area = 2 m;  perimeter = 70 m",
       {}},
      {"other unit",
       {out("area", "2", "m"), out("perimeter", "50", "cm")},
       {{"area", {}}},
       "area = 2 m;  perimeter = 50 cm",
       {}},
      {"list of 5",
       {out("roots", "[1, 2, 3, 4, 5]")},
       {{"roots", 0}, {"roots", 1}, {"roots", 2}, {"roots", 3}},
       "roots = [1, 2, 3, 4, ...]",
       {}},
      {"list of 7", {out("roots", "[1, 2, 3, 4, 5, 6, 7]")}, {}, "roots = [1, 2, 3, 4, ...]", {}},
      {"first numeric without primary", {out("x", "1"), out("y", "2")}, {{"x", {}}}, "x = 1;  y = 2", {}},
      {"labelled primary, short",
       {out("area", "\"ok\""), out("perimeter", "4")},
       {{"perimeter", {}}},
       "area = ok;  perimeter = 4",
       "area"},
      {"labelled primary, long",
       {out("area", long_label.c_str()), out("perimeter", "4")},
       {{"perimeter", {}}},
       "perimeter = 4;  area = a label that runs on and on to forty-f...",
       "area"},
      {"headline skips forms and exact texts",
       {out("area", "1"), out("formula", "\"x^2\""), out("value_exact", "\"1/3\""), out("kind", "\"two real roots\"")},
       {{"area", {}}},
       "area = 1;  formula = x^2",
       "kind"},
  };
  for (const Case& c : cases) {
    Outcome base;
    base.code = qo::OutcomeCode::Solved;
    base.outputs = c.outputs;
    FigureContext ctx = fig_context_of(*pack_, "square_area", base, {});
    // The primary output comes from what the pack declares for the key, not from the outcome: it
    // is "area" even in the cases whose outputs have no area.
    EXPECT_EQ(ctx.primary, "area") << c.name;
    EXPECT_EQ(ctx.series, c.series) << c.name;
    EXPECT_EQ(ctx.answer, c.answer) << c.name;
    EXPECT_EQ(ctx.headline, c.headline) << c.name;
  }
}

// Nothing to vary: a small named table gets its value bars, and with no
// table the answer alone is the last fallback.
// A word has no number to vary: its growing prefixes are drawn, and the
// answers fill in while fewer than two figures exist.
TEST_F(Planner, WithoutVariedInputsAWordGrowsAndTheAnswersFillIn) {
  auto titles = [&](const char* request) {
    std::vector<std::string> out;
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    for (const Json& figure : list->items()) {
      out.push_back(*figure.find_string("title"));
      EXPECT_EQ(figxml::check_document(*figure.find_string("svg")), "");
    }
    return out;
  };
  EXPECT_EQ(titles(R"({"key": "tally", "inputs": {"word": "abba"}})"),
            (std::vector<std::string>{"The computed letter counts", "Letters for growing prefixes of word"}));
  EXPECT_EQ(g_calls, 4u);  // the base run and the prefixes of 1 to 3 letters
  // The run counter goes on across requests, so its check has to come before this one.
  EXPECT_EQ(titles(R"({"key": "tally", "inputs": {"word": "one"}})"),
            (std::vector<std::string>{"Letters for growing prefixes of word"}));
}

// Request texts cut short or with bytes changed: always a figure list, and
// every figure in it one well-formed document.
TEST_F(Planner, MangledRequestsStillGiveAFigureList) {
  const std::string seeds[] = {
      R"({"key": "square_area", "inputs": {"x": 3}, "budget": 12})",
      R"({"key": "fraction_op", "inputs": [["a", 3], ["b", 4], ["c", 5], ["d", 6], ["op", "+"]], "budget": 20})",
      R"({"key": "whole_square", "inputs": {"n": "3"}, "ms": 0.5})",
  };
  const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '0', '9', '-', 'e', '.', ' ', '\\', '\x01', '\xff'};
  // The fixed start value gives the same 600 texts on every run, so a failing text can be
  // reproduced.
  uint64_t state = 12345;
  auto next = [&] {
    // The product wraps at 64 bits by design. The low bits of such a generator repeat after short
    // cycles, so the shift keeps only the upper 31.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<size_t>(state >> 33);
  };
  for (int round = 0; round < 600; ++round) {
    std::string text = seeds[round % 3];
    if (round % 5 == 0) {
      // The new length is below the old one, so the text is always really shortened, possibly to
      // nothing.
      text.resize(next() % text.size());
    } else {
      // One to three bytes are replaced. Since C++17 the right side of an assignment is evaluated
      // first, so the replacement is drawn before its position and the sequence does not depend on
      // the compiler.
      for (int k = 0; k < 1 + round % 3; ++k) text[next() % text.size()] = replacements[next() % sizeof replacements];
    }
    std::string result = fig_figures_json(*pack_, text, fake_clock);
    auto list = json_parse(result);
    ASSERT_TRUE(list && list->is_array()) << text;
    ASSERT_LE(list->items().size(), 4u) << text;
    for (const Json& figure : list->items()) {
      ASSERT_TRUE(figure.find_string("svg")) << text;
      EXPECT_EQ(figxml::check_document(*figure.find_string("svg")), "") << text;
    }
  }
}

// Entered values at the edges of the double range: whatever can be drawn is
// one well-formed document with finite coordinates.
TEST_F(Planner, ExtremeValuesStillGiveWellFormedFigures) {
  struct Case {
    const char* x;
    bool line_plot;
  };
  // The square of 1e308 is beyond the largest double, about 1.8e308, and -1e308 is refused as
  // negative, while 1e15 gives 1e30, which fits. For 0 and -0 every multiple is 0 again, so their
  // sweep cannot come from scaling the value. The last entry is no number, and its marks would
  // have to be escaped wherever they are drawn.
  const Case cases[] = {{"\"1e308\"", false}, {"\"-1e308\"", false}, {"\"5e-324\"", false}, {"\"-0\"", true},
                        {"0", true},          {"\"1e15\"", true},    {"\"1e-300\"", true},  {"\"3 <m&>\"", false}};
  for (const Case& c : cases) {
    std::string request = std::string(R"({"key": "square_area", "inputs": {"x": )") + c.x + "}}";
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    ASSERT_TRUE(list && list->is_array()) << c.x;
    bool line_plot = false;
    for (const Json& figure : list->items()) {
      EXPECT_EQ(figxml::check_document(*figure.find_string("svg")), "") << c.x;
      // The line plot is recognised by the end of its title, because other figures may be present
      // without it.
      line_plot = line_plot || figure.find_string("title")->ends_with(" as side length varies");
    }
    EXPECT_EQ(line_plot, c.line_plot) << c.x;
  }
}

// ---- The work meter ----

// With the meter refusing (a stop was requested, or the computation's cap
// is spent) nothing is admitted, no run is left and planning ends with the
// figures that need no recomputation.
TEST_F(Planner, ARefusingMeterAdmitsNoRun) {
  FigureBudget b = budget_for("square_area");
  // This run shows that the budget itself still admits work, so the refusals below come from the
  // stop alone.
  ASSERT_TRUE(fig_budget_run(b, inputs_of(R"({"x": 2})")));
  std::atomic<bool> stop{true};
  budget_set_stop(&stop);
  EXPECT_FALSE(fig_budget_admits(b));
  EXPECT_EQ(fig_budget_runs_left(b), 0u);
  const size_t calls = g_calls;
  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": 3})")));
  EXPECT_EQ(g_calls, calls) << "the capability did not run";
  EXPECT_EQ(fig_figures_json(*pack_, R"({"key": "square_area", "inputs": {"x": 3}})", fake_clock), "[]")
      << "not even the base run";
  // The stop flag is a local variable, so the meter must let go of it before the test returns.
  // Clearing the exceeded state keeps the refusal from reaching later tests.
  budget_set_stop(nullptr);
  budget_clear_exceeded();
}

// A stop from another thread ends a long recomputation, and the planner's
// loop admits no further one.
TEST_F(Planner, AStopFromAnotherThreadEndsTheRecomputations) {
  FigureBudget b = budget_for("slow_square");
  // Calibrated as a run of a thousand million steps, so that a run in the
  // slow band is allowed to finish by its own limit.
  fig_budget_calibrate(b, 1000000000);
  auto recomputations = [&b]() -> std::optional<ScriptError> {
    while (fig_budget_admits(b)) fig_budget_run(b, inputs_of(R"({"x": 4})"));
    // This tells the two ways out of the loop apart: if the budget's own limits had ended it,
    // nothing would be returned and the comparison below would fail.
    if (meter_refuses()) return error_work_limit().error();
    return std::nullopt;
  };
  EXPECT_EQ(meter_checks::stopped_from_another_thread(recomputations), meter_checks::work_limit());
  // The count may also be 0, when the stop arrives before the first run is admitted.
  EXPECT_LE(b.runs, 1u) << "no run after the stop";
}

// Every recomputation is charged: under a cap of half what planning costs
// it makes fewer runs and fewer figures, under the whole cost the same.
TEST_F(Planner, EveryRecomputationIsCharged) {
  const char* request = R"({"key": "square_area", "inputs": {"x": 3}})";
  const uint64_t before = meter_reading();
  const std::string full = fig_figures_json(*pack_, request, fake_clock);
  const uint64_t cost = meter_reading() - before;
  const size_t runs = g_calls;
  // With more than 20 runs, half the cost is sure to run out in the middle of planning and not
  // within the base run.
  ASSERT_GT(runs, 20u);
  {
    g_calls = 0;
    MeterCap cap(cost / 2);
    EXPECT_NE(fig_figures_json(*pack_, request, fake_clock), full);
    EXPECT_LT(g_calls, runs);
    // The spent cap leaves the exceeded state set. It is cleared, and the cap's block closed, so
    // that the next plan starts fresh.
    budget_clear_exceeded();
  }
  g_calls = 0;
  // A cap of exactly the measured cost must be enough: using up the last unit is not yet a
  // refusal, so the plan and its runs are the same as without a cap.
  MeterCap cap(cost);
  EXPECT_EQ(fig_figures_json(*pack_, request, fake_clock), full);
  EXPECT_EQ(g_calls, runs);
}

}  // namespace
}  // namespace qo
