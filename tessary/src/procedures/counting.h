// The compiled procedure of the topic counting and probability: the number
// of ways to choose k items out of n, unordered and ordered.
//
// A solve body, which takes n and k as the pack declares them and returns
// the result Dict or refuses with a ScriptError of kind Value, and a result
// wrapper, which checks that result against the request's inputs.
#pragma once

#include <string_view>

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult counting_choices_solve(qo::Value n, qo::Value k);
qo::PyResult counting_choices_check(const qo::Value& inputs, const qo::Value& outputs);
// x as an Int when it is a whole number >= 0, else the refusal
// "{name} must be a whole number >= 0".
qo::PyResult counting_choices_whole(const qo::Value& x, std::string_view name);

}  // namespace tessary
