// The compiled procedures of the rational and radical equations of the
// topic algebra.
//
// Both clear what stands in the way (the denominators, the square root),
// solve what is left exactly on the Fractions of the inputs as written,
// and test each candidate against the original equation exactly: an
// excluded value or a root of the squared equation that makes the right
// side negative is extraneous.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// a / (x + b) = c / (x + d).
qo::PyResult rational_equation_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d);
qo::PyResult rational_equation_check(const qo::Value& inputs, const qo::Value& outputs);

// sqrt(a x + b) = c x + d over the real numbers.
qo::PyResult radical_equation_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d);
// Each solution must satisfy the equation in doubles, and the solutions
// with the extraneous roots must number the distinct real roots of the
// squared equation.
qo::PyResult radical_equation_check(const qo::Value& inputs, const qo::Value& outputs);
// The Int 0, 1 or 2 for a discriminant below, at or above 0.
qo::PyResult radical_equation_check_cmp(const qo::Value& discriminant);
// The exact sign, -1, 0 or 1, of p + q sqrt(r) for exact p, q and r >= 0.
qo::PyResult radical_equation_exact_sign(const qo::Value& p, const qo::Value& q, const qo::Value& r);

}  // namespace tessary
