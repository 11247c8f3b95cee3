// The methods of lists and tuples called by name.
//
// A list is shared and mutable behind its borrow flag: items are compared
// (value_eq) under a shared borrow or on a copy, and the write follows under
// a short exclusive borrow, so a method never compares while it writes.
// Items a write removes are released after the borrow ends. Tuples answer
// only index and count.
#include <algorithm>

#include "qo/runtime/operations.h"
#include "runtime/method_tables.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

size_t list_length(SeqData& data) {
  SharedBorrow borrow(data.borrow);
  return data.items.size();
}

// The position of the first item equal to x, or nothing.
std::optional<size_t> find_equal(SeqData& data, const Value& x) {
  SharedBorrow borrow(data.borrow);
  for (size_t i = 0; i < data.items.size(); ++i) {
    if (scan_eq(data.items[i], x)) return i;
  }
  return std::nullopt;
}

void push_back(SeqData& data, Value x) {
  ExclusiveBorrow borrow(data.borrow);
  data.items.push_back(std::move(x));
}

void insert_at(SeqData& data, size_t at, Value x) {
  ExclusiveBorrow borrow(data.borrow);
  data.items.insert(data.items.begin() + ptrdiff_t(at), std::move(x));
}

Value take_at(SeqData& data, size_t at) {
  ExclusiveBorrow borrow(data.borrow);
  Value taken = std::move(data.items[at]);
  data.items.erase(data.items.begin() + ptrdiff_t(at));
  return taken;
}

PyResult append(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  push_back(data, std::move(*x));
  return value_none();
}

PyResult appendleft(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  insert_at(data, 0, std::move(*x));
  return value_none();
}

// The iterable is collected before the list is written, so a list extended
// by itself ends up holding its items twice.
PyResult extend(SeqData& data, const MethodArgs& args) {
  auto it = method_first_arg(args);
  if (!it) return it;
  auto items = value_collect(*it);
  if (!items) return Fail(items.error());
  ExclusiveBorrow borrow(data.borrow);
  data.items.insert(data.items.end(), std::make_move_iterator(items->begin()), std::make_move_iterator(items->end()));
  return value_none();
}

PyResult insert(SeqData& data, const MethodArgs& args) {
  auto index = method_first_arg(args);
  if (!index) return index;
  auto i = value_to_i64(*index);
  if (!i) return Fail(i.error());
  auto x = method_arg(args, 1);
  if (!x) return x;
  auto length = int64_t(list_length(data));
  int64_t at = *i < 0 ? std::max<int64_t>(*i + length, 0) : std::min(*i, length);
  insert_at(data, size_t(at), std::move(*x));
  return value_none();
}

PyResult remove(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  auto at = find_equal(data, *x);
  if (!at) return error_value("list.remove(x): x not in list");
  take_at(data, *at);
  return value_none();
}

PyResult discard(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  if (auto at = find_equal(data, *x)) take_at(data, *at);
  return value_none();
}

// An empty list fails before the index is read.
PyResult pop(SeqData& data, const MethodArgs& args) {
  auto length = int64_t(list_length(data));
  if (length == 0) return error_index();
  if (args.values.empty()) return take_at(data, size_t(length - 1));
  auto i = value_to_i64(args.values[0]);
  if (!i) return Fail(i.error());
  int64_t at = *i < 0 ? *i + length : *i;
  if (at < 0 || at >= length) return error_index();
  return take_at(data, size_t(at));
}

PyResult popleft(SeqData& data, const MethodArgs&) {
  if (list_length(data) == 0) return error_index();
  return take_at(data, 0);
}

PyResult add(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  if (!find_equal(data, *x)) push_back(data, std::move(*x));
  return value_none();
}

// Each item is tested against the list as it grows, so duplicates within
// the argument are added once.
PyResult update(SeqData& data, const MethodArgs& args) {
  auto it = method_first_arg(args);
  if (!it) return it;
  auto items = value_collect(*it);
  if (!items) return Fail(items.error());
  std::vector<Value> kept;
  {
    SharedBorrow borrow(data.borrow);
    kept = data.items;
  }
  size_t before = kept.size();
  for (Value& item : *items) {
    bool present = std::any_of(kept.begin(), kept.end(), [&](const Value& k) { return scan_eq(k, item); });
    if (!present) kept.push_back(std::move(item));
  }
  ExclusiveBorrow borrow(data.borrow);
  data.items.insert(data.items.end(), std::make_move_iterator(kept.begin() + ptrdiff_t(before)),
                    std::make_move_iterator(kept.end()));
  return value_none();
}

PyResult copy(SeqData& data, const MethodArgs&) {
  SharedBorrow borrow(data.borrow);
  return value_list(data.items);
}

PyResult clear(SeqData& data, const MethodArgs&) {
  std::vector<Value> dropped;
  {
    ExclusiveBorrow borrow(data.borrow);
    dropped.swap(data.items);
  }
  return value_none();
}

PyResult reverse(SeqData& data, const MethodArgs&) {
  ExclusiveBorrow borrow(data.borrow);
  std::reverse(data.items.begin(), data.items.end());
  return value_none();
}

// index and count scan the receiver under a shared borrow: nothing can
// change it meanwhile, so they see its items as they were when the call
// began, without copying them.
PyResult index(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  if (auto at = find_equal(data, *x)) return value_int(int64_t(*at));
  return error_value(value_repr(*x) + " is not in list");
}

PyResult count(SeqData& data, const MethodArgs& args) {
  auto x = method_first_arg(args);
  if (!x) return x;
  SharedBorrow borrow(data.borrow);
  auto n = std::count_if(data.items.begin(), data.items.end(), [&](const Value& item) { return scan_eq(item, *x); });
  return value_int(int64_t(n));
}

using SeqMethod = PyResult(SeqData& data, const MethodArgs& args);

// A list also answers the deque's appendleft and popleft and the set-like
// add, update and discard.
constexpr Named<SeqMethod> list_methods[] = {
    {"add", add},     {"append", append},   {"appendleft", appendleft}, {"clear", clear},     {"copy", copy},
    {"count", count}, {"discard", discard}, {"extend", extend},         {"index", index},     {"insert", insert},
    {"pop", pop},     {"popleft", popleft}, {"remove", remove},         {"reverse", reverse}, {"update", update},
};
constexpr NameIndex list_methods_index(list_methods);

constexpr Named<SeqMethod> tuple_methods[] = {
    {"count", count},
    {"index", index},
};
constexpr NameIndex tuple_methods_index(tuple_methods);

}  // namespace

PyResult list_method(const Value& receiver, const MethodArgs& args) {
  const auto* method = list_methods_index.find(args.name);
  if (method == nullptr) return error_unknown_method(args.name);
  return method->call(receiver.seq(), args);
}

PyResult tuple_method(const Value& receiver, const MethodArgs& args) {
  const auto* method = tuple_methods_index.find(args.name);
  if (method == nullptr) return error_unknown_method(args.name);
  return method->call(receiver.seq(), args);
}

}  // namespace qo
