// The figure of named pairs of numbers in an x-y plane drawn to one scale on
// both axes: the rows of a two-column matrix input as dots (with squares,
// stars and a separating line beside them), or else the two-entry vectors of
// the answers and inputs as arrows from the origin.
//
// Reads only the planner's working record; never recomputes and never fails:
// values that do not suit the figure give no figure.
#pragma once

#include <optional>
#include <vector>

#include "qo/figures/data.h"
#include "figures/plot.h"
#include "qo/figures/svg.h"

namespace qo {

std::optional<PaintedFigure> plot_points(const FigureContext& ctx);

// Axes on which one unit is equally long across and up, centred on the
// values to show, 1.16 times their larger spread filling the plot's height.
// NaN values are ignored.
struct PlaneAxes {
  PlotAxis x;
  PlotAxis y;
};
PlaneAxes fig_plane_axes(const std::vector<double>& xs, const std::vector<double>& ys);

// The numeric matrix held in a JSON value: 1 to 40 rows of one length from 1
// to 40, every entry a finite number; absent otherwise.
std::optional<std::vector<std::vector<double>>> fig_matrix_rows(const Json& value);

}  // namespace qo
