// The compiled procedures of the trigonometry topics about a single angle:
// angle measure and the exact values on the unit circle.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult deg_to_rad_solve(qo::Value deg);
qo::PyResult deg_to_rad_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult rad_to_deg_solve(qo::Value rad);
qo::PyResult rad_to_deg_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult unit_circle_exact_solve(qo::Value deg);
// The table pair (text, number) with the sign applied: "-" before the text
// and the number negated, except that "undefined" and zero take no sign.
qo::PyResult unit_circle_exact_signed(const qo::Value& pair, const qo::Value& sign);
// The calling thread's tables: {reference angle: (exact text, number)}.
const qo::Value& unit_circle_exact_sin_table_init();
const qo::Value& unit_circle_exact_tan_table_init();
// The residual of an answer; NaN when the check itself fails.
double unit_circle_exact_check(const qo::Value& inputs, const qo::Value& outputs);
// The number an exact text denotes ("-sqrt(3)/2", "1/2", "0"), None for
// "undefined".
qo::PyResult unit_circle_exact_read_exact(const qo::Value& text);

}  // namespace tessary
