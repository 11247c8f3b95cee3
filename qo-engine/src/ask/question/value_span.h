// A value as the ledger reads it beside the words around it: the tokens it
// spans and what its unit says, whichever route placed it. The procedure
// route's values are what a reading placed or read (a number with its unit
// and the words a step read with it, an expression, a list, a letter of an
// expression named again); the relation route's are the numbers the
// question states with their units.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace qo {

struct ValueSpan {
  size_t begin = 0;
  size_t end = 0;
  // It has no unit, no percent sign and is no sum of money: "0.35", never
  // "4 m", "3%" or "$80".
  bool bare = false;
  bool of_time = false;  // its unit measures a time alone: "4 s", "2 h"
  bool asked = false;    // it stands in the sentence that asks: "After 4 s, how far ...?"
};

// Whether one of the values holds the token at `i`.
inline bool values_hold(std::span<const ValueSpan> values, size_t i) {
  return std::any_of(values.begin(), values.end(), [&](const ValueSpan& v) { return v.begin <= i && i < v.end; });
}

// Whether one of the values ends right before the token at `i`.
inline bool value_ends_before(std::span<const ValueSpan> values, size_t i) {
  return std::any_of(values.begin(), values.end(), [&](const ValueSpan& v) { return v.end == i; });
}

}  // namespace qo
