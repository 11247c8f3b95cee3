// The sympy-like module and the methods of SymExpr and Poly values.
//
// `sym_call` is the module's functions by name (S, N, the fifteen
// elementary functions, sqrt, diff, Poly, sign, prod); the two method
// tables answer obj.name(args) for a SymExpr or Poly receiver, reached from
// the runtime's one method dispatch. Everything here is thin: the symbolic layer does
// the work, and this module reads the arguments and wraps results as script
// values. Errors are script errors with the module's exact texts; nothing
// counts a work step except the products of prod.
#pragma once

#include <span>
#include <string_view>

#include "qo/runtime/value.h"
#include "qo/symbolic/node.h"
#include "qo/symbolic/poly.h"

namespace qo {

// A derivative count is followed this far; beyond it, a result that has
// not become 0 is refused. Repeated derivatives can also grow without end
// (those of x**x double in size at every step), so a result of more nodes
// than `sym_diff_max_nodes`, counted as a tree, is refused as well.
inline constexpr uint64_t sym_diff_max_order = 100;
inline constexpr uint64_t sym_diff_max_nodes = 20000;

PyResult sym_call(std::string_view name, std::span<const Value> args);

PyResult sym_expr_call_method(const Value& receiver, std::string_view name, std::span<const Value> args);
PyResult poly_call_method(const Value& receiver, std::string_view name, std::span<const Value> args);

// True when `target` equals `node` or one of its parts at any depth.
bool sym_has(const SymNode& node, const SymNode& target);
// The polynomial at an exact point, by Horner's rule.
ExactRational poly_eval_exact(const PolyCoeffs& coeffs, const ExactRational& point);

}  // namespace qo
