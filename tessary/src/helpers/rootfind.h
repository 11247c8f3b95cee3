// All roots of a polynomial with real coefficients, found together by the
// Durand–Kerner iteration in extended binary precision.
//
// The procedures for cubic and quartic equations are its only users. The
// runtime has no arbitrary-precision float values, so this module keeps the
// whole iteration inside: it takes the coefficients as decimal texts and
// hands back doubles. It keeps no state between calls.
#pragma once

#include <string>
#include <vector>

#include "qo/runtime/operations.h"

namespace tessary {

// The roots of c0·x^n + … + cn (`coefficients` as decimal texts, highest
// power first, c0 not 0), each text read at `precision` bits, iterated at
// `precision` + `extra_bits` for at most `max_sweeps` sweeps until every
// correction is below 2^(1 − precision). A real root is a Float, a non-real
// one a Complex, each the double nearest its value at `precision` bits; the
// list is ordered by |imaginary part|, then by real part. A run that has not
// converged fails with Other "NoConvergence"; a leading coefficient 0 with
// ZeroDivision; a text that is not a number with Value.
qo::PyResult proc_polyroots_extended(const std::vector<std::string>& coefficients, long precision, long extra_bits,
                                     int max_sweeps);

}  // namespace tessary
