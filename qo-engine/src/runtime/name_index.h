// A table of entries found by name: the shape of every method table and
// module-function table of the engine (an array of {name, function} pairs
// sorted by name, as CPython's method arrays are).
//
// The array is declared constexpr and checked at compile time: a name out
// of order or written twice stops the build. A `NameIndex` built from it,
// also at compile time, finds an entry by a hash of the name into an
// open-addressed array of slots four times the entries' count, so that a
// lookup costs a few instructions and, nearly always, one comparison of
// texts (a bisection would make five or six, each a call of memcmp).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qo {

// One entry: a name and the function it stands for, of type `Function`
// (for instance PyResult(const Value&, const MethodArgs&)).
template <class Function>
struct Named {
  std::string_view name;
  Function* call;
};

// True when every entry's name is strictly after the one before it.
template <class Entry, size_t N>
constexpr bool names_ascending(const Entry (&table)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (!(table[i - 1].name < table[i].name)) return false;
  }
  return true;
}

template <class Entry, size_t N>
class NameIndex {
 public:
  static_assert(N < 255, "a slot holds an entry's index in one byte");

  // A table out of order, or with a name twice, is no constant expression,
  // so the index of it does not compile.
  explicit consteval NameIndex(const Entry (&table)[N]) : table_(table) {
    if (!names_ascending(table)) throw "the names of a table must ascend";
    for (size_t e = 0; e < N; ++e) {
      size_t i = slot_of(table[e].name);
      while (slots_[i] != 0) i = (i + 1) % slot_count;
      slots_[i] = uint8_t(e + 1);
    }
  }

  // The entry named `name`, or null.
  constexpr const Entry* find(std::string_view name) const {
    for (size_t i = slot_of(name); slots_[i] != 0; i = (i + 1) % slot_count) {
      const Entry& entry = table_[slots_[i] - 1];
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

 private:
  static constexpr size_t slot_count = std::bit_ceil(4 * N);

  // The length and three of the bytes, each spread by its own odd
  // constant: constant time, whatever the name's length, and few
  // collisions among method names, which differ early, late or in length.
  static constexpr size_t slot_of(std::string_view name) {
    if (name.empty()) return 0;
    uint32_t h = uint32_t(name.size()) * 0x9E3779B1u;
    h ^= uint8_t(name.front()) * 0x85EBCA77u;
    h ^= uint8_t(name[name.size() / 2]) * 0x27D4EB2Fu;
    h ^= uint8_t(name.back()) * 0xC2B2AE3Du;
    return h % slot_count;
  }

  const Entry (&table_)[N];
  std::array<uint8_t, slot_count> slots_{};
};

}  // namespace qo
