// Sweep ranges and sample values of a varied number: over which interval it
// runs, at which values the capability is recomputed, and in which order
// those values are tried so that a budget running out part-way still leaves
// an even coverage. Pure routines over a VariedInput; nothing runs or fails.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "qo/figures/data.h"

namespace qo {

// The sweep interval around the entered value. For a whole-number input the
// ends are whole numbers too (a fractional bound is rounded inwards), so that
// every sample is a value the capability is actually run at.
std::pair<double, double> plot_input_range(const VariedInput& input);
// The values to recompute at (count >= 2); the entered value is always among
// them.
std::vector<double> plot_sample_values(const VariedInput& input, size_t count);
// 0 .. n-1, first, last, then midpoints breadth first.
std::vector<uint64_t> plot_sample_order(uint64_t n);
// At most k values spread evenly over the list, first and last included.
std::vector<double> fig_spread_pick(const std::vector<double>& values, size_t k);

}  // namespace qo
