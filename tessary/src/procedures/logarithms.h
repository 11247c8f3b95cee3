// The compiled procedures of logarithms: a logarithm evaluated to any
// base, two known logarithms combined by the laws of logarithms, and the
// equation log_b(c·x + d) = k.
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult log_evaluate_solve(qo::Value b, qo::Value x);
qo::PyResult log_evaluate_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult log_laws_combine_solve(qo::Value u, qo::Value v, qo::Value p, qo::Value q);
qo::PyResult log_laws_combine_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult log_equation_linear_argument_solve(qo::Value b, qo::Value c, qo::Value d, qo::Value k);
qo::PyResult log_equation_linear_argument_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
