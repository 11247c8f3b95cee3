// Heat maps of a table and of a matrix answer, and the region map over two
// varied inputs recomputed through a fixture pack.
#include "figures/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qo/figures/planner.h"
#include "figures/xml.h"
#include "qo/pack/native.h"
#include "fixture_inputs.h"

namespace qo {
namespace {

// The keys here must match those tested in region_dispatch, since every procedure is native and
// has no relations to fall back on. Output meanings matter too: they become figure titles, and m
// has an empty one on purpose to reach the title made from the symbol.
const char* kRegionPack = R"({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "region", "name": "Region", "primary": "state", "native": true,
   "inputs": [{"symbol": "a", "kind": "number", "type": "number"}, {"symbol": "b", "kind": "number", "type": "number"}],
   "outputs": [{"symbol": "state", "meaning": "state of the region"}, {"symbol": "sum", "meaning": "the sum"}]},
  {"key": "five", "name": "Five", "primary": "state", "native": true,
   "inputs": [{"symbol": "a", "kind": "number", "type": "number"}, {"symbol": "b", "kind": "number", "type": "number"}],
   "outputs": [{"symbol": "state", "meaning": "state"}]},
  {"key": "same", "name": "Same", "primary": "state", "native": true,
   "inputs": [{"symbol": "a", "kind": "number", "type": "number"}, {"symbol": "b", "kind": "number", "type": "number"}],
   "outputs": [{"symbol": "state", "meaning": "state"}]},
  {"key": "shapes", "name": "Shapes", "primary": "v", "native": true, "inputs": [],
   "outputs": [{"symbol": "v", "meaning": "the speeds"}, {"symbol": "m", "meaning": ""},
               {"symbol": "table", "meaning": "the counts"}]}
 ]})";

// Time stands still unless a test changes this, so a slow machine cannot use up a time allowance
// and alter which figures appear.
uint64_t g_now_us = 0;

uint64_t fake_clock() { return g_now_us; }

// "region" labels a + b as low, mid or high and refuses a = b = 3; "five"
// gives a label per value of a; "same" always answers true; "shapes" answers
// a list, a matrix and a small table.
NativeResult region_dispatch(std::string_view key, const InputMap& inputs) {
  // With a and b each running over 0 to 4 the sums go from 0 to 8, so all three labels occur. The
  // entered a = 1, b = 2 gives 3, which is low. The refused pair leaves one hole in the map.
  if (key == "region") {
    double a = qo::fixture::input_as<double>(inputs, "a");
    double b = qo::fixture::input_as<double>(inputs, "b");
    if (a == 3 && b == 3) return NativeRejected{"a: not here"};
    std::string state = a + b < 4 ? "low" : a + b < 7 ? "mid" : "high";
    return NativeOutputs{{{"state", Json::string(state)}, {"sum", Json::number(a + b)}}, 0.0};
  }
  // Handled before a is read below, because this procedure has no inputs.
  if (key == "shapes") {
    return NativeOutputs{{{"v", *json_parse("[1.5, 2.5]")},
                          {"m", *json_parse("[[1, 2], [3, 4]]")},
                          {"table", *json_parse(R"({"a": 1, "b": 2})")}},
                         0.0};
  }
  double a = qo::fixture::input_as<double>(inputs, "a");
  // The values 0 to 4 of a become L0 to L4, five different labels and so more than the three of
  // region.
  if (key == "five") return NativeOutputs{{{"state", Json::string("L" + std::to_string(static_cast<int>(a)))}}, 0.0};
  if (key == "same") return NativeOutputs{{{"state", Json::boolean(true)}}, 0.0};
  return NativeNotHandled{};
}

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

// Counts every position where the part starts, so overlapping matches would count separately; the
// tag and attribute pieces searched for here cannot overlap themselves.
size_t count_of(const std::string& body, std::string_view part) {
  size_t n = 0;
  for (size_t at = body.find(part); at != std::string::npos; at = body.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::vector<double>> table(size_t rows, size_t columns, double value) {
  return std::vector<std::vector<double>>(rows, std::vector<double>(columns, value));
}

std::vector<std::string> labels(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("L" + std::to_string(i));
  return out;
}

// Each cell with its shade (positive or negative, opacity by size) and
// value, then the row and column labels, in paint order.
TEST(HeatMap, OneRowTable) {
  // Opacity is 0.12 + 0.78 x size / largest size: 2 of 4 gives 0.51 and 4 of 4 gives 0.9, with the
  // sign shown by the class alone. Cells are 70 apart but drawn 69 wide, which leaves a thin gap,
  // and the texts sit at the cell's middle, 237 + 35 = 272.
  EXPECT_EQ(figxml::shapes(plot_heat_map({{2, -4}}, {"r"}, {"c1", "c2"}, "")),
            (std::vector<std::string>{
                "rect.qop-hp 237,52 69x69 opacity 0.51",
                "text.qop-ht 272,91.9 middle '2' size 14",
                "rect.qop-hn 307,52 69x69 opacity 0.9",
                "text.qop-ht 342,91.9 middle '-4' size 14",
                "text.qop-lt 232,91 end 'r' size 12",
                "text.qop-lt 272,137 middle 'c1' size 12",
                "text.qop-lt 342,137 middle 'c2' size 12",
            }));
}

TEST(HeatMap, CellsShadesAndTexts) {
  // Three columns of 70 are centred on the same x = 307 as the two columns above, so they start at
  // 202 and the last one at 342. The second row starts at 52 + 70 = 122.
  std::string two_by_three = plot_heat_map({{1, 2, 3}, {4, 5, 14}}, {}, {}, "x = 1");
  std::vector<std::string> shapes = figxml::shapes(two_by_three);
  EXPECT_EQ(figxml::count(shapes, "text.qop-mt 96,20 start 'x = 1'"), 1u);
  EXPECT_TRUE(
      figxml::has_run(shapes, {"rect.qop-hp 342,122 69x69 opacity 0.9", "text.qop-ht 377,161.9 middle '14' size 14"}));
  EXPECT_EQ(figxml::count(shapes, "text.qop-lt"), 0u);

  // A table of zeros has no largest size to divide by. Its cells must get the lowest shade, 0.12,
  // and count as positive.
  std::string zeros = plot_heat_map(table(2, 2, 0), {}, {}, "");
  EXPECT_EQ(count_of(zeros, "class=\"qop-hp\""), 4u);
  EXPECT_EQ(count_of(zeros, "fill-opacity=\"0.12\""), 4u);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Entries that are not finite become blank cells of the full 70 x 70 without a text, and they
  // stay out of the scale: were the infinity counted, 2 would not reach 0.90.
  std::string gaps = plot_heat_map({{nan, 2}, {-inf, 1}}, {}, {}, "");
  EXPECT_EQ(figxml::count(figxml::shapes(gaps), "rect.qop-f 237,52 70x70"), 1u);
  EXPECT_EQ(count_of(gaps, "class=\"qop-f\""), 2u);
  EXPECT_EQ(count_of(gaps, "<text"), 2u);
  EXPECT_TRUE(contains(gaps, "fill-opacity=\"0.90\""));  // 2 is the largest finite size
  EXPECT_EQ(figxml::check_body(gaps), "");

  // All 144 values of a 12 x 12 table are written, while one more column drops every value text,
  // not just those beyond a limit.
  EXPECT_EQ(count_of(plot_heat_map(table(12, 12, 1), {}, {}, ""), "class=\"qop-ht\""), 144u);
  EXPECT_EQ(count_of(plot_heat_map(table(12, 13, 1), {}, {}, ""), "class=\"qop-ht\""), 0u);
}

TEST(HeatMap, EveryFewLabelsOnLargeTables) {
  std::string twenty = plot_heat_map(table(20, 3, 1), labels(20), {"<first column>", "b", "c"}, "");
  // Every second row is labelled, L0, L2 and so on to L18, which makes 10. Row labels are the only
  // texts anchored at their end.
  EXPECT_EQ(count_of(twenty, "text-anchor=\"end\""), 10u);
  EXPECT_TRUE(contains(twenty, ">L18</text>"));
  EXPECT_FALSE(contains(twenty, ">L19</text>"));
  EXPECT_TRUE(contains(twenty, ">..</text>"));  // cells 12.7 wide leave room for two characters
  EXPECT_EQ(figxml::check_body(twenty), "");
  // Long labels lose their beginning and keep the tail: eight characters remain, two dots and six
  // of the label. The escaped > counts as one of them, so the cut comes before the escaping. A
  // list with fewer labels than columns is accepted.
  EXPECT_TRUE(contains(plot_heat_map(table(2, 3, 1), {}, {"<first column>"}, ""), ">..olumn&gt;</text>"));

  std::string forty = plot_heat_map(table(40, 40, -2), labels(40), labels(40), "");
  // Every third label of 40 is drawn, 0, 3 and so on to 39, which makes 14.
  EXPECT_EQ(count_of(forty, "text-anchor=\"end\""), 14u);
  // Cell values are anchored in the middle just like column labels, so this count also shows that
  // no value text was drawn.
  EXPECT_EQ(count_of(forty, "text-anchor=\"middle\""), 14u);
  EXPECT_EQ(figxml::check_body(forty), "");

  // A first row without entries draws nothing yet stays well-formed.
  EXPECT_EQ(figxml::check_body(plot_heat_map({{}}, {"a"}, {"b"}, "")), "");
}

TEST(MatrixHeatMap, FirstMatrixOutputThatIsNoEdgeList) {
  auto output = [](std::string name, std::string value, std::string label = "") {
    return FigureOutput{std::move(name), "", std::move(label), *json_parse(value)};
  };
  FigureContext ctx;
  ctx.answer = "m = ...";
  // The first output is passed over as a single cell and the second as an edge list. The numbers
  // of edges alone do not decide that: the shapes procedure returns the same ones as m, and there
  // they are drawn.
  ctx.outputs = {output("single", "[[5]]"), output("edges", "[[1, 2], [3, 4]]"),
                 output("m", "[[1, 2]]", "the product matrix")};
  auto fig = plot_matrix_heat_map(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The product matrix, as computed (1 x 2)");
  EXPECT_EQ(fig->caption, "Each cell is one entry of m for your inputs (row by row; shade by size and sign).");
  // One row label and two column labels, drawn although the output brings no names for its rows
  // and columns.
  EXPECT_EQ(count_of(fig->body, "class=\"qop-lt\""), 3u);
  EXPECT_EQ(figxml::check_body(fig->body), "");

  // With m gone, the list does not stand in for it, since it has one dimension only.
  ctx.outputs = {output("single", "[[5]]"), output("edges", "[[1, 2], [3, 4]]"), output("list", "[1, 2]")};
  EXPECT_FALSE(plot_matrix_heat_map(ctx));
}

// Loads the pack once for the whole suite and shares it, so tests must not change it. Each test
// takes its own budget, context and varied inputs from the helpers, which agree with one another:
// a = 1 and b = 2 lie on the grid and give low.
class TwoInputGrid : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = pack_load(kRegionPack);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    pack_ = new Pack(std::move(*loaded));
    // The JSON only declares the procedures native. The function that answers them has to be
    // attached before a budget is started on the pack.
    pack_->native = region_dispatch;
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }
  void SetUp() override { g_now_us = 1000000; }
  // Calibration is not counted in budget.runs, so a test can compare that count directly with the
  // number of grid cells.
  static FigureBudget budget_for(const char* key, uint64_t max_runs) {
    FigureBudget budget = fig_budget_start(*pack_, key, std::nullopt, max_runs, std::nullopt, fake_clock);
    fig_budget_calibrate(budget, 2000);
    return budget;
  }
  static VariedInput varied(std::string name, double value) {
    VariedInput v;
    v.name = name;
    v.label = name;
    v.value = value;
    // Five values for each input make the 5 x 5 grid that the run limits 24 and 25 below are built
    // around.
    v.values = std::vector<double>{0, 1, 2, 3, 4};
    // Names the output whose labels are mapped; without it the grid is declined.
    v.label_output = "state";
    return v;
  }
  static FigureContext context() {
    FigureContext ctx;
    ctx.answer = "state = low";
    ctx.inputs = {{"a", 1.0}, {"b", 2.0}};
    ctx.outputs = {FigureOutput{"state", "", "state of the region", Json::string("low")}};
    return ctx;
  }
  static Pack* pack_;
};

Pack* TwoInputGrid::pack_ = nullptr;

TEST_F(TwoInputGrid, RegionsOfTheWatchedLabel) {
  FigureBudget budget = budget_for("region", 400);
  auto fig = plot_two_input_grid(budget, context(), varied("a", 1), varied("b", 2));
  ASSERT_TRUE(fig);
  // Every cell is run, including the entered pair and the refused one, though the caption counts
  // only the 24 that gave an answer.
  EXPECT_EQ(budget.runs, 25u);
  EXPECT_EQ(fig->title, "State of the region over a and b");
  EXPECT_EQ(fig->caption,
            "State of the region for 24 5 x 5 combinations of a and b around your inputs (the other inputs as "
            "entered); the ring marks your inputs, which give low. Blank cells admit no answer.");
  // Axes from -0.24 to 4.24: the outer cells are clipped to the plot area.
  std::vector<std::string> shapes = figxml::shapes(fig->body);
  // One unit of a spans 408 / 4.48 = 91.07, so the clipped cell from -0.24 to 0.5 is 67.4 wide.
  // The three corners checked have a + b = 0, 4 and 8, that is low, mid and high, each with its
  // own class. Larger b lies higher up, at smaller y.
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b 96,239.3 67.4x38.7"), 1u);
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b2 436.6,239.3 67.4x38.7"), 1u);
  EXPECT_EQ(figxml::count(shapes, "rect.qop-b3 436.6,44 67.4x38.7"), 1u);
  // No cell where a = b = 3 is refused.
  for (const figxml::Element& cell : figxml::select(figxml::body_elements(fig->body), "rect"))
    EXPECT_FALSE(cell.num("x") == 345.5 && cell.num("y") == 82.7);
  // The ring and the dot over the cell of the inputs as entered.
  EXPECT_TRUE(figxml::has_run(shapes, {"circle.qop-k 208.9,161 r8", "circle.qop-m 208.9,161 r4"}));
  EXPECT_TRUE(contains(fig->body, ">low</text>") && contains(fig->body, ">mid</text>") &&
              contains(fig->body, ">high</text>"));
  // The cells lie under the frame.
  EXPECT_LT(fig->body.find("<rect class=\"qop-b\""), fig->body.find("<line"));
  // The frame is painted after the cells, so their clipped edges do not cover it.
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST_F(TwoInputGrid, DeclinesWithoutRoomOrRegions) {
  // The full cost of 25 runs is checked before the first one. A grid that cannot be finished
  // spends nothing and leaves the budget to other figures.
  FigureBudget short_budget = budget_for("region", 24);
  EXPECT_FALSE(plot_two_input_grid(short_budget, context(), varied("a", 1), varied("b", 2)));
  EXPECT_EQ(short_budget.runs, 0u);

  FigureBudget just_enough = budget_for("region", 25);
  EXPECT_TRUE(plot_two_input_grid(just_enough, context(), varied("a", 1), varied("b", 2)));

  // Here the runs are affordable and the labels decide: five different ones are too many for a
  // region map, and the single one of the next case leaves no border to show.
  FigureBudget five = budget_for("five", 400);
  EXPECT_FALSE(plot_two_input_grid(five, context(), varied("a", 1), varied("b", 2)));

  FigureBudget same = budget_for("same", 400);
  EXPECT_FALSE(plot_two_input_grid(same, context(), varied("a", 1), varied("b", 2)));

  VariedInput unwatched = varied("a", 1);
  // Only the first input loses its watched output; the second still names state, and that is not
  // enough.
  unwatched.label_output.reset();
  FigureBudget region = budget_for("region", 400);
  EXPECT_FALSE(plot_two_input_grid(region, context(), unwatched, varied("b", 2)));
}

TEST_F(TwoInputGrid, PlannerMapsTheRegionsOfTwoNumbers) {
  FigurePlanRequest request;
  request.key = "region";
  request.inputs = {{"a", 1.0}, {"b", 2.0}};
  std::vector<std::string> titles;
  // The planner gets no context, only the key and the inputs, so this covers the whole way from
  // solving the procedure to the finished documents.
  for (const Figure& f : fig_plan_figures(*pack_, request, std::nullopt, fake_clock)) {
    titles.push_back(f.title);
    EXPECT_EQ(figxml::check_document(f.svg), "") << f.title;
  }
  // The grid comes after the first line plot and before the further one.
  EXPECT_EQ(titles, (std::vector<std::string>{"The sum as b varies", "State of the region over b and a",
                                              "The sum as a varies"}));
}

// Of the kinds that read the answer's shapes only the first two that apply
// are drawn: the list and the matrix, not the table.
TEST_F(TwoInputGrid, PlannerDrawsEntriesAndMatrixBeforeValueBars) {
  FigurePlanRequest request;
  request.key = "shapes";
  std::vector<std::string> titles;
  for (const Figure& f : fig_plan_figures(*pack_, request, std::nullopt, fake_clock)) {
    titles.push_back(f.title);
    EXPECT_EQ(figxml::check_document(f.svg), "") << f.title;
  }
  // The first title is built from the output's meaning; m has none, so its symbol is used instead.
  EXPECT_EQ(titles, (std::vector<std::string>{"The speeds, as computed", "The computed m (2 x 2)"}));
}

}  // namespace
}  // namespace qo
