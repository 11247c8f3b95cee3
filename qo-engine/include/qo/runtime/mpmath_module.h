// The script runtime's mpmath-like module: 47 functions applied by name to
// one positional value and a list of keyword arguments, as a procedure
// would write mpmath.name(x, key=value), and complex(re[, im]). C++ code
// calls the few functions it needs through their typed entry points, so a
// misspelt name does not build; only a name that arrives at run time is
// looked up.
//
// The thread's working precision chooses the regime: at 53 bits or fewer
// every name computes in double precision and returns Float or Complex
// values; above, eighteen elementary names, e1, fsum and polyroots compute
// in arbitrary precision and mpf makes Mpf values. There is no module
// object and no state beyond the thread's precision.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "qo/runtime/operations.h"

namespace qo {

// One keyword argument: its name and its value, in the order of the call.
using MpmathKeyword = std::pair<std::string_view, Value>;

// mpmath.<name>(x, keywords...). An unknown name fails with Unsupported
// "mpmath.<name>"; keywords a name does not read are ignored.
PyResult mpf_mpmath_call(std::string_view name, const Value& x, std::span<const MpmathKeyword> keywords = {});

// The functions C++ callers name, each what mpf_mpmath_call gives for its
// name, without looking the name up: mpmath.mpf(x), mpmath.log(x),
// mpmath.sqrt(x) and mpmath.polyroots(coefficients, keywords...).
PyResult mpmath_mpf(const Value& x);
PyResult mpmath_log(const Value& x);
PyResult mpmath_sqrt(const Value& x);
PyResult mpmath_polyroots(const Value& coefficients, std::span<const MpmathKeyword> keywords = {});

// complex(re) or complex(re, im) of numbers (one or two arguments).
PyResult cplx_complex_new(std::span<const Value> args);

// The value of the first keyword named `key`, or nothing.
std::optional<Value> mpf_kwarg_lookup(std::span<const MpmathKeyword> keywords, std::string_view key);
// True when every keyword is "error", "extraprec" or "maxsteps".
bool mpf_kwargs_known(std::span<const MpmathKeyword> keywords);
// The sum of real values at extended precision, or nothing (not
// applicable) at 53 bits or fewer.
std::optional<PyResult> mpf_fsum(std::span<const Value> items);

}  // namespace qo
