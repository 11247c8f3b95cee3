// The compiled procedures of the topic arithmetic: ratios, proportions and
// unit rates.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// c is None when the ratio has two terms.
qo::PyResult ratio_split_solve(qo::Value total, qo::Value a, qo::Value b, qo::Value c);
// The shares must add up to the total and stand to each other as the terms.
qo::PyResult ratio_split_check(const qo::Value& inputs, const qo::Value& outputs);

// The unknown's slot is named by one of "first numerator", "first
// denominator", "second numerator", "second denominator".
qo::PyResult proportion_solve_solve(qo::Value p, qo::Value q, qo::Value r, qo::Value position);
qo::PyResult proportion_solve_check(const qo::Value& inputs, const qo::Value& outputs);
// [n1, d1, n2, d2] with None in the unknown's slot and p, q, r in the others.
qo::PyResult proportion_solve_position(const qo::Value& p, const qo::Value& q, const qo::Value& r,
                                       const qo::Value& position);

// n2 and c2 are None when there is no second offer.
qo::PyResult unit_rate_compare_solve(qo::Value n1, qo::Value c1, qo::Value n2, qo::Value c2);
// Each rate times its quantity must give back the amount, and the verdict
// must agree with the exact cross products of the inputs.
qo::PyResult unit_rate_compare_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
