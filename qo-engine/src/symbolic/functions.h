// The elementary functions of symbolic expressions: exact values at the
// multiples of pi/6 and pi/4 and at 0 and ±1, inverse pairs, parity, and
// the undefined and infinite cases. Anything else becomes a Func node.
// Never fails.
#pragma once

#include <optional>

#include "qo/symbolic/node.h"

namespace qo {

SymNode sym_func(FuncKind kind, SymNode x);
// sin(k*pi) when k*pi is a multiple of pi/6 or pi/4.
std::optional<SymNode> sym_sin_pi(const ExactRational& k);
// -x when x looks negative (and its negation does not sort after it).
std::optional<SymNode> sym_neg_arg(const SymNode& x);
bool sym_looks_negative(const SymNode& x);

}  // namespace qo
