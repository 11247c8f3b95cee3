// The compiled procedures on graphs of functions: the inverse of a linear
// function and the image of a point under a transformation of a graph.
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// y is None when the request gives no value to invert.
qo::PyResult inverse_linear_function_solve(qo::Value a, qo::Value b, qo::Value y);
qo::PyResult inverse_linear_function_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult graph_transformation_point_solve(qo::Value x0, qo::Value y0, qo::Value A, qo::Value B, qo::Value h,
                                              qo::Value k);
qo::PyResult graph_transformation_point_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
