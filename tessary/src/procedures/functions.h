// The compiled procedures on functions: a typed formula evaluated at a
// number, the value of a composition of two typed formulas, a function of
// two pieces evaluated at a number, and the domain of
// sqrt(a·x + b)/(c·x + d).
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

qo::PyResult evaluate_function_solve(qo::Value expression, qo::Value x);
qo::PyResult evaluate_function_check(const qo::Value& inputs, const qo::Value& outputs);

// `order` "f(g(x))" applies g first; any other text applies f first.
qo::PyResult composite_function_value_solve(qo::Value f, qo::Value g, qo::Value x, qo::Value order);
qo::PyResult composite_function_value_check(const qo::Value& inputs, const qo::Value& outputs);

// The left piece e1 holds for x < c (`left_rel` "<") or x <= c ("<=").
qo::PyResult piecewise_evaluate_solve(qo::Value e1, qo::Value left_rel, qo::Value c, qo::Value e2, qo::Value x);
qo::PyResult piecewise_evaluate_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult domain_sqrt_over_linear_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d,
                                           qo::Value root_in_denominator);
// (boundary, side, removed point or None, domain text): the boundary and
// the removed point as exact Fractions of the inputs as written.
qo::PyResult domain_sqrt_over_linear_domain(const qo::Value& a, const qo::Value& b, const qo::Value& c,
                                            const qo::Value& d, bool strict);
// The number text of the domain: ".10g" of the value.
qo::PyResult domain_sqrt_over_linear_fmt(const qo::Value& v);
// The radicand at the boundary, the side and text rebuilt, and the
// denominator at the removed point.
qo::PyResult domain_sqrt_over_linear_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
