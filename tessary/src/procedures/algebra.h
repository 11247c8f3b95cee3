// The compiled procedures of the topic algebra that answer in closed form:
// the sum of an infinite geometric series, partial fractions over two
// linear factors, a system of three linear equations and the factoring of
// a quadratic over the integers.
//
// The series and the partial fractions compute in doubles; the system and
// the factoring compute exactly and round only their finished answers.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// a / (1 - r) for |r| < 1.
qo::PyResult infinite_geometric_series_solve(qo::Value a, qo::Value r);
qo::PyResult infinite_geometric_series_check(const qo::Value& inputs, const qo::Value& outputs);

// (p x + q) / ((x - r1)(x - r2)) = A / (x - r1) + B / (x - r2), r1 != r2.
qo::PyResult partial_fractions_linear_solve(qo::Value p, qo::Value q, qo::Value r1, qo::Value r2);
qo::PyResult partial_fractions_linear_check(const qo::Value& inputs, const qo::Value& outputs);

// The rows a b c d of a x + b y + c z = d, with a unique solution.
qo::PyResult linear_system_3x3_solve(qo::Value augmented);
qo::PyResult linear_system_3x3_check(const qo::Value& inputs, const qo::Value& outputs);
// Gauss-Jordan elimination on the exact values of n rows of n + 1 numbers:
// the n unknowns as Fractions, or a refusal when there is no unique one.
qo::PyResult linear_system_3x3_eliminate(const qo::Value& augmented);

// a x^2 + b x + c = g (p x + q)(r x + s) over the integers.
qo::PyResult factor_quadratic_integer_solve(qo::Value a, qo::Value b, qo::Value c);
// The expansion of the factors must give the coefficients, with whole,
// primitive factors in the promised order.
qo::PyResult factor_quadratic_integer_check(const qo::Value& inputs, const qo::Value& outputs);
// "m x + n" as the factored form writes it: "x + 1", "3x - 2", "x".
qo::PyResult factor_quadratic_integer_factor_text(const qo::Value& m, const qo::Value& n);

}  // namespace tessary
