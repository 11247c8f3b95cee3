// The engine's one stable sort: runs of 16 sorted by insertion, then
// merged bottom-up through one buffer, O(n log n) comparisons.
//
// It is our own rather than std::stable_sort because the script runtime
// compares values whose comparison can fail (no order between two kinds, a
// NaN): such a `less` answers "not less" and records the failure, the sort
// runs to its end, and the caller reports the failure afterwards. The
// standard algorithms leave a comparison that is not a strict weak order
// undefined; this one stays within the vector whatever `less` answers.
// Under a strict weak order its result is the one every stable sort gives.
//
// A long sort can be abandoned: `charge` is told, before each run's
// insertion sort and before each merge, about how many comparisons it
// makes, and a false answer ends the sort at once, leaving the items
// unusable (the caller drops them).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace qo {

namespace stable_sort_detail {

// Runs this short are sorted by insertion before they are merged.
inline constexpr size_t insertion_run = 16;

template <class T, class Less>
void insertion_sort(T* first, T* last, Less& less) {
  for (T* i = first + 1; i < last; ++i) {
    T moving = std::move(*i);
    T* at = i;
    // A later item moves left only past items it is strictly below.
    while (at > first && less(moving, at[-1])) {
      *at = std::move(at[-1]);
      --at;
    }
    *at = std::move(moving);
  }
}

// Merges [lo, mid) and [mid, hi) of `from` into `to`; on equal items the
// left run's item goes first, which keeps the sort stable.
template <class T, class Less>
void merge_runs(T* from, T* to, size_t lo, size_t mid, size_t hi, Less& less) {
  size_t i = lo;
  size_t j = mid;
  size_t out = lo;
  while (i < mid && j < hi) {
    if constexpr (std::is_arithmetic_v<T>) {
      // Bare numbers merge without a branch on the comparison, whose
      // outcome is unpredictable on unordered input.
      bool right = less(from[j], from[i]);
      to[out++] = right ? from[j] : from[i];
      j += right;
      i += !right;
      continue;
    }
    if (less(from[j], from[i])) {
      to[out++] = std::move(from[j++]);
    } else {
      to[out++] = std::move(from[i++]);
    }
  }
  while (i < mid) to[out++] = std::move(from[i++]);
  while (j < hi) to[out++] = std::move(from[j++]);
}

}  // namespace stable_sort_detail

// Sorts `items` stably by `less`; false when `charge` ended the sort.
template <class T, class Less, class Charge>
bool stable_sort_by(std::vector<T>& items, Less less, Charge charge) {
  using namespace stable_sort_detail;
  const size_t n = items.size();
  for (size_t lo = 0; lo < n; lo += insertion_run) {
    size_t hi = std::min(n, lo + insertion_run);
    if (!charge((hi - lo) * (hi - lo) / 2)) return false;
    insertion_sort(items.data() + lo, items.data() + hi, less);
  }
  if (n <= insertion_run) return true;
  // The passes merge back and forth between `items` and a buffer that the
  // items are first moved into, so that no item needs a default value.
  std::vector<T> buffer(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  T* from = buffer.data();
  T* to = items.data();
  for (size_t width = insertion_run; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(n, lo + width);
      size_t hi = std::min(n, lo + 2 * width);
      if (!charge(hi - lo)) return false;
      merge_runs(from, to, lo, mid, hi, less);
    }
    std::swap(from, to);
  }
  if (from != items.data()) items.swap(buffer);
  return true;
}

template <class T, class Less>
void stable_sort_by(std::vector<T>& items, Less less) {
  stable_sort_by(items, less, [](size_t) { return true; });
}

}  // namespace qo
