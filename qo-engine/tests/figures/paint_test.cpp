// Painters that need no recomputation: value bars and answers side by side.
#include "figures/paint.h"

#include <gtest/gtest.h>

#include "figures/xml.h"

namespace qo {
namespace {

// The result is dereferenced without a check, so callers must pass valid JSON text.
Json parse(std::string_view text) { return *json_parse(text); }

// The value comes second here, ahead of unit and label, unlike the order of the fields in
// FigureOutput. It is JSON text, so a string value needs its own quotes, as in "\"ok\"".
FigureOutput output(std::string name, std::string value, std::string unit = "", std::string label = "") {
  return FigureOutput{std::move(name), std::move(unit), std::move(label), parse(value)};
}

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

TEST(ValueBars, FirstSmallNamedTable) {
  FigureContext ctx;
  ctx.answer = "t = ...";
  // The second argument of plot_value_bars is the least number of numeric entries. With 2, the
  // table one is passed over because only a is a number. The pair re and im is passed over
  // although both parts are numbers. In counts, a and c are enough, and b is left out of the
  // drawing and the caption.
  ctx.outputs = {output("z", "{\"re\": 1, \"im\": 2}"), output("one", "{\"a\": 1, \"b\": \"x\"}"),
                 output("counts", "{\"a\": 1, \"b\": \"x\", \"c\": 3}", "kg", "counts by kind")};
  auto fig = plot_value_bars(ctx, 2);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The computed counts by kind");
  EXPECT_EQ(fig->caption, "Counts by kind for your inputs: a 1, c 3.");
  EXPECT_TRUE(contains(fig->body, ">a</text>") && contains(fig->body, ">c</text>"));
  EXPECT_FALSE(contains(fig->body, ">b</text>"));
  EXPECT_TRUE(contains(fig->body, ">Counts by kind (kg)</text>"));
  EXPECT_EQ(figxml::count(figxml::shapes(fig->body), "text.qop-mt 96,20 start 't = ...'"), 1u);
  EXPECT_EQ(figxml::check_body(fig->body), "");

  FigureContext only_one;
  only_one.outputs = {output("one", "{\"a\": 1, \"b\": \"x\"}")};
  // The same table is refused when two numbers are asked for and drawn when one is enough.
  EXPECT_FALSE(plot_value_bars(only_one, 2));
  EXPECT_TRUE(plot_value_bars(only_one, 1));
  std::string big = "{";
  // All 31 entries are numbers, so the minimum is met; the table is refused because it is too
  // large.
  for (int i = 0; i < 31; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  only_one.outputs = {output("big", big + "}")};
  EXPECT_FALSE(plot_value_bars(only_one, 1));
}

TEST(Answers, LargestGroupOfOneUnit) {
  FigureContext ctx;
  // The outputs are grouped by unit: x and y share m, t stands alone with s, and the text value
  // joins no group. An output without a label is captioned with its name, hence y (y).
  ctx.outputs = {output("x", "3", "m", "the distance"), output("t", "2", "s"), output("y", "4", "m"),
                 output("label", "\"ok\"")};
  auto fig = plot_answers(ctx, 2);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The computed values side by side");
  EXPECT_EQ(fig->caption, "Every answer of one unit for your inputs: x (the distance) = 3; y (y) = 4.");
  EXPECT_TRUE(contains(fig->body, ">Value (m)</text>"));

  // Three different units make three groups of one, too few when two values are wanted.
  ctx.outputs = {output("x", "3", "m"), output("t", "2", "s"), output("v", "4", "m/s")};
  EXPECT_FALSE(plot_answers(ctx, 2));
  // Equal sizes: the group whose first member comes first.
  auto single = plot_answers(ctx, 1);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->title, "The computed x");
  EXPECT_EQ(single->caption, "The answer for your inputs: x (x) = 3.");

  ctx.outputs.clear();
  // Only the first twelve are shown, so the caption ends with o11 = 12 and o12 is dropped. The
  // unit 1 means a plain number, and the axis title then carries no unit in brackets.
  for (int i = 0; i < 13; ++i) ctx.outputs.push_back(output("o" + std::to_string(i), std::to_string(i + 1), "1"));
  auto thirteen = plot_answers(ctx, 2);
  ASSERT_TRUE(thirteen);
  EXPECT_TRUE(contains(thirteen->caption, "o11 (o11) = 12."));
  EXPECT_FALSE(contains(thirteen->caption, "o12"));
  EXPECT_TRUE(contains(thirteen->body, ">Value</text>"));
}

TEST(ChoiceBars, SummaryAndOneSeriesChart) {
  // Numbers are written with four significant digits, so 1.5833333 becomes 1.583. A choice without
  // a result keeps its place in the list and says so.
  EXPECT_EQ(fig_choice_summary({"+", "-", "*"}, {1.5833333, std::nullopt, 0.625}),
            (std::vector<std::string>{"+: 1.583", "-: no answer", "*: 0.625"}));
  std::string body = fig_bar_chart_one({"a", "b", "c"}, {"", {1.0, 2.0, 3.0}}, true, 1, "X", "Y", "");
  // The highlighted bar (the second) in colour, the others in grey.
  std::vector<figxml::Element> bars = figxml::select(figxml::body_elements(body), "rect");
  std::vector<std::string> classes;
  for (const figxml::Element& bar : bars) {
    // The class prefix picks out the bars from other rectangles in the chart, and the order of the
    // classes is the order of the bars.
    if (bar.attr("class").starts_with("qop-b")) classes.push_back(bar.attr("class"));
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"qop-b4", "qop-b", "qop-b4"}));
  // With the flag off, the index 1 has no effect and no bar turns grey.
  std::string plain = fig_bar_chart_one({"a", "b"}, {"", {1.0, 2.0}}, false, 1, "", "", "");
  EXPECT_FALSE(contains(plain, "qop-b4"));
}

}  // namespace
}  // namespace qo
