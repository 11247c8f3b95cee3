// The script runtime's `cmath` module: twenty complex functions applied by
// name to one script value, and the complex kernels behind them.
//
// For finite arguments every function follows Python's `cmath` formulas,
// branch cuts and signed zeros; an argument with an infinite or NaN part is
// refused instead of given Python's special values (phase, polar, isnan and
// isfinite excepted). Nothing here keeps state between calls.
#pragma once

#include <string_view>
#include <utility>

#include "qo/runtime/operations.h"

namespace qo {

// A complex number as (real part, imaginary part).
using ComplexParts = std::pair<double, double>;

// cmath.<name>(z). An unknown name fails with Unsupported "cmath.<name>"
// before z is looked at.
PyResult math_cmath_call(std::string_view name, const Value& z);

// z as a complex number, or Type "unsupported operand for <name>".
Result<ComplexParts> cmath_arg(const Value& z, std::string_view name);
// |z| as polar computes it: infinite when a part is, NaN when a part is NaN;
// an infinite modulus of a finite z is an Overflow.
Result<double> cmath_abs(double re, double im);

// The kernels. Each refuses a non-finite part with Unsupported
// "cmath.<its name> of an infinite or nan argument".
Result<ComplexParts> cmath_sqrt(double re, double im);
Result<ComplexParts> cmath_log(double re, double im);
Result<ComplexParts> cmath_cosh(double re, double im);
Result<ComplexParts> cmath_sinh(double re, double im);
Result<ComplexParts> cmath_tanh(double re, double im);
Result<ComplexParts> cmath_acos(double re, double im);
Result<ComplexParts> cmath_acosh(double re, double im);
Result<ComplexParts> cmath_asinh(double re, double im);
Result<ComplexParts> cmath_atanh(double re, double im);
// sin, tan, asin and atan are their hyperbolic kernels on i·z, turned back.
Result<ComplexParts> cmath_sin(double re, double im);
Result<ComplexParts> cmath_tan(double re, double im);
Result<ComplexParts> cmath_asin(double re, double im);
Result<ComplexParts> cmath_atan(double re, double im);

}  // namespace qo
