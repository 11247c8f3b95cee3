// The compiled procedures of the topic precalculus: vectors, polar and
// rectangular coordinates, and the terms of a binomial expansion.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The angle of (x, y) from the positive x-axis in degrees, in [0, 360).
// The caller must have refused the origin.
qo::PyResult proc_direction_deg(const qo::Value& x, const qo::Value& y);
// Rebuilds x and y from "magnitude" and "direction_deg"; 1.0 when the
// direction lies outside [0, 360).
qo::PyResult proc_polar_form_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult vector_magnitude_direction_solve(qo::Value x, qo::Value y);

qo::PyResult rectangular_to_polar_solve(qo::Value x, qo::Value y);
qo::PyResult rectangular_to_polar_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult vector_dot_angle_solve(qo::Value u, qo::Value v);
// Recomputes the dot product and magnitudes with plain sums and rebuilds
// the dot and cross lengths from the angle.
qo::PyResult vector_dot_angle_check(const qo::Value& inputs, const qo::Value& outputs);
// |u × v| of two vectors of 2 or 3 components (the plane's as a scalar).
qo::PyResult vector_dot_angle_cross_norm(const qo::Value& u, const qo::Value& v);

// unit is "degrees" or "radians".
qo::PyResult polar_to_rectangular_solve(qo::Value r, qo::Value theta, qo::Value unit);
qo::PyResult polar_to_rectangular_angle_check(const qo::Value& inputs, const qo::Value& outputs);

// n from 0 to 60, k at least 0; the coefficient is exact until the end.
qo::PyResult binomial_coefficient_term_solve(qo::Value a, qo::Value b, qo::Value n, qo::Value k);
// Expands (A x + B)^n term by term and builds Pascal's row, without powers
// or math.comb.
qo::PyResult binomial_coefficient_term_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
