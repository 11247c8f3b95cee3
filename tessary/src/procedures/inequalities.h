// The compiled procedures of the inequalities of the topic algebra: a
// quadratic compared with 0, and |a x + b| compared with a positive bound.
//
// Both answer with two boundary points in ascending order, the region of
// the solution set ("between" or "outside" them) and the set written out
// as text; both compute in doubles and refuse the inputs whose solution set
// is not of that shape.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// The solution set of an inequality bounded by lo <= hi: "lo < x < hi" when
// `between` holds, "x < lo or x > hi" otherwise, the signs strict for the
// relations "<" and ">" and not strict for any other; each point in ".10g".
qo::PyResult proc_solution_set_text(const qo::Value& lo, const qo::Value& hi, const qo::Value& rel,
                                    const qo::Value& between);

// a x^2 + b x + c rel 0 with two distinct real roots.
qo::PyResult quadratic_inequality_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value rel);
// Each root must make the quadratic 0 and the two add up to -b/a; their
// order and the region word must be right.
qo::PyResult quadratic_inequality_check(const qo::Value& inputs, const qo::Value& outputs);

// |a x + b| rel c with c > 0.
qo::PyResult abs_linear_inequality_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value rel);
// a x + b must be -c at one point and c at the other; their order and the
// region word must be right.
qo::PyResult abs_linear_inequality_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
