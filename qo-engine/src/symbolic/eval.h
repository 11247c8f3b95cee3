// The value of a symbolic expression in doubles, as float() of a SymExpr
// and the JSON output of constant expressions need it.
//
// Evaluation reads the node depth first and stops at the first failure,
// reporting why no double exists. Symbols take their values from a lookup
// the caller supplies; the runtime's own callers know no symbol.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "qo/symbolic/node.h"

namespace qo {

// Why an expression has no double: a division by zero, something without a
// value (an unknown symbol, zoo, nan, an infinite result), or a value
// outside the real numbers.
enum class EvalFailure : uint8_t { Pole, Undefined, NotReal };

using SymLookup = std::function<std::optional<double>(const std::string& name)>;

std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x, const SymLookup& lookup);
// With a lookup that knows no symbol.
std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x);

// The nearest double of a rational; nothing when it lies beyond the double range.
std::optional<double> rat_to_f64(const ExactRational& q);

}  // namespace qo
