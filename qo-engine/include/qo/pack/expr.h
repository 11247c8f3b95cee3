// Evaluation of the pack's formula trees in complex double precision.
//
// A tree (`ExprNode`, read by the pack reader) is evaluated under a table of
// named doubles (`Bindings`). Besides the plain value this module gives a
// first-order bound on the accumulated rounding error, and the decimal order
// of magnitude of a value whose double overflows or underflows. Everything
// here is a pure function of its arguments: no state, no locks, and
// arithmetic never fails (infinities and NaN are the caller's to judge); only
// an unbound name and the few functions without a value fail, as text.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <unordered_map>

#include "qo/pack/pack.h"

namespace qo {

// The named values of one run, compared byte for byte.
using Bindings = std::unordered_map<std::string, double>;
void bindings_set(Bindings& bindings, const std::string& name, double value);
Bindings bindings_clone(const Bindings& bindings);

// A complex double. Formulas here spell out every operation, rather than use
// std::complex, because the order of each rounding is part of the result.
struct Cx {
  double re = 0;
  double im = 0;
};

// |z| without overflow in the squares.
double cx_abs(Cx z);

std::expected<Cx, std::string> eval_expr(const ExprNode& node, const Bindings& bindings);

// A value together with a bound (>= 0, possibly +inf) on its absolute error.
struct BoundedValue {
  Cx value;
  double error = 0;
};
std::expected<BoundedValue, std::string> expr_eval_bounds(const ExprNode& node, const Bindings& bindings);

// The principal value of base ** exponent. Never fails.
Cx expr_cpow(Cx base, Cx exponent);

// Real W(x) on the principal branch (lower = false) or the branch k = -1.
std::expected<double, std::string> lambert_w(double x, bool lower);

// log10 of the modulus of the node's value, when the value is finite and not
// zero; unknown otherwise.
std::optional<double> expr_magnitude_direct(const ExprNode& node, const Bindings& bindings);
// The same, reasoning through sums, products, powers and exp so that a value
// beyond the range of doubles still has a magnitude.
std::optional<double> expr_magnitude(const ExprNode& node, const Bindings& bindings);

}  // namespace qo
