// A run's small tables by name: its bound values and its coerced inputs.
//
// A run names a handful of values, so a table keeps them in the order first
// set and finds them by a scan: no name is hashed or copied to be looked
// up, and the table grows in one block rather than a node per name.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qo {

template <class Value>
class NamedTable {
 public:
  using value_type = std::pair<std::string, Value>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  NamedTable() = default;
  // A name given twice keeps its first value.
  NamedTable(std::initializer_list<value_type> entries) {
    entries_.reserve(entries.size());
    for (const value_type& entry : entries) emplace(entry.first, entry.second);
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(size_t n) { entries_.reserve(n); }

  const_iterator find(std::string_view name) const {
    return std::find_if(begin(), end(), [name](const value_type& entry) { return entry.first == name; });
  }
  bool contains(std::string_view name) const { return find(name) != end(); }
  size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
  // The value of `name`, or null when nothing is named so.
  const Value* value_of(std::string_view name) const {
    const_iterator found = find(name);
    return found == end() ? nullptr : &found->second;
  }

  // Sets the value of a name not set yet; one already set keeps its value.
  void emplace(std::string name, Value value) {
    if (!contains(name)) entries_.emplace_back(std::move(name), std::move(value));
  }
  // Sets the value of a name, replacing the one it had.
  void insert_or_assign(std::string_view name, Value value) {
    for (value_type& entry : entries_) {
      if (entry.first == name) {
        entry.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(std::string(name), std::move(value));
  }

 private:
  std::vector<value_type> entries_;
};

}  // namespace qo
