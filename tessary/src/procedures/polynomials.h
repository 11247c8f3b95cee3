// The compiled procedures of polynomial division and rational roots, in
// the topic algebra.
//
// Polynomials are coefficient lists, highest power first. The procedures
// compute exactly on the Fractions of the coefficients' shortest decimal
// texts and round each finished coefficient once to a double; their checks
// recompute in doubles, except the rational roots' check, which proves the
// answer exactly.
#pragma once

#include <cstddef>
#include <vector>

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// A new List of the items with the leading zeros removed while more than
// one item is left: [0.0, 0.0] gives [0.0], [] gives [].
qo::PyResult proc_strip_leading_zeros(const qo::Value& coefficients);
// The exact value of the polynomial at x by Horner's scheme, a Fraction.
qo::PyResult proc_poly_eval_exact(const qo::Value& coefficients, const qo::Value& x);

// Division by x - r: the quotient's coefficients and p(r).
qo::PyResult synthetic_division_solve(qo::Value coefficients, qo::Value r);
// (x - r) q(x) + remainder, rebuilt in doubles, must give the dividend.
qo::PyResult synthetic_division_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult polynomial_long_division_solve(qo::Value dividend, qo::Value divisor);
// The remainder's degree must be below the divisor's, and quotient times
// divisor plus remainder, in doubles, must give the dividend coefficient by
// coefficient.
qo::PyResult polynomial_long_division_check(const qo::Value& inputs, const qo::Value& outputs);

// The distinct rational roots of a polynomial with whole coefficients.
qo::PyResult rational_roots_solve(qo::Value coefficients);
// 0.0 when every listed root is an exact root and, once they are divided
// out, no rational root is left; 1.0 otherwise.
qo::PyResult rational_roots_check(const qo::Value& inputs, const qo::Value& outputs);
// The distinct rational roots of a list of integers with a nonzero leading
// coefficient, as Fractions in ascending order.
qo::PyResult rational_roots_candidates(const qo::Value& coefficients);
// The positive divisors of |n| in ascending order; none for 0.
qo::PyResult rational_roots_divisors(const qo::Value& n);

}  // namespace tessary
