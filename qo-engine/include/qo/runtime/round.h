// Rounding: Python's round(x) and round(x, ndigits) for script values.
//
// Every tie goes to the even neighbour. Integers are left as they are,
// fractions are rounded exactly, floats through their exact decimal
// expansion. Nothing here keeps state.
#pragma once

#include <cstdint>
#include <optional>

#include "qo/runtime/value.h"

namespace qo {

// The most decimal digits, either side of the point, a Fraction is rounded
// to; beyond it round fails with Unsupported "round to beyond 10000 digits".
inline constexpr int64_t max_fraction_round_digits = 10000;

// round(x) without ndigits, round(x, ndigits) with.
PyResult value_round(const Value& x, std::optional<int64_t> ndigits = std::nullopt);

// The integer nearest to r, an exact tie going to the even integer.
ExactInt rational_round_even(const ExactRational& r);

}  // namespace qo
