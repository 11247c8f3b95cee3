// The bridges between script values and the machinery that runs a
// capability: coerced run inputs become script values, and script values
// become JSON values for the native result.
//
// Both directions are total and keep no state; neither changes its argument.
#pragma once

#include <span>

#include "qo/runtime/coerced.h"
#include "qo/base/json.h"
#include "qo/runtime/operations.h"

namespace qo {

// Number → Float, Integer → Int, Text → Str, Boolean → Bool, Vector → List
// of Float, Matrix → List of Lists of Float, Edges → List of (u, v) or
// (u, v, weight) Tuples.
Value value_from_input(const CoercedInput& input);

// The JSON form of a value: numbers as their shortest text, non-finite
// floats and integers beyond the 4300-digit limit as null, dicts keyed by
// the str of their keys. A container met again inside itself, or nested
// deeper than max_nesting_depth, becomes null, so the conversion always ends.
Json value_to_json(const Value& v);
Json values_to_json_array(std::span<const Value> values);

}  // namespace qo
