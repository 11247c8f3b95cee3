// The script runtime's `math` module: the module functions that compiled
// procedures call by name on script values, the double-precision kernels
// behind them (gamma, lgamma, sinpi, log10, the vector norm), and the exact
// integer functions (isqrt, gcd, lcm, comb, perm, factorial).
//
// Results follow Python's `math` module bit for bit where the kernels are
// this module's own; the standard functions come from the platform's C
// library. Nothing here keeps state between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "qo/runtime/operations.h"

namespace qo {

// The outcome of the gamma kernels: a double, a domain error or an overflow.
struct MathOutcome {
  bool domain_error = false;
  bool overflow = false;
  double value = 0.0;
};

// The module's one-argument functions, in the order of their names. C++
// callers name one here and call it through math_apply; only a name that
// arrives at run time is looked up.
enum class MathFn : uint8_t {
  Acos,
  Acosh,
  Asin,
  Asinh,
  Atan,
  Atanh,
  Ceil,
  Cos,
  Cosh,
  Degrees,
  Erf,
  Erfc,
  Exp,
  Expm1,
  Fabs,
  Floor,
  Gamma,
  Isfinite,
  Isinf,
  Isnan,
  Lgamma,
  Log,
  Log10,
  Log1p,
  Log2,
  Radians,
  Sin,
  Sinh,
  Sqrt,
  Tan,
  Tanh,
  Trunc,
};
// The function of the module called `name`, or none.
std::optional<MathFn> math_function(std::string_view name);
// math.<f>(x).
PyResult math_apply(MathFn f, const Value& x);
// math.<name>(x): math_apply of the function `name` names; any other name
// fails with Unsupported "math.<name>" once x has converted to a float.
PyResult math_call(std::string_view name, const Value& x);
PyResult math_atan2(const Value& y, const Value& x);
PyResult math_hypot(const Value& x, const Value& y);
PyResult math_isqrt(const Value& n);

// The Euclidean norm of non-negative coordinates whose largest is `max`;
// may scale `coords` in place.
double math_vector_norm(std::span<double> coords, double max, bool found_nan);
MathOutcome math_gamma(double x);
MathOutcome math_lgamma(double x);
// The Lanczos sum of the gamma kernels, for x > 0.
double math_lanczos_sum(double x);
// sin(πx) for finite x, exact at the integers and half-integers.
double math_sinpi(double x);
// The base-10 logarithm, exact at the powers of ten.
double f64_log10(double x);
// Float(r), or the error a non-finite r from a finite input stands for.
PyResult math_float_result(bool finite_input, double r);
// Value "math domain error".
Fail math_domain_error();

// The integer functions: exact on Bool, Int and BigInt, refusing any
// result beyond 4,194,304 bits before computing it.
PyResult math_gcd2(const Value& a, const Value& b);
// gcd of all `args` when `name` is "gcd", their lcm for any other name.
PyResult math_gcd_lcm(std::string_view name, std::span<const Value> args);
PyResult math_comb(const Value& n, const Value& k);
PyResult math_perm(const Value& n, const Value& k);
PyResult math_factorial(const Value& n);
PyResult math_copysign(const Value& x, const Value& y);
// lo · (lo + 1) · … · hi, 1 when hi < lo.
ExactInt int_range_product(int64_t lo, int64_t hi);

}  // namespace qo
