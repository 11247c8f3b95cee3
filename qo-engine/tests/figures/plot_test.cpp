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

TEST(PlotFrame, GoldenFrameWithTitlesAndNote) {
  std::string body;
  plot_frame(body, plot_x_axis(0, 10, false), std::nullopt, "Time (s)", "", "v = 3 & <up>");
  std::string expected;
  for (auto [px, label] :
       {std::pair{"96.0", "0"}, {"177.6", "2"}, {"259.2", "4"}, {"340.8", "6"}, {"422.4", "8"}, {"504.0", "10"}}) {
    expected += std::string("<line class=\"qop-g\" x1=\"") + px + "\" y1=\"44\" x2=\"" + px +
                "\" y2=\"278\"/><text class=\"qop-t\" x=\"" + px + "\" y=\"298\" text-anchor=\"middle\">" + label +
                "</text>";
  }
  expected +=
      "<rect class=\"qop-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
      "<text class=\"qop-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">Time (s)</text>"
      "<text class=\"qop-mt\" x=\"96\" y=\"20\">v = 3 &amp; &lt;up&gt;</text>";
  EXPECT_EQ(body, expected);
}

TEST(PlotFrame, YTicksAndShortenedTitles) {
  std::string body;
  plot_frame(body, std::nullopt, plot_y_axis(0, 10, false), std::string(70, 'x'), std::string(40, 'y'), "");
  EXPECT_TRUE(contains(body,
                       "<line class=\"qop-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/>"
                       "<text class=\"qop-t\" x=\"90\" y=\"283.0\" text-anchor=\"end\">0</text>"));
  EXPECT_TRUE(contains(body, ">" + std::string(59, 'x') + "...</text>"));
  EXPECT_TRUE(contains(body,
                       "<text class=\"qop-l\" transform=\"translate(16,161.0) rotate(-90)\" "
                       "text-anchor=\"middle\">" +
                           std::string(31, 'y') + "...</text>"));
  EXPECT_FALSE(contains(body, "qop-mt"));
}

TEST(PlotLegend, LastFourLabelledEntriesFromTheRight) {
  std::vector<LegendEntry> entries = {{"one", "qop-b"},   {"two", "qop-b2"}, {"", "qop-b3"},
                                      {"four", "qop-b4"}, {"five", "qop-b"}, {"six", "qop-b2"}};
  std::string body;
  plot_legend(body, entries);
  EXPECT_FALSE(contains(body, ">one<"));
  EXPECT_EQ(occurrences(body, "<rect"), 4u);
  // "six": x = 504 - (7*3 + 22) = 461; "five": 461 - 50 = 411.
  EXPECT_TRUE(contains(body,
                       "<rect class=\"qop-b2\" x=\"461.0\" y=\"28\" width=\"12\" height=\"10\"/>"
                       "<text class=\"qop-lt\" x=\"477.0\" y=\"37\">six</text>"));
  EXPECT_TRUE(contains(body, "<rect class=\"qop-b\" x=\"411.0\""));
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

std::string y_tick_text(std::string_view label) {
  return std::string("text-anchor=\"end\">") + std::string(label) + "<";
}

// Two series (the second with a gap), dots, a legend, a note and a marked
// point; the expected text was worked out apart from this code, from the
// layout rules (y range 1..4 with the marker, padded by 6 %: 0.82..4.18).
TEST(SeriesChart, GoldenChartOfTwoSeriesWithAMarkedPoint) {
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
  const std::string expected =
      "<line class=\"qop-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/>"
      "<text class=\"qop-t\" x=\"96.0\" y=\"298\" text-anchor=\"middle\">0</text>"
      "<line class=\"qop-g\" x1=\"198.0\" y1=\"44\" x2=\"198.0\" y2=\"278\"/>"
      "<text class=\"qop-t\" x=\"198.0\" y=\"298\" text-anchor=\"middle\">0.5</text>"
      "<line class=\"qop-g\" x1=\"300.0\" y1=\"44\" x2=\"300.0\" y2=\"278\"/>"
      "<text class=\"qop-t\" x=\"300.0\" y=\"298\" text-anchor=\"middle\">1</text>"
      "<line class=\"qop-g\" x1=\"402.0\" y1=\"44\" x2=\"402.0\" y2=\"278\"/>"
      "<text class=\"qop-t\" x=\"402.0\" y=\"298\" text-anchor=\"middle\">1.5</text>"
      "<line class=\"qop-g\" x1=\"504.0\" y1=\"44\" x2=\"504.0\" y2=\"278\"/>"
      "<text class=\"qop-t\" x=\"504.0\" y=\"298\" text-anchor=\"middle\">2</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"265.5\" x2=\"504\" y2=\"265.5\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"270.5\" text-anchor=\"end\">1</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"230.6\" x2=\"504\" y2=\"230.6\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"235.6\" text-anchor=\"end\">1.5</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"195.8\" x2=\"504\" y2=\"195.8\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"200.8\" text-anchor=\"end\">2</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"161.0\" x2=\"504\" y2=\"161.0\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"166.0\" text-anchor=\"end\">2.5</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"126.2\" x2=\"504\" y2=\"126.2\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"131.2\" text-anchor=\"end\">3</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"91.4\" x2=\"504\" y2=\"91.4\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"96.4\" text-anchor=\"end\">3.5</text>"
      "<line class=\"qop-g\" x1=\"96\" y1=\"56.5\" x2=\"504\" y2=\"56.5\"/>"
      "<text class=\"qop-t\" x=\"90\" y=\"61.5\" text-anchor=\"end\">4</text>"
      "<rect class=\"qop-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
      "<text class=\"qop-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">Time (s)</text>"
      "<text class=\"qop-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">Height (m)</text>"
      "<text class=\"qop-mt\" x=\"96\" y=\"20\">h = 3 m</text><clipPath id=\"CLIPID\">"
      "<rect x=\"90\" y=\"38\" width=\"420\" height=\"246\"/></clipPath><g clip-path=\"url(#CLIPID)\">"
      "<path class=\"qop-c\" d=\"M96.0,265.5 L300.0,126.2 L504.0,195.8\"/>"
      "<circle class=\"qop-d\" cx=\"96.0\" cy=\"265.5\" r=\"3\"/>"
      "<circle class=\"qop-d\" cx=\"300.0\" cy=\"126.2\" r=\"3\"/>"
      "<circle class=\"qop-d\" cx=\"504.0\" cy=\"195.8\" r=\"3\"/>"
      "<path class=\"qop-c2\" d=\"M96.0,195.8 M504.0,56.5\"/>"
      "<circle class=\"qop-d2\" cx=\"96.0\" cy=\"195.8\" r=\"3\"/>"
      "<circle class=\"qop-d2\" cx=\"504.0\" cy=\"56.5\" r=\"3\"/></g>"
      "<rect class=\"qop-b2\" x=\"440.0\" y=\"28\" width=\"12\" height=\"10\"/>"
      "<text class=\"qop-lt\" x=\"456.0\" y=\"37\">second</text>"
      "<rect class=\"qop-b\" x=\"383.0\" y=\"28\" width=\"12\" height=\"10\"/>"
      "<text class=\"qop-lt\" x=\"399.0\" y=\"37\">first</text>"
      "<circle class=\"qop-m\" cx=\"300.0\" cy=\"126.2\" r=\"6\"/>"
      "<text class=\"qop-mt\" x=\"310.0\" y=\"116.2\" text-anchor=\"start\">h = 3 at t = 1</text>";
  EXPECT_EQ(plot_series_chart(chart), expected);
}

TEST(SeriesChart, YRangeRules) {
  // All equal: widened by 0.3 and padded to about 2.664..3.336; ticks 2.7..3.3.
  std::string flat = plot_series_chart(chart_of({{3, 3, 3}}, 0, 2));
  EXPECT_TRUE(contains(flat, "cy=\"161.0\""));
  EXPECT_TRUE(contains(flat, y_tick_text("2.7")) && contains(flat, y_tick_text("3.3")));
  EXPECT_FALSE(contains(flat, y_tick_text("2.6")));

  // Three decades apart: logarithmic y from 1/1.3 to 13000.
  std::string log = plot_series_chart(chart_of({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10000}}, 0, 9));
  for (const char* label : {"1", "10", "100", "1000", "1e+04"}) EXPECT_TRUE(contains(log, y_tick_text(label))) << label;

  // 0..9 and an outlier of 1000: the range is cut to 17 (padded to 18.02).
  std::string cut = plot_series_chart(chart_of({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}}, 0, 10));
  for (const char* label : {"0", "5", "10", "15"}) EXPECT_TRUE(contains(cut, y_tick_text(label))) << label;
  EXPECT_FALSE(contains(cut, y_tick_text("20")));
  EXPECT_TRUE(contains(cut, "<g clip-path=\"url(#CLIPID)\">"));
}

TEST(SeriesChart, XRangeRules) {
  SeriesChartSpec one = chart_of({{1}}, 5, 5);
  one.series[0].points[0].x = 5;
  std::string body = plot_series_chart(one);
  // 4.5..5.5 padded to 4.44..5.56: x = 5 sits in the middle.
  EXPECT_TRUE(contains(body, "cx=\"300.0\""));
  EXPECT_TRUE(contains(body, ">4.6<") && contains(body, ">5.4<"));

  SeriesChartSpec log0 = chart_of({{1, 2}}, 0, 1);
  log0.log_x = true;
  EXPECT_TRUE(contains(plot_series_chart(log0), "cx=\"96.0\""));  // linear fallback: x = 0 at the left edge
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
  // x 0..4 maps 102 units per step.
  EXPECT_TRUE(contains(body,
                       "<rect class=\"qop-s\" x=\"96.0\" y=\"44\" width=\"153.0\" height=\"234\"/>"
                       "<rect class=\"qop-s2\" x=\"249.0\" y=\"44\" width=\"102.0\" height=\"234\"/>"
                       "<rect class=\"qop-s\" x=\"453.0\" y=\"44\" width=\"51.0\" height=\"234\"/>"));
  EXPECT_TRUE(contains(body,
                       "<rect class=\"qop-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
                       "<text class=\"qop-lt\" x=\"120\" y=\"254.0\">A</text>"
                       "<rect class=\"qop-s2\" x=\"104\" y=\"261.0\" width=\"12\" height=\"10\"/>"
                       "<text class=\"qop-lt\" x=\"120\" y=\"270.0\">B</text>"));
  // No y value: no clip group.
  EXPECT_FALSE(contains(body, "CLIPID"));
}

TEST(SeriesChart, MarkerTextKeepsInsideThePlot) {
  struct Case {
    double x;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {0, "v = 1", "x=\"106.0\" y=\"151.0\" text-anchor=\"start\">v = 1</text>"},
      {10, "v = 1", "x=\"494.0\" y=\"151.0\" text-anchor=\"end\">v = 1</text>"},
      {5, std::string(39, 'w'), "x=\"300.0\" y=\"151.0\" text-anchor=\"middle\">"},
  };
  for (const Case& c : cases) {
    SeriesChartSpec chart = chart_of({{1, 1}}, 0, 10);
    chart.marker = {true, c.x, 1};
    chart.marker_text = c.text;
    std::string body = plot_series_chart(chart);
    EXPECT_TRUE(contains(body, "<circle class=\"qop-m\"")) << c.x;
    EXPECT_TRUE(contains(body, c.expected)) << body;
    EXPECT_GT(body.rfind("qop-m"), body.find("</g>"));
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
  EXPECT_TRUE(contains(body, ">a&lt;b</text>"));
  EXPECT_FALSE(contains(body, "nan"));
  EXPECT_EQ(figxml::check_body(body), "");

  // Ten values, none of them a number: no range can be read, nothing drawn.
  std::string unreadable = plot_series_chart(chart_of({std::vector<double>(10, std::nan(""))}, 0, 9));
  EXPECT_FALSE(contains(unreadable, "nan"));
  EXPECT_EQ(figxml::check_body(unreadable), "");
}

TEST(Bars, LayoutAxisAndValueTexts) {
  std::string one = plot_bars({"only"}, {{"", {5.0}}}, {}, "", "", "");
  EXPECT_TRUE(contains(one,
                       "<rect class=\"qop-b\" x=\"270.0\" y=\"56.5\" width=\"59.0\" height=\"208.9\"/>"
                       "<text class=\"qop-bt\" x=\"300.0\" y=\"55.0\" text-anchor=\"middle\">5</text>"
                       "<text class=\"qop-t\" x=\"300.0\" y=\"298\" text-anchor=\"middle\">only</text>"));
  std::string zeros = plot_bars({"a", "b"}, {{"", {0.0, 0.0}}}, {}, "", "", "");
  EXPECT_EQ(occurrences(zeros, "y=\"161.0\" width=\"59.0\" height=\"0.5\""), 2u);
  EXPECT_TRUE(contains(zeros, y_tick_text("-1")) && contains(zeros, y_tick_text("1")));

  std::string negative = plot_bars({"n", "p"}, {{"", {-2.0, 4.0}}}, {}, "", "", "");
  EXPECT_TRUE(contains(negative,
                       "<rect class=\"qop-b\" x=\"168.0\" y=\"195.8\" width=\"59.0\" height=\"69.6\"/>"
                       "<text class=\"qop-bt\" x=\"198.0\" y=\"278.5\""));

  std::string log = plot_bars({"a", "b"}, {{"", {1.0, 50000.0}}}, {}, "", "", "");
  EXPECT_TRUE(contains(log, y_tick_text("1e+04")));
  EXPECT_EQ(occurrences(log, "<rect class=\"qop-b\""), 2u);
  std::string linear = plot_bars({"a", "b"}, {{"", {1.0, 5000.0}}}, {}, "", "", "");
  EXPECT_TRUE(contains(linear, y_tick_text("0")));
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
  EXPECT_TRUE(contains(extra, y_tick_text("100")));

  EXPECT_EQ(plot_bars({}, {ones(1)}, {}, "", "", ""), "");
  EXPECT_EQ(plot_bars({"a"}, {{"", {std::nullopt}}}, {}, "", "", ""), "");
  EXPECT_EQ(figxml::check_body(plot_bars({"<&>", "\x01"}, {{"", {1.0, std::nan("")}}}, {}, "x", "y", "n")), "");
}

}  // namespace
}  // namespace qo
