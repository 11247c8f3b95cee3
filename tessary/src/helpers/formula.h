// The exact reader of typed formulas that the compiled procedures share:
// a formula in x evaluated at a point, or a plain arithmetic expression.
//
// Numbers in the text and the values bound to its names become exact
// fractions, and + - * / and integer powers keep them exact; a square root
// of a non-square, a logarithm or a power that cannot be taken exactly
// turns the value into a Float. Exact sizes are bounded (400 digits,
// exponents of at most 64), and every refusal is a Value error whose
// message is meant for the user. Nothing is kept between calls.
#pragma once

#include "qo/runtime/operations.h"

namespace tessary {

// The value of `text`, a Fraction or a Float. `variables` is a Dict from
// name to number, or None for a formula without names; the name
// `product_name` (a Str, or None) directly before "(" is a product, not a
// call. The functions are sqrt, abs and ln; there are no named constants.
qo::PyResult proc_read_formula(const qo::Value& text, const qo::Value& variables, const qo::Value& product_name);

// The value at `x` of a formula in x typed by the user: refused with one
// message when the text holds a character that no such formula may hold,
// and refused when x is neither a Fraction nor a finite number; otherwise
// whatever the reader gives.
qo::PyResult proc_check_function_formula(const qo::Value& text, const qo::Value& x);

}  // namespace tessary
