// Numeric evaluation of symbolic expressions for the module's N and sign,
// and substitution of symbols by expressions.
//
// `sym_evalf` names why it gives no double (a pole, an undefined value or a
// value that is not real) and, unlike the float conversion of eval.h,
// lets infinities through (log(0) is -inf, exp(1000) is inf) and clamps
// huge integer exponents instead of refusing them. It raises no script
// error: the caller decides what a failure means. Substitution rebuilds
// canonically and cannot fail; only reading a substitution from a Dict can.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qo/runtime/value.h"
#include "symbolic/eval.h"
#include "qo/symbolic/node.h"

namespace qo {

// An empty lookup knows no symbol.
std::expected<double, EvalFailure> sym_evalf(const SymNode& node, const SymLookup& lookup = {});

// |value| of an expression without symbols, or nothing (a symbol, or no
// finite real value).
std::optional<double> sym_const_magnitude(const SymNode& node);

// (symbol name, replacement) pairs; all act at once, and where two pairs
// name the same symbol the first wins.
using SymSubstitution = std::vector<std::pair<std::string, SymNode>>;

SymNode sym_subs_map(const SymNode& node, const SymSubstitution& pairs);
// The pairs of a Dict's entries in insertion order: each key read as a
// variable, each value as an expression; the first error is returned.
Result<SymSubstitution> sym_subs_dict(std::span<const DictEntry> entries);

}  // namespace qo
