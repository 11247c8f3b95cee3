// The compiled procedures of the topic complex numbers: arithmetic, modulus
// and argument, De Moivre powers and n-th roots.
//
// Each capability is a solve body, which takes its converted inputs in the
// order the pack declares them and returns the result Dict or refuses with
// a ScriptError of kind Value, and a result wrapper, which checks that
// result against the inputs of the request.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// (a + bi) op (c + di), op one of "+", "-", "*", "/"; exact in rationals.
qo::PyResult complex_arithmetic_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value op);
// Recomputes a sum or difference in complex floats, and undoes a product
// by division and a quotient by multiplication.
qo::PyResult complex_arithmetic_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult complex_modulus_argument_solve(qo::Value a, qo::Value b);
qo::PyResult modulus_argument_angle_check(const qo::Value& inputs, const qo::Value& outputs);
// Rebuilds a and b from the modulus and the argument in degrees, and bounds
// the argument to (-180, 180].
qo::PyResult complex_modulus_argument_check(const qo::Value& outputs, const qo::Value& inputs, const qo::Value& deg);

// (a + bi)^n for a whole n with |n| <= 40.
qo::PyResult de_moivre_power_solve(qo::Value a, qo::Value b, qo::Value n);
// The Tuple (real, imaginary) of (x + iy)^n by binary exponentiation on
// Fractions; z = 0 with n <= 0 must not reach it.
qo::PyResult de_moivre_power_exact(qo::Value x, qo::Value y, qo::Value n);
// The same exact power by |n| plain multiplications, against every output.
qo::PyResult de_moivre_power_check(const qo::Value& inputs, const qo::Value& outputs);

// The n roots of a + bi for n from 2 to 12, by argument from 0 to 360.
qo::PyResult complex_nth_roots_solve(qo::Value a, qo::Value b, qo::Value n);
// The argument of a number in degrees in [0, 360), one less than 1e-9
// degree below 360 counting as 0.
qo::PyResult complex_nth_roots_arg_deg(const qo::Value& w);
// A root part rounded to 12 significant digits, or 0.0 below 1e-12 times
// the common modulus.
qo::PyResult complex_nth_roots_fmt(const qo::Value& x, const qo::Value& modulus);
// The count and the order of the roots, then the largest error of a root's
// n-th power and of its modulus.
qo::PyResult complex_nth_roots_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
