// Heat maps of numbers and the region map over two varied inputs.
#include "figures/grid.h"

#include <algorithm>
#include <cmath>

#include "figures/entries.h"
#include "figures/inputs.h"
#include "qo/base/num.h"
#include "figures/plot.h"
#include "figures/points.h"
#include "figures/sweep.h"
#include "figures/figure_text.h"

namespace qo {

namespace {

constexpr double kGridLeft = 110;
constexpr double kGridWidth = 394;
constexpr double kGridTop = 52;
constexpr double kGridHeight = 254;
constexpr double kMaxCell = 70;
// Numbers are written in the cells of tables up to 12 x 12 or an equal count; larger ones show
// shade only.
constexpr size_t kMaxCellTexts = 144;
constexpr double kLabelsPerSide = 16;
constexpr size_t kRowLabelChars = 10;
constexpr size_t kMatrixTitleChars = 60;
constexpr size_t kMaxCategories = 4;
constexpr size_t kMinCategories = 2;
constexpr size_t kMinCells = 8;
constexpr uint64_t kMinGridSide = 5;
constexpr uint64_t kMaxGridCells = 121;
constexpr uint64_t kWishedGridCells = 25;
constexpr size_t kGridTitleChars = 50;

std::string n1(double x) { return svg_num1(x); }

// Infinite and NaN values are skipped, as they would spoil the scale that all cells share. The
// result is 0 when no finite value remains.
double largest_size(const std::vector<std::vector<double>>& rows) {
  double m = 0;
  for (const auto& row : rows) {
    for (double v : row) {
      if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    }
  }
  return m;
}

// Measures shared by all cells of one map: s is the side of a cell, x0 the left edge of the table,
// m the largest absolute value, f the font size of the numbers, and texts says whether numbers are
// written.
struct HeatLayout {
  double s = 0;
  double x0 = 0;
  double m = 0;
  double f = 0;
  bool texts = false;
};

void append_cell(std::string& body, const HeatLayout& l, double x, double y, double v) {
  // Handled before the shade is computed, so that NaN or infinity does not reach the opacity.
  if (!std::isfinite(v)) {
    body += "<rect class=\"qop-f\" x=\"" + n1(x) + "\" y=\"" + n1(y) + "\" width=\"" + n1(l.s) + "\" height=\"" +
            n1(l.s) + "\"/>";
    return;
  }
  // The opacity runs from 0.12 for zero to 0.90 for the largest size, so a zero cell stays
  // visible. With m = 10, the value -5 gives 0.12 + 0.78 * 0.5 = 0.51, and its sign picks the
  // class. A table of zeros has m = 0 and skips the division.
  double a = l.m > 0 ? 0.12 + 0.78 * std::fabs(v) / l.m : 0.12;
  // One pixel less than the cell pitch leaves a thin gap between neighbours.
  std::string side = n1(l.s - 1);
  body += "<rect class=\"" + std::string(v < 0 ? "qop-hn" : "qop-hp") + "\" x=\"" + n1(x) + "\" y=\"" + n1(y) +
          "\" width=\"" + side + "\" height=\"" + side + "\" fill-opacity=\"" + svg_fixed(a, 2) + "\"/>";
  if (!l.texts) return;
  body += "<text class=\"qop-ht\" x=\"" + n1(x + l.s / 2) + "\" y=\"" + n1(y + l.s / 2 + 0.35 * l.f) +
          "\" text-anchor=\"middle\" font-size=\"" + svg_fixed(l.f, 0) + "\">" + svg_escape(format_sig(v, 3)) +
          "</text>";
}

// Labels every step-th row or column so that about 16 remain at most: 16 gives 1, 17 gives 2 and
// 40 gives 3. The lower bound of 1 matters because a step of 0 would keep the label loops from
// advancing.
size_t label_step(size_t count) {
  return std::max<size_t>(static_cast<size_t>(std::ceil(static_cast<double>(count) / kLabelsPerSide)), 1);
}

// ---------------------------------------------------------------------------
// The two-input grid

struct GridCell {
  uint64_t column = 0;
  uint64_t row = 0;
  std::string label;
};

// Turns the runs left into the side of a square grid whose cells do not exceed them. It aims at 25
// cells or three fifths of the runs, whichever is more, up to 121. So 24 runs give side 4, 30 give
// 5, 60 give 36 cells and side 6, and 202 or more give 11.
uint64_t grid_side(uint64_t r) {
  uint64_t w = std::min(std::max(std::min(r, kWishedGridCells), r * 3 / 5), kMaxGridCells);
  return static_cast<uint64_t>(std::sqrt(static_cast<double>(w)));
}

// The values a cell reaches from and to: halfway to its neighbours, half a
// step beyond the ends, nothing for a single value.
std::pair<double, double> cell_extent(const std::vector<double>& values, size_t i) {
  size_t n = values.size();
  if (n == 1) return {values[0], values[0]};
  // Neighbours share an edge, so the cells meet without gaps even at uneven steps. The values 1,
  // 2, 4 give 0.5 to 1.5, 1.5 to 3 and 3 to 5.
  double from = i > 0 ? (values[i - 1] + values[i]) / 2 : values[0] - (values[1] - values[0]) / 2;
  double to = i + 1 < n ? (values[i] + values[i + 1]) / 2 : values[n - 1] + (values[n - 1] - values[n - 2]) / 2;
  return {from, to};
}

// The pixel span of a cell on an axis, clipped to the plot area.
std::pair<double, double> pixel_span(const PlotAxis& axis, const std::vector<double>& values, size_t i) {
  auto [from, to] = cell_extent(values, i);
  double a = plot_coord(axis, from);
  double b = plot_coord(axis, to);
  // The ends are ordered by size first, because an axis may run towards smaller pixels, as an
  // upward value axis does in SVG.
  double lo = std::min(axis.px_lo, axis.px_hi);
  double hi = std::max(axis.px_lo, axis.px_hi);
  return {std::max(std::min(a, b), lo), std::min(std::max(a, b), hi)};
}

// Reads the range from the first and last values, so the list must not be empty and must have its
// extremes at its ends.
PlotAxis grid_axis(const std::vector<double>& values, bool across) {
  PaddedRange r = fig_padded_range(values.front(), values.back());
  return across ? plot_x_axis(r.lo, r.hi, false) : plot_y_axis(r.lo, r.hi, false);
}

// The text a run is classified by. There is none when no output is named for it or when the run
// lacks that output.
std::optional<std::string> watched_label(const std::vector<FigureOutput>& outputs, const VariedInput& first) {
  if (!first.label_output) return std::nullopt;
  const FigureOutput* o = fig_find_output(outputs, *first.label_output);
  if (!o) return std::nullopt;
  return fig_value_label(o->value);
}

}  // namespace

std::string plot_heat_map(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                          const std::vector<std::string>& column_labels, std::string_view note) {
  std::string body;
  plot_top_note(body, note);
  size_t r_count = rows.size();
  size_t c_count = rows.empty() ? 0 : rows[0].size();
  double R = static_cast<double>(r_count);
  double C = static_cast<double>(c_count);
  HeatLayout l;
  // Cells are square, so the tighter of width and height decides, with 70 as the cap. A 3 x 3
  // table could take 84.7 by height and is capped at 70; it is 210 wide and starts at (394 - 210)
  // / 2 + 110 = 202.
  l.s = std::min({kGridWidth / C, kGridHeight / R, kMaxCell});
  l.x0 = (kGridWidth - l.s * C) / 2 + kGridLeft;
  l.m = largest_size(rows);
  l.f = std::clamp(0.32 * l.s, 8.0, 14.0);
  l.texts = r_count * c_count <= kMaxCellTexts;
  for (size_t r = 0; r < r_count; ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      append_cell(body, l, l.x0 + static_cast<double>(c) * l.s, kGridTop + static_cast<double>(r) * l.s, rows[r][c]);
    }
  }
  std::string g = svg_fixed(std::clamp(0.6 * l.s, 8.0, 12.0), 0);
  size_t p = label_step(r_count);
  for (size_t i = 0; i < row_labels.size(); i += p) {
    body += "<text class=\"qop-lt\" x=\"" + n1(l.x0 - 5) + "\" y=\"" +
            n1(kGridTop + (static_cast<double>(i) + 0.5) * l.s + 4) + "\" text-anchor=\"end\" font-size=\"" + g +
            "\">" + svg_escape(fig_truncate(row_labels[i], kRowLabelChars)) + "</text>";
  }
  size_t q = label_step(c_count);
  // Fits the column labels to the room between two labelled columns, at 7.5 pixels a character and
  // within 2 to 8. Forty columns 9.85 wide with a step of 3 have 29.55 pixels, which gives 3
  // characters.
  size_t n = static_cast<size_t>(std::clamp(std::floor(l.s * static_cast<double>(q) / 7.5), 2.0, 8.0));
  for (size_t j = 0; j < column_labels.size(); j += q) {
    body += "<text class=\"qop-lt\" x=\"" + n1(l.x0 + (static_cast<double>(j) + 0.5) * l.s) + "\" y=\"" +
            n1(kGridTop + R * l.s + 15) + "\" text-anchor=\"middle\" font-size=\"" + g + "\">" +
            svg_escape(fig_last_letters(column_labels[j], n)) + "</text>";
  }
  return body;
}

std::optional<PaintedFigure> plot_matrix_heat_map(const FigureContext& ctx) {
  // Draws the first output that reads as a matrix of more than one cell. Outputs with "edge" in
  // their name are passed over.
  for (const FigureOutput& o : ctx.outputs) {
    if (o.name.find("edge") != std::string::npos) continue;
    auto rows = fig_matrix_rows(o.value);
    if (!rows || rows->size() * rows->front().size() <= 1) continue;
    size_t r_count = rows->size();
    size_t c_count = rows->front().size();
    std::vector<std::string> row_labels;
    for (size_t i = 1; i <= r_count; ++i) row_labels.push_back(std::to_string(i));
    std::vector<std::string> column_labels;
    for (size_t j = 1; j <= c_count; ++j) column_labels.push_back(std::to_string(j));
    std::string body = plot_heat_map(*rows, row_labels, column_labels, ctx.answer);
    // The size is added after the label is cut, so it stays readable behind a long label.
    std::string title = fig_title_of(fig_truncate(o.label.empty() ? o.name : o.label, kMatrixTitleChars)) + " (" +
                        std::to_string(r_count) + " x " + std::to_string(c_count) + ")";
    std::string caption =
        "Each cell is one entry of " + o.name + " for your inputs (row by row; shade by size and sign).";
    return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
  }
  return std::nullopt;
}

std::optional<PaintedFigure> plot_two_input_grid(FigureBudget& budget, const FigureContext& ctx,
                                                 const VariedInput& first, const VariedInput& second) {
  uint64_t k = grid_side(fig_budget_runs_left(budget));
  // A side below 5 means that fewer than 25 runs are left.
  if (k < kMinGridSide) return std::nullopt;
  std::vector<double> across = fig_spread_pick(plot_sample_values(first, k - 1), k);
  std::vector<double> up = fig_spread_pick(plot_sample_values(second, k - 1), k);
  if (across.empty() || up.empty()) return std::nullopt;

  std::vector<GridCell> cells;
  std::vector<std::string> categories;
  for (size_t j = 0; j < up.size(); ++j) {
    for (size_t i = 0; i < across.size(); ++i) {
      // Each cell starts again from the entered inputs and changes just the two varied ones, so no
      // change carries over between cells.
      auto inputs = fig_inputs_with_number(fig_inputs_with_number(ctx.inputs, first, across[i]), second, up[j]);
      auto outputs = fig_budget_outputs(budget, inputs);
      if (!outputs) continue;
      auto label = watched_label(*outputs, first);
      if (!label) continue;
      if (std::find(categories.begin(), categories.end(), *label) == categories.end()) {
        // A fifth distinct label abandons the whole figure at once, which also saves the remaining
        // runs.
        if (categories.size() == kMaxCategories) return std::nullopt;
        categories.push_back(*label);
      }
      // Only cells with a label are stored; the others stay blank, as the caption explains. The
      // label is moved last because the lookup above still needs it.
      cells.push_back({i, j, std::move(*label)});
    }
  }
  if (categories.size() < kMinCategories || cells.size() < kMinCells) return std::nullopt;

  PlotAxis x = grid_axis(across, true);
  PlotAxis y = grid_axis(up, false);
  std::string body;
  // The cells go in before the frame, so that the axes and their text are painted over them.
  for (const GridCell& cell : cells) {
    auto [x1, x2] = pixel_span(x, across, cell.column);
    auto [y1, y2] = pixel_span(y, up, cell.row);
    // Written so that it skips cells with no area, such as those of a single sample value, and
    // also spans that are NaN.
    if (!(x2 > x1 && y2 > y1)) continue;
    // The position in categories picks the colour class here and in the legend below, so both must
    // use the same order. Every stored label is in the list.
    size_t category =
        static_cast<size_t>(std::find(categories.begin(), categories.end(), cell.label) - categories.begin());
    body += "<rect class=\"" + std::string(plot_bar_class(category)) + "\" x=\"" + n1(x1) + "\" y=\"" + n1(y1) +
            "\" width=\"" + n1(x2 - x1) + "\" height=\"" + n1(y2 - y1) + "\"/>";
  }
  plot_frame(body, x, y, fig_input_axis_title(first), fig_input_axis_title(second), ctx.answer);
  double px = plot_coord(x, first.value);
  double py = plot_coord(y, second.value);
  // The ring and dot come after the cells and the frame so that nothing drawn before hides the
  // entered point.
  if (svg_all_finite({px, py})) {
    body += "<circle class=\"qop-k\" cx=\"" + n1(px) + "\" cy=\"" + n1(py) +
            "\" r=\"8\"/><circle class=\"qop-m\" cx=\"" + n1(px) + "\" cy=\"" + n1(py) + "\" r=\"4\"/>";
  }
  std::vector<LegendEntry> legend;
  for (size_t c = 0; c < categories.size(); ++c) legend.push_back({categories[c], plot_bar_class(c)});
  plot_legend(body, legend);

  // At least two labels were found by now, which watched_label gives only when label_output is
  // set, so the empty fallback is not reached here.
  std::string subject = fig_capitalize(fig_entry_title(ctx.outputs, first.label_output.value_or("")));
  std::string title =
      fig_truncate(subject, kGridTitleChars) + " over " + fig_input_label(first) + " and " + fig_input_label(second);
  // The count is of the cells that got a label, so it can be below the product: 22 filled cells
  // read "22 5 x 5 combinations".
  std::string caption =
      subject + " for " + std::to_string(cells.size()) + " " + std::to_string(across.size()) + " x " +
      std::to_string(up.size()) + " combinations of " + fig_input_label(first) + " and " + fig_input_label(second) +
      " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
      fig_entry_value_label(ctx.outputs, first.label_output).value_or("") + ". Blank cells admit no answer.";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

}  // namespace qo
