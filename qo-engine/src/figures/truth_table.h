// The truth table and the Karnaugh map of a capability over propositional
// logic. When a text input is a truth assignment ('p = 1, q = 0') the
// capability is recomputed for every other assignment of the same variables
// and one output tabulated, the user's own row ringed; otherwise, when text
// inputs are logic formulas, every variable inside them is replaced by a
// truth word for each assignment and a boolean output tabulated, with a
// column per formula that influences the answer. Up to four variables make a
// table, five or six a Karnaugh map.
//
// Recomputes through the plan's one FigureBudget and declines (no figure)
// when the budget cannot pay for the whole table or too few values come
// back. Never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

struct TruthCell {
  bool present = false;
  double value = 0;
};

struct TruthColumn {
  std::string name;
  std::vector<TruthCell> cells;  // one per assignment number
};

std::optional<PaintedFigure> plot_truth_table(FigureBudget& budget, const FigureContext& ctx);

// The SVG body of a table of up to four variables: one header line, one row
// per assignment, a ring round row `ring_row` when `ringed`.
std::string plot_truth_rows(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                            bool ringed, uint64_t ring_row, std::string_view note);
// The SVG body of a Karnaugh map of five or six variables: the first half
// (rounded down) label the rows, the rest the columns, both in Gray order.
std::string plot_karnaugh_map(const std::vector<std::string>& variables, const std::vector<TruthCell>& cells,
                              bool ringed, uint64_t ring_row, std::string_view note);
// The `digits` base-2 digits of `value`, most significant first.
std::string fig_gray_digits(uint64_t value, size_t digits);

}  // namespace qo
