// The compiled procedures of the topic arithmetic: percentages.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs. They compute with the runtime's operators in a
// fixed order, since that order decides the last bit of each answer.
#pragma once

#include "native.h"
#include "py.h"

namespace tessary {

qo::PyResult what_percent_solve(qo::Value part, qo::Value whole);
qo::NativeResult what_percent_wrap(qo::PyResult solved, const qo::InputMap& inputs);
qo::PyResult percent_of_what_solve(qo::Value part, qo::Value p);
qo::NativeResult percent_of_what_wrap(qo::PyResult solved, const qo::InputMap& inputs);
qo::PyResult percent_of_number_solve(qo::Value p, qo::Value x);
qo::NativeResult percent_of_number_wrap(qo::PyResult solved, const qo::InputMap& inputs);
qo::PyResult percent_change_solve(qo::Value old_value, qo::Value new_value);
qo::NativeResult percent_change_wrap(qo::PyResult solved, const qo::InputMap& inputs);

}  // namespace tessary
