// Chart primitives: ticks, frame, legend, path data, series chart, bars.
#include "figures/plot.h"

#include <gtest/gtest.h>

#include "canvas.h"

#include <cmath>

#include "figures/xml.h"
#include "qo/base/num.h"

namespace qo {
namespace {

bool contains(const std::string& body, std::string_view part) { return body.find(part) != std::string::npos; }

size_t occurrences(const std::string& body, std::string_view part) {
  size_t n = 0;
  for (size_t at = body.find(part); at != std::string::npos; at = body.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> tick_labels(const PlotAxis& axis) {
  std::vector<std::string> out;
  for (double v : plot_ticks(axis)) out.push_back(format_sig(v, 4));
  return out;
}

TEST(PlotTicks, LinearAndLogarithmicAxes) {
  struct Case {
    double lo, hi;
    bool log;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 10, false, {"0", "2", "4", "6", "8", "10"}},
      {-0.3, 1.1, false, {"-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1"}},
      {-0.35, 0.35, false, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
      {0, 7, false, {"0", "1", "2", "3", "4", "5", "6", "7"}},
      {5, 5, false, {"5"}},
      {0.001, 1000, true, {"0.001", "0.1", "10", "1000"}},
      {2, 3, true, {"2.449"}},
      {0.001, 1e9, true, {"0.001", "1", "1000", "1e+06", "1e+09"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tick_labels(plot_x_axis(c.lo, c.hi, c.log)), c.labels) << c.lo << " " << c.hi;
  }
  // The accumulated value near zero is stored as exactly zero, not -2.8e-17.
  EXPECT_EQ(plot_ticks(plot_x_axis(-0.35, 0.35, false))[3], 0.0);
  EXPECT_FALSE(std::signbit(plot_ticks(plot_x_axis(-0.35, 0.35, false))[3]));
  EXPECT_EQ(plot_ticks(plot_x_axis(0, std::nan(""), false)).size(), 1u);
}

// Every shape of the frame in paint order: grid line and label of each x
// tick, the frame over them, the axis title and the note (its text read
// back through the escapes).
TEST(PlotFrame, FrameWithTitlesAndNote) {
  std::string body;
  plot_frame(body, plot_x_axis(0, 10, false), std::nullopt, "Time (s)", "", "v = 3 & <up>");
  std::vector<std::string> expected;
  for (auto [px, label] :
       {std::pair{"96", "0"}, {"177.6", "2"}, {"259.2", "4"}, {"340.8", "6"}, {"422.4", "8"}, {"504", "10"}}) {
    expected.push_back(std::string("line.qop-g ") + px + ",44 " + px + ",278");
    expected.push_back(std::string("text.qop-t ") + px + ",298 middle '" + label + "'");
  }
  expected.push_back("rect.qop-f 96,44 408x234");
  expected.push_back("text.qop-l 300,326 middle 'Time (s)'");
  expected.push_back("text.qop-mt 96,20 start 'v = 3 & <up>'");
  EXPECT_EQ(figxml::shapes(body), expected);
}

TEST(PlotFrame, YTicksAndShortenedTitles) {
  std::string body;
  plot_frame(body, std::nullopt, plot_y_axis(0, 10, false), std::string(70, 'x'), std::string(40, 'y'), "");
  std::vector<std::string> shapes = figxml::shapes(body);
  EXPECT_TRUE(figxml::has_run(shapes, {"line.qop-g 96,278 504,278", "text.qop-t 90,283 end '0'"}));
  EXPECT_TRUE(figxml::has_run(shapes, {"text.qop-l 300,326 middle '" + std::string(59, 'x') + "...'"}));
  EXPECT_TRUE(figxml::has_run(shapes, {"text.qop-l up 16,161 middle '" + std::string(31, 'y') + "...'"}));
  EXPECT_EQ(figxml::count(shapes, "text.qop-mt"), 0u);
}

TEST(PlotLegend, LastFourLabelledEntriesFromTheRight) {
  std::vector<LegendEntry> entries = {{"one", "qop-b"},   {"two", "qop-b2"}, {"", "qop-b3"},
                                      {"four", "qop-b4"}, {"five", "qop-b"}, {"six", "qop-b2"}};
  std::string body;
  plot_legend(body, entries);
  // "six": x = 504 - (7*3 + 22) = 461; "five": 461 - 50 = 411; "four":
  // 411 - 50 = 361; "two" (the unlabelled entry is passed over): 361 - 43.
  EXPECT_EQ(figxml::shapes(body), (std::vector<std::string>{
                                      "rect.qop-b2 461,28 12x10",
                                      "text.qop-lt 477,37 start 'six'",
                                      "rect.qop-b 411,28 12x10",
                                      "text.qop-lt 427,37 start 'five'",
                                      "rect.qop-b4 361,28 12x10",
                                      "text.qop-lt 377,37 start 'four'",
                                      "rect.qop-b2 318,28 12x10",
                                      "text.qop-lt 334,37 start 'two'",
                                  }));
}

TEST(PlotPath, GapsPolesAndLogarithmicAxes) {
  PlotAxis x = plot_x_axis(0, 10, false);
  PlotAxis y = plot_y_axis(-100, 100, false);
  auto pt = [](double px, double py) { return SeriesPoint{true, px, py}; };
  SeriesPoint gap{false, 0, 0};
  EXPECT_EQ(svg_path_data({pt(0, 0), gap, pt(10, 100)}, x, y), "M96.0,161.0 M504.0,44.0");
  EXPECT_EQ(svg_path_data({pt(0, 0), pt(5, 0), gap}, x, y), "M96.0,161.0 L300.0,161.0");
  // +70 to -70 is a jump of 163.8 units: a pole, split. +50 to -50 (117) is joined.
  EXPECT_EQ(svg_path_data({pt(1, 70), pt(2, -70)}, x, y), "M136.8,79.1 M177.6,242.9");
  EXPECT_EQ(svg_path_data({pt(1, 50), pt(2, -50)}, x, y), "M136.8,102.5 L177.6,219.5");
  EXPECT_EQ(svg_path_data({pt(0, 0), pt(1, std::nan(""))}, x, y), "M96.0,161.0");
  EXPECT_EQ(svg_path_data({}, x, y), "");
  PlotAxis log_y = plot_y_axis(1, 100, true);
  EXPECT_EQ(svg_path_data({pt(0, 1), pt(5, 0), pt(10, 100)}, x, log_y), "M96.0,278.0 M504.0,44.0");
}

SeriesChartSpec chart_of(std::vector<std::vector<double>> ys, double x_lo, double x_hi) {
  SeriesChartSpec chart;
  chart.x_lo = x_lo;
  chart.x_hi = x_hi;
  for (size_t s = 0; s < ys.size(); ++s) {
    ChartSeries series{"s" + std::to_string(s), {}};
    for (size_t i = 0; i < ys[s].size(); ++i) series.points.push_back({true, static_cast<double>(i), ys[s][i]});
    chart.series.push_back(series);
  }
  return chart;
}

// The labels of the y ticks (right-aligned left of the frame), bottom up.
std::vector<std::string> y_tick_labels(const std::string& body) {
  std::vector<std::string> out;
  for (const figxml::Element& e : figxml::select(figxml::body_elements(body), "text", "qop-t")) {
    if (e.attr("text-anchor") == "end") out.push_back(e.text);
  }
  return out;
}

// The labels of the x ticks (centred under the frame), left to right.
std::vector<std::string> x_tick_labels(const std::string& body) {
  std::vector<std::string> out;
  for (const figxml::Element& e : figxml::select(figxml::body_elements(body), "text", "qop-t")) {
    if (e.attr("text-anchor") == "middle" && e.num("y") == 298) out.push_back(e.text);
  }
  return out;
}

// The centres of the series' dots.
std::vector<std::string> dots(const std::string& body) {
  std::vector<std::string> out;
  for (const figxml::Element& e : figxml::select(figxml::body_elements(body), "circle", "qop-d"))
    out.push_back(figxml::point(e, "cx", "cy"));
  return out;
}

// Two series (the second with a gap), dots, a legend, a note and a marked
// point; the expected shapes were worked out apart from this code, from the
// layout rules (y range 1..4 with the marker, padded by 6 %: 0.82..4.18).
// The order is the paint order: grid and ticks, frame, titles and note, the
// series clipped to the plot, the legend, and the marker over everything.
TEST(SeriesChart, ChartOfTwoSeriesWithAMarkedPoint) {
  SeriesChartSpec chart;
  chart.series = {{"first", {{true, 0, 1}, {true, 1, 3}, {true, 2, 2}}},
                  {"second", {{true, 0, 2}, {false, 1, 0}, {true, 2, 4}}}};
  chart.x_lo = 0;
  chart.x_hi = 2;
  chart.x_title = "Time (s)";
  chart.y_title = "Height (m)";
  chart.marker = {true, 1, 3};
  chart.marker_text = "h = 3 at t = 1";
  chart.note = "h = 3 m";
  const std::vector<std::string> expected = {
      "line.qop-g 96,44 96,278",
      "text.qop-t 96,298 middle '0'",
      "line.qop-g 198,44 198,278",
      "text.qop-t 198,298 middle '0.5'",
      "line.qop-g 300,44 300,278",
      "text.qop-t 300,298 middle '1'",
      "line.qop-g 402,44 402,278",
      "text.qop-t 402,298 middle '1.5'",
      "line.qop-g 504,44 504,278",
      "text.qop-t 504,298 middle '2'",
      "line.qop-g 96,265.5 504,265.5",
      "text.qop-t 90,270.5 end '1'",
      "line.qop-g 96,230.6 504,230.6",
      "text.qop-t 90,235.6 end '1.5'",
      "line.qop-g 96,195.8 504,195.8",
      "text.qop-t 90,200.8 end '2'",
      "line.qop-g 96,161 504,161",
      "text.qop-t 90,166 end '2.5'",
      "line.qop-g 96,126.2 504,126.2",
      "text.qop-t 90,131.2 end '3'",
      "line.qop-g 96,91.4 504,91.4",
      "text.qop-t 90,96.4 end '3.5'",
      "line.qop-g 96,56.5 504,56.5",
      "text.qop-t 90,61.5 end '4'",
      "rect.qop-f 96,44 408x234",
      "text.qop-l 300,326 middle 'Time (s)'",
      "text.qop-l up 16,161 middle 'Height (m)'",
      "text.qop-mt 96,20 start 'h = 3 m'",
      "clipPath",
      "rect 90,38 420x246",
      "g",
      "path.qop-c M96,265.5 L300,126.2 L504,195.8",
      "circle.qop-d 96,265.5 r3",
      "circle.qop-d 300,126.2 r3",
      "circle.qop-d 504,195.8 r3",
      "path.qop-c2 M96,195.8 M504,56.5",
      "circle.qop-d2 96,195.8 r3",
      "circle.qop-d2 504,56.5 r3",
      "rect.qop-b2 440,28 12x10",
      "text.qop-lt 456,37 start 'second'",
      "rect.qop-b 383,28 12x10",
      "text.qop-lt 399,37 start 'first'",
      "circle.qop-m 300,126.2 r6",
      "text.qop-mt 310,116.2 start 'h = 3 at t = 1'",
  };
  std::string body = plot_series_chart(chart);
  EXPECT_EQ(figxml::shapes(body), expected);
  // The series, and only they, are drawn inside the group clipped to the
  // plot's rectangle, which the clip path holds.
  std::vector<figxml::Element> elements = figxml::body_elements(body);
  const figxml::Element clip = figxml::select(elements, "clipPath").at(0);
  const figxml::Element group = figxml::select(elements, "g").at(0);
  EXPECT_EQ(group.attr("clip-path"), "url(#" + clip.attr("id") + ")");
  for (const figxml::Element& e : elements) {
    bool series = e.name == "path" || e.has_class("qop-d") || e.has_class("qop-d2");
    EXPECT_EQ(e.depth, series ? 1u : e.name == "rect" && e.attr("class").empty() ? 1u : 0u) << figxml::shape(e);
  }
}

TEST(SeriesChart, YRangeRules) {
  // All equal: widened by 0.3 and padded to about 2.664..3.336; ticks 2.7..3.3.
  std::string flat = plot_series_chart(chart_of({{3, 3, 3}}, 0, 2));
  EXPECT_EQ(dots(flat), (std::vector<std::string>{"96,161", "300,161", "504,161"}));
  EXPECT_EQ(y_tick_labels(flat), (std::vector<std::string>{"2.7", "2.8", "2.9", "3", "3.1", "3.2", "3.3"}));

  // Three decades apart: logarithmic y from 1/1.3 to 13000.
  std::string log = plot_series_chart(chart_of({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10000}}, 0, 9));
  EXPECT_EQ(y_tick_labels(log), (std::vector<std::string>{"1", "10", "100", "1000", "1e+04"}));

  // 0..9 and an outlier of 1000: the range is cut to 17 (padded to 18.02).
  std::string cut = plot_series_chart(chart_of({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}}, 0, 10));
  EXPECT_EQ(y_tick_labels(cut), (std::vector<std::string>{"0", "5", "10", "15"}));
  EXPECT_EQ(figxml::select(figxml::body_elements(cut), "g").size(), 1u);  // the outlier is clipped
}

TEST(SeriesChart, XRangeRules) {
  SeriesChartSpec one = chart_of({{1}}, 5, 5);
  one.series[0].points[0].x = 5;
  std::string body = plot_series_chart(one);
  // 4.5..5.5 padded to 4.44..5.56: x = 5 sits in the middle.
  EXPECT_EQ(dots(body), std::vector<std::string>{"300,161"});
  EXPECT_EQ(x_tick_labels(body), (std::vector<std::string>{"4.6", "4.8", "5", "5.2", "5.4"}));

  SeriesChartSpec log0 = chart_of({{1, 2}}, 0, 1);
  log0.log_x = true;
  // A linear fallback: x = 0 at the left edge.
  EXPECT_EQ(dots(plot_series_chart(log0)), (std::vector<std::string>{"96,265.5", "504,56.5"}));
}

TEST(SeriesChart, DotsOnlyForFewPointsOrWhenAsked) {
  std::vector<double> twelve(12, 1.0), thirteen(13, 1.0), hundred(100, 1.0);
  EXPECT_EQ(occurrences(plot_series_chart(chart_of({twelve}, 0, 11)), "<circle"), 12u);
  EXPECT_EQ(occurrences(plot_series_chart(chart_of({thirteen}, 0, 12)), "<circle"), 0u);
  SeriesChartSpec many = chart_of({hundred}, 0, 99);
  many.dots = true;
  EXPECT_EQ(occurrences(plot_series_chart(many), "<circle"), 64u);
}

TEST(SeriesChart, BandsAndTheirKey) {
  SeriesChartSpec chart = chart_of({}, 0, 4);
  const char* labels[] = {"A", "A", "B", nullptr, "A"};
  for (int i = 0; i < 5; ++i) {
    BandSample b{static_cast<double>(i), {}};
    if (labels[i]) b.label = labels[i];
    chart.bands.push_back(b);
  }
  std::string body = plot_series_chart(chart);
  std::vector<std::string> shapes = figxml::shapes(body);
  // x 0..4 maps 102 units per step; a band reaches halfway to its
  // neighbours, and the sample without a label leaves its stretch bare.
  EXPECT_TRUE(
      figxml::has_run(shapes, {"rect.qop-s 96,44 153x234", "rect.qop-s2 249,44 102x234", "rect.qop-s 453,44 51x234"}));
  // The key, one swatch and label per band label, at the plot's lower left.
  EXPECT_TRUE(figxml::has_run(shapes, {"rect.qop-s 104,245 12x10", "text.qop-lt 120,254 start 'A'",
                                       "rect.qop-s2 104,261 12x10", "text.qop-lt 120,270 start 'B'"}));
  // No y value: no clip group.
  EXPECT_EQ(figxml::count(shapes, "clipPath"), 0u);
  EXPECT_EQ(figxml::count(shapes, "g"), 0u);
}

TEST(SeriesChart, MarkerTextKeepsInsideThePlot) {
  struct Case {
    double x;
    std::string text;
    std::string expected;
  };
  // The marker sits on the point; its text starts right of it, ends left
  // of it at the right edge, and is centred on it when it is too long for
  // either side.
  const Case cases[] = {
      {0, "v = 1", "text.qop-mt 106,151 start 'v = 1'"},
      {10, "v = 1", "text.qop-mt 494,151 end 'v = 1'"},
      {5, std::string(39, 'w'), "text.qop-mt 300,151 middle '" + std::string(39, 'w') + "'"},
  };
  for (const Case& c : cases) {
    SeriesChartSpec chart = chart_of({{1, 1}}, 0, 10);
    chart.marker = {true, c.x, 1};
    chart.marker_text = c.text;
    std::vector<std::string> shapes = figxml::shapes(plot_series_chart(chart));
    ASSERT_GE(shapes.size(), 2u);
    // Painted last, over the series.
    EXPECT_EQ(shapes[shapes.size() - 2], "circle.qop-m " + figxml::coordinate(96 + c.x * 40.8) + ",161 r6") << c.x;
    EXPECT_EQ(shapes.back(), c.expected);
  }
}

TEST(SeriesChart, LegendForSeveralSeriesAndWellFormedHostileInput) {
  SeriesChartSpec chart = chart_of({{1, 2}, {3, std::nan("")}}, 0, 1);
  chart.series[0].label = "a<b";
  chart.series[1].label = "\"q\"&";
  chart.x_title = "x & y";
  chart.note = "<note>";
  chart.marker = {true, std::nan(""), 2};
  chart.marker_text = "m";
  std::string body = plot_series_chart(chart);
  EXPECT_EQ(figxml::count(figxml::shapes(body), "text.qop-lt 427,37 start 'a<b'"), 1u);
  EXPECT_FALSE(contains(body, "nan"));
  EXPECT_EQ(figxml::check_body(body), "");

  // Ten values, none of them a number: no range can be read, nothing drawn.
  std::string unreadable = plot_series_chart(chart_of({std::vector<double>(10, std::nan(""))}, 0, 9));
  EXPECT_FALSE(contains(unreadable, "nan"));
  EXPECT_EQ(figxml::check_body(unreadable), "");
}

TEST(Bars, LayoutAxisAndValueTexts) {
  // One bar, centred, from the zero line up to its value, with the value
  // above it and the category under the frame.
  std::string one = plot_bars({"only"}, {{"", {5.0}}}, {}, "", "", "");
  EXPECT_TRUE(figxml::has_run(figxml::shapes(one), {"rect.qop-b 270,56.5 59x208.9", "text.qop-bt 300,55 middle '5'",
                                                    "text.qop-t 300,298 middle 'only'"}));
  // Bars of zero are a thin line on the zero line, in the middle of -1..1.
  std::string zeros = plot_bars({"a", "b"}, {{"", {0.0, 0.0}}}, {}, "", "", "");
  std::vector<std::string> zero_shapes = figxml::shapes(zeros);
  EXPECT_EQ(figxml::count(zero_shapes, "rect.qop-b 168,161 59x0.5"), 1u);
  EXPECT_EQ(figxml::count(zero_shapes, "rect.qop-b 372,161 59x0.5"), 1u);
  EXPECT_EQ(y_tick_labels(zeros).front(), "-1");
  EXPECT_EQ(y_tick_labels(zeros).back(), "1");

  // A negative bar hangs from the zero line, its value below it.
  std::string negative = plot_bars({"n", "p"}, {{"", {-2.0, 4.0}}}, {}, "", "", "");
  std::vector<figxml::Element> negative_elements = figxml::body_elements(negative);
  EXPECT_EQ(figxml::shape(figxml::select(negative_elements, "rect", "qop-b").at(0)), "rect.qop-b 168,195.8 59x69.6");
  const figxml::Element below = figxml::select(negative_elements, "text", "qop-bt").at(0);
  EXPECT_EQ(figxml::point(below, "x", "y"), "198,278.5");

  // Values four decades apart get a logarithmic axis, nearer ones a linear
  // one from zero.
  std::string log = plot_bars({"a", "b"}, {{"", {1.0, 50000.0}}}, {}, "", "", "");
  EXPECT_EQ(y_tick_labels(log).back(), "1e+04");
  EXPECT_EQ(figxml::count(figxml::shapes(log), "rect.qop-b "), 2u);
  std::string linear = plot_bars({"a", "b"}, {{"", {1.0, 5000.0}}}, {}, "", "", "");
  EXPECT_EQ(y_tick_labels(linear).front(), "0");
}

TEST(Bars, LabelsStrideHighlightsAndEmptyInput) {
  auto names = [](size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back("category" + std::to_string(i));
    return out;
  };
  auto ones = [](size_t n) { return BarSeries{"", std::vector<std::optional<double>>(n, 1.0)}; };
  // Category labels are cut to the room of their slot (every second slot
  // for fifteen), so that neighbours never overlap.
  std::string nine = plot_bars(names(9), {ones(9)}, {}, "", "", "");
  EXPECT_TRUE(contains(nine, ">c...<"));
  std::string fifteen = plot_bars(names(15), {ones(15)}, {}, "", "", "");
  EXPECT_EQ(occurrences(fifteen, ">ca...<"), 8u);
  EXPECT_EQ(figcanvas::texts_overlapping(nine), std::vector<std::string>{});
  EXPECT_EQ(figcanvas::texts_overlapping(fifteen), std::vector<std::string>{});
  EXPECT_EQ(occurrences(fifteen, "qop-bt"), 15u);
  EXPECT_EQ(occurrences(plot_bars(names(17), {ones(17)}, {}, "", "", ""), "qop-bt"), 0u);

  std::string high = plot_bars(names(4), {ones(4)}, {2}, "", "", "");
  EXPECT_EQ(occurrences(high, "class=\"qop-b\" "), 1u);
  EXPECT_EQ(occurrences(high, "class=\"qop-b4\" "), 3u);
  std::string two = plot_bars(names(2), {{"first", {1.0, 2.0}}, {"second", {3.0, std::nullopt}}}, {0}, "", "", "");
  EXPECT_EQ(occurrences(two, "<rect class=\"qop-b2\" x="), 2u);  // one bar and one legend swatch
  EXPECT_TRUE(contains(two, ">first</text>") && contains(two, ">second</text>"));

  std::string extra = plot_bars({"a"}, {{"", {1.0, 100.0}}}, {}, "", "", "");
  EXPECT_EQ(occurrences(extra, "qop-bt"), 1u);
  EXPECT_EQ(y_tick_labels(extra).back(), "100");

  EXPECT_EQ(plot_bars({}, {ones(1)}, {}, "", "", ""), "");
  EXPECT_EQ(plot_bars({"a"}, {{"", {std::nullopt}}}, {}, "", "", ""), "");
  EXPECT_EQ(figxml::check_body(plot_bars({"<&>", "\x01"}, {{"", {1.0, std::nan("")}}}, {}, "x", "y", "n")), "");
}

}  // namespace
}  // namespace qo
