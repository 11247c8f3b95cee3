// The compiled procedures of the conic sections: the parabola in vertex
// form and the hyperbola and ellipse in standard form.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The calling thread's list of the two orientation words, "vertical" and
// "horizontal"; the solve bodies test membership in it.
const qo::Value& proc_orientations_init();

// (x - h)^2 = m (y - k) for "vertical", (y - k)^2 = m (x - h) for
// "horizontal"; h and k default to 0.0.
qo::PyResult parabola_focus_directrix_solve(qo::Value orientation, qo::Value m, qo::Value h, qo::Value k);
// p against m / 4, and sample points of the parabola as far from the focus
// as from the directrix; the largest of the relative errors.
qo::PyResult parabola_focus_directrix_check(const qo::Value& inputs, const qo::Value& outputs);

// A the denominator of the positive term; orientation "horizontal" when
// that term is in x.
qo::PyResult hyperbola_parameters_solve(qo::Value h, qo::Value k, qo::Value A, qo::Value B, qo::Value orientation);
// c² = A + B, the axes, the eccentricity and the slope, and the focal
// difference 2a at three points of one branch; the errors added.
qo::PyResult hyperbola_parameters_check(const qo::Value& inputs, const qo::Value& outputs);
// The Tuple (x, y) of the branch towards the positive axis at parameter t,
// relative to the centre.
qo::PyResult hyperbola_parameters_point(const qo::Value& inputs, const qo::Value& t);

// A under the x term, B under the y term; the larger is a².
qo::PyResult ellipse_parameters_solve(qo::Value h, qo::Value k, qo::Value A, qo::Value B);
// c² = a² - b², the axes and the eccentricity, and the focal sum 2a at
// three points of the ellipse; the errors added.
qo::PyResult ellipse_parameters_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
