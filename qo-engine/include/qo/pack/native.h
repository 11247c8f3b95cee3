// What a model's native dispatcher is given and what it answers.
//
// Kept apart from the pack records so that the code that computes on script
// values can name these types without reading the whole pack. Declares shapes,
// and the table of a run's inputs; no other behaviour.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qo/runtime/coerced.h"
#include "qo/base/json.h"

namespace qo {

// What the model's native dispatcher (and every result wrapper) answers.
struct NativeNotHandled {};
struct NativeRejected {
  std::string message;
};
struct NativeOutputs {
  std::vector<std::pair<std::string, Json>> outputs;  // (symbol, value), in the procedure's order
  double residual = 0;
};
using NativeResult = std::variant<NativeNotHandled, NativeRejected, NativeOutputs>;

// The coerced inputs of one run, by input symbol, in the order first set.
// A run has a handful of inputs, so they are found by a scan: no symbol is
// hashed or copied to be looked up, and the table grows in one block rather
// than a node per input.
class InputMap {
 public:
  using value_type = std::pair<std::string, CoercedInput>;
  using const_iterator = std::vector<value_type>::const_iterator;

  InputMap() = default;
  // A symbol given twice keeps its first value.
  InputMap(std::initializer_list<value_type> entries) {
    entries_.reserve(entries.size());
    for (const value_type& entry : entries) emplace(entry.first, entry.second);
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(size_t n) { entries_.reserve(n); }

  const_iterator find(std::string_view symbol) const {
    return std::find_if(begin(), end(), [symbol](const value_type& entry) { return entry.first == symbol; });
  }
  bool contains(std::string_view symbol) const { return find(symbol) != end(); }
  size_t count(std::string_view symbol) const { return contains(symbol) ? 1 : 0; }
  // The input of a symbol that is set; std::out_of_range for one that is not.
  const CoercedInput& at(std::string_view symbol) const {
    const_iterator found = find(symbol);
    if (found == end()) throw std::out_of_range("no input " + std::string(symbol));
    return found->second;
  }

  // Sets the input of a symbol not set yet; one already set keeps its value.
  void emplace(std::string symbol, CoercedInput value) {
    if (!contains(symbol)) entries_.emplace_back(std::move(symbol), std::move(value));
  }
  // Sets the input of a symbol, replacing the value it had.
  void insert_or_assign(std::string_view symbol, CoercedInput value) {
    for (value_type& entry : entries_) {
      if (entry.first == symbol) {
        entry.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(std::string(symbol), std::move(value));
  }

 private:
  std::vector<value_type> entries_;
};
using NativeDispatch = NativeResult (*)(std::string_view key, const InputMap& inputs);

}  // namespace qo
