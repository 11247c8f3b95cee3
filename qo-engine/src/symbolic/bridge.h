// The bridge between script values and the symbolic layer: the payloads of
// the value kinds SymExpr and Poly, which carry the slots the runtime calls
// for these kinds (operators, equality, conversions, texts, JSON, methods),
// and the conversions between values, nodes and polynomials.
//
// The bridge owns the limits that keep script-built expressions safe: a
// value never holds a tree deeper than `max_nesting_depth`, since printing,
// comparison and every other walk of a tree recurse, and the operators
// keep a Poly only up to `poly_max_degree`, beyond which they fall back to
// expression arithmetic.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/extension.h"
#include "qo/symbolic/node.h"
#include "qo/symbolic/poly.h"

namespace qo {

// The payloads of SymExpr and Poly values, each pointing at its kind's slots.
struct SymData : ExtensionPayload {
  SymNode node;
  explicit SymData(SymNode n);
};
struct PolyData : ExtensionPayload {
  Poly poly;
  explicit PolyData(Poly p);
};

// The payload of a SymExpr or Poly value.
inline const SymNode& value_symnode(const Value& v) {
  assert(v.is(Kind::SymExpr));
  return static_cast<const SymData*>(v.payload())->node;
}
inline const Poly& value_poly(const Value& v) {
  assert(v.is(Kind::Poly));
  return static_cast<const PolyData*>(v.payload())->poly;
}

Value value_from_symnode(SymNode node);
// As value_from_symnode, refusing a tree deeper than max_nesting_depth with
// Other "maximum recursion depth exceeded in an expression".
PyResult value_from_symnode_checked(SymNode node);
Value value_from_poly(Poly poly);

// A number or SymExpr as a node: Bool 0 or 1, integers, fractions, finite
// floats by their exact value; nothing for every other kind.
std::optional<SymNode> value_to_sym(const Value& v);
// As value_to_sym, and a Poly as its expression; other kinds fail with
// Type "cannot use {type} as an expression".
Result<SymNode> value_to_symnode(const Value& v);
// A Str's text or a Symbol's name; otherwise Type "a variable is expected".
Result<std::string> value_to_symbol_name(const Value& v);

// The terms c_k * gen**k of the non-zero coefficients, lowest degree first.
class PolyTerms {
 public:
  PolyTerms(std::span<const ExactRational> coeffs, std::string_view gen);
  std::optional<SymNode> next();

 private:
  std::span<const ExactRational> coeffs_;
  SymNode gen_;
  size_t k_ = 0;
};
inline std::optional<SymNode> poly_terms_next(PolyTerms& terms) { return terms.next(); }
// The polynomial as a canonical sum; a Poly with symbolic coefficients
// gives the sum of those coefficients times the generator's powers.
SymNode poly_to_sym(const Poly& p);

enum class PolyFailure : uint8_t { NotPolynomial, NonNumericCoefficient };
std::expected<Poly, PolyFailure> sym_to_poly(const SymNode& node, const std::string& gen);
// The operand as a polynomial in gen for mixed arithmetic: a Poly as it is,
// a number or SymExpr converted; nothing when it is not a polynomial.
std::optional<Poly> sym_poly_binop(const std::string& gen, const Value& operand);
// The coefficients of node in gen, lowest degree first; nothing when node
// is not a polynomial in gen or has a degree above poly_max_degree, and
// when the work meter refused its products (it then refuses the rest of
// the computation too).
std::optional<std::vector<SymNode>> sym_coeff_list(const SymNode& node, const std::string& gen);
// The product of two coefficient lists; nothing when the meter refuses.
std::optional<std::vector<SymNode>> sym_coeff_list_mul(const std::vector<SymNode>& a, const std::vector<SymNode>& b);
bool sym_contains_symbol(const SymNode& node, const std::string& name);

// The highest degree the operators keep as a Poly and the conversion of an
// expression reads.
inline constexpr size_t poly_max_degree = 4096;

// Each coefficient as a SymExpr number, in order.
std::vector<Value> poly_coeffs_value(const PolyCoeffs& coeffs);
// Each factor as the Tuple (Poly, Int multiplicity), in order.
std::vector<Value> sqf_list_value(std::vector<SqfFactor> factors);

}  // namespace qo
