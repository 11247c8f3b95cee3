// Differentiation, expansion and integration of symbolic expressions.
//
// Every node is built by the canonical builders, so results come out
// simplified as those builders simplify. The derivative never fails.
// Expansion distributes products over sums and integer powers of sums up
// to 64; it fails only when the distribution would spend more than
// `sym_expand_budget`, so a multinomial expansion cannot run away, or when
// the thread's work meter refuses the products it charges (the work-limit
// refusal). Integration knows polynomial terms and constant multiples of
// sin, cos and exp of a linear argument, and fails on anything else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "qo/runtime/value.h"
#include "qo/symbolic/node.h"

namespace qo {

SymNode sym_diff(const SymNode& node, const std::string& variable);

// What one expansion may spend: a product of two monomials of a polynomial
// in symbols costs 1, a product of two general terms, which builds a
// canonical node, costs `sym_expand_node_product_cost`. Either way the
// largest expansion allowed takes a fraction of a second.
inline constexpr uint64_t sym_expand_budget = 200000;
inline constexpr uint64_t sym_expand_node_product_cost = 8;

// Unsupported "expansion too large" past the budget; Unsupported "work
// limit" when the work meter refuses.
Result<SymNode> sym_expand(const SymNode& node);
// The expanded product a·b of two expanded nodes, within what is left of
// `budget` (decreased by the cost of the products formed).
Result<SymNode> sym_distribute(const SymNode& a, const SymNode& b, uint64_t& budget);

// Σ c_i · (1/(i+1)) · x^(i+1) over the coefficients, lowest degree first.
SymNode poly_antiderivative_sym(std::span<const SymNode> coefficients, const std::string& variable);
// An antiderivative in one variable.
Result<SymNode> sym_integrate_var(const SymNode& node, const std::string& variable);
// The method integrate(*args): each argument a variable or a
// (variable, lower, upper) tuple, applied in turn; the result expanded.
PyResult sym_integrate(const SymNode& node, std::span<const Value> args);

}  // namespace qo
