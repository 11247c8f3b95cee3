// sorted, sorted with a key, and the list sort with a key.
//
// The sort is the engine's stable merge sort, not std::sort: a comparison
// of script values can fail (no order between the kinds, a NaN), and the
// sort must then run to its end with that comparison counted as "not less"
// and report the last failure afterwards, which the standard algorithms do
// not allow (a comparison that is not a strict weak order is undefined
// behaviour for them). The three-way order counts no work step; instead
// the sort charges the work meter for its comparisons as it goes, so that a
// stop request or the work cap ends a long sort with the work-limit
// refusal, the items left as they were.
//
// A list of plain Ints or of non-NaN Floats cannot fail a comparison and
// its equal items cannot be told apart, so it is sorted as bare numbers
// with the same merge sort and rebuilt: the same result, without a kind
// test per comparison.
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/stable_sort.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

// The three-way order of two values as "less", remembering the last
// failure. With `descending` each comparison's result is negated.
class ValueLess {
 public:
  explicit ValueLess(bool descending) : descending_(descending) {}

  bool operator()(const Value& a, const Value& b) {
    if (a.is(Kind::Int) && b.is(Kind::Int)) return ordered(a.as_i64(), b.as_i64());
    double x = 0.0;
    double y = 0.0;
    // An Int meets a Float as a double (the Int rounded first), as the
    // three-way order does; a NaN takes the general path and its failure.
    if (plain_double(a, x) && plain_double(b, y) && x == x && y == y) return ordered(x, y);
    auto order = value_cmp(a, b);
    if (!order) {
      failure_ = order.error();
      return false;
    }
    return *order == (descending_ ? Ordering::Greater : Ordering::Less);
  }

  const std::optional<ScriptError>& failure() const { return failure_; }

 private:
  template <class T>
  bool ordered(T x, T y) const {
    return descending_ ? y < x : x < y;
  }

  static bool plain_double(const Value& v, double& out) {
    if (v.is(Kind::Float)) {
      out = v.as_f64();
      return true;
    }
    if (v.is(Kind::Int)) {
      out = double(v.as_i64());
      return true;
    }
    return false;
  }

  bool descending_;
  std::optional<ScriptError> failure_;
};

bool all_ints(const std::vector<Value>& items) {
  return std::all_of(items.begin(), items.end(), [](const Value& v) { return v.is(Kind::Int); });
}

bool all_ordered_floats(const std::vector<Value>& items) {
  return std::all_of(items.begin(), items.end(),
                     [](const Value& v) { return v.is(Kind::Float) && !std::isnan(v.as_f64()); });
}

template <class T, class Less>
Result<void> charged_sort(std::vector<T>& items, Less less) {
  if (!stable_sort_by(items, less, meter_charge)) return error_work_limit();
  return {};
}

template <class T>
Result<void> sort_numbers(std::vector<Value>& items, T (Value::*read)() const, Value (*make)(T)) {
  std::vector<T> numbers;
  numbers.reserve(items.size());
  for (const Value& v : items) numbers.push_back((v.*read)());
  if (auto sorted = charged_sort(numbers, [](T a, T b) { return a < b; }); !sorted) return sorted;
  for (size_t i = 0; i < items.size(); ++i) items[i] = make(numbers[i]);
  return {};
}

// Sorts in place, ascending; a failure is reported after the whole sort.
Result<void> sort_values(std::vector<Value>& items) {
  if (all_ints(items)) return sort_numbers<int64_t>(items, &Value::as_i64, &Value::from_i64);
  if (all_ordered_floats(items)) {
    // -0.0 and 0.0 are equal to the order but distinct as values, so the
    // bare-number sort would lose their order; they take the general path.
    bool zeros = std::any_of(items.begin(), items.end(), [](const Value& v) { return v.as_f64() == 0.0; });
    if (!zeros) return sort_numbers<double>(items, &Value::as_f64, &Value::from_f64);
  }
  ValueLess less(false);
  if (auto sorted = charged_sort(items, std::ref(less)); !sorted) return sorted;
  if (less.failure()) return Fail(*less.failure());
  return {};
}

struct Keyed {
  Value key;
  Value item;
};

// The items sorted by their keys, each key computed once in input order.
Result<std::vector<Value>> sorted_by_key(std::vector<Value> items, const Value& key, bool reverse) {
  if (items.empty()) return items;
  if (!key.is(Kind::Function)) return error_type("object is not callable");
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (Value& item : items) {
    auto k = value_call(key, std::span<const Value>(&item, 1));
    if (!k) return Fail(k.error());
    keyed.push_back({std::move(*k), std::move(item)});
  }
  ValueLess less(reverse);
  auto keyed_sort = charged_sort(keyed, [&less](const Keyed& a, const Keyed& b) { return less(a.key, b.key); });
  if (!keyed_sort) return Fail(keyed_sort.error());
  if (less.failure()) return Fail(*less.failure());
  std::vector<Value> sorted;
  sorted.reserve(keyed.size());
  for (Keyed& k : keyed) sorted.push_back(std::move(k.item));
  return sorted;
}

}  // namespace

PyResult builtin_sorted(const Value& iterable, bool reverse) {
  auto items = value_collect(iterable);
  if (!items) return Fail(items.error());
  auto sorted = sort_values(*items);
  if (!sorted) return Fail(sorted.error());
  if (reverse) std::reverse(items->begin(), items->end());
  return value_list(std::move(*items));
}

PyResult builtin_sorted_key(const Value& iterable, const Value& key, bool reverse) {
  auto items = value_collect(iterable);
  if (!items) return Fail(items.error());
  auto sorted = sorted_by_key(std::move(*items), key, reverse);
  if (!sorted) return Fail(sorted.error());
  return value_list(std::move(*sorted));
}

PyResult list_sort(const Value& list, const Value& key) {
  if (!list.is(Kind::List)) return error_type("sort of a non-list");
  auto items = value_collect(list);
  if (!items) return Fail(items.error());
  auto sorted = sorted_by_key(std::move(*items), key, false);
  if (!sorted) return Fail(sorted.error());
  SeqData& data = list.seq();
  {
    ExclusiveBorrow borrow(data.borrow);
    data.items.swap(*sorted);
  }
  return value_none();
}

}  // namespace qo
