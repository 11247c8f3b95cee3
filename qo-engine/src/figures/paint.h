// The painters of the figure kinds built on the bar and series charts: the
// value bars of a small named table, the answers side by side, the line plot
// over one varied input and the bar chart over the choices of an input.
//
// Each painter reads the planner's working record, decides for itself whether
// it applies and returns a whole PaintedFigure or none; the recomputing ones
// spend the plan's one FigureBudget. None reports an error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "figures/plot.h"
#include "qo/figures/svg.h"

namespace qo {

// Bars of the numbers of the first output that is a small named table.
std::optional<PaintedFigure> plot_value_bars(const FigureContext& ctx, size_t min_count);
// The numeric outputs of the largest group of one unit, side by side.
std::optional<PaintedFigure> plot_answers(const FigureContext& ctx, size_t min_count);

// The outputs of the input's series as the input varies, every other input as
// entered, the user's point marked; n is the wished number of samples.
std::optional<PaintedFigure> plot_over_input(const FigureContext& ctx, FigureBudget& budget, const VariedInput& input,
                                             size_t n);

// One bar per choice of the first choice or yes/no input whose choices give
// different answers, the user's choice highlighted.
std::optional<PaintedFigure> plot_choice_bars(const FigureContext& ctx, FigureBudget& budget);

// plot_bars with one series and at most one highlighted position.
std::string fig_bar_chart_one(const std::vector<std::string>& labels, const BarSeries& series, bool highlight,
                              size_t highlight_position, std::string_view x_title, std::string_view y_title,
                              std::string_view note);
// "label: value" (four significant digits) or "label: no answer".
std::vector<std::string> fig_choice_summary(const std::vector<std::string>& labels,
                                            const std::vector<std::optional<double>>& values);

}  // namespace qo
