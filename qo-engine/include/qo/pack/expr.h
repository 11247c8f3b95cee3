// Evaluation of the pack's formula trees in complex double precision.
//
// A tree (`ExprNode`, read by the pack reader) is evaluated under a table of
// named doubles (`Bindings`). Besides the plain value this module gives a
// first-order bound on the accumulated rounding error, and the decimal order
// of magnitude of a value whose double overflows or underflows. Everything
// here is a pure function of its arguments: no state, no locks, and
// arithmetic never fails (infinities and NaN are the caller's to judge); only
// an unbound name and the few functions without a value fail, as text.
//
// Why a pack formula is not a symbolic expression (qo/symbolic/node.h): the
// two trees answer different questions. A pack formula is data that the
// pack wrote once and every thread reads at once, evaluated in doubles in
// exactly the order the pack wrote it, because the order of each rounding
// is part of the answer and of its error bound. A symbolic node is built by
// the canonical builders, which sort and merge terms and keep exact
// numbers; its counts are not atomic and it never crosses a thread. Reading
// a pack formula into symbolic nodes would reorder its sums, change the
// last bit of its results, and share unsynchronised counts between threads;
// the pack's own functions (expm1, log1p, the lower branch of LambertW) are
// not symbolic functions either.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qo/pack/named_table.h"
#include "qo/pack/pack.h"

namespace qo {

// The one walk over the kinds of a formula node: calls the member of
// `visitor` for the node's kind and returns what it returns.
//   leaf(node)     a number, rational, complex number or name
//   sum(node), product(node), power(node)
//   call(node)     a function call
//   exp(node)      optional: a call of exp with an argument, for a visitor
//                  that reasons through exp; without it, call(node)
template <typename Visitor>
decltype(auto) expr_visit(const ExprNode& node, Visitor&& visitor) {
  switch (node.type) {
    case ExprNode::Type::Number:
    case ExprNode::Type::Rational:
    case ExprNode::Type::Complex:
    case ExprNode::Type::Var: return visitor.leaf(node);
    case ExprNode::Type::Sum: return visitor.sum(node);
    case ExprNode::Type::Product: return visitor.product(node);
    case ExprNode::Type::Power: return visitor.power(node);
    case ExprNode::Type::Call:
      if constexpr (requires { visitor.exp(node); }) {
        if (node.fn == ExprFn::Exp && !node.children.empty()) return visitor.exp(node);
      }
      return visitor.call(node);
  }
  std::unreachable();
}

// The named values of one run, compared byte for byte.
using Bindings = NamedTable<double>;
void bindings_set(Bindings& bindings, const std::string& name, double value);
// The value of a name the caller has bound (asserted).
double bindings_get(const Bindings& bindings, std::string_view name);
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
