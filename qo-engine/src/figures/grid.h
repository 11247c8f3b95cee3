// A value per cell of a rectangular grid: the heat-map primitive (shaded
// cells of a table of numbers with their labels), the heat map of a matrix
// answer, and the map of the short labels one output gives over a grid of
// pairs of two varied inputs.
//
// The heat map and the matrix figure are pure; the two-input grid spends the
// plan's one FigureBudget on its recomputations. None fails: what does not
// apply gives no figure, a run without an answer a blank cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

// The SVG body of the table (at least one row; the first row's length is the
// column count): shaded cells, values written when there are at most 144
// cells, non-finite values as empty outlined cells, and about 16 labels per
// side at most.
std::string plot_heat_map(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                          const std::vector<std::string>& column_labels, std::string_view note);

// Every entry of the first matrix output (not an edge list) with more than
// one entry.
std::optional<PaintedFigure> plot_matrix_heat_map(const FigureContext& ctx);

// The regions of the first input's watched output label over a k x k grid of
// values of `first` (across) and `second` (up) around the user's values.
std::optional<PaintedFigure> plot_two_input_grid(FigureBudget& budget, const FigureContext& ctx,
                                                 const VariedInput& first, const VariedInput& second);

}  // namespace qo
