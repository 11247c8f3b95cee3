// Looking inside containers: iteration, indexing, slicing and membership;
// building sets and assigning items.
//
// Positions in a Str count code points, never bytes. Dicts and sets are
// searched by linear scans with value_eq; nothing here hashes a value.
// Reads take a container's shared borrow and writes its exclusive borrow for
// the length of one operation only.
#include <algorithm>

#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"
#include "qo/base/text.h"

namespace qo {

namespace {

Fail error_not_iterable() { return error_type("object is not iterable"); }

std::vector<Value> text_chars(std::string_view text) {
  std::vector<Value> items;
  size_t cursor = 0;
  while (auto c = str_next_char_value(text, cursor)) items.push_back(std::move(*c));
  return items;
}

std::vector<Value> dict_keys(const Value& dict) {
  DictData& data = dict.dict();
  SharedBorrow borrow(data.borrow);
  std::vector<Value> keys;
  keys.reserve(data.entries.size());
  for (const DictEntry& entry : data.entries) keys.push_back(entry.first);
  return keys;
}

// An index into a sequence of `length` items, negative counted from the
// end; a key that is not an integer kind, or lies outside, fails.
Result<size_t> sequence_index(const Value& key, size_t length) {
  auto index = value_to_i64(key);
  if (!index) return Fail(index.error());
  int64_t i = *index;
  if (i < 0) i += int64_t(length);
  if (i < 0 || uint64_t(i) >= length) return error_index();
  return size_t(i);
}

int64_t clamp_bound(std::optional<int64_t> bound, int64_t fallback, int64_t n) {
  if (!bound) return fallback;
  int64_t b = *bound;
  if (b < 0) b += n;
  return std::clamp<int64_t>(b, 0, n);
}

PyResult dict_lookup(const Value& dict, const Value& key) {
  DictData& data = dict.dict();
  SharedBorrow borrow(data.borrow);
  for (const DictEntry& entry : data.entries) {
    if (value_eq(entry.first, key)) return entry.second;
  }
  return error_key(value_repr(key));
}

bool dict_has_key(const Value& dict, const Value& key) {
  DictData& data = dict.dict();
  SharedBorrow borrow(data.borrow);
  return std::any_of(data.entries.begin(), data.entries.end(),
                     [&](const DictEntry& entry) { return value_eq(entry.first, key); });
}

Result<void> list_setitem(const Value& list, const Value& key, Value item) {
  SeqData& data = list.seq();
  size_t length = 0;
  {
    SharedBorrow borrow(data.borrow);
    length = data.items.size();
  }
  auto index = sequence_index(key, length);
  if (!index) return Fail(index.error());
  ExclusiveBorrow borrow(data.borrow);
  // The old item is released after the borrow ends, should its release
  // free a container that refers back to this list.
  std::swap(data.items[*index], item);
  return {};
}

// The key is searched under a shared borrow and the entry written under an
// exclusive one, so a key that holds the dict itself can still be compared.
void dict_setitem(const Value& dict, const Value& key, Value item) {
  DictData& data = dict.dict();
  size_t at = 0;
  {
    SharedBorrow borrow(data.borrow);
    while (at < data.entries.size() && !value_eq(data.entries[at].first, key)) ++at;
  }
  ExclusiveBorrow borrow(data.borrow);
  if (at < data.entries.size()) {
    std::swap(data.entries[at].second, item);
    return;
  }
  data.entries.emplace_back(key, std::move(item));
}

}  // namespace

std::optional<Value> str_next_char_value(std::string_view text, size_t& cursor) {
  if (cursor >= text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[cursor]);
  size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  width = std::min(width, text.size() - cursor);
  Value c = value_from_str(text.substr(cursor, width));
  cursor += width;
  return c;
}

Result<std::vector<Value>> value_collect(const Value& v) {
  switch (v.kind()) {
    case Kind::Str: return text_chars(v.text());
    case Kind::List:
    case Kind::Tuple: {
      SharedBorrow borrow(v.seq().borrow);
      return v.seq().items;
    }
    case Kind::Dict: return dict_keys(v);
    case Kind::Set: {
      SharedBorrow borrow(v.set().borrow);
      return v.set().items;
    }
    default: return error_not_iterable();
  }
}

Result<ValueIter> value_iter(const Value& v) {
  ValueIter it;
  if (v.is(Kind::List)) {
    it.live_list_ = v;
    return it;
  }
  auto items = value_collect(v);
  if (!items) return Fail(items.error());
  it.snapshot_ = std::move(*items);
  return it;
}

std::optional<Value> ValueIter::next() {
  size_t at = position_++;
  if (!live_list_.is(Kind::List)) {
    if (at >= snapshot_.size()) return std::nullopt;
    return std::move(snapshot_[at]);
  }
  SeqData& data = live_list_.seq();
  SharedBorrow borrow(data.borrow);
  if (at >= data.items.size()) return std::nullopt;
  return data.items[at];
}

PyResult value_getitem(const Value& obj, const Value& key) {
  switch (obj.kind()) {
    case Kind::Str: {
      std::u32string chars = text_to_chars(obj.text());
      auto index = sequence_index(key, chars.size());
      if (!index) return Fail(index.error());
      return value_from_str(chars_to_text(chars.substr(*index, 1)));
    }
    case Kind::List:
    case Kind::Tuple: {
      SeqData& data = obj.seq();
      SharedBorrow borrow(data.borrow);
      auto index = sequence_index(key, data.items.size());
      if (!index) return Fail(index.error());
      return data.items[*index];
    }
    case Kind::Dict: return dict_lookup(obj, key);
    case Kind::Match: return match_group_value(obj, key);
    default: return error_type("object is not subscriptable");
  }
}

PyResult value_getitem_text(const Value& obj, std::string_view key) {
  if (obj.is(Kind::Dict)) {
    DictData& data = obj.dict();
    SharedBorrow borrow(data.borrow);
    for (const DictEntry& entry : data.entries) {
      // A key of another kind may define its own equality with a str:
      // from there on the general lookup decides.
      if (!entry.first.is(Kind::Str)) break;
      if (entry.first.text() == key) return entry.second;
    }
  }
  return value_getitem(obj, value_from_str(key));
}

PyResult value_slice(const Value& obj, std::optional<int64_t> start, std::optional<int64_t> stop) {
  auto items = value_collect(obj);
  if (!items) return Fail(items.error());
  auto n = int64_t(items->size());
  int64_t lo = clamp_bound(start, 0, n);
  int64_t hi = std::max(lo, clamp_bound(stop, n, n));
  std::vector<Value> picked(std::make_move_iterator(items->begin() + lo), std::make_move_iterator(items->begin() + hi));
  if (obj.is(Kind::Str)) {
    std::string text;
    for (const Value& c : picked) text += c.text();
    return value_from_str(text);
  }
  if (obj.is(Kind::Tuple)) return value_tuple(std::move(picked));
  return value_list(std::move(picked));
}

Result<bool> value_contains(const Value& container, const Value& item) {
  if (container.is(Kind::Dict)) return dict_has_key(container, item);
  if (container.is(Kind::Str)) {
    if (!item.is(Kind::Str)) return error_type("a str is required");
    return container.text().find(item.text()) != std::string::npos;
  }
  auto items = value_collect(container);
  if (!items) return Fail(items.error());
  return std::any_of(items->begin(), items->end(), [&](const Value& x) { return value_eq(x, item); });
}

void values_dedup(std::vector<Value>& items) {
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    auto first = items.begin();
    auto last = items.begin() + ptrdiff_t(kept);
    bool seen = std::any_of(first, last, [&](const Value& k) { return value_eq(k, items[i]); });
    if (seen) continue;
    if (kept != i) items[kept] = std::move(items[i]);
    ++kept;
  }
  items.resize(kept);
}

PyResult value_to_set(const Value& v) {
  auto items = value_collect(v);
  if (!items) return Fail(items.error());
  values_dedup(*items);
  return value_set_of(std::move(*items));
}

Result<void> value_setitem(const Value& container, const Value& key, Value item) {
  if (container.is(Kind::List)) return list_setitem(container, key, std::move(item));
  if (container.is(Kind::Dict)) {
    dict_setitem(container, key, std::move(item));
    return {};
  }
  return error_type("object does not support item assignment");
}

}  // namespace qo
