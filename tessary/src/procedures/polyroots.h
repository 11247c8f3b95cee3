// The compiled procedures of polynomial equations: quadratic roots and the
// discriminant in doubles, cubic and quartic roots through the shared
// polynomial root finder, and that root finder with its classification,
// ordering, outputs and check.
//
// Each solve body takes its converted inputs in the pack's order and
// returns the result Dict or refuses with a ScriptError of kind Value; each
// wrapper checks the result against the request's inputs.
#pragma once

#include "qo/pack/native.h"
#include "qo/runtime/operations.h"

namespace tessary {

// None when a, b and c are finite real numbers and a is not 0; otherwise
// the refusal of the first that fails, the zero test last.
qo::PyResult proc_quadratic_coefficients(const qo::Value& a, const qo::Value& b, const qo::Value& c);

// The roots of a List of n + 1 real coefficients, highest power first:
// real roots ascending as Floats, then complex roots ordered by
// proc_root_sort_key. Found at 30 significant digits.
qo::PyResult proc_polynomial_roots(const qo::Value& coefficients);
// Roots (Complex values) classified as real or complex and ordered.
qo::PyResult proc_root_value(const qo::Value& roots);
// (real part rounded to 12 decimals, −imaginary part).
qo::PyResult proc_root_sort_key(const qo::Value& z);
// {"x1": …, "xn": …}: Complex roots as themselves, others as Floats.
qo::PyResult proc_polynomial_roots_outputs(const qo::Value& roots);
// The worst |p(x)| / Σ|terms| over the roots x1 … xn of the polynomial
// whose coefficients are the inputs "a", "b", … of the given degree.
qo::PyResult proc_polynomial_roots_check(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& degree);
// The coefficient letters "abcde", highest power first.
qo::Value proc_coefficient_letters_init();

qo::PyResult quadratic_roots_solve(qo::Value a, qo::Value b, qo::Value c);
qo::PyResult quadratic_roots_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult quadratic_discriminant_solve(qo::Value a, qo::Value b, qo::Value c);
qo::PyResult quadratic_discriminant_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult cubic_roots_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d);
qo::PyResult cubic_roots_check(const qo::Value& inputs, const qo::Value& outputs);

qo::PyResult quartic_roots_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value e);
qo::PyResult quartic_roots_check(const qo::Value& inputs, const qo::Value& outputs);

}  // namespace tessary
