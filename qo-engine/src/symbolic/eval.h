// The value of a symbolic expression in doubles, under one of two policies
// for what is not a finite number.
//
// `NonFinite::Refuse` is float() of a SymExpr and the JSON output of
// constant expressions: a result must be a finite double, so an infinity or
// NaN anywhere but in an integer power fails the whole expression, and an
// integer exponent beyond 32 bits is refused. `NonFinite::Keep` is N and
// sign: an infinity is a value (log(0) is -inf, exp(1000) is inf), a
// rational beyond the double range is nan, and a huge integer exponent is
// clamped to 32 bits.
//
// Evaluation reads the node depth first and stops at the first failure,
// reporting why no double exists. Symbols take their values from a lookup
// the caller supplies; the runtime's own callers know no symbol. It raises
// no script error: the caller decides what a failure means.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "qo/symbolic/node.h"

namespace qo {

// Why an expression has no double: a division by zero, something without a
// value (an unknown symbol, zoo, nan, or under `Refuse` an infinite result),
// or a value outside the real numbers.
enum class EvalFailure : uint8_t { Pole, Undefined, NotReal };

enum class NonFinite : uint8_t { Refuse, Keep };

using SymLookup = std::function<std::optional<double>(const std::string& name)>;

// An empty lookup knows no symbol.
std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x, NonFinite policy, const SymLookup& lookup = {});

// |value| of an expression without symbols, or nothing (a symbol, or no
// finite real value).
std::optional<double> sym_const_magnitude(const SymNode& node);

// The nearest double of a rational; nothing when it lies beyond the double range.
std::optional<double> rat_to_f64(const ExactRational& q);

}  // namespace qo
