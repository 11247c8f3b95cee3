// The letter-shift chart: for a capability that turns an input text into an
// output text of as many letters, one bar per letter position showing how
// far along the alphabet the input letter moved to become the output letter.
//
// Reads only the planner's working record; never recomputes and never fails:
// a pair of texts that does not qualify gives no figure.
#pragma once

#include <optional>

#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

std::optional<PaintedFigure> plot_letter_shift(const FigureContext& ctx);

}  // namespace qo
