// The compiled procedures of the trigonometry topics about the values of
// sin, cos and tan: all of them from one value and the quadrant, and every
// solution of f(n x) = k over one turn.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The calling thread's List ["sin", "cos", "tan"].
const qo::Value& proc_trig_funcs_init();

qo::PyResult trig_values_from_one_solve(qo::Value func, qo::Value value, qo::Value quadrant);
// The residual of an answer; NaN when the check itself fails.
double trig_values_from_one_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult trig_equation_interval_solve(qo::Value func, qo::Value k, qo::Value n, qo::Value unit);
// Counts the solutions against the roots one period must have and
// substitutes each; a request without n or unit is read with 1 and
// "degrees", as the dispatcher reads it.
qo::PyResult trig_equation_interval_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
