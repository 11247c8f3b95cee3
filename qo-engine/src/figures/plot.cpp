// Chart primitives: axes, ticks, frame, legend, path data, series chart and
// bar chart.
#include "figures/plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qo/figures/svg.h"
#include "figures/figure_text.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMaxLinearTicks = 12;
constexpr size_t kMaxLogTicks = 6;
constexpr size_t kMaxLegendEntries = 4;
constexpr size_t kLegendLabelChars = 22;
constexpr size_t kXTitleChars = 62;
constexpr size_t kYTitleChars = 34;
constexpr size_t kKeyLabelChars = 40;
constexpr size_t kMarkerTextChars = 40;
constexpr size_t kMaxDots = 64;
constexpr size_t kDotsWithoutAsking = 12;
// Vertical distance in pixels above which a change of sign is treated as a pole.
constexpr double kPoleJump = 140.4;  // 60 % of the plot height
// Share of the range added at each end of a linear axis.
constexpr double kPad = 0.06;

std::string n1(double x) { return svg_num1(x); }

std::string tick_label(double v) { return svg_escape(fig_sig4(v)); }

// Converting an out-of-range double to an integer is undefined in C++, so the limits are tested
// first. Infinities end at the limits: log10 of 0 is minus infinity and becomes INT32_MIN.
int32_t saturate_i32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Aims at about five steps and rounds the step to 1, 2, 5 or 10 times a power of ten. For 3 to 23
// the raw step is 4, which becomes 5, and the ticks are 5, 10, 15 and 20.
std::vector<double> linear_ticks(const PlotAxis& axis) {
  double span = axis.hi - axis.lo;
  // Written as a negation so that a NaN span is caught too; such an axis gets one tick at its
  // start.
  if (!(span > 0 && std::isfinite(span))) return {axis.lo};
  double raw = span / 5;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double r = raw / mag;
  double nice = r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10;
  double step = nice * mag;
  // Small slack for rounding errors in the running sum, so that a tick meant to fall exactly on
  // the upper end is not lost.
  double eps = step * 1e-9;
  std::vector<double> ticks;
  // Accumulated rather than multiplied, so that the values are those of a
  // walk along the axis; a value within eps of zero is a zero.
  for (double v = std::ceil(axis.lo / step) * step; v <= axis.hi + eps && ticks.size() < kMaxLinearTicks; v += step) {
    ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
  }
  return ticks;
}

std::vector<double> log_ticks(const PlotAxis& axis) {
  // Held in 64 bits because the difference of two saturated 32-bit values would not fit in 32.
  int64_t d0 = saturate_i32(std::ceil(std::log10(axis.lo)));
  int64_t d1 = saturate_i32(std::floor(std::log10(axis.hi)));
  int64_t n = std::max<int64_t>(d1 - d0 + 1, 1);
  // Rounds n / 6 up, which keeps the ticks to six or fewer. From 1 to 1e12 there are 13 powers,
  // the stride is 3, and the exponents are 0, 3, 6, 9 and 12.
  int64_t stride = std::max<int64_t>((n + 5) / 6, 1);
  // No power of ten lies inside the range, so the geometric middle is marked instead: 2 to 8 gives
  // a single tick at 4.
  if (d1 < d0) return {axis.lo * std::sqrt(axis.hi / axis.lo)};
  std::vector<double> ticks;
  for (int64_t d = d0; d <= d1 && ticks.size() < kMaxLogTicks; d += stride) {
    ticks.push_back(std::pow(10.0, static_cast<double>(d)));
  }
  return ticks;
}

// Widens a degenerate or non-finite range around lo by a tenth of |lo| (or
// by 1 around zero).
void widen_degenerate(double& lo, double& hi) {
  // An ordinary range is left as it is. Equal ends of 50 become 45 and 55, and equal ends of 0
  // become -1 and 1.
  if (lo < hi && std::isfinite(hi - lo)) return;
  double p = lo == 0 ? 1 : std::fabs(lo) * 0.1;
  lo -= p;
  hi += p;
}

// Starts inverted, so that the first value replaces both ends. If there is no usable value, mn
// stays above mx.
struct MinMax {
  double mn = std::numeric_limits<double>::infinity();
  double mx = -std::numeric_limits<double>::infinity();
};

MinMax min_max(const std::vector<double>& values) {
  MinMax m;
  for (double v : values) {
    if (std::isnan(v)) continue;
    m.mn = std::min(m.mn, v);
    m.mx = std::max(m.mx, v);
  }
  return m;
}

// A log scale needs a positive, non-empty range; otherwise the request for one is dropped and the
// axis is linear.
PlotAxis chart_x_axis(const SeriesChartSpec& chart) {
  double lo = chart.x_lo;
  double hi = chart.x_hi;
  bool same = lo == hi;
  bool log = chart.log_x && 0 < lo && lo < hi;
  if (log) {
    if (same || chart.dots) {
      // Dots need room beside the first and last point. On a log scale an equal margin at both
      // ends is a factor, not a sum.
      lo /= 1.3;
      hi *= 1.3;
    }
    return plot_x_axis(lo, hi, true);
  }
  if (same || chart.dots) {
    PaddedRange padded = fig_padded_range(lo, hi);
    return plot_x_axis(padded.lo, padded.hi, false);
  }
  // A plain curve gets no padding, so it reaches both sides of the frame.
  widen_degenerate(lo, hi);
  return plot_x_axis(lo, hi, false);
}

// Outliers beyond one inter-decile range are cut off when the rest is much
// narrower than the whole; the marked point always stays in view.
void cut_outliers(std::vector<double> values, const SeriesPoint& marker, MinMax& m) {
  // NaN must go before the sort, since it compares false with everything and breaks the ordering
  // std::sort requires. The vector is taken by value because it is filtered and reordered here.
  std::erase_if(values, [](double v) { return std::isnan(v); });
  size_t n = values.size();
  std::sort(values.begin(), values.end());
  double q_lo = n ? values[n / 10] : 0;
  double q_hi = n ? values[9 * n / 10] : 0;
  double d = q_hi - q_lo;
  // If the deciles are 10 and 20, d is 10 and any range wider than 80 is cut. Values from 0 to 500
  // then keep 0 to 30. The max and min only ever narrow the range, so the axis does not grow past
  // the data.
  if (d > 0 && m.mx - m.mn > 8 * d) {
    m.mn = std::max(m.mn, q_lo - d);
    m.mx = std::min(m.mx, q_hi + d);
  }
  // Comes after the cut, which may just have removed the marker's value from the range.
  if (marker.present && !std::isnan(marker.y)) {
    m.mn = std::min(m.mn, marker.y);
    m.mx = std::max(m.mx, marker.y);
  }
}

PlotAxis chart_y_axis(const std::vector<double>& values, const SeriesPoint& marker) {
  MinMax m = min_max(values);
  // Positive values spread over more than a factor of 1000 go on a log scale and skip the outlier
  // cut, since the scale already shows small and large values together. From 0.5 to 600 the factor
  // is 1200, so that range qualifies.
  if (m.mn > 0 && m.mx / m.mn > 1000) return plot_y_axis(m.mn / 1.3, m.mx * 1.3, true);
  // With fewer than ten values the deciles would be the smallest and largest values themselves, or
  // close to them.
  if (values.size() >= 10) cut_outliers(values, marker, m);
  widen_degenerate(m.mn, m.mx);
  double span = m.mx - m.mn;
  return plot_y_axis(m.mn - kPad * span, m.mx + kPad * span, false);
}

std::vector<double> chart_y_values(const SeriesChartSpec& chart) {
  std::vector<double> values;
  for (const ChartSeries& s : chart.series) {
    for (const SeriesPoint& p : s.points) {
      if (p.present) values.push_back(p.y);
    }
  }
  // The marker counts as a value, so it can widen the axis and is enough to create one when no
  // series has a point.
  if (chart.marker.present) values.push_back(chart.marker.y);
  return values;
}

// Numbers labels by first appearance, so a label that returns later gets the shade it had before.
size_t label_number(std::vector<std::string>& distinct, const std::string& label) {
  auto it = std::find(distinct.begin(), distinct.end(), label);
  if (it != distinct.end()) return static_cast<size_t>(it - distinct.begin());
  distinct.push_back(label);
  return distinct.size() - 1;
}

void append_band(std::string& body, const PlotAxis& x, double start, double end, size_t number) {
  // Clipped to the plot area, so a band that starts or ends outside it does not spill over the
  // axis labels.
  double a = std::max(plot_coord(x, start), kPlotLeft);
  double b = std::min(plot_coord(x, end), kPlotRight);
  if (!(b > a) || !svg_all_finite({a, b})) return;
  body += "<rect class=\"" + std::string(plot_shade_class(number)) + "\" x=\"" + n1(a) + "\" y=\"44\" width=\"" +
          n1(b - a) + "\" height=\"234\"/>";
}

void append_band_key(std::string& body, const std::vector<std::string>& distinct) {
  size_t m = std::min<size_t>(4, distinct.size());
  for (size_t r = 0; r < m; ++r) {
    // The last row always sits at 270 and the earlier ones stack upwards: three labels give 238,
    // 254 and 270.
    double ky = 270.0 - 16.0 * static_cast<double>(m - 1) + 16.0 * static_cast<double>(r);
    body += "<rect class=\"" + std::string(plot_shade_class(r)) + "\" x=\"104\" y=\"" + n1(ky - 9) +
            "\" width=\"12\" height=\"10\"/><text class=\"qop-lt\" x=\"120\" y=\"" + n1(ky) + "\">" +
            svg_escape(fig_truncate(distinct[r], kKeyLabelChars)) + "</text>";
  }
}

// Runs of consecutive samples with one label become shaded bands, each
// reaching halfway to its neighbours.
void append_bands(std::string& body, const std::vector<BandSample>& bands, const PlotAxis& x) {
  std::vector<std::string> distinct;
  size_t n = bands.size();
  size_t i = 0;
  while (i < n) {
    // A sample without a label ends a run and starts none, which leaves a gap in the shading.
    if (!bands[i].label) {
      ++i;
      continue;
    }
    const std::string& label = *bands[i].label;
    size_t k = i + 1;
    while (k < n && bands[k].label && *bands[k].label == label) ++k;
    size_t number = label_number(distinct, label);
    // Samples at 1, 2, 3 and 4 labelled A, A, B, B give A from 1 to 2.5 and B from 2.5 to 4. The
    // first and last bands stop at the outermost samples.
    double start = i == 0 ? bands[0].x : (bands[i - 1].x + bands[i].x) / 2;
    double end = k == n ? bands[k - 1].x : (bands[k - 1].x + bands[k].x) / 2;
    append_band(body, x, start, end, number % 4);
    i = k;
  }
  // Appended after all bands, because later SVG elements cover earlier ones.
  append_band_key(body, distinct);
}

void append_dots(std::string& body, const ChartSeries& series, size_t i, const PlotAxis& x, const PlotAxis& y) {
  size_t drawn = 0;
  for (const SeriesPoint& p : series.points) {
    if (!p.present) continue;
    // Counts present points, including those skipped below for having no place on the axis, and
    // stops at the 65th.
    if (drawn++ == kMaxDots) return;
    if (y.log && p.y <= 0) continue;
    double px = plot_coord(x, p.x);
    double py = plot_coord(y, p.y);
    if (!svg_all_finite({px, py})) continue;
    body += "<circle class=\"" + std::string(plot_dot_class(i)) + "\" cx=\"" + n1(px) + "\" cy=\"" + n1(py) +
            "\" r=\"3\"/>";
  }
}

size_t present_count(const std::vector<SeriesPoint>& points) {
  return static_cast<size_t>(
      std::count_if(points.begin(), points.end(), [](const SeriesPoint& p) { return p.present; }));
}

void append_marker(std::string& body, const SeriesChartSpec& chart, const PlotAxis& x, const PlotAxis& y) {
  const SeriesPoint& m = chart.marker;
  if (!m.present || (y.log && !(m.y > 0))) return;
  double px = plot_coord(x, m.x);
  double py = plot_coord(y, m.y);
  if (!svg_all_finite({px, py})) return;
  std::string text = fig_truncate(chart.marker_text, kMarkerTextChars);
  // Estimated width at 9 pixels a character; the text is not measured.
  double w = 9.0 * static_cast<double>(text_length(text));
  double tx = 300;
  std::string_view anchor = "middle";
  // The label goes to the right of the point if it fits, else to the left, and if neither side has
  // room it is centred in the plot.
  if (px + 10 + w <= kPlotRight) {
    tx = px + 10;
    anchor = "start";
  } else if (px - 10 - w >= kPlotLeft) {
    tx = px - 10;
    anchor = "end";
  }
  // Near the top edge the label moves below the point: at 60 the text sits at 82, while at 100 it
  // sits at 90.
  double ty = py < 74 ? py + 22 : py - 10;
  body += "<circle class=\"qop-m\" cx=\"" + n1(px) + "\" cy=\"" + n1(py) + "\" r=\"6\"/><text class=\"qop-mt\" x=\"" +
          n1(tx) + "\" y=\"" + n1(ty) + "\" text-anchor=\"" + std::string(anchor) + "\">" + svg_escape(text) +
          "</text>";
}

// These four tables run in parallel: one index gives the matching line, dot, bar and shade, which
// is how a legend swatch finds its curve.
constexpr std::string_view kLineClasses[] = {"qop-c", "qop-c2", "qop-c3", "qop-c4"};
constexpr std::string_view kDotClasses[] = {"qop-d", "qop-d2", "qop-d3", "qop-d4"};
constexpr std::string_view kBarClasses[] = {"qop-b", "qop-b2", "qop-b3", "qop-b4"};
constexpr std::string_view kShadeClasses[] = {"qop-s", "qop-s2", "qop-s3", "qop-s4"};

}  // namespace

// The index wraps, so a fifth series takes the class of the first and no index runs off the table.
std::string_view plot_line_class(size_t i) { return kLineClasses[i % 4]; }
std::string_view plot_dot_class(size_t i) { return kDotClasses[i % 4]; }
std::string_view plot_bar_class(size_t i) { return kBarClasses[i % 4]; }
std::string_view plot_shade_class(size_t i) { return kShadeClasses[i % 4]; }

PlotAxis plot_x_axis(double lo, double hi, bool log) { return PlotAxis{lo, hi, kPlotLeft, kPlotRight, log}; }

PaddedRange fig_padded_range(double lo, double hi) {
  widen_degenerate(lo, hi);
  double pad = kPad * (hi - lo);
  return {lo - pad, hi + pad};
}
// SVG's y grows downwards, so the low value is tied to the bottom pixel and the high value to the
// top. plot_coord then serves both directions without a special case.
PlotAxis plot_y_axis(double lo, double hi, bool log) { return PlotAxis{lo, hi, kPlotBottom, kPlotTop, log}; }

// Does not clamp: a value beyond the axis lands beyond its pixels. A log axis with a value of zero
// or less, or an axis with equal ends, can give a non-finite result, which the callers filter with
// svg_all_finite.
double plot_coord(const PlotAxis& axis, double v) {
  double t = axis.log ? (std::log10(v) - std::log10(axis.lo)) / (std::log10(axis.hi) - std::log10(axis.lo))
                      : (v - axis.lo) / (axis.hi - axis.lo);
  return axis.px_lo + t * (axis.px_hi - axis.px_lo);
}

std::vector<double> plot_ticks(const PlotAxis& axis) { return axis.log ? log_ticks(axis) : linear_ticks(axis); }

void plot_top_note(std::string& body, std::string_view note) {
  if (note.empty()) return;
  body += "<text class=\"qop-mt\" x=\"96\" y=\"20\">" + svg_escape(note) + "</text>";
}

// Either axis may be missing: bar charts pass no x axis and write their own category labels. The
// grid lines come before the border so that the border is drawn over their ends.
void plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                std::string_view x_title, std::string_view y_title, std::string_view note) {
  if (x) {
    for (double v : plot_ticks(*x)) {
      double px = plot_coord(*x, v);
      if (!svg_all_finite({px})) continue;
      std::string p = n1(px);
      body += "<line class=\"qop-g\" x1=\"" + p + "\" y1=\"44\" x2=\"" + p +
              "\" y2=\"278\"/><text class=\"qop-t\" x=\"" + p + "\" y=\"298\" text-anchor=\"middle\">" + tick_label(v) +
              "</text>";
    }
  }
  if (y) {
    for (double v : plot_ticks(*y)) {
      double py = plot_coord(*y, v);
      if (!svg_all_finite({py})) continue;
      std::string p = n1(py);
      body += "<line class=\"qop-g\" x1=\"96\" y1=\"" + p + "\" x2=\"504\" y2=\"" + p +
              "\"/><text class=\"qop-t\" x=\"90\" y=\"" + n1(py + 5) + "\" text-anchor=\"end\">" + tick_label(v) +
              "</text>";
    }
  }
  body += "<rect class=\"qop-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  if (!x_title.empty()) {
    body += "<text class=\"qop-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
            svg_escape(fig_truncate(x_title, kXTitleChars)) + "</text>";
  }
  if (!y_title.empty()) {
    // 161 is the middle of the plot height, 44 + 234 / 2. Moving first and then turning rotates
    // the title about its own anchor.
    body += "<text class=\"qop-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
            svg_escape(fig_truncate(y_title, kYTitleChars)) + "</text>";
  }
  plot_top_note(body, note);
}

void plot_legend(std::string& body, const std::vector<LegendEntry>& entries) {
  double x = kPlotRight;
  size_t drawn = 0;
  // Goes backwards through the entries while x moves left from the right edge, so the legend reads
  // in the original order. With more than four labelled entries it is the last four that appear.
  for (auto it = entries.rbegin(); it != entries.rend() && drawn < kMaxLegendEntries; ++it) {
    if (it->label.empty()) continue;
    ++drawn;
    std::string label = fig_truncate(it->label, kLegendLabelChars);
    // Each entry takes an estimated 7 pixels a character plus 22 for the swatch and gaps, so a
    // label of ten characters needs 92.
    x -= 7.0 * static_cast<double>(text_length(label)) + 22;
    body += "<rect class=\"" + std::string(it->css_class) + "\" x=\"" + n1(x) +
            "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"qop-lt\" x=\"" + n1(x + 16) + "\" y=\"37\">" +
            svg_escape(label) + "</text>";
  }
}

// Leaves a group open, which the caller must close with "</g>". The clip rectangle is 6 pixels
// larger than the frame on each side, so that strokes and dots on the border are not cut in half.
void fig_open_plot_clip(std::string& body) {
  body += std::string(kClipMarkerDefinition) + "><rect x=\"90\" y=\"38\" width=\"420\" height=\"246\"/></clipPath><g " +
          std::string(kClipMarkerReference) + ">";
}

// A point that is absent, has no place on a log axis or gives non-finite pixels breaks the line,
// and the next drawable point starts a new piece. A point alone between two gaps yields only a
// move, which draws nothing.
std::string svg_path_data(const std::vector<SeriesPoint>& points, const PlotAxis& x, const PlotAxis& y) {
  std::string d;
  bool prev_drawn = false;
  double prev_y = 0;
  double prev_py = 0;
  for (const SeriesPoint& p : points) {
    bool drawable = p.present && !(x.log && !(p.x > 0)) && !(y.log && !(p.y > 0));
    double px = drawable ? plot_coord(x, p.x) : 0;
    double py = drawable ? plot_coord(y, p.y) : 0;
    if (!drawable || !svg_all_finite({px, py})) {
      prev_drawn = false;
      continue;
    }
    // A sign change with a jump across most of the plot is a pole, not a
    // steep stretch of the curve: the line is broken there.
    bool pole = prev_drawn && prev_y * p.y < 0 && std::fabs(py - prev_py) > kPoleJump;
    d += (!prev_drawn || pole) ? 'M' : 'L';
    d += n1(px) + "," + n1(py) + " ";
    prev_drawn = true;
    prev_y = p.y;
    prev_py = py;
  }
  if (!d.empty()) d.pop_back();
  return d;
}

std::string plot_series_chart(const SeriesChartSpec& chart) {
  std::string body;
  std::vector<double> ys = chart_y_values(chart);
  PlotAxis x = chart_x_axis(chart);
  std::optional<PlotAxis> y;
  // Without any value there is no range to build a y axis from; the chart then ends after the
  // bands and the frame.
  if (!ys.empty()) y = chart_y_axis(ys, chart.marker);
  // The order of appending is the order of painting: bands lie under the grid, and curves lie over
  // both.
  if (!chart.bands.empty()) append_bands(body, chart.bands, x);
  plot_frame(body, x, y, chart.x_title, chart.y_title, chart.note);
  if (!y) return body;
  fig_open_plot_clip(body);
  for (size_t i = 0; i < chart.series.size(); ++i) {
    const ChartSeries& s = chart.series[i];
    std::string d = svg_path_data(s.points, x, *y);
    if (!d.empty()) body += "<path class=\"" + std::string(plot_line_class(i)) + "\" d=\"" + d + "\"/>";
    // A short series gets dots unasked, which also shows points that stand alone between gaps and
    // have no line.
    if (chart.dots || present_count(s.points) <= kDotsWithoutAsking) append_dots(body, s, i, x, *y);
  }
  body += "</g>";
  if (chart.series.size() >= 2) {
    std::vector<LegendEntry> legend;
    // The swatch uses the bar class with the same index as the curve's line class, so their order
    // must stay the same.
    for (size_t i = 0; i < chart.series.size(); ++i) legend.push_back({chart.series[i].label, plot_bar_class(i)});
    plot_legend(body, legend);
  }
  // Placed after the clip group is closed, so that the marker's text is not cut at the plot's
  // edge.
  append_marker(body, chart, x, *y);
  return body;
}

namespace {

struct BarAxis {
  PlotAxis axis;
  // Pixel height from which the bars grow, up or down.
  double base = kPlotBottom;
};

BarAxis bar_axis(const std::vector<double>& values) {
  MinMax m = min_max(values);
  // A log axis has no position for zero, so the bars stand on the bottom of the plot instead.
  if (m.mn > 0 && m.mx / m.mn > 10000) return {plot_y_axis(m.mn / 1.3, m.mx * 1.3, true), kPlotBottom};
  // Zero is always brought into a linear range, because a bar's length is only readable from a
  // zero line. Values from -4 to 10 give an axis from -4.84 to 10.84 with the base at 0; all zeros
  // are widened to -1 and 1.
  m.mn = std::min(m.mn, 0.0);
  m.mx = std::max(m.mx, 0.0);
  if (m.mx <= m.mn || std::isinf(m.mx - m.mn)) widen_degenerate(m.mn, m.mx);
  double span = m.mx - m.mn;
  PlotAxis axis = plot_y_axis(m.mn - kPad * span, m.mx + kPad * span, false);
  return {axis, plot_coord(axis, 0)};
}

struct BarLayout {
  size_t n = 0;
  size_t k = 1;
  double slot = 0;
  double bw = 0;
  size_t stride = 1;
  size_t label_chars = 12;
  bool value_texts = false;
  bool highlight_mode = false;
};

// Needs at least one category, since the slot is a division by it; plot_bars returns early when
// there are none. Thirty categories and one series give slots of 13.6 pixels, a label on every
// third one, and 34.8 pixels of room, so labels of 4 characters.
BarLayout bar_layout(size_t categories, size_t series, bool has_highlights) {
  BarLayout l;
  l.n = categories;
  l.k = std::max<size_t>(series, 1);
  l.slot = 408.0 / static_cast<double>(l.n);
  // Bars fill 78 percent of the slot, split among the series, but a chart with few categories
  // stops at 60 pixels a bar.
  l.bw = std::min(0.78 * l.slot / static_cast<double>(l.k), 60.0);
  l.stride = std::max<size_t>((l.n + 13) / 14, 1);
  // As many characters as the room between two labelled slots holds, in
  // the tick labels' monospaced 14 px (8.43 px a character), so that
  // neighbouring labels never run into each other.
  const double room = l.slot * static_cast<double>(l.stride) - 6.0;
  const size_t fit = static_cast<size_t>(std::max(room, 0.0) / 8.43);
  l.label_chars = std::clamp<size_t>(fit, 4, l.n <= 8 ? 12 : 6);
  l.value_texts = l.n * l.k <= 16;
  // With two or more series the colour already tells them apart, so highlights are ignored.
  l.highlight_mode = has_highlights && series < 2;
  return l;
}

void append_bar(std::string& body, const BarLayout& l, const BarAxis& ba, double cx, size_t s, double v,
                std::string_view css_class) {
  // The group is centred on cx: two bars of width 20 around 100 start at 80 and 100.
  double x = cx - static_cast<double>(l.k) * l.bw / 2 + static_cast<double>(s) * l.bw;
  double py = plot_coord(ba.axis, v);
  // Taking the smaller pixel value and the absolute difference handles both signs, so a negative
  // value hangs below the base line.
  double top = std::min(py, ba.base);
  double h = std::fabs(py - ba.base);
  if (!svg_all_finite({x, py, top, h})) return;
  // One pixel is left free between neighbours, and the minimum sizes keep a zero or very small
  // value visible.
  body += "<rect class=\"" + std::string(css_class) + "\" x=\"" + n1(x) + "\" y=\"" + n1(top) + "\" width=\"" +
          n1(std::max(l.bw - 1, 1.0)) + "\" height=\"" + n1(std::max(h, 0.5)) + "\"/>";
  if (!l.value_texts) return;
  double tx = x + l.bw / 2;
  double ty = (v >= 0 || ba.axis.log) ? top - 4 : top + h + 13;
  // Keeps the number inside the frame, whose top is at 44, when a bar reaches almost that high.
  ty = std::max(ty, 55.0);
  body += "<text class=\"qop-bt\" x=\"" + n1(tx) + "\" y=\"" + n1(ty) + "\" text-anchor=\"middle\">" +
          svg_escape(fig_sig4(v)) + "</text>";
}

}  // namespace

std::string plot_bars(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlights, std::string_view x_title, std::string_view y_title,
                      std::string_view note) {
  std::vector<double> values;
  for (const BarSeries& s : series) {
    for (const auto& v : s.values) {
      if (v) values.push_back(*v);
    }
  }
  // An empty string tells the caller that there was nothing to draw.
  if (categories.empty() || values.empty()) return "";
  BarAxis ba = bar_axis(values);
  std::string body;
  plot_frame(body, std::nullopt, ba.axis, x_title, y_title, note);
  BarLayout l = bar_layout(categories.size(), series.size(), !highlights.empty());
  for (size_t c = 0; c < l.n; ++c) {
    // Middle of the slot: four categories have slots of 102 pixels and centres at 147, 249, 351
    // and 453.
    double cx = 96 + (static_cast<double>(c) + 0.5) * l.slot;
    bool highlighted = std::find(highlights.begin(), highlights.end(), c) != highlights.end();
    for (size_t s = 0; s < series.size(); ++s) {
      // A series that is too short or has no value here leaves its place empty, and the other bars
      // of the group do not move up.
      if (c >= series[s].values.size() || !series[s].values[c]) continue;
      double v = *series[s].values[c];
      if (ba.axis.log && !(v > 0)) continue;
      std::string_view css = !l.highlight_mode ? plot_bar_class(s) : highlighted ? "qop-b" : "qop-b4";
      append_bar(body, l, ba, cx, s, v, css);
    }
    // Only the label is skipped; the bars of this category are already drawn.
    if (c % l.stride != 0) continue;
    body += "<text class=\"qop-t\" x=\"" + n1(cx) + "\" y=\"298\" text-anchor=\"middle\">" +
            svg_escape(fig_truncate(categories[c], l.label_chars)) + "</text>";
  }
  if (series.size() >= 2) {
    std::vector<LegendEntry> legend;
    for (size_t s = 0; s < series.size(); ++s) legend.push_back({series[s].label, plot_bar_class(s)});
    plot_legend(body, legend);
  }
  return body;
}

}  // namespace qo
