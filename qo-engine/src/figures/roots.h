// The complex roots of an answer as points of the complex plane, and the
// paths they take while the best-scored varied input runs through its sweep.
//
// Spends the plan's one FigureBudget on the sweep; every recomputation the
// budget refuses or that gives no answer only leaves out its sample. Never
// fails: an answer without a complex output gives no figure.
#pragma once

#include <optional>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

// `varied` is the planner's first varied input, or nullptr when it has none.
std::optional<PaintedFigure> plot_complex_roots(const FigureContext& ctx, FigureBudget& budget,
                                                const VariedInput* varied);

}  // namespace qo
