// What a model's native dispatcher is given and what it answers.
//
// Kept apart from the pack records so that the code that computes on script
// values can name these types without reading the whole pack. Declares shapes
// only; no behaviour.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qo/runtime/coerced.h"
#include "qo/base/json.h"
#include "qo/pack/named_table.h"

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
using InputMap = NamedTable<CoercedInput>;
using NativeDispatch = NativeResult (*)(std::string_view key, const InputMap& inputs);

}  // namespace qo
