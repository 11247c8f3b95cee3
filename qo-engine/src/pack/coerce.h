// Input coercion: a request value read by its declared type.
//
// Turns the value a run request gives for one declared input (text, choice,
// boolean, integer, vector, matrix or edges) into a `CoercedInput`, or
// rejects it. Forgiving in how a value is written ('3, 4', '[[1, 2], [3, 4]]',
// 'A-B 4; B-C 2', 'yes', '1,000', '−12'), exact in what it accepts (whole
// numbers written exactly, finite numbers, rectangular matrices, declared
// lengths and bounds). Number inputs are not read here: the runner reads
// them with their units. Pure functions; nothing is kept between calls.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "qo/runtime/coerced.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"

namespace qo {

// A refusal: a clause that opens with the input's symbol and a colon and has
// no final full stop, or no message when the value is of a kind the declared
// type cannot take at all (the runner words that case itself).
struct Rejection {
  std::optional<std::string> message;
};

std::expected<CoercedInput, Rejection> coerce_input(const InputSpec& spec, const InputValue& value);

// The items of a JSON array (each as a request input) or the keys of a JSON
// object (as texts); none for anything else.
std::optional<std::vector<InputValue>> coerce_json_items(const InputValue& value);

// One finite number from an item of a vector, matrix or edge weight.
std::expected<double, std::string> read_number_item(const InputValue& value, const std::string& symbol);

}  // namespace qo
