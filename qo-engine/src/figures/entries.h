// The entries plot: the outputs of a solved answer whose values are lists of
// numbers. A strictly rising list with fractional companions of its length is
// drawn as an x-y plot; otherwise the first list and up to two related ones
// are drawn against the entry number, as bars or, for long lists, as a
// dotted series chart.
//
// It reads only the working record's outputs and answer, runs nothing and
// never fails: without a list of 2 to 400 finite numbers there is no figure.
#pragma once

#include <optional>
#include <vector>

#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

// One output that holds a list of 2 to 400 finite numbers.
struct EntrySeries {
  const FigureOutput* output = nullptr;
  std::vector<double> values;
};

// The list outputs of `outputs`, in output order.
std::vector<EntrySeries> fig_entry_candidates(const std::vector<FigureOutput>& outputs);

// The walk over the candidates that picks the lists drawn together: the
// first candidate and those that match it in length, unit, wholeness and
// name, at most three steps.
struct EntryWalk {
  const std::vector<EntrySeries>* candidates = nullptr;
  size_t cursor = 0;
  size_t steps_left = 3;
};

std::optional<EntrySeries> fig_next_related_series(EntryWalk& walk);

std::optional<PaintedFigure> plot_entries(const FigureContext& ctx);

}  // namespace qo
