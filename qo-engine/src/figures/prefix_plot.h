// Figures over growing prefixes of the words a capability reads: with one
// text input a line chart of the main output over the prefix length (the last
// point is the user's full text), with two a heat map whose rows are prefixes
// of the first text and whose columns are prefixes of the second.
//
// Both recompute through the plan's one FigureBudget; the user's own value at
// the full length is never recomputed. Nothing fails: too few values, a flat
// line or too small a budget give no figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

using TextInput = std::pair<std::string, std::string>;  // name, text

// Up to k prefix lengths spread from 1 to n, ascending, the last one n.
std::vector<uint64_t> fig_prefix_lengths(uint64_t n, uint64_t k);
// The label of each prefix: its last letters, at most six characters.
std::vector<std::string> fig_prefix_row_labels(const std::vector<uint64_t>& lengths, const std::u32string& chars);
std::vector<std::string> fig_prefix_column_labels(const std::vector<uint64_t>& lengths, const std::u32string& chars);

std::optional<PaintedFigure> plot_prefix_series(FigureBudget& budget, const FigureContext& ctx, const OutputKey& key,
                                                const std::string& y_title, const TextInput& input);
std::optional<PaintedFigure> plot_prefix_table(FigureBudget& budget, const FigureContext& ctx, const OutputKey& key,
                                               const std::string& y_title, const TextInput& first,
                                               const TextInput& second);

}  // namespace qo
