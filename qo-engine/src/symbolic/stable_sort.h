// The one stable sort of the symbolic layer. Canonical order must not
// depend on the standard library's choice of algorithm, so the layer sorts
// with its own: insertion sort for short lists, bottom-up merging above.
// Ties keep their order of arrival.
//
// A long sort can be abandoned: `charge` is told, before each merge and
// before an insertion sort, about how many comparisons it makes, and a
// false answer ends the sort at once, leaving the items unusable (the
// caller drops them).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qo {

template <class T, class Less, class Charge>
bool stable_sort_by(std::vector<T>& items, Less less, Charge charge) {
  constexpr size_t insertion_limit = 21;
  size_t n = items.size();
  if (n < insertion_limit) {
    if (!charge(n * n / 2)) return false;
    for (size_t i = 1; i < n; ++i) {
      size_t j = i;
      while (j > 0 && less(items[i], items[j - 1])) --j;
      if (j == i) continue;
      std::rotate(items.begin() + std::ptrdiff_t(j), items.begin() + std::ptrdiff_t(i),
                  items.begin() + std::ptrdiff_t(i) + 1);
    }
    return true;
  }
  std::vector<T> scratch;
  scratch.reserve(n);
  for (size_t width = 1; width < n; width *= 2) {
    scratch.clear();
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n);
      size_t hi = std::min(lo + 2 * width, n);
      if (!charge(hi - lo)) return false;
      size_t i = lo;
      size_t j = mid;
      // Taking from the left run unless the right one is strictly less
      // keeps equal items in order.
      while (i < mid && j < hi) {
        if (less(items[j], items[i])) {
          scratch.push_back(std::move(items[j++]));
        } else {
          scratch.push_back(std::move(items[i++]));
        }
      }
      while (i < mid) scratch.push_back(std::move(items[i++]));
      while (j < hi) scratch.push_back(std::move(items[j++]));
    }
    items.swap(scratch);
  }
  return true;
}

template <class T, class Less>
void stable_sort_by(std::vector<T>& items, Less less) {
  stable_sort_by(items, less, [](size_t) { return true; });
}

}  // namespace qo
