// The entries plot: its two forms, the walk over related lists, and bodies
// that stay well-formed whatever the numbers.
#include "figures/entries.h"
#include "figures/plot.h"

#include <gtest/gtest.h>

#include "figures/xml.h"

namespace qo {
namespace {

// The value is given as JSON text and must parse. It comes second here but last in FigureOutput,
// so that unit and label can be left out.
FigureOutput output(std::string name, std::string value, std::string unit = "", std::string label = "") {
  return FigureOutput{std::move(name), std::move(unit), std::move(label), *json_parse(value)};
}

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

// The search resumes one character after each hit, so overlapping matches would count separately.
size_t count_of(const std::string& body, std::string_view part) {
  size_t n = 0;
  for (size_t at = body.find(part); at != std::string::npos; at = body.find(part, at + 1)) ++n;
  return n;
}

// Multiples of scale from 1 to n, which rise when scale is positive: n = 3 and scale = 1.5 give
// 1.5, 3 and 4.5, written with six decimals.
std::string numbers_list(size_t n, double scale) {
  std::string text = "[";
  for (size_t i = 0; i < n; ++i) text += (i ? ", " : "") + std::to_string(static_cast<double>(i + 1) * scale);
  return text + "]";
}

TEST(EntriesPlot, RisingListWithFractionalCompanionIsAnXyPlot) {
  FigureContext ctx;
  ctx.answer = "t = [0, 1, 2, 3]";
  // The fractions in v matter: with whole numbers in both lists the same call draws bars.
  ctx.outputs = {output("t", "[0, 1, 2, 3]"), output("v", "[0, 0.5, 2, 4.5]")};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  // The symbols keep their case, in the title and on the axes.
  EXPECT_EQ(fig->title, "v against t");
  EXPECT_EQ(fig->caption, "The computed v plotted against t (4 points, from your inputs).");
  // x from -0.18 to 3.18, y from -0.27 to 4.77: the last point and its stem
  // from the zero line.
  std::vector<figxml::Element> elements = figxml::body_elements(fig->body);
  std::vector<figxml::Element> points = figxml::select(elements, "circle", "qop-d");
  ASSERT_EQ(points.size(), 4u);
  // The padding is 6 percent of the span at each end: 0.06 * 3 = 0.18 and 0.06 * 4.5 = 0.27. Value
  // 0 falls on y 265.5 and 4.5 on 56.5.
  EXPECT_EQ(figxml::shape(points.back()), "circle.qop-d 482.1,56.5 r3.5");
  // The curve runs through the points in order, and each point above the
  // zero line (y 265.5) stands on a stem from it.
  std::string through;
  std::vector<std::string> shapes = figxml::shapes(fig->body);
  for (const figxml::Element& p : points) {
    std::string at = figxml::point(p, "cx", "cy");
    through += (through.empty() ? "M" : " L") + at;
    // The first point has the value 0 and lies on the zero line, so it has no stem to look for.
    // The exact comparison works because 265.5 has an exact binary form.
    if (p.num("cy") == 265.5) continue;
    std::string foot = figxml::coordinate(p.num("cx")) + ",265.5";
    EXPECT_EQ(figxml::count(shapes, "line.qop-g " + foot + " " + at), 1u) << at;
  }
  // The whole path is compared, so a point missing, added or out of order fails.
  EXPECT_EQ(figxml::shape(figxml::select(elements, "path", "qop-c").at(0)), "path.qop-c " + through);
  EXPECT_FALSE(contains(fig->body, "qop-c2"));
  EXPECT_TRUE(contains(fig->body, ">v</text>") && contains(fig->body, ">t</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, XyPlotDrawsAtMostThreeListsWithLegend) {
  FigureContext ctx;
  // None of b, c and d rises throughout, so they cannot serve as x in place of a.
  ctx.outputs = {output("a", "[0.5, 1.5, 2.5, 3.5]"), output("x", "[1, 2, 3, 4]"), output("b", "[1.5, 2, 2, 2]"),
                 output("c", "[0.25, 0, 0, 0]"), output("d", "[0.75, 0, 0, 0]")};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  // The rising fractional list a is tried first and takes b, c, d; x is the
  // whole-numbered one and so never a y list.
  EXPECT_EQ(fig->title, "Value against a");
  EXPECT_EQ(fig->caption, "The computed b and c and d plotted against a (4 points, from your inputs).");
  EXPECT_TRUE(contains(fig->body, "qop-c3") && contains(fig->body, "qop-d3"));
  // b, c and d use the classes up to 3; a fourth would mean that x was drawn too.
  EXPECT_FALSE(contains(fig->body, "qop-c4"));
  EXPECT_TRUE(contains(fig->body, "qop-b3"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, ListsThatNeverServeAsX) {
  struct Case {
    const char* x;
    const char* y;
  };
  // Each pair fails for its own reason: three points are too few, the repeated 1 means that s does
  // not rise throughout, and in the last pair neither list has a fraction.
  for (const Case& c : {Case{"[0, 1, 2]", "[0.5, 1.5, 2.5]"}, Case{"[0, 1, 1, 2]", "[0.5, 1.5, 2.5, 3.5]"},
                        Case{"[0, 1, 2, 3]", "[0, 1, 4, 9]"}}) {
    FigureContext ctx;
    ctx.outputs = {output("s", c.x), output("y", c.y)};
    auto fig = plot_entries(ctx);
    ASSERT_TRUE(fig) << c.x;
    // "against" appears in the title of an xy plot, and the Entry axis belongs to the other form.
    EXPECT_EQ(fig->title.find("against"), std::string::npos) << c.x;
    EXPECT_TRUE(contains(fig->body, ">Entry</text>")) << c.x;
  }
}

TEST(EntriesPlot, RelatedWholeListsAreBarsOverTheEntries) {
  FigureContext ctx;
  ctx.outputs = {output("t", "[0, 1, 2, 3]"), output("v", "[0, 1, 4, 9]")};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->title, "The computed t, v");
  // Only the first list's values are quoted, though both are drawn.
  EXPECT_EQ(fig->caption, "Every entry of t, v as computed for your inputs (4 entries, t first: 0, 1, 2, 3).");
  for (const char* label : {"middle\">1</text>", "middle\">4</text>", ">Entry</text>", ">Value</text>"}) {
    EXPECT_TRUE(contains(fig->body, label)) << label;
  }
  EXPECT_TRUE(contains(fig->body, "qop-b2"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, WalkKeepsListsOfRelatedNamesLengthUnitAndWholeness) {
  struct Case {
    std::vector<FigureOutput> outputs;
    std::vector<std::string> drawn;
  };
  // Names are related by a shared first word (speed_a, speed_b) or last word (top_xy, low_xy). The
  // next three cases break unit, wholeness and length in turn, and the second list is dropped. In
  // the last case ab, cd and e go together without a common word, while the fourth list is left
  // out.
  std::vector<Case> cases = {
      {{output("speed_a", "[1.5, 2.5]", "m/s"), output("speed_b", "[2.5, 3.5]", "m/s")}, {"speed_a", "speed_b"}},
      {{output("speed", "[1.5, 2.5]"), output("height", "[2.5, 3.5]")}, {"speed"}},
      {{output("top_xy", "[1.5, 2.5]"), output("low_xy", "[2.5, 3.5]")}, {"top_xy", "low_xy"}},
      {{output("speed_a", "[1.5, 2.5]", "m/s"), output("speed_b", "[2.5, 3.5]", "km/h")}, {"speed_a"}},
      {{output("speed_a", "[1.5, 2.5]"), output("speed_b", "[2, 3]")}, {"speed_a"}},
      {{output("speed_a", "[1.5, 2.5]"), output("speed_b", "[2.5, 3.5, 4.5]")}, {"speed_a"}},
      {{output("ab", "[1, 2]"), output("cd", "[2, 3]"), output("e", "[7, 8]"), output("f", "[9, 9]")},
       {"ab", "cd", "e"}},
  };
  for (const Case& c : cases) {
    std::vector<EntrySeries> candidates = fig_entry_candidates(c.outputs);
    // The walk points at the candidates and carries its position from call to call, so the vector
    // must outlive it and each case needs a fresh walk.
    EntryWalk walk{&candidates};
    std::vector<std::string> drawn;
    while (auto next = fig_next_related_series(walk)) drawn.push_back(next->output->name);
    EXPECT_EQ(drawn, c.drawn) << c.outputs[0].name;
  }
  std::vector<EntrySeries> none;
  EntryWalk empty{&none};
  EXPECT_FALSE(fig_next_related_series(empty));
}

TEST(EntriesPlot, OneListOfTwelveValues) {
  FigureContext ctx;
  ctx.outputs = {output("score", numbers_list(12, 1.5), "pt", "the score")};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  // The title and axis use the label with a capital, while the caption uses the output's name.
  EXPECT_EQ(fig->title, "The score, as computed");
  // The caption quotes eight values, up to 8 * 1.5 = 12, and shortens the rest to dots.
  EXPECT_EQ(fig->caption,
            "Every entry of score as computed for your inputs (12 entries: 1.5, 3, 4.5, 6, 7.5, 9, 10.5, 12, ...).");
  // The closing quote in the pattern keeps classes such as qop-b2 from being counted.
  EXPECT_EQ(count_of(fig->body, "<rect class=\"qop-b\""), 12u);
  EXPECT_TRUE(contains(fig->body, ">The score (pt)</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, ATextListOfTheSameLengthLabelsTheBars) {
  FigureContext ctx;
  // "names" has two entries for four values and "tags" contains a number, so names2 is the first
  // list that can label the bars.
  ctx.outputs = {output("names", R"(["alpha", "beta"])"), output("tags", R"(["alpha beta gamma", "b", 3, "<d>"])"),
                 output("names2", R"(["alpha beta gamma", "b", "c", "<d>"])"), output("score", "[1, 2, 3, 4]")};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  // The 16 characters are cut to seven and three dots, ten in all.
  EXPECT_TRUE(contains(fig->body, ">alpha b...</text>"));
  EXPECT_TRUE(contains(fig->body, ">&lt;d&gt;</text>"));
  // The text labels replace the entry numbers. The check is tied to the row at y 298, since the
  // value 1 may be written elsewhere.
  EXPECT_FALSE(contains(fig->body, "y=\"298\" text-anchor=\"middle\">1</text>"));
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, FortyOneValuesAreADottedSeriesChart) {
  FigureContext ctx;
  ctx.outputs = {output("w", numbers_list(41, 2))};
  auto fig = plot_entries(ctx);
  ASSERT_TRUE(fig);
  std::vector<figxml::Element> elements = figxml::body_elements(fig->body);
  EXPECT_TRUE(figxml::select(elements, "rect", "qop-b").empty());
  EXPECT_EQ(figxml::select(elements, "path", "qop-c").size(), 1u);
  // One dot a value, left to right, rising with the values.
  std::vector<figxml::Element> dots = figxml::select(elements, "circle", "qop-d");
  ASSERT_EQ(dots.size(), 41u);
  for (size_t i = 1; i < dots.size(); ++i) {
    EXPECT_GT(dots[i].num("cx"), dots[i - 1].num("cx")) << i;
    // SVG's y grows downwards, so a larger value has a smaller cy.
    EXPECT_LT(dots[i].num("cy"), dots[i - 1].num("cy")) << i;
  }
  EXPECT_EQ(figxml::check_body(fig->body), "");
}

TEST(EntriesPlot, NoListOfNumbersNoFigure) {
  // One number is not enough for a plot, and a single entry that is not a finite number rules out
  // its list; 1e999 is too large for a double.
  for (const char* value :
       {"[5]", "[1, \"x\"]", "[1, true]", "[1, null]", "[[1, 2], [3, 4]]", "[1, 1e999]", "3", "\"text\""}) {
    FigureContext ctx;
    ctx.outputs = {output("a", value)};
    EXPECT_FALSE(plot_entries(ctx)) << value;
  }
  FigureContext too_long;
  // The values are plain whole numbers, so only the length of 401 can rule this list out.
  too_long.outputs = {output("a", numbers_list(401, 1))};
  EXPECT_FALSE(plot_entries(too_long));
}

TEST(EntriesPlot, ExtremeValuesStayWellFormed) {
  struct Case {
    const char* x;
    const char* y;
  };
  // The first x list spans 3.4e308, more than a double can hold, so a plain hi - lo would be
  // infinite. The second pair sets subnormal values beside 0.5, and the third has a y span of
  // zero.
  for (const Case& c :
       {Case{"[-1.7e308, -1e300, 1e300, 1.7e308]", "[-1.5e308, 0.5, 1.5, 1.7e308]"},
        Case{"[1, 2, 3, 4]", "[1e-320, 2.5e-320, 0.5, 0.5]"}, Case{"[1, 2, 3, 4]", "[0.5, 0.5, 0.5, 0.5]"}}) {
    FigureContext ctx;
    ctx.answer = "<&>";
    // The names contain markup characters, so a name written into the body without escaping would
    // break it.
    ctx.outputs = {output("x<", c.x), output("y&", c.y)};
    auto fig = plot_entries(ctx);
    ASSERT_TRUE(fig) << c.x;
    EXPECT_EQ(figxml::check_body(fig->body), "") << c.x << " " << c.y;
  }
}

TEST(EntriesPlot, PaddedRange) {
  // The span is 4, and 6 percent of it, 0.24, is added at each end.
  PaddedRange r = fig_padded_range(0, 4);
  EXPECT_DOUBLE_EQ(r.lo, -0.24);
  EXPECT_DOUBLE_EQ(r.hi, 4.24);
  // A span of zero would leave no range to scale by. The result is that of widening by 1 each way
  // and then padding: 1 + 0.06 * 2 = 1.12.
  PaddedRange zero = fig_padded_range(0, 0);
  EXPECT_DOUBLE_EQ(zero.lo, -1.12);
  EXPECT_DOUBLE_EQ(zero.hi, 1.12);
  // The same widening around 10 gives 9 to 11, then 0.12 more at each end.
  PaddedRange flat = fig_padded_range(10, 10);
  EXPECT_DOUBLE_EQ(flat.lo, 8.88);
  EXPECT_DOUBLE_EQ(flat.hi, 11.12);
}

}  // namespace
}  // namespace qo
