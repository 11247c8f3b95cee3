// The compiled procedures on lines in the plane: the distance from a point
// to a line a·x + b·y + c = 0, and the intercepts and slope of a line
// a·x + b·y = c.
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult distance_point_to_line_solve(qo::Value x0, qo::Value y0, qo::Value a, qo::Value b, qo::Value c);
// The distance measured again through the foot of the perpendicular, and
// how far that foot lies off the line.
qo::PyResult distance_point_to_line_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult line_intercepts_solve(qo::Value a, qo::Value b, qo::Value c);
qo::PyResult line_intercepts_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
