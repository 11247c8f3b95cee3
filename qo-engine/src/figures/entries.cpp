// The entries plot: list outputs drawn against a rising list or against the
// entry number.
#include "figures/entries.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "figures/plot.h"
#include "figures/figure_text.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMinEntries = 2;
constexpr size_t kMaxEntries = 400;
// A list needs four entries before it can serve as the horizontal axis; shorter ones can still be
// drawn against the entry number.
constexpr size_t kMinRisingEntries = 4;
constexpr size_t kMaxYLists = 3;
// Lower than kMaxEntries, so a longer list keeps its full line but has dots on its first 200
// points only.
constexpr size_t kMaxDotsPerSeries = 200;
constexpr size_t kMaxStemmedPoints = 40;
constexpr size_t kMaxBarEntries = 40;
constexpr size_t kCategoryChars = 10;
constexpr size_t kTitlePartChars = 50;
constexpr size_t kCaptionValues = 8;
constexpr size_t kRelatedChars = 3;  // a shared beginning or ending this long

// One fraction makes the whole list fractional: 1, 2, 3 passes and 1, 2.5, 3 does not. An empty
// list counts as whole.
bool whole_numbered(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return v - std::trunc(v) == 0; });
}

// Searches for the first neighbouring pair that fails to rise. Writing the test as !(b > a) makes
// equal neighbours fail too, so 1, 2, 2, 3 is refused. Lists of no or one entry pass, which is why
// plot_entries checks the length first.
bool strictly_rising(const std::vector<double>& values) {
  return std::adjacent_find(values.begin(), values.end(), [](double a, double b) { return !(b > a); }) == values.end();
}

// The four-iterator form of mismatch stops at the end of the shorter text, so the lengths may
// differ.
size_t common_start(const std::u32string& a, const std::u32string& b) {
  return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

size_t common_end(const std::u32string& a, const std::u32string& b) {
  return static_cast<size_t>(std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

// Two names shorter than three bytes, such as x and y, count as related because they are too short
// to share a beginning or ending of that length. If just one is short, the comparison goes on and
// fails. Otherwise "speed_a" and "speed_b" match through their common "speed_".
bool names_related(const std::string& a, const std::string& b) {
  if (a == b || (a.size() < kRelatedChars && b.size() < kRelatedChars)) return true;
  std::u32string ca = text_to_chars(a);
  std::u32string cb = text_to_chars(b);
  return common_start(ca, cb) >= kRelatedChars || common_end(ca, cb) >= kRelatedChars;
}

// A list is related to itself by this test, so the first candidate passes when it is compared with
// itself, and entry_form gets at least one list to draw.
bool related_to(const EntrySeries& e, const EntrySeries& r) {
  return e.values.size() == r.values.size() && e.output->unit == r.output->unit &&
         whole_numbered(e.values) == whole_numbered(r.values) && names_related(e.output->name, r.output->name);
}

std::vector<std::string> names_of(const std::vector<EntrySeries>& drawn) {
  std::vector<std::string> names;
  for (const EntrySeries& e : drawn) names.push_back(e.output->name);
  return names;
}

// ---------------------------------------------------------------------------
// The x-y form

std::vector<EntrySeries> y_lists_of(const std::vector<EntrySeries>& candidates, const EntrySeries& x) {
  // Picks the first three lists that can share the horizontal list x. The name test keeps x from
  // being plotted against itself, the length test gives every point both coordinates, and
  // whole-numbered lists are passed over as likely counters.
  std::vector<EntrySeries> ys;
  for (const EntrySeries& e : candidates) {
    if (ys.size() == kMaxYLists) break;
    if (e.output->name == x.output->name || e.values.size() != x.values.size() || whole_numbered(e.values)) continue;
    ys.push_back(e);
  }
  return ys;
}

// Draws over a line that is already in the body. Stems are all or nothing: a series of 40 points
// gets one for each drawn dot, a series of 41 gets none. They start at y = 0, which xy_form keeps
// within the value range.
void append_stems_and_dots(std::string& body, const ChartSeries& series, size_t i, const PlotAxis& x,
                           const PlotAxis& y) {
  double py0 = plot_coord(y, 0);
  bool stems = series.points.size() <= kMaxStemmedPoints;
  size_t count = std::min(series.points.size(), kMaxDotsPerSeries);
  for (size_t k = 0; k < count; ++k) {
    double px = plot_coord(x, series.points[k].x);
    double py = plot_coord(y, series.points[k].y);
    // A coordinate that is not finite would give invalid SVG numbers, so that point is left out
    // and the rest are still drawn.
    if (!svg_all_finite({px, py, py0})) continue;
    std::string cx = svg_num1(px);
    std::string cy = svg_num1(py);
    if (stems) {
      body +=
          "<line class=\"qop-g\" x1=\"" + cx + "\" y1=\"" + svg_num1(py0) + "\" x2=\"" + cx + "\" y2=\"" + cy + "\"/>";
    }
    body += "<circle class=\"" + std::string(plot_dot_class(i)) + "\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"3.5\"/>";
  }
}

PaintedFigure xy_form(const FigureContext& ctx, const EntrySeries& xs, const std::vector<EntrySeries>& ys) {
  std::vector<ChartSeries> series;
  // Both bounds start at 0 so that zero stays in the range: values from 3 to 7 give 0 to 7, and
  // values from -5 to -2 give -5 to 0. The stems need this baseline.
  double y_lo = 0;
  double y_hi = 0;
  for (const EntrySeries& e : ys) {
    ChartSeries s{e.output->name, {}};
    for (size_t i = 0; i < xs.values.size(); ++i) {
      s.points.push_back({true, xs.values[i], e.values[i]});
      y_lo = std::min(y_lo, e.values[i]);
      y_hi = std::max(y_hi, e.values[i]);
    }
    series.push_back(std::move(s));
  }
  std::string y_title = ys.size() == 1 ? fig_axis_title(ctx.outputs, {ys[0].output->name, {}}) : "Value";
  std::string x_title = fig_axis_title(ctx.outputs, {xs.output->name, {}});
  // The first and last entries are the smallest and largest because plot_entries passes only a
  // strictly rising list here.
  PaddedRange xr = fig_padded_range(xs.values.front(), xs.values.back());
  PaddedRange yr = fig_padded_range(y_lo, y_hi);
  PlotAxis x = plot_x_axis(xr.lo, xr.hi, false);
  PlotAxis y = plot_y_axis(yr.lo, yr.hi, false);

  std::string body;
  plot_frame(body, x, y, x_title, y_title, ctx.answer);
  // SVG paints in document order, so each line goes in before its own stems and dots, which then
  // lie on top of it.
  for (size_t i = 0; i < series.size(); ++i) {
    body +=
        "<path class=\"" + std::string(plot_line_class(i)) + "\" d=\"" + svg_path_data(series[i].points, x, y) + "\"/>";
    append_stems_and_dots(body, series[i], i, x, y);
  }
  if (series.size() >= 2) {
    std::vector<LegendEntry> legend;
    // The index i selects the line, dot and legend classes alike, so the legend must keep the
    // order of the series.
    for (size_t i = 0; i < series.size(); ++i) legend.push_back({series[i].label, plot_bar_class(i)});
    plot_legend(body, legend);
  }
  std::string title = fig_truncate(fig_strip_paren_suffix(y_title), kTitlePartChars) + " against " +
                      fig_lowercase_start(fig_truncate(fig_strip_paren_suffix(x_title), kTitlePartChars));
  std::string caption = "The computed " + join_texts(names_of(ys), " and ") + " plotted against " + xs.output->name +
                        " (" + std::to_string(xs.values.size()) + " points, from your inputs).";
  return {std::move(title), std::move(body), std::move(caption)};
}

// ---------------------------------------------------------------------------
// The entry form

std::vector<std::string> category_labels(const std::vector<FigureOutput>& outputs, size_t n) {
  // Looks for the first output that is a list of exactly n texts and uses it to name the entries;
  // a list with any other kind of item is passed over. "Temperature" is cut to "Tempera...".
  // Without such a list the labels are 1 to n.
  for (const FigureOutput& o : outputs) {
    if (!o.value.is_array() || o.value.items().size() != n) continue;
    const std::vector<Json>& items = o.value.items();
    if (!std::all_of(items.begin(), items.end(), [](const Json& j) { return j.is_string(); })) continue;
    std::vector<std::string> labels;
    for (const Json& j : items) labels.push_back(fig_truncate(j.text(), kCategoryChars));
    return labels;
  }
  std::vector<std::string> numbers;
  for (size_t k = 1; k <= n; ++k) numbers.push_back(std::to_string(k));
  return numbers;
}

std::string entry_body(const FigureContext& ctx, const std::vector<EntrySeries>& drawn, const std::string& y_title) {
  size_t n = drawn.front().values.size();
  // Up to 40 entries are drawn as bars under their category labels. From 41 on the entries become
  // points of a series chart, where the horizontal axis carries numbers and the labels are not
  // used.
  if (n <= kMaxBarEntries) {
    std::vector<BarSeries> bars;
    for (const EntrySeries& e : drawn) bars.push_back({e.output->name, {e.values.begin(), e.values.end()}});
    return plot_bars(category_labels(ctx.outputs, n), bars, {}, "Entry", y_title, ctx.answer);
  }
  SeriesChartSpec chart;
  for (const EntrySeries& e : drawn) {
    ChartSeries s{e.output->name, {}};
    // Entries are counted from 1, in step with x_lo and x_hi below.
    for (size_t k = 0; k < n; ++k) s.points.push_back({true, static_cast<double>(k + 1), e.values[k]});
    chart.series.push_back(std::move(s));
  }
  chart.x_lo = 1;
  chart.x_hi = static_cast<double>(n);
  chart.x_title = "Entry";
  chart.y_title = y_title;
  chart.note = ctx.answer;
  chart.dots = true;
  return plot_series_chart(chart);
}

PaintedFigure entry_form(const FigureContext& ctx, const std::vector<EntrySeries>& candidates) {
  std::vector<EntrySeries> drawn;
  // The walk borrows the candidates through a pointer, so they must stay alive and unchanged until
  // the loop ends.
  EntryWalk walk{&candidates};
  while (auto next = fig_next_related_series(walk)) drawn.push_back(std::move(*next));
  // Taken after the loop, since a push_back that reallocates would leave an earlier reference
  // dangling.
  const EntrySeries& r = drawn.front();
  bool single = drawn.size() == 1;
  // With several lists the unit of the first one can stand for all, because related_to accepts
  // only equal units.
  std::string y_title = single ? fig_axis_title(ctx.outputs, {r.output->name, {}})
                               : "Value" + (fig_unit_is_blank(r.output->unit) ? "" : " (" + r.output->unit + ")");
  std::string names = join_texts(names_of(drawn), ", ");
  std::string title = single ? fig_title_of(fig_strip_paren_suffix(y_title)) : "The computed " + names;
  size_t n = r.values.size();
  std::vector<std::string> shown;
  // The caption shows the first eight values of the first list; a longer list is marked with "..."
  // after them.
  for (size_t k = 0; k < n && k < kCaptionValues; ++k) shown.push_back(fig_sig4(r.values[k]));
  std::string caption = "Every entry of " + names + " as computed for your inputs (" + std::to_string(n) + " entries" +
                        (single ? "" : ", " + r.output->name + " first") + ": " + join_texts(shown, ", ") +
                        (n > kCaptionValues ? ", ..." : "") + ").";
  return {std::move(title), entry_body(ctx, drawn, y_title), std::move(caption)};
}

}  // namespace

// Each candidate stores a pointer into outputs, so outputs must outlive the result and must not be
// changed meanwhile. The values themselves belong to the candidate. Lists outside 2 to 400 entries
// are dropped before their numbers are read.
std::vector<EntrySeries> fig_entry_candidates(const std::vector<FigureOutput>& outputs) {
  std::vector<EntrySeries> out;
  for (const FigureOutput& o : outputs) {
    if (!o.value.is_array()) continue;
    size_t n = o.value.items().size();
    if (n < kMinEntries || n > kMaxEntries) continue;
    if (auto values = fig_numbers_of(o.value.items())) out.push_back({&o, std::move(*values)});
  }
  return out;
}

// Each call resumes at the cursor and returns a copy of the next list related to the first. With
// A, B and C where only B is unrelated, the calls give A, then C, then nothing.
std::optional<EntrySeries> fig_next_related_series(EntryWalk& walk) {
  if (walk.steps_left == 0 || !walk.candidates || walk.candidates->empty()) return std::nullopt;
  --walk.steps_left;
  const std::vector<EntrySeries>& c = *walk.candidates;
  for (; walk.cursor < c.size(); ++walk.cursor) {
    // The cursor moves past the returned list so that the next call cannot return it again.
    if (related_to(c[walk.cursor], c.front())) return c[walk.cursor++];
  }
  return std::nullopt;
}

std::optional<PaintedFigure> plot_entries(const FigureContext& ctx) {
  std::vector<EntrySeries> candidates = fig_entry_candidates(ctx.outputs);
  if (candidates.empty()) return std::nullopt;
  // Tries the rising lists in output order and takes the first that has companions. Suppose 0.5,
  // 1.2, 2.6, 4.1 comes before 0, 1, 2, 3: the first list rises but finds only a whole-numbered
  // companion, so it is passed over, and the second becomes the horizontal axis with the first
  // plotted against it.
  for (const EntrySeries& d : candidates) {
    if (d.values.size() < kMinRisingEntries || !strictly_rising(d.values)) continue;
    std::vector<EntrySeries> ys = y_lists_of(candidates, d);
    if (!ys.empty()) return xy_form(ctx, d, ys);
  }
  return entry_form(ctx, candidates);
}

}  // namespace qo
