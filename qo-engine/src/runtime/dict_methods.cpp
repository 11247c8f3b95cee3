// The methods of dicts called by name.
//
// A dict is an insertion-ordered list of (key, value) pairs searched with
// value_eq. Keys are found under a shared borrow and pairs written under a
// short exclusive one; pairs a write removes are released after it ends.
#include "qo/runtime/operations.h"
#include "runtime/method_tables.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

std::optional<size_t> find_key(DictData& data, const Value& key) {
  SharedBorrow borrow(data.borrow);
  for (size_t i = 0; i < data.entries.size(); ++i) {
    if (scan_eq(data.entries[i].first, key)) return i;
  }
  return std::nullopt;
}

std::vector<DictEntry> entries_of(DictData& data) {
  SharedBorrow borrow(data.borrow);
  return data.entries;
}

// The key is read in place: a lookup needs no copy of it.
PyResult get(const Value& receiver, const MethodArgs& args) {
  DictData& data = receiver.dict();
  if (args.values.empty()) return error_missing_argument(args.name);
  const Value& key = args.values[0];
  {
    SharedBorrow borrow(data.borrow);
    for (const DictEntry& entry : data.entries) {
      if (scan_eq(entry.first, key)) return entry.second;
    }
  }
  if (args.values.size() > 1) return args.values[1];
  return value_none();
}

PyResult pop(const Value& receiver, const MethodArgs& args) {
  DictData& data = receiver.dict();
  auto key = method_first_arg(args);
  if (!key) return key;
  auto at = find_key(data, *key);
  if (!at) {
    if (args.values.size() > 1) return args.values[1];
    return error_key(value_repr(*key));
  }
  DictEntry taken;
  {
    ExclusiveBorrow borrow(data.borrow);
    taken = std::move(data.entries[*at]);
    data.entries.erase(data.entries.begin() + ptrdiff_t(*at));
  }
  return std::move(taken.second);
}

// The default is read only when the key is absent, so a call with the key
// alone answers a present key and fails for an absent one.
PyResult setdefault(const Value& receiver, const MethodArgs& args) {
  auto key = method_first_arg(args);
  if (!key) return key;
  if (auto present = value_getitem(receiver, *key)) return present;
  auto fallback = method_arg(args, 1);
  if (!fallback) return fallback;
  auto stored = value_setitem(receiver, *key, *fallback);
  if (!stored) return Fail(stored.error());
  return fallback;
}

// The argument's pairs are copied before the first write, so a dict
// updated with itself reads its pairs as they were and stays unchanged.
PyResult update(const Value& receiver, const MethodArgs& args) {
  auto other = method_first_arg(args);
  if (!other) return other;
  if (!other->is(Kind::Dict)) return error_unsupported("dict.update with a non-dict");
  for (DictEntry& entry : entries_of(other->dict())) {
    auto stored = value_setitem(receiver, entry.first, std::move(entry.second));
    if (!stored) return Fail(stored.error());
  }
  return value_none();
}

// The List of one value per entry, made by `project` under a read borrow.
template <typename Project>
PyResult entry_list(DictData& data, Project project) {
  SharedBorrow borrow(data.borrow);
  std::vector<Value> out;
  out.reserve(data.entries.size());
  for (const DictEntry& entry : data.entries) out.push_back(project(entry));
  return value_list(std::move(out));
}

PyResult keys(const Value& receiver, const MethodArgs&) {
  return entry_list(receiver.dict(), [](const DictEntry& entry) { return entry.first; });
}

PyResult values(const Value& receiver, const MethodArgs&) {
  return entry_list(receiver.dict(), [](const DictEntry& entry) { return entry.second; });
}

PyResult items(const Value& receiver, const MethodArgs&) {
  return entry_list(receiver.dict(), [](const DictEntry& entry) { return value_tuple({entry.first, entry.second}); });
}

PyResult copy(const Value& receiver, const MethodArgs&) { return value_dict(entries_of(receiver.dict())); }

PyResult clear(const Value& receiver, const MethodArgs&) {
  DictData& data = receiver.dict();
  std::vector<DictEntry> dropped;
  {
    ExclusiveBorrow borrow(data.borrow);
    dropped.swap(data.entries);
  }
  return value_none();
}

constexpr Named<MethodFunction> dict_methods[] = {
    {"clear", clear},           {"copy", copy},     {"get", get},       {"items", items}, {"keys", keys}, {"pop", pop},
    {"setdefault", setdefault}, {"update", update}, {"values", values},
};
constexpr NameIndex dict_methods_index(dict_methods);

}  // namespace

PyResult dict_method(const Value& receiver, const MethodArgs& args) {
  const auto* method = dict_methods_index.find(args.name);
  if (method == nullptr) return error_unknown_method(args.name);
  return method->call(receiver, args);
}

PyResult dict_get(const Value& dict, const Value& key) {
  if (!dict.is(Kind::Dict)) return error_unknown_method("get");
  return get(dict, MethodArgs{"get", std::span<const Value>(&key, 1)});
}

}  // namespace qo
