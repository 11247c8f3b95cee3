// Substitution of symbols by expressions, as subs does it.
//
// Substitution rebuilds canonically and cannot fail; only reading a
// substitution from a Dict can.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qo/runtime/value.h"
#include "qo/symbolic/node.h"

namespace qo {

// (symbol name, replacement) pairs; all act at once, and where two pairs
// name the same symbol the first wins.
using SymSubstitution = std::vector<std::pair<std::string, SymNode>>;

SymNode sym_subs_map(const SymNode& node, const SymSubstitution& pairs);
// The pairs of a Dict's entries in insertion order: each key read as a
// variable, each value as an expression; the first error is returned.
Result<SymSubstitution> sym_subs_dict(std::span<const DictEntry> entries);

}  // namespace qo
