// The quadratic formula that the procedures on quadratic equations and
// inequalities share.
//
// The discriminant is formed exactly from the coefficients' doubles, so its
// sign is never a rounding's, and the roots come from coefficients scaled
// by a power of two where their squares would leave the doubles. Plain
// functions over script values: no state, failures only as a ScriptError.
#pragma once

#include "qo/runtime/operations.h"

namespace tessary {

// b² − 4ac exactly, each Float taken as the exact value of its double: an
// Int or a Fraction.
qo::PyResult proc_exact_discriminant(const qo::Value& a, const qo::Value& b, const qo::Value& c);

// The Tuple (a, b, c) multiplied by one power of two, exactly, that brings
// the largest near 1 when it lies beyond 2^±500, so that the squares of the
// formula neither overflow nor underflow; otherwise (a, b, c) as they are.
// The roots do not change.
qo::PyResult proc_quadratic_scaled(const qo::Value& a, const qo::Value& b, const qo::Value& c);

// The two real roots of a x² + b x + c, a not 0 and the discriminant
// positive, ascending: q = −(b + sign(b)·√D) / 2 from the scaled
// coefficients, then q/a and c/q, so that neither root cancels. A root that
// lies below the normal doubles although c is not 0 is refused as too
// small, named `low_name` or `high_name`.
qo::PyResult proc_quadratic_real_roots(const qo::Value& a, const qo::Value& b, const qo::Value& c,
                                       std::string_view low_name, std::string_view high_name);

}  // namespace tessary
