// The methods of sets called by name.
//
// A set is an insertion-ordered list of distinct items searched with
// value_eq. Every call first takes a snapshot of the receiver's items and
// answers membership against it; writes go to the receiver under one short
// exclusive borrow. Apart from add, remove and discard, every argument is
// collected as an iterable before the method runs or an unknown name is
// refused, so an argument that cannot be iterated fails the call whatever
// the name.
#include <algorithm>

#include "qo/runtime/operations.h"
#include "runtime/method_tables.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

using Items = std::vector<Value>;

// A linear scan, so each lookup costs up to one comparison per item, and the set operations built
// on it grow with the product of the two sizes. The stored item is the left operand of the
// comparison and the sought value the right.
bool holds(const Items& items, const Value& x) {
  return std::any_of(items.begin(), items.end(), [&](const Value& item) { return scan_eq(item, x); });
}

// Returns a copy of the list, so the shared borrow is over before any comparison runs or any
// argument is collected.
Items snapshot_of(SetData& data) {
  SharedBorrow borrow(data.borrow);
  return data.items;
}

// The old items are released after the borrow ends.
void replace_items(SetData& data, Items items) {
  {
    ExclusiveBorrow borrow(data.borrow);
    // Swapped, not assigned: an assignment would destroy the old items here, with the exclusive
    // borrow still held.
    data.items.swap(items);
  }
}

Fail error_unknown_set_method(std::string_view name) { return error_unsupported("method set." + std::string(name)); }

// The argument is taken as one value, so adding a tuple inserts the tuple itself and not its
// items. If an equal item is present, that one stays and the receiver is not written.
PyResult add(SetData& data, Items snapshot, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  if (holds(snapshot, *x)) return value_none();
  ExclusiveBorrow borrow(data.borrow);
  // Appended to the live list instead of swapping in the snapshot; the new item goes last, which
  // keeps insertion order.
  data.items.push_back(std::move(*x));
  return value_none();
}

// One body for both remove and discard: with true an absent item is a key error carrying its repr,
// with false the call quietly returns None. Erasing a single match is enough because the items are
// distinct.
template <bool absent_is_error>
PyResult remove(SetData& data, Items snapshot, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  auto at = std::find_if(snapshot.begin(), snapshot.end(), [&](const Value& item) { return scan_eq(item, *x); });
  if (at == snapshot.end()) {
    if (absent_is_error) return error_key(value_repr(*x));
    return value_none();
  }
  snapshot.erase(at);
  replace_items(data, std::move(snapshot));
  return value_none();
}

// Takes the oldest item: a set built as 3, 1, 2 gives 3 and keeps 1, 2. The inner quotes in the
// error belong to its text, since key errors here carry a repr.
PyResult pop(SetData& data, Items snapshot, const std::vector<Items>&, std::string_view) {
  if (snapshot.empty()) return error_key("'pop from an empty set'");
  Value first = snapshot.front();
  snapshot.erase(snapshot.begin());
  replace_items(data, std::move(snapshot));
  return first;
}

// Each item is checked against the growing result, so repeats inside an argument are dropped too:
// 1, 2 with [3, 3, 2] gives 1, 2, 3.
Items union_of(Items taken, const std::vector<Items>& others) {
  for (const Items& other : others) {
    for (const Value& item : other) {
      if (!holds(taken, item)) taken.push_back(item);
    }
  }
  return taken;
}

// Keeps the receiver's own items in their order. With no arguments all_of is true for each item,
// so the result equals the snapshot. For 1, 2, 3 with [3, 2] and [2], only 2 is held by both.
Items intersection_of(const Items& snapshot, const std::vector<Items>& others) {
  Items kept;
  for (const Value& item : snapshot) {
    bool everywhere = std::all_of(others.begin(), others.end(), [&](const Items& other) { return holds(other, item); });
    if (everywhere) kept.push_back(item);
  }
  return kept;
}

// With no arguments any_of is false and everything is kept. For 1, 2, 3 with [2] and [3, 4], 1
// remains.
Items difference_of(const Items& snapshot, const std::vector<Items>& others) {
  Items kept;
  for (const Value& item : snapshot) {
    bool anywhere = std::any_of(others.begin(), others.end(), [&](const Items& other) { return holds(other, item); });
    if (!anywhere) kept.push_back(item);
  }
  return kept;
}

// The argument is a private copy, deduplicated first because the second loop tests only against
// the snapshot: 1, 2 with [2, 3, 3] must give 1, 3 and not 1, 3, 3. The two loops cannot add equal
// items, as each skips what the other side holds.
Items symmetric_difference_of(const Items& snapshot, Items other) {
  values_dedup(other);
  Items kept;
  for (const Value& item : snapshot) {
    if (!holds(other, item)) kept.push_back(item);
  }
  for (const Value& item : other) {
    if (!holds(snapshot, item)) kept.push_back(item);
  }
  return kept;
}

// Stops at the first argument that fails. Since with_iterables calls it before the method body,
// such a failure leaves the receiver unchanged. Repeats in an argument are kept here.
Result<std::vector<Items>> collect_all(std::span<const Value> values) {
  std::vector<Items> collected;
  collected.reserve(values.size());
  for (const Value& v : values) {
    auto items = value_collect(v);
    if (!items) return Fail(items.error());
    collected.push_back(std::move(*items));
  }
  return collected;
}

// The first collected argument, or the missing-argument error.
Result<const Items*> first_iterable(const std::vector<Items>& others, std::string_view name) {
  if (others.empty()) return error_missing_argument(name);
  // Points into the caller's vector, so it is valid only while that vector lives and is not
  // resized.
  return &others.front();
}

PyResult bool_test(const std::vector<Items>& others, std::string_view name, auto test) {
  auto other = first_iterable(others, name);
  if (!other) return Fail(other.error());
  return value_bool(test(**other));
}

// A method's shape: the receiver's items, its snapshot, and the call.
using SetMethod = PyResult(SetData& data, Items snapshot, const MethodArgs& args);
// The shape of the methods that take whole iterables: their arguments
// collected, and the name for the missing-argument error.
using IterablesMethod = PyResult(SetData& data, Items snapshot, const std::vector<Items>& others,
                                 std::string_view name);

// Adapts an IterablesMethod to the SetMethod shape at compile time, so both kinds can sit in one
// table.
template <IterablesMethod method>
PyResult with_iterables(SetData& data, Items snapshot, const MethodArgs& args) {
  auto others = collect_all(args.values);
  if (!others) return Fail(others.error());
  return method(data, std::move(snapshot), *others, args.name);
}

PyResult clear(SetData& data, Items, const std::vector<Items>&, std::string_view) {
  replace_items(data, {});
  return value_none();
}

// The snapshot is already a separate list of distinct items, so it needs no values_dedup, unlike
// the items in value_to_set.
PyResult copy(SetData&, Items snapshot, const std::vector<Items>&, std::string_view) {
  return value_set_of(std::move(snapshot));
}

// Not named after its script method because union is a C++ keyword.
PyResult union_method(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view) {
  return value_set_of(union_of(std::move(snapshot), others));
}

PyResult intersection(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view) {
  return value_set_of(intersection_of(snapshot, others));
}

PyResult difference(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view) {
  return value_set_of(difference_of(snapshot, others));
}

PyResult update(SetData& data, Items snapshot, const std::vector<Items>& others, std::string_view) {
  // The union is complete before the receiver is written, so a set can be updated with itself.
  replace_items(data, union_of(std::move(snapshot), others));
  return value_none();
}

PyResult intersection_update(SetData& data, Items snapshot, const std::vector<Items>& others, std::string_view) {
  replace_items(data, intersection_of(snapshot, others));
  return value_none();
}

PyResult difference_update(SetData& data, Items snapshot, const std::vector<Items>& others, std::string_view) {
  replace_items(data, difference_of(snapshot, others));
  return value_none();
}

PyResult symmetric_difference(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view name) {
  auto other = first_iterable(others, name);
  if (!other) return Fail(other.error());
  return value_set_of(symmetric_difference_of(snapshot, **other));
}

// An empty receiver is a subset of any iterable, as all_of over nothing is true; repeats in the
// argument do not matter.
PyResult issubset(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view name) {
  return bool_test(others, name, [&](const Items& other) {
    return std::all_of(snapshot.begin(), snapshot.end(), [&](const Value& item) { return holds(other, item); });
  });
}

PyResult issuperset(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view name) {
  return bool_test(others, name, [&](const Items& other) {
    return std::all_of(other.begin(), other.end(), [&](const Value& item) { return holds(snapshot, item); });
  });
}

PyResult isdisjoint(SetData&, Items snapshot, const std::vector<Items>& others, std::string_view name) {
  return bool_test(others, name, [&](const Items& other) {
    return std::none_of(snapshot.begin(), snapshot.end(), [&](const Value& item) { return holds(other, item); });
  });
}

// add, discard and remove stand unwrapped because their argument is an item: through
// with_iterables, adding 5 would fail as not iterable.
constexpr Named<SetMethod> set_methods[] = {
    {"add", add},
    {"clear", with_iterables<clear>},
    {"copy", with_iterables<copy>},
    {"difference", with_iterables<difference>},
    {"difference_update", with_iterables<difference_update>},
    {"discard", remove<false>},
    {"intersection", with_iterables<intersection>},
    {"intersection_update", with_iterables<intersection_update>},
    {"isdisjoint", with_iterables<isdisjoint>},
    {"issubset", with_iterables<issubset>},
    {"issuperset", with_iterables<issuperset>},
    {"pop", with_iterables<pop>},
    {"remove", remove<true>},
    {"symmetric_difference", with_iterables<symmetric_difference>},
    {"union", with_iterables<union_method>},
    {"update", with_iterables<update>},
};
constexpr NameIndex set_methods_index(set_methods);

}  // namespace

// The receiver's kind is not tested here, so a caller must pass a set.
PyResult set_method(const Value& receiver, const MethodArgs& args) {
  SetData& data = receiver.set();
  Items snapshot = snapshot_of(data);
  if (const auto* method = set_methods_index.find(args.name)) return method->call(data, std::move(snapshot), args);
  // An unknown name is refused only after the arguments, as a method that
  // takes iterables reads them first.
  auto others = collect_all(args.values);
  // An unknown name called with 5 therefore reports that the object is not iterable, not that the
  // method is unsupported.
  if (!others) return Fail(others.error());
  return error_unknown_set_method(args.name);
}

}  // namespace qo
