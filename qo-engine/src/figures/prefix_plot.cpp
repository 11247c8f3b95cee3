// Prefix plot and prefix table.
#include "figures/prefix_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/figure_text.h"
#include "figures/grid.h"
#include "figures/inputs.h"
#include "figures/plot.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Recomputes a main output for shortened texts and paints the values as a line chart or a heat
// map. Both figures choose their prefix lengths with fig_prefix_lengths, sized to the runs left in
// the shared budget, and get each value from prefix_value, which spends a run only when some text
// is really cut. Missing values are tolerated until the end, when too few of them mean no figure;
// the runs already spent are not given back.
constexpr uint64_t kMaxSeriesPoints = 40;
constexpr uint64_t kMinTableSide = 3;
constexpr uint64_t kMaxTableSide = 10;
constexpr size_t kMinSeriesPoints = 3;
constexpr size_t kMinTableCells = 4;
constexpr size_t kPrefixLabelChars = 6;
constexpr size_t kTitleChars = 50;

// Cuts by character instead of by byte, so a letter that takes several bytes in the text is never
// split.
std::string prefix_of(const std::u32string& chars, uint64_t length) {
  return chars_to_text(std::u32string_view(chars).substr(0, static_cast<size_t>(length)));
}

std::vector<std::string> prefix_labels(const std::vector<uint64_t>& lengths, const std::u32string& chars) {
  std::vector<std::string> labels;
  for (uint64_t length : lengths) labels.push_back(fig_last_letters(prefix_of(chars, length), kPrefixLabelChars));
  return labels;
}

// One text input cut to a prefix length.
struct Cut {
  // Both pointers are borrowed from the caller and must outlive the call to prefix_value; chars
  // holds the decoded text of input.
  const TextInput* input = nullptr;
  const std::u32string* chars = nullptr;
  uint64_t length = 0;
};

// The value of the key with these inputs cut to their prefixes: the user's
// own result when every input is whole, else one budgeted recomputation.
std::optional<double> prefix_value(FigureBudget& budget, const FigureContext& ctx, const OutputKey& key,
                                   const std::vector<Cut>& cuts) {
  // Every cut has to be whole: a table cell with one full and one shortened text still costs a
  // run.
  bool whole = std::all_of(cuts.begin(), cuts.end(), [](const Cut& c) { return c.length == c.chars->size(); });
  if (whole) return fig_entry_number(ctx.outputs, key);
  std::vector<NamedInput> inputs = ctx.inputs;
  // Each pass replaces one text in the copy made by the pass before, so all cuts apply together
  // and ctx.inputs stays untouched.
  for (const Cut& c : cuts) inputs = fig_inputs_with_text(inputs, c.input->first, prefix_of(*c.chars, c.length));
  auto outputs = fig_budget_outputs(budget, inputs);
  if (!outputs) return std::nullopt;
  return fig_entry_number(*outputs, key);
}

// Looks at present points only. Callers make sure there are some, as otherwise the bounds passed
// on would still be infinite.
bool flat(const std::vector<SeriesPoint>& points) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (const SeriesPoint& p : points) {
    if (!p.present) continue;
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  return fig_values_flat(lo, hi);
}

// Counts the cells that hold a usable number: both the NaN of a missing value and an infinite
// result are left out.
size_t finite_cells(const std::vector<std::vector<double>>& table) {
  size_t n = 0;
  for (const auto& row : table)
    n += static_cast<size_t>(std::count_if(row.begin(), row.end(), [](double v) { return std::isfinite(v); }));
  return n;
}

}  // namespace

// An empty text gives no lengths, and k below 2 gives only n when n is larger than k.
std::vector<uint64_t> fig_prefix_lengths(uint64_t n, uint64_t k) {
  std::vector<uint64_t> lengths;
  if (k >= n) {
    for (uint64_t i = 1; i <= n; ++i) lengths.push_back(i);
    return lengths;
  }
  if (k < 2) return {n};
  for (uint64_t i = 0; i < k; ++i) {
    // Multiplying before dividing makes the last length exactly n: n = 10 and k = 4 give 1, 4, 7,
    // 10. As k is below n here, the steps are longer than 1 and the lengths rise strictly.
    uint64_t length = i * (n - 1) / (k - 1) + 1;
    if (lengths.empty() || lengths.back() != length) lengths.push_back(length);
  }
  return lengths;
}

std::vector<std::string> fig_prefix_row_labels(const std::vector<uint64_t>& lengths, const std::u32string& chars) {
  return prefix_labels(lengths, chars);
}

std::vector<std::string> fig_prefix_column_labels(const std::vector<uint64_t>& lengths, const std::u32string& chars) {
  return prefix_labels(lengths, chars);
}

// A text of fewer than three characters cannot reach kMinSeriesPoints and gives no chart.
std::optional<PaintedFigure> plot_prefix_series(FigureBudget& budget, const FigureContext& ctx, const OutputKey& key,
                                                const std::string& y_title, const TextInput& input) {
  if (key.index) return std::nullopt;
  std::u32string chars = text_to_chars(input.second);
  uint64_t n = chars.size();
  // The full length costs no run, so with r runs left, r points need at most r - 1 recomputations.
  std::vector<uint64_t> lengths =
      fig_prefix_lengths(n, std::min<uint64_t>(fig_budget_runs_left(budget), kMaxSeriesPoints));
  ChartSeries series;
  size_t present = 0;
  for (uint64_t length : lengths) {
    auto value = prefix_value(budget, ctx, key, {{&input, &chars, length}});
    // A failed length stays in the series as a point that is not present; its y of 0 is only a
    // filler that flat() skips.
    series.points.push_back({value.has_value(), static_cast<double>(length), value.value_or(0)});
    present += value ? 1 : 0;
  }
  if (present < kMinSeriesPoints || flat(series.points)) return std::nullopt;
  // The marker and the caption both quote the user's own value, so without it there is no chart.
  auto base = fig_entry_number(ctx.outputs, key);
  if (!base) return std::nullopt;

  std::string subject = fig_strip_paren_suffix(y_title);
  SeriesChartSpec chart;
  chart.series.push_back(std::move(series));
  chart.x_lo = 1;
  chart.x_hi = static_cast<double>(n);
  chart.x_title = "Length of the prefix of " + input.first;
  chart.y_title = y_title;
  // Sits on the last point of the line, because the lengths end at n and that point takes the same
  // value from ctx.outputs.
  chart.marker = {true, static_cast<double>(n), *base};
  chart.marker_text = "your full input";
  chart.note = ctx.answer;
  chart.dots = true;
  std::string title = fig_truncate(subject, kTitleChars) + " for growing prefixes of " + input.first;
  std::string caption = fig_capitalize(subject) + " for the first 1, 2, ... letters of " + input.first +
                        "; the last point is your full input (" + fig_entry_label(key) + " = " + fig_sig4(*base) + ").";
  return PaintedFigure{std::move(title), plot_series_chart(chart), std::move(caption)};
}

std::optional<PaintedFigure> plot_prefix_table(FigureBudget& budget, const FigureContext& ctx, const OutputKey& key,
                                               const std::string& y_title, const TextInput& first,
                                               const TextInput& second) {
  if (key.index) return std::nullopt;
  std::u32string a = text_to_chars(first.second);
  std::u32string b = text_to_chars(second.second);
  // The root keeps a square of k by k cells within the budget: 50 runs give k = 7, or at most 49
  // cells. Fewer than 9 runs give no table.
  auto k = static_cast<uint64_t>(std::sqrt(static_cast<double>(fig_budget_runs_left(budget))));
  if (k < kMinTableSide) return std::nullopt;
  // Both sides get the same limit, and a short text does not pass its share on: texts of 2 and 30
  // characters with 100 runs left make 2 rows by 10 columns.
  uint64_t m = std::min(k, kMaxTableSide);
  std::vector<uint64_t> rows = fig_prefix_lengths(a.size(), m);
  std::vector<uint64_t> columns = fig_prefix_lengths(b.size(), m);
  // NaN stands for a cell without a value, so a failed recomputation cannot pass for a real 0.
  std::vector<std::vector<double>> table(rows.size(),
                                         std::vector<double>(columns.size(), std::numeric_limits<double>::quiet_NaN()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      // Only the last row and column together leave both texts whole, so that one cell shows the
      // user's own result without a run.
      auto value = prefix_value(budget, ctx, key, {{&first, &a, rows[r]}, {&second, &b, columns[c]}});
      if (value) table[r][c] = *value;
    }
  }
  // Also ends the case of an empty text, whose table has no cells.
  if (finite_cells(table) < kMinTableCells) return std::nullopt;

  std::string subject = fig_strip_paren_suffix(y_title);
  std::string body =
      plot_heat_map(table, fig_prefix_row_labels(rows, a), fig_prefix_column_labels(columns, b), ctx.answer);
  std::string title =
      fig_truncate(subject, kTitleChars) + " for the prefixes of " + first.first + " and " + second.first;
  std::string caption = "Each cell: " + fig_lowercase_start(subject) + " for the first letters of " + first.first +
                        " (row, its last letters shown) and of " + second.first +
                        " (column); the bottom-right cell is your full input.";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

}  // namespace qo
