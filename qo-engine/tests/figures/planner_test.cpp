// The figure planner and its budget over a small fixture pack whose native
// procedures are written here; the clock is a fake one the procedures move.
#include "qo/figures/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "figures/paint.h"
#include "meter_checks.h"
#include "qo/runtime/error.h"
#include "figures/xml.h"
#include "fixture_inputs.h"

namespace qo {
namespace {

const char* kFigurePack = R"({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "square_area", "name": "Square", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"},
               {"symbol": "perimeter", "kind": "number", "meaning": "perimeter"}]},
  {"key": "fraction_op", "name": "Fractions", "primary": "value", "native": true,
   "inputs": [{"symbol": "a", "type": "number"}, {"symbol": "b", "type": "number"},
              {"symbol": "c", "type": "number"}, {"symbol": "d", "type": "number"},
              {"symbol": "op", "type": "choice", "choices": ["+", "-", "*", "/"], "meaning": "the operation"}],
   "outputs": [{"symbol": "value", "kind": "number", "meaning": "the result as a decimal"}]},
  {"key": "whole_square", "name": "Whole square", "primary": "total", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "number of items", "min": 0.5, "max": 6.5}],
   "outputs": [{"symbol": "total", "kind": "number", "meaning": "total"}]},
  {"key": "slow_square", "name": "Slow square", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "switches", "name": "Switches", "primary": "y", "native": true,
   "inputs": [{"symbol": "many", "type": "choice", "meaning": "one of many",
               "choices": ["c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12"]},
              {"symbol": "same", "type": "choice", "choices": ["a", "b"], "meaning": "no effect"},
              {"symbol": "flag", "type": "boolean", "meaning": "Whether it is on"},
              {"symbol": "cmp", "type": "choice", "choices": ["lt", "le", "gt", "ge"], "meaning": "The comparison"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value"}]},
  {"key": "banded", "name": "Banded", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "a constant"},
               {"symbol": "band", "meaning": "the band"}]},
  {"key": "narrow", "name": "Narrow", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "gap", "name": "Gap", "primary": "total", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "total", "kind": "number", "meaning": "total"}]},
  {"key": "tally", "name": "Tally", "primary": "n", "native": true,
   "inputs": [{"symbol": "word", "type": "text", "meaning": "a word"}],
   "outputs": [{"symbol": "counts", "meaning": "letter counts"}, {"symbol": "n", "kind": "number", "meaning": "letters"}]},
  {"key": "refuse_all", "name": "Refuse", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number"}], "outputs": [{"symbol": "y"}]},
  {"key": "step_at_7", "name": "Step at 7", "primary": "y", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the step"}]},
  {"key": "step_at_13", "name": "Step at 13", "primary": "y", "native": true,
   "inputs": [{"symbol": "n", "type": "integer", "meaning": "the count"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the step"}]},
  {"key": "halves", "name": "Halves", "primary": "area", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "side length"}],
   "outputs": [{"symbol": "area", "kind": "number", "meaning": "area of the square"}]},
  {"key": "beyond_2_5", "name": "Beyond 2.5", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "the position"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the mark"}]},
  {"key": "beyond_5", "name": "Beyond 5", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "type": "number", "meaning": "the position"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "past the mark"}]},
  {"key": "mixed", "name": "Mixed", "primary": "state", "native": true,
   "inputs": [{"symbol": "a", "required": false}, {"symbol": "b", "required": false},
              {"symbol": "c", "required": false}, {"symbol": "d", "required": false},
              {"symbol": "e", "required": false}, {"symbol": "f", "required": false},
              {"symbol": "g", "required": false}, {"symbol": "h", "required": false},
              {"symbol": "i", "required": false}, {"symbol": "j", "required": false},
              {"symbol": "k", "required": false}, {"symbol": "l", "required": false},
              {"symbol": "t", "type": "text", "required": false, "meaning": "the route"},
              {"symbol": "v", "type": "vector", "required": false, "meaning": "the weights"},
              {"symbol": "m", "type": "matrix", "required": false, "meaning": "the grid"}],
   "outputs": [{"symbol": "state", "meaning": "the state"}]}
 ]})";

// Counts `n` steps as counted operations do; false once the work limit
// refuses one.
bool count_steps(uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    if (!step_allowed()) return false;
  }
  return true;
}

uint64_t g_now_us = 0;
uint64_t g_run_us = 0;
size_t g_calls = 0;
std::vector<int64_t> g_whole_inputs;

uint64_t fake_clock() { return g_now_us; }

double number_in(const InputMap& inputs, const char* name) { return qo::fixture::input_as<double>(inputs, name); }

// A short label that changes whenever any input does, and no number: every
// input it is probed on scores exactly 1, so probing order is kept.
std::string mixed_state(const InputMap& inputs) {
  std::string all;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
    if (auto it = inputs.find(name); it != inputs.end()) all += std::to_string(std::get<double>(it->second)) + ";";
  }
  if (auto it = inputs.find("t"); it != inputs.end()) all += std::get<std::string>(it->second) + ";";
  if (auto it = inputs.find("v"); it != inputs.end()) {
    for (double x : std::get<std::vector<double>>(it->second)) all += std::to_string(x) + ",";
  }
  if (auto it = inputs.find("m"); it != inputs.end()) {
    for (const auto& row : std::get<std::vector<std::vector<double>>>(it->second)) {
      for (double x : row) all += std::to_string(x) + ",";
    }
  }
  return "state " + std::to_string(std::hash<std::string>{}(all) % 1000000007u);
}

NativeResult fixture_dispatch(std::string_view key, const InputMap& inputs) {
  ++g_calls;
  g_now_us += g_run_us;
  if (key == "square_area") {
    double x = number_in(inputs, "x");
    if (x < 0) return NativeRejected{"x: must not be negative"};
    return NativeOutputs{{{"area", Json::number(x * x)}, {"perimeter", Json::number(4 * x)}}, 0.0};
  }
  if (key == "fraction_op") {
    double p = number_in(inputs, "a") / number_in(inputs, "b");
    double q = number_in(inputs, "c") / number_in(inputs, "d");
    const std::string& op = qo::fixture::input_as<std::string>(inputs, "op");
    double v = op == "+" ? p + q : op == "-" ? p - q : op == "*" ? p * q : p / q;
    return NativeOutputs{{{"value", Json::number(v)}}, 0.0};
  }
  if (key == "whole_square") {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    g_whole_inputs.push_back(n);
    return NativeOutputs{{{"total", Json::number(n * n)}}, 0.0};
  }
  if (key == "slow_square") {
    // 1000 counted steps per unit of x, and a band of inputs that would take
    // far longer than any figure may wait.
    double x = number_in(inputs, "x");
    if (!count_steps(x > 3.5 && x < 4.5 ? 1000000000 : static_cast<uint64_t>(1000 * x))) {
      return NativeRejected{"work limit"};
    }
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key == "switches") {
    const std::string& cmp = qo::fixture::input_as<std::string>(inputs, "cmp");
    double rank = cmp == "lt" ? 1 : cmp == "le" ? 2 : cmp == "gt" ? 3 : 4;
    return NativeOutputs{{{"y", Json::number((qo::fixture::input_as<bool>(inputs, "flag") ? 2 : 1) * rank)}}, 0.0};
  }
  if (key == "banded") {
    double x = number_in(inputs, "x");
    const char* band = x < 2 ? "low" : x < 4 ? "mid" : "high";
    return NativeOutputs{{{"y", Json::number(1.0)}, {"band", Json::string(band)}}, 0.0};
  }
  if (key == "narrow") {
    double x = number_in(inputs, "x");
    if (x < 2.9 || x > 3.2) return NativeRejected{"x: outside 2.9 to 3.2"};
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key == "gap") {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    if (n != 20 && n < 33) return NativeRejected{"n: no answer here"};
    return NativeOutputs{{{"total", Json::number(n * n)}}, 0.0};
  }
  if (key == "tally") {
    const std::string& word = qo::fixture::input_as<std::string>(inputs, "word");
    Json n = Json::number(static_cast<int64_t>(word.size()));
    if (word == "one") return NativeOutputs{{{"n", n}}, 0.0};
    return NativeOutputs{{{"counts", *json_parse(R"({"a": 2, "b": 1, "note": "x"})")}, {"n", n}}, 0.0};
  }
  if (key == "refuse_all") return NativeRejected{"x: never"};
  if (key == "halves") {
    double x = number_in(inputs, "x");
    if (2 * x != std::trunc(2 * x)) return NativeRejected{"x: a whole or half number"};
    return NativeOutputs{{{"area", Json::number(x * x)}}, 0.0};
  }
  if (key.starts_with("beyond_")) {
    double x = number_in(inputs, "x");
    return NativeOutputs{{{"y", Json::number(x > (key == "beyond_5" ? 5.0 : 2.5) ? 2.0 : 1.0)}}, 0.0};
  }
  if (key.starts_with("step_at_")) {
    int64_t n = qo::fixture::input_as<int64_t>(inputs, "n");
    g_whole_inputs.push_back(n);
    return NativeOutputs{{{"y", Json::number(n >= (key == "step_at_7" ? 7 : 13) ? 2.0 : 1.0)}}, 0.0};
  }
  if (key == "mixed") return NativeOutputs{{{"state", Json::string(mixed_state(inputs))}}, 0.0};
  return NativeNotHandled{};
}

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

class Planner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = pack_load(kFigurePack);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    pack_ = new Pack(std::move(*loaded));
    pack_->native = fixture_dispatch;
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }
  void SetUp() override {
    g_now_us = 1000000;
    g_run_us = 0;
    g_calls = 0;
    g_whole_inputs.clear();
    fig_remember_run(Json(), Outcome{}, 0);
  }
  static std::vector<NamedInput> inputs_of(const std::string& json) {
    return fig_read_request(*json_parse("{\"inputs\": " + json + "}")).inputs;
  }
  static FigureBudget budget_for(const std::string& key, uint64_t max_runs = kFigureMaxRuns,
                                 std::optional<double> ms = std::nullopt) {
    return fig_budget_start(*pack_, key, std::nullopt, max_runs, ms, fake_clock);
  }
  static Pack* pack_;
};

Pack* Planner::pack_ = nullptr;

TEST_F(Planner, RequestFieldsAndTheirFallbacks) {
  struct Case {
    const char* budget;
    uint64_t expected;
  };
  const Case budgets[] = {{"0", 1},       {"-5", 400},   {"2.5", 400}, {"1e3", 400},
                          {"\"7\"", 400}, {"1000", 400}, {"7", 7},     {"99999999999999999999999", 400}};
  for (const Case& c : budgets) {
    auto request = json_parse(std::string("{\"budget\": ") + c.budget + "}");
    EXPECT_EQ(fig_read_request(*request).max_runs, c.expected) << c.budget;
  }
  for (const char* ms : {"0", "-3", "\"5\""}) {
    EXPECT_FALSE(fig_read_request(*json_parse(std::string("{\"ms\": ") + ms + "}")).ms) << ms;
  }
  EXPECT_EQ(fig_read_request(*json_parse("{\"ms\": 2.5}")).ms, 2.5);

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
  std::string many = "[";
  for (int i = 0; i < 70; ++i) many += std::string(i ? "," : "") + "[\"v" + std::to_string(i) + "\", 1]";
  EXPECT_EQ(inputs_of(many + "]").size(), 64u);
}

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
  EXPECT_EQ(*list->items()[1].find_string("slug"), "square-area-live-2");
  EXPECT_EQ(*list->items()[1].find_string("title"), "The computed values side by side");
  const Json& figure = list->items()[0];
  ASSERT_EQ(figure.members().size(), 4u);
  EXPECT_EQ(figure.members()[0].first, "slug");
  EXPECT_EQ(*figure.find_string("slug"), "square-area-live-1");
  EXPECT_EQ(*figure.find_string("title"), "Area of the square as side length varies");
  const std::string& caption = *figure.find_string("caption");
  EXPECT_TRUE(caption.starts_with("Area of the square as x runs from ")) << caption;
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
  fig_figures_json(*pack_, request, fake_clock);
  size_t without_memo = g_calls;

  Outcome base = run(*pack_, "square_area", inputs_of(R"({"x": 3})"), std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved);
  fig_remember_run(*json_parse(R"({"inputs": {"x": 3}, "key": "square_area", "budget": 5})"), base, 10);
  g_calls = 0;
  std::string with_memo = fig_figures_json(*pack_, request, fake_clock);
  EXPECT_EQ(g_calls, without_memo - 1);
  EXPECT_NE(with_memo, "[]");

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
  fig_budget_calibrate(budget, 0);
  auto figure = plot_choice_bars(ctx, budget);
  ASSERT_TRUE(figure);
  EXPECT_EQ(budget.runs, 3u);
  EXPECT_EQ(figure->title, "The result as a decimal for each choice of the operation");
  EXPECT_EQ(figure->caption,
            "The result as a decimal for every choice of op, every other input as you entered it (highlighted: your "
            "choice). +: 1.583; -: -0.08333; *: 0.625; /: 0.9.");
  EXPECT_EQ(figxml::shapes(figure->body), kFractionChoiceShapes);

  std::vector<Figure> figures;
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
  EXPECT_EQ(short_budget.runs, 0u);
}

// Dividing by a zero fraction gives no answer: that bar is left empty and
// the caption says so.
TEST_F(Planner, ChoiceWithoutAnAnswerKeepsItsPlace) {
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
  for (size_t at = figure->body.find("<rect class=\"qop-b"); at != std::string::npos;
       at = figure->body.find("<rect class=\"qop-b", at + 1)) {
    ++bars;
  }
  EXPECT_EQ(bars, 3u);
  EXPECT_NE(figure->body.find(">/</text>"), std::string::npos);  // the empty bar keeps its label
  EXPECT_EQ(figxml::check_body(figure->body), "");
}

TEST_F(Planner, ChoiceBarsPickTheFirstInputThatQualifies) {
  std::vector<NamedInput> inputs = inputs_of(R"([["many", "c0"], ["same", "a"], ["flag", true], ["cmp", "lt"]])");
  Outcome base = run(*pack_, "switches", inputs, std::nullopt);
  ASSERT_EQ(base.code, qo::OutcomeCode::Solved) << base.message;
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
  EXPECT_EQ(cmp->body.find("<rect class=\"qop-b\" "), cmp->body.rfind("<rect class=\"qop-b\" "));

  // Two runs left: the comparison (three needed) is passed over for the flag.
  auto fallback = chart(spaced, 2, 1);
  ASSERT_TRUE(fallback);
  EXPECT_TRUE(fallback->caption.starts_with("The value for every choice of flag,")) << fallback->caption;

  // A declaration without meaning: no x title, and nothing after "of ".
  FigureContext bare = fig_context_of(*pack_, "switches", base, spaced);
  for (InputDecl& d : bare.input_specs) d.meaning.clear();
  FigureBudget budget = budget_for("switches");
  fig_budget_calibrate(budget, 0);
  auto unnamed = plot_choice_bars(bare, budget);
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->title, "The value for each choice of ");
  EXPECT_EQ(unnamed->body.find("y=\"326\""), std::string::npos);
}

TEST_F(Planner, WholeNumberInputStaysOnWholeNumbersInsideFractionalBounds) {
  std::string text = fig_figures_json(*pack_, R"({"key": "whole_square", "inputs": {"n": 3}})", fake_clock);
  ASSERT_NE(text, "[]");
  ASSERT_FALSE(g_whole_inputs.empty());
  for (int64_t n : g_whole_inputs) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
  }
  auto list = json_parse(text);
  const std::string& caption = *list->items()[0].find_string("caption");
  EXPECT_TRUE(caption.starts_with("Total as n runs from 1 to 6, every other input as you entered it (6 solutions)."))
      << caption;
}

TEST_F(Planner, BudgetCountsRunsStepsAndTime) {
  FigureBudget b = budget_for("square_area");
  g_run_us = 5000;
  auto first = fig_budget_run(b, inputs_of(R"({"x": 2})"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(b.calibrated);
  EXPECT_EQ(b.run_cost, 2000u);  // a cheap run still costs 2000 steps
  EXPECT_EQ(b.steps_used, 2000u);
  EXPECT_EQ(fig_budget_step_allowance(b), 1200000u);
  EXPECT_EQ(fig_budget_runs_left(b), 49u);  // (250,000 - 5,000) / 5,000

  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": -1})")));  // refused by the capability
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.runs, 2u);
  EXPECT_EQ(b.runs_measured, 1u);

  g_now_us += kFigureTimeUs;
  EXPECT_EQ(fig_budget_runs_left(b), 0u);
  EXPECT_FALSE(fig_budget_run(b, inputs_of(R"({"x": 2})")));
  EXPECT_EQ(b.runs, 2u);

  FigureBudget one = budget_for("square_area", 0);
  EXPECT_EQ(one.max_runs, 1u);
  EXPECT_TRUE(fig_budget_run(one, inputs_of(R"({"x": 2})")));
  EXPECT_FALSE(fig_budget_run(one, inputs_of(R"({"x": 2})")));

  FigureBudget slow = budget_for("square_area", 5, 1000.0);
  fig_budget_calibrate(slow, 5000);
  EXPECT_EQ(fig_budget_step_allowance(slow), 2250u);
  slow.steps_used = 5000;
  EXPECT_FALSE(fig_budget_admits(slow));
  EXPECT_EQ(fig_budget_run_cap(slow), 5u);
  fig_budget_calibrate(slow, 20000);
  EXPECT_EQ(fig_budget_run_cap(slow), 400u);

  FigureBudget remembered = budget_for("square_area");
  fig_budget_calibrate(remembered, 3000);
  EXPECT_EQ(remembered.steps_used, 0u);
  EXPECT_EQ(fig_budget_step_allowance(remembered), 1800000u);
  EXPECT_EQ(fig_budget_runs_left(remembered), 400u);

  g_now_us = 10;  // a clock reading before the start counts as no time
  FigureBudget early = budget_for("square_area");
  g_now_us = 5;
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
  EXPECT_EQ(b.steps_used, 3000u + 225001u);
  EXPECT_EQ(b.runs_measured, 1u);
  EXPECT_EQ(step_budget.limit, UINT64_MAX);
  EXPECT_FALSE(budget_exceeded());

  ASSERT_TRUE(fig_budget_run(b, inputs_of(R"({"x": 2})")));
  EXPECT_FALSE(b.hit_limit);
  EXPECT_EQ(b.steps_total, 225001u + 2000u);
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
  auto out = [](const char* name, const char* value, const char* unit = "") {
    return OutcomeOutput{name, *json_parse(value), unit};
  };
  const std::string long_label = "\"a label that runs on and on to forty-five chx\"";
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
  uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<size_t>(state >> 33);
  };
  for (int round = 0; round < 600; ++round) {
    std::string text = seeds[round % 3];
    if (round % 5 == 0) {
      text.resize(next() % text.size());
    } else {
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

// Entered values at the edges of the double range: whatever can be drawn is
// one well-formed document with finite coordinates.
TEST_F(Planner, ExtremeValuesStillGiveWellFormedFigures) {
  struct Case {
    const char* x;
    bool line_plot;
  };
  const Case cases[] = {{"\"1e308\"", false}, {"\"-1e308\"", false}, {"\"5e-324\"", false}, {"\"-0\"", true},
                        {"0", true},          {"\"1e15\"", true},    {"\"1e-300\"", true},  {"\"3 <m&>\"", false}};
  for (const Case& c : cases) {
    std::string request = std::string(R"({"key": "square_area", "inputs": {"x": )") + c.x + "}}";
    auto list = json_parse(fig_figures_json(*pack_, request, fake_clock));
    ASSERT_TRUE(list && list->is_array()) << c.x;
    bool line_plot = false;
    for (const Json& figure : list->items()) {
      EXPECT_EQ(figxml::check_document(*figure.find_string("svg")), "") << c.x;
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
    if (meter_refuses()) return error_work_limit().error();
    return std::nullopt;
  };
  EXPECT_EQ(meter_checks::stopped_from_another_thread(recomputations), meter_checks::work_limit());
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
  ASSERT_GT(runs, 20u);
  {
    g_calls = 0;
    MeterCap cap(cost / 2);
    EXPECT_NE(fig_figures_json(*pack_, request, fake_clock), full);
    EXPECT_LT(g_calls, runs);
    budget_clear_exceeded();
  }
  g_calls = 0;
  MeterCap cap(cost);
  EXPECT_EQ(fig_figures_json(*pack_, request, fake_clock), full);
  EXPECT_EQ(g_calls, runs);
}

}  // namespace
}  // namespace qo
