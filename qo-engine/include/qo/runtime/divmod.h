// Floor division and modulo of script values, with Python's rounding toward
// negative infinity and the divisor's sign on the remainder.
//
// Neither operator counts a work step. Both borrow their operands and
// return a new value or a ScriptError; nothing here keeps state.
#pragma once

#include <utility>

#include "qo/runtime/operations.h"

namespace qo {

// a // b and a % b. An integer quotient that does not fit 64 bits
// (-2^63 // -1) becomes a BigInt instead of trapping.
PyResult value_floordiv(const Value& a, const Value& b);
PyResult value_mod(const Value& a, const Value& b);

// Python's float floor division and modulo: (floor quotient, modulo), or
// ZeroDivision for a zero divisor of either sign.
Result<std::pair<double, double>> float_divmod(double x, double y);

}  // namespace qo
