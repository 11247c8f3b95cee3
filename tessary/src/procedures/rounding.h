// The compiled procedures of the topics arithmetic / rounding and
// arithmetic / scientific notation, and the two exact routines they share.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The Int e with 10^e <= |v| < 10^(e+1), for an exact Int or Fraction v
// that is not 0 (no e exists for 0: callers refuse it first).
qo::PyResult proc_leading_digit_exponent(const qo::Value& v);
// The multiple of 10^(-k) nearest to the exact v, an exact half going away
// from zero, as a Fraction; k is an Int and may be negative.
qo::PyResult proc_round_half_away(const qo::Value& v, const qo::Value& k);

qo::PyResult round_significant_figures_solve(qo::Value x, qo::Value n);
qo::PyResult round_significant_figures_check(const qo::Value& inputs, const qo::Value& outputs);
qo::PyResult round_decimal_places_solve(qo::Value x, qo::Value n);
qo::PyResult round_decimal_places_check(const qo::Value& inputs, const qo::Value& outputs);
qo::PyResult scientific_notation_solve(qo::Value x);
qo::PyResult scientific_notation_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
