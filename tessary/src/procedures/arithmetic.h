// The compiled procedures of the topic arithmetic: percentages, fraction
// arithmetic and expressions evaluated in the order of operations.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs. They compute with the runtime's operators in a
// fixed order, since that order decides the last bit of each answer.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult what_percent_solve(qo::Value part, qo::Value whole);
qo::PyResult what_percent_check(const qo::Value& inputs, const qo::Value& outputs);
qo::PyResult percent_of_what_solve(qo::Value part, qo::Value p);
qo::PyResult percent_of_what_check(const qo::Value& inputs, const qo::Value& outputs);
qo::PyResult percent_of_number_solve(qo::Value p, qo::Value x);
qo::PyResult percent_of_number_check(const qo::Value& inputs, const qo::Value& outputs);
qo::PyResult percent_change_solve(qo::Value old_value, qo::Value new_value);
qo::PyResult percent_change_check(const qo::Value& inputs, const qo::Value& outputs);

// a/b op c/d for Ints a, b, c, d and op one of "+", "-", "*", "/".
qo::PyResult fraction_arithmetic_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value op);
// The unreduced (numerator, denominator) Tuple of a/b op c/d by the
// schoolbook formulas on integers; another op fails with a Key error.
qo::PyResult fraction_arithmetic_apply(const qo::Value& a, const qo::Value& b, const qo::Value& c, const qo::Value& d,
                                       const qo::Value& op);
// The answer must be in lowest terms with a positive denominator and agree
// with the schoolbook result by cross-multiplication; NaN when it cannot be
// computed.
double fraction_arithmetic_check(const qo::Value& inputs, const qo::Value& outputs);

// The exact value of a typed arithmetic expression (numbers, + - * / ^ and
// parentheses) as "value", "numerator" and "denominator", or "value" alone
// when a power that is not whole makes it inexact.
qo::PyResult order_of_operations_solve(qo::Value expression);
qo::PyResult order_of_operations_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
