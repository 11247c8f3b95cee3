// The compiled procedures of exponential equations and growth: an
// equation a·b^(c·x + d) = k solved by logarithms, the doubling time at a
// percentage rate per period, continuous growth N0·e^(k·t), and the amount
// left after decay with a half-life.
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult exponential_equation_general_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value k);
qo::PyResult exponential_equation_general_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult doubling_time_percent_solve(qo::Value r);
qo::PyResult doubling_time_percent_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult continuous_growth_solve(qo::Value n0, qo::Value k, qo::Value t);
qo::PyResult continuous_growth_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult half_life_remaining_solve(qo::Value n0, qo::Value half_life, qo::Value t);
qo::PyResult half_life_remaining_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
