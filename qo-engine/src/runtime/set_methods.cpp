// The methods of sets called by name.
//
// A set is an insertion-ordered list of distinct items searched with
// value_eq. Every call first takes a snapshot of the receiver's items and
// answers membership against it; writes go to the receiver under one short
// exclusive borrow. Apart from add, remove and discard, every argument is
// collected as an iterable before the name is even looked up, so an
// argument that cannot be iterated fails the call whatever the name.
#include <algorithm>

#include "qo/runtime/operations.h"
#include "runtime/method_tables.h"

namespace qo {

namespace {

using Items = std::vector<Value>;

bool holds(const Items& items, const Value& x) {
  return std::any_of(items.begin(), items.end(), [&](const Value& item) { return scan_eq(item, x); });
}

Items snapshot_of(SetData& data) {
  SharedBorrow borrow(data.borrow);
  return data.items;
}

// The old items are released after the borrow ends.
void replace_items(SetData& data, Items items) {
  {
    ExclusiveBorrow borrow(data.borrow);
    data.items.swap(items);
  }
}

Fail error_unknown_set_method(std::string_view name) { return error_unsupported("method set." + std::string(name)); }

PyResult add(SetData& data, const Items& snapshot, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  if (holds(snapshot, *x)) return value_none();
  ExclusiveBorrow borrow(data.borrow);
  data.items.push_back(std::move(*x));
  return value_none();
}

PyResult remove(SetData& data, Items snapshot, const MethodArgs& args, bool absent_is_error) {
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

PyResult pop(SetData& data, Items snapshot) {
  if (snapshot.empty()) return error_key("'pop from an empty set'");
  Value first = snapshot.front();
  snapshot.erase(snapshot.begin());
  replace_items(data, std::move(snapshot));
  return first;
}

Items union_of(Items taken, const std::vector<Items>& others) {
  for (const Items& other : others) {
    for (const Value& item : other) {
      if (!holds(taken, item)) taken.push_back(item);
    }
  }
  return taken;
}

Items intersection_of(const Items& snapshot, const std::vector<Items>& others) {
  Items kept;
  for (const Value& item : snapshot) {
    bool everywhere = std::all_of(others.begin(), others.end(), [&](const Items& other) { return holds(other, item); });
    if (everywhere) kept.push_back(item);
  }
  return kept;
}

Items difference_of(const Items& snapshot, const std::vector<Items>& others) {
  Items kept;
  for (const Value& item : snapshot) {
    bool anywhere = std::any_of(others.begin(), others.end(), [&](const Items& other) { return holds(other, item); });
    if (!anywhere) kept.push_back(item);
  }
  return kept;
}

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
  return &others.front();
}

PyResult bool_test(const std::vector<Items>& others, std::string_view name, auto test) {
  auto other = first_iterable(others, name);
  if (!other) return Fail(other.error());
  return value_bool(test(**other));
}

// The methods that take whole iterables, after every argument is collected.
PyResult iterable_method(SetData& data, Items snapshot, const std::vector<Items>& others, std::string_view name) {
  if (name == "pop") return pop(data, std::move(snapshot));
  if (name == "clear") {
    replace_items(data, {});
    return value_none();
  }
  if (name == "copy") return value_set_of(std::move(snapshot));
  if (name == "union") return value_set_of(union_of(std::move(snapshot), others));
  if (name == "intersection") return value_set_of(intersection_of(snapshot, others));
  if (name == "difference") return value_set_of(difference_of(snapshot, others));
  if (name == "update") {
    replace_items(data, union_of(std::move(snapshot), others));
    return value_none();
  }
  if (name == "intersection_update") {
    replace_items(data, intersection_of(snapshot, others));
    return value_none();
  }
  if (name == "difference_update") {
    replace_items(data, difference_of(snapshot, others));
    return value_none();
  }
  if (name == "symmetric_difference") {
    auto other = first_iterable(others, name);
    if (!other) return Fail(other.error());
    return value_set_of(symmetric_difference_of(snapshot, **other));
  }
  if (name == "issubset") {
    return bool_test(others, name, [&](const Items& other) {
      return std::all_of(snapshot.begin(), snapshot.end(), [&](const Value& item) { return holds(other, item); });
    });
  }
  if (name == "issuperset") {
    return bool_test(others, name, [&](const Items& other) {
      return std::all_of(other.begin(), other.end(), [&](const Value& item) { return holds(snapshot, item); });
    });
  }
  if (name == "isdisjoint") {
    return bool_test(others, name, [&](const Items& other) {
      return std::none_of(snapshot.begin(), snapshot.end(), [&](const Value& item) { return holds(other, item); });
    });
  }
  return error_unknown_set_method(name);
}

}  // namespace

PyResult set_method(const Value& receiver, const MethodArgs& args) {
  SetData& data = receiver.set();
  Items snapshot = snapshot_of(data);
  std::string_view name = args.name;
  if (name == "add") return add(data, snapshot, args);
  if (name == "remove") return remove(data, std::move(snapshot), args, true);
  if (name == "discard") return remove(data, std::move(snapshot), args, false);
  auto others = collect_all(args.values);
  if (!others) return Fail(others.error());
  return iterable_method(data, std::move(snapshot), *others, name);
}

}  // namespace qo
