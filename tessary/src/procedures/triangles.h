// The compiled procedures of the trigonometry topics about triangles: right
// triangles, the laws of sines and cosines and Heron's area.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request. Angles are in degrees at every
// interface.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// sin of an angle in degrees, reduced exactly before it is converted to
// radians.
qo::PyResult proc_sin_deg(const qo::Value& x);

qo::PyResult right_triangle_legs_solve(qo::Value a, qo::Value b);
qo::PyResult right_triangle_legs_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult right_triangle_leg_hypotenuse_solve(qo::Value a, qo::Value c);
qo::PyResult right_triangle_leg_hypotenuse_check(const qo::Value& inputs, const qo::Value& outputs);

// which is "hypotenuse", "opposite" or (any other text) "adjacent".
qo::PyResult right_triangle_angle_side_solve(qo::Value A, qo::Value side, qo::Value which);
qo::PyResult right_triangle_angle_side_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult law_of_sines_aas_solve(qo::Value A, qo::Value B, qo::Value a);
qo::PyResult law_of_sines_aas_check(const qo::Value& inputs, const qo::Value& outputs);

// One or two triangles: "count", then "B1", "C1", "c1" and for a second
// triangle "B2", "C2", "c2".
qo::PyResult law_of_sines_ssa_solve(qo::Value a, qo::Value b, qo::Value A);
// The laws of sines and cosines for every triangle reported, plus 1 when
// the number of triangles disagrees with the positive roots of the law of
// cosines read as a quadratic in c.
qo::PyResult law_of_sines_ssa_check(const qo::Value& inputs, const qo::Value& outputs);

// None, or the refusal of lengths that are not finite or do not form a
// triangle.
qo::PyResult proc_triangle_sides(const qo::Value& a, const qo::Value& b, const qo::Value& c);
// The angle in degrees opposite x when the other sides are y and z, by
// Kahan's formula, which keeps the digits of a small angle.
qo::PyResult law_of_cosines_sss_angle(const qo::Value& x, const qo::Value& y, const qo::Value& z);

qo::PyResult law_of_cosines_sss_solve(qo::Value a, qo::Value b, qo::Value c);
qo::PyResult law_of_cosines_sss_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult heron_area_solve(qo::Value a, qo::Value b, qo::Value c);
qo::PyResult heron_area_semi_perimeter_check(const qo::Value& inputs, const qo::Value& outputs);
// The area against s(s − a)(s − b)(s − c), formed exactly from the sides,
// and the reported semi-perimeter against the one recomputed from the
// inputs.
qo::PyResult heron_area_check(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& semi_perimeter);

qo::PyResult law_of_cosines_sas_solve(qo::Value b, qo::Value c, qo::Value A);
qo::PyResult law_of_cosines_sas_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
