// Formula trees: the typeset form of a capability's equations and
// conditions, held as JSON arrays in the display data.
//
// A node is an array whose first element is its kind ("g" row, "i" "k" "n"
// "o" "p" "r" "t" texts, "s" space, "^" "_" "^_" scripts, "f" fraction, "d"
// delimiters, "a" accent, "L" big operator, "q" radical, "m" matrix) and
// whose other elements are its arguments. This module owns the format and
// its validation; layout assumes a tree that passed it. It never draws.
#pragma once

#include <optional>
#include <string>

#include "json.h"

namespace desk {

using FormulaNode = qo::Json;

// None when the tree is sound, else the first fault found, walking depth
// first with arguments left to right.
std::optional<std::string> typeset_validate(const FormulaNode& node);

}  // namespace desk
