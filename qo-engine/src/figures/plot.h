// The chart primitives every plotting painter shares: the fixed plot area,
// axes and their ticks, the frame with grid and titles, the legend row, path
// data of a series, the series chart and the bar chart.
//
// The plot area is x 96..504 and y 44..278 on the 520 x 340 canvas. Each
// primitive appends SVG elements to a body text (or returns one); texts are
// escaped here, numbers of coordinates written with one decimal. An element
// whose coordinates would not be finite is left out. Nothing here fails or
// runs a capability.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

inline constexpr double kPlotLeft = 96;
inline constexpr double kPlotRight = 504;
inline constexpr double kPlotTop = 44;
inline constexpr double kPlotBottom = 278;

struct PlotAxis {
  double lo = 0;
  double hi = 1;
  double px_lo = kPlotLeft;
  double px_hi = kPlotRight;
  bool log = false;
};

PlotAxis plot_x_axis(double lo, double hi, bool log);

// [lo, hi] widened when empty or not finite (by a tenth of |lo|, or by 1
// around zero), then padded by 6 % of its width at both ends.
struct PaddedRange {
  double lo = 0;
  double hi = 1;
};
PaddedRange fig_padded_range(double lo, double hi);
PlotAxis plot_y_axis(double lo, double hi, bool log);

// The canvas coordinate of v on the axis (not clamped).
double plot_coord(const PlotAxis& axis, double v);

struct SeriesPoint {
  bool present = false;
  double x = 0;
  double y = 0;
};

struct LegendEntry {
  std::string label;
  std::string_view css_class;
};

// The style classes of the series at position i (cycling every four).
std::string_view plot_line_class(size_t i);
std::string_view plot_dot_class(size_t i);
std::string_view plot_bar_class(size_t i);
std::string_view plot_shade_class(size_t i);

std::vector<double> plot_ticks(const PlotAxis& axis);
void plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                std::string_view x_title, std::string_view y_title, std::string_view note);
void plot_top_note(std::string& body, std::string_view note);
void plot_legend(std::string& body, const std::vector<LegendEntry>& entries);
std::string svg_path_data(const std::vector<SeriesPoint>& points, const PlotAxis& x, const PlotAxis& y);

struct ChartSeries {
  std::string label;
  std::vector<SeriesPoint> points;
};

struct BandSample {
  double x = 0;
  std::optional<std::string> label;
};

struct SeriesChartSpec {
  std::vector<ChartSeries> series;
  std::vector<BandSample> bands;
  double x_lo = 0;
  double x_hi = 1;
  std::string x_title;
  std::string y_title;
  SeriesPoint marker;
  std::string marker_text;
  std::string note;
  bool dots = false;
  bool log_x = false;
};

// The chart body of up to four coloured series, bands, legend and one marked
// point; it holds the clip marker when any y value exists.
std::string plot_series_chart(const SeriesChartSpec& chart);

struct BarSeries {
  std::string label;
  std::vector<std::optional<double>> values;
};

// Vertical bars per category and series, or the empty text when there is no
// category or no value.
std::string plot_bars(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlights, std::string_view x_title, std::string_view y_title,
                      std::string_view note);

// Opens the group of plotted lines, dots and markers, clipped to the plot
// area with a margin of a marker's radius, so that a dot on the frame (the
// end of a sweep) shows whole. Close it with "</g>".
void fig_open_plot_clip(std::string& body);

}  // namespace qo
