// Script values of the kinds SymExpr and Poly, and the slots through which
// the runtime's operators, equality, conversions, texts, JSON and method
// call reach them.
//
// Two faults of plain position-by-position polynomial arithmetic are kept
// out here, at the operators: a Poly combines with another polynomial as a
// Poly only when both are in the same generator and have rational
// coefficients (Poly(x) + Poly(y) must be x + y, not 2*x), and only up to
// `poly_max_degree`; every other mix is computed as expressions. A Poly
// with symbolic coefficients prints, negates and converts with them.
#include "symbolic/bridge.h"

#include <algorithm>
#include <cmath>

#include "qo/runtime/builtins.h"
#include "qo/runtime/operations.h"
#include "symbolic/canonical.h"
#include "symbolic/eval.h"
#include "symbolic/print.h"
#include "symbolic/sympy_module.h"

namespace qo {

// Wraps a node without looking at its depth. Results that grow with the script's own operations
// should go through value_from_symnode_checked instead, as the operators below do.
Value value_from_symnode(SymNode node) { return Value::adopt(Kind::SymExpr, new SymData(std::move(node))); }

// The depth is tested before the value is made, so an expression built up step by step, as in a
// loop, ends in a script error and not in ever deeper recursion by the functions that walk it.
PyResult value_from_symnode_checked(SymNode node) {
  if (node.depth() > max_nesting_depth) return error_other("maximum recursion depth exceeded in an expression");
  return value_from_symnode(std::move(node));
}

Value value_from_poly(Poly poly) { return Value::adopt(Kind::Poly, new PolyData(std::move(poly))); }

// Gives nothing for kinds that have no place in an expression, and for a float that
// float_to_rational cannot turn into a rational. A Poly is left out on purpose: callers that
// accept one must test for it first, as value_to_symnode and symbolic_binary do.
std::optional<SymNode> value_to_sym(const Value& v) {
  switch (v.kind()) {
    case Kind::Bool: return SymNode::integer(v.as_bool() ? 1 : 0);
    case Kind::Int: return SymNode::integer(v.as_i64());
    case Kind::BigInt: return SymNode::number(ExactRational(v.big()));
    case Kind::Fraction: return SymNode::number(v.fraction());
    case Kind::Float: {
      auto q = float_to_rational(v.as_f64());
      if (!q) return std::nullopt;
      return SymNode::number(std::move(*q));
    }
    case Kind::SymExpr: return value_symnode(v);
    default: return std::nullopt;
  }
}

Result<SymNode> value_to_symnode(const Value& v) {
  if (v.is(Kind::Poly)) return poly_to_sym(value_poly(v));
  if (auto node = value_to_sym(v)) return std::move(*node);
  return error_type("cannot use " + std::string(value_type_name(v)) + " as an expression");
}

// Accepts the text "x" or the bare symbol x. A compound expression such as x + 1 is refused, even
// though it contains just one symbol.
Result<std::string> value_to_symbol_name(const Value& v) {
  if (v.is(Kind::Str)) return v.text();
  if (v.is(Kind::SymExpr) && value_symnode(v).is(SymKind::Symbol)) return value_symnode(v).name();
  return error_type("a variable is expected");
}

PolyTerms::PolyTerms(std::span<const ExactRational> coeffs, std::string_view gen)
    : coeffs_(coeffs), gen_(SymNode::symbol(gen)) {}

// Zero coefficients are skipped, and the index of the coefficient is its exponent. For 3, 0, 2 in
// x the calls give 3, then 2*x**2, then nothing.
std::optional<SymNode> PolyTerms::next() {
  while (k_ < coeffs_.size() && sgn(coeffs_[k_]) == 0) ++k_;
  if (k_ == coeffs_.size()) return std::nullopt;
  // The position moves on before the term is built, so the next call starts behind this
  // coefficient.
  size_t k = k_++;
  return sym_mul2(SymNode::number(coeffs_[k]), sym_pow(gen_, SymNode::integer(int64_t(k))));
}

SymNode poly_to_sym(const Poly& p) {
  std::vector<SymNode> terms;
  // When symbolic coefficients are present they alone decide the result, and p.coeffs is not read.
  if (p.sym_coeffs) {
    SymNode gen = SymNode::symbol(p.gen);
    const std::vector<SymNode>& coeffs = *p.sym_coeffs;
    for (size_t i = 0; i < coeffs.size(); ++i) {
      terms.push_back(sym_mul2(coeffs[i], sym_pow(gen, SymNode::integer(int64_t(i)))));
    }
    return sym_add(std::move(terms));
  }
  PolyTerms walk(p.coeffs, p.gen);
  while (auto term = poly_terms_next(walk)) terms.push_back(std::move(*term));
  return sym_add(std::move(terms));
}

namespace {

bool contains_symbol(const SymNode& node, const std::string& name) {
  if (node.is(SymKind::Symbol)) return node.name() == name;
  for (const SymNode& child : node.args()) {
    if (contains_symbol(child, name)) return true;
  }
  return false;
}

using CoeffList = std::vector<SymNode>;

// The meter's units for one product of two symbolic coefficients added
// into a third (two canonical nodes built).
constexpr uint64_t coefficient_product_units = 80;

// The list holds the coefficients of node in g, lowest power first, so the index is the exponent:
// x**2 + y gives y, 0, 1 for x. A returned list has at least one item, which the size arithmetic
// below relies on. It may end in zeros when leading terms cancel. Nothing is returned when node is
// no polynomial in g or a limit is met.
std::optional<CoeffList> coeff_list(const SymNode& node, const std::string& g);

std::optional<CoeffList> sum_list(const SymNode& node, const std::string& g) {
  CoeffList running{SymNode::integer(0)};
  for (const SymNode& term : node.args()) {
    auto list = coeff_list(term, g);
    if (!list) return std::nullopt;
    // The running sum grows to the longest list so far, filled with zeros, so a term of any degree
    // may come first.
    if (list->size() > running.size()) running.resize(list->size(), SymNode::integer(0));
    for (size_t i = 0; i < list->size(); ++i) running[i] = sym_add2(running[i], (*list)[i]);
  }
  return running;
}

std::optional<CoeffList> product_list(const SymNode& node, const std::string& g) {
  CoeffList running{SymNode::integer(1)};
  for (const SymNode& factor : node.args()) {
    auto list = coeff_list(factor, g);
    if (!list) return std::nullopt;
    // Each list is one longer than its degree, so the two sizes less 2 are the degree of the
    // product: lengths 3 and 3 give degree 4. The test comes before the multiplication, so an
    // oversized product is never built.
    if (running.size() + list->size() - 2 > poly_max_degree) return std::nullopt;
    auto product = sym_coeff_list_mul(running, *list);
    if (!product) return std::nullopt;
    running = std::move(*product);
  }
  return running;
}

// Whether p**n stays within the bit budget of exact powers: every
// coefficient of the power is at most (sum of |c|)**n, whose length is
// bounded by n·(the longest numerator or denominator + the bits of the
// number of terms). Beyond it the power is kept unexpanded.
bool power_within_budget(const PolyCoeffs& coeffs, size_t n) {
  uint64_t longest = 0;
  for (const ExactRational& c : coeffs) {
    longest = std::max({longest, exact_bit_length(c.get_num()), exact_bit_length(c.get_den())});
  }
  // For x + 1 the longest part has 1 bit and the term count 2 has 2 bits, so each factor counts
  // for 3 bits and n may go up to a third of the budget.
  uint64_t per_factor = longest + exact_bit_length(ExactInt(static_cast<unsigned long>(coeffs.size())));
  // Only an empty list gives 0 here, and the test keeps it from dividing by zero. Dividing the
  // budget, rather than multiplying n by the bits, cannot overflow.
  return per_factor == 0 || n <= sym_power_bit_budget / per_factor;
}

bool all_numbers(const CoeffList& list) {
  for (const SymNode& c : list) {
    if (!c.is(SymKind::Number)) return false;
  }
  return true;
}

// Every item must be a number node; the callers check this with all_numbers first.
PolyCoeffs rationals_of(const CoeffList& list) {
  PolyCoeffs out;
  out.reserve(list.size());
  for (const SymNode& c : list) out.push_back(c.number());
  return out;
}

// Pads with zeros up to length, so a result whose coefficient list came back shorter still has the
// size that its degree calls for.
CoeffList nodes_of(const PolyCoeffs& coeffs, size_t length) {
  CoeffList out;
  out.reserve(length);
  for (const ExactRational& c : coeffs) out.push_back(SymNode::number(c));
  while (out.size() < length) out.push_back(SymNode::integer(0));
  return out;
}

// Expands base**m for a whole exponent from 0 to 512. Any other exponent, such as the -1 of 1/x,
// means that the power is no polynomial in g or is too large to expand.
std::optional<CoeffList> power_list(const SymNode& node, const std::string& g) {
  const SymNode& m = node.exponent();
  if (!m.is_integer() || sgn(m.number()) < 0 || m.number() > 512) return std::nullopt;
  auto count = static_cast<size_t>(mpz_get_ui(m.number().get_num_mpz_t()));
  auto list = coeff_list(node.base(), g);
  if (!list) return std::nullopt;
  // The degree of the power is the base's degree times the exponent: (x**2 + 1)**3 has a base list
  // of length 3, so 2 * 3 = 6 is compared with the limit before anything is multiplied.
  if ((list->size() - 1) * count > poly_max_degree) return std::nullopt;
  if (all_numbers(*list)) {
    // Exact rational products do not depend on their grouping, so the
    // power of a list of numbers is taken by squaring.
    PolyCoeffs base = rationals_of(*list);
    if (!power_within_budget(base, count)) return std::nullopt;
    Result<Poly> power = poly_pow(poly_new(g, std::move(base)), uint32_t(count));
    if (!power) return std::nullopt;
    return nodes_of(power->coeffs, (list->size() - 1) * count + 1);
  }
  // With symbolic coefficients the power is built one factor at a time, and each multiplication
  // charges the meter and can stop the expansion.
  CoeffList running{SymNode::integer(1)};
  for (size_t i = 0; i < count; ++i) {
    auto product = sym_coeff_list_mul(running, *list);
    if (!product) return std::nullopt;
    running = std::move(*product);
  }
  return running;
}

std::optional<CoeffList> coeff_list(const SymNode& node, const std::string& g) {
  // This test comes first so that a part free of g counts as a constant whatever its form: sin(y)
  // or 1/y is a valid coefficient in x. Behind it, a node kind not listed in the switch, such as a
  // function applied to g, ends the conversion.
  if (!contains_symbol(node, g)) return CoeffList{node};
  switch (node.kind()) {
    case SymKind::Symbol: return CoeffList{SymNode::integer(0), SymNode::integer(1)};
    case SymKind::Add: return sum_list(node, g);
    case SymKind::Mul: return product_list(node, g);
    case SymKind::Pow: return power_list(node, g);
    default: return std::nullopt;
  }
}

}  // namespace

bool sym_contains_symbol(const SymNode& node, const std::string& name) { return contains_symbol(node, name); }

// Multiplies two coefficient lists, lowest power first; -1, 1 times 1, 1 gives -1, 0, 1. Neither
// list may be empty, since the result has a.size() + b.size() - 1 items. Lists of plain numbers
// take the rational route through poly_mul and need no expression nodes for the partial sums.
std::optional<std::vector<SymNode>> sym_coeff_list_mul(const std::vector<SymNode>& a, const std::vector<SymNode>& b) {
  if (all_numbers(a) && all_numbers(b)) {
    Result<Poly> product = poly_mul(poly_new("", rationals_of(a)), rationals_of(b));
    if (!product) return std::nullopt;
    return nodes_of(product->coeffs, a.size() + b.size() - 1);
  }
  std::vector<SymNode> out(a.size() + b.size() - 1, SymNode::integer(0));
  for (size_t i = 0; i < a.size(); ++i) {
    // Charged row by row before the work, so a limit reached midway stops the product after the
    // rows already paid for. With 10 items in b a row costs 800 units. Callers get the same empty
    // result as for an expression that is no polynomial.
    if (!meter_charge(b.size() * coefficient_product_units)) return std::nullopt;
    for (size_t j = 0; j < b.size(); ++j) out[i + j] = sym_add2(out[i + j], sym_mul2(a[i], b[j]));
  }
  return out;
}

std::optional<std::vector<SymNode>> sym_coeff_list(const SymNode& node, const std::string& gen) {
  return coeff_list(node, gen);
}

// Tells two failures apart: in x, sin(x) is not a polynomial at all, while x*y is one whose
// coefficient y is not a number.
std::expected<Poly, PolyFailure> sym_to_poly(const SymNode& node, const std::string& gen) {
  auto list = coeff_list(node, gen);
  if (!list) return std::unexpected(PolyFailure::NotPolynomial);
  PolyCoeffs coeffs;
  coeffs.reserve(list->size());
  for (const SymNode& c : *list) {
    if (!c.is(SymKind::Number)) return std::unexpected(PolyFailure::NonNumericCoefficient);
    coeffs.push_back(c.number());
  }
  return poly_new(gen, std::move(coeffs));
}

// A Poly operand is returned as it is, with its own generator and any symbolic coefficients, so
// the result is not necessarily in gen. Callers must check that, as poly_operand does with
// plain_in.
std::optional<Poly> sym_poly_binop(const std::string& gen, const Value& operand) {
  if (operand.is(Kind::Poly)) return value_poly(operand);
  auto node = value_to_sym(operand);
  if (!node) return std::nullopt;
  auto poly = sym_to_poly(*node, gen);
  if (!poly) return std::nullopt;
  return std::move(*poly);
}

std::vector<Value> poly_coeffs_value(const PolyCoeffs& coeffs) {
  std::vector<Value> out;
  out.reserve(coeffs.size());
  for (const ExactRational& c : coeffs) out.push_back(value_from_symnode(SymNode::number(c)));
  return out;
}

// Each factor becomes a tuple of Poly and multiplicity, in the order given. The list is taken by
// value because the factors are moved out of it.
std::vector<Value> sqf_list_value(std::vector<SqfFactor> factors) {
  std::vector<Value> out;
  out.reserve(factors.size());
  for (SqfFactor& f : factors) {
    out.push_back(value_tuple({value_from_poly(std::move(f.factor)), value_int(int64_t(f.multiplicity))}));
  }
  return out;
}

namespace {

// An empty list counts as degree 0; without that case the subtraction would wrap around to a huge
// size.
size_t degree_of(const Poly& p) { return p.coeffs.empty() ? 0 : p.coeffs.size() - 1; }

// A polynomial the position-by-position operations may combine in `gen`.
bool plain_in(const Poly& p, const std::string& gen) { return p.gen == gen && !p.sym_coeffs; }

bool is_ring_op(ArithOp op) { return op == ArithOp::Add || op == ArithOp::Sub || op == ArithOp::Mul; }

// The result as a Poly, or nothing when the operation is left to
// expressions.
std::optional<Result<Poly>> poly_arith(const Poly& a, const Poly& b, ArithOp op) {
  if (op == ArithOp::Add) return poly_add(a, b.coeffs);
  if (op == ArithOp::Sub) return poly_add(a, poly_neg(b).coeffs);
  // Only a product needs the degree test, since a sum or difference never has a higher degree than
  // the larger operand.
  if (degree_of(a) + degree_of(b) > poly_max_degree) return std::nullopt;
  return poly_mul(a, b.coeffs);
}

std::optional<Result<Poly>> poly_power(const Poly& p, const Value& exponent) {
  if (p.sym_coeffs) return std::nullopt;
  auto e = value_to_sym(exponent);
  // is_integer is asked before the number is read, since the exponent may be a symbol. True counts
  // as 1 here, because value_to_sym turns a bool into an integer.
  if (!e || !e->is_integer() || sgn(e->number()) < 0 || e->number() > 512) return std::nullopt;
  auto n = static_cast<uint32_t>(mpz_get_ui(e->number().get_num_mpz_t()));
  // Both limits are checked before poly_pow starts. Beyond either one the caller keeps the power
  // as an expression.
  if (degree_of(p) * n > poly_max_degree || !power_within_budget(p.coeffs, n)) return std::nullopt;
  return poly_pow(p, n);
}

PyResult poly_value(Result<Poly> p) {
  if (!p) return Fail(p.error());
  return value_from_poly(std::move(*p));
}

SymNode node_op(SymNode a, SymNode b, ArithOp op) {
  switch (op) {
    case ArithOp::Add: return sym_add2(std::move(a), std::move(b));
    case ArithOp::Sub: return sym_sub2(std::move(a), std::move(b));
    case ArithOp::Mul: return sym_mul2(std::move(a), std::move(b));
    case ArithOp::Pow: return sym_pow(std::move(a), std::move(b));
    case ArithOp::TrueDiv: break;
  }
  // Only division arrives here. A divisor that is the number zero gives complex infinity as an
  // expression, not a ZeroDivision error.
  if (b.is_number(0)) return SymNode::complex_infinity();
  return sym_div(std::move(a), std::move(b));
}

// Tries to stay a Poly and otherwise falls back to expressions. Poly(x) + 3 reads 3 as a constant
// polynomial in x and gives a Poly; Poly(x) + Poly(y) fails plain_in for the second operand and
// becomes x + y. Division always takes the expression route.
PyResult poly_operand(const Value& a, const Value& b, ArithOp op) {
  const std::string& gen = a.is(Kind::Poly) ? value_poly(a).gen : value_poly(b).gen;
  if (is_ring_op(op)) {
    auto pa = sym_poly_binop(gen, a);
    auto pb = pa ? sym_poly_binop(gen, b) : std::nullopt;
    if (pa && pb && plain_in(*pa, gen) && plain_in(*pb, gen)) {
      if (auto result = poly_arith(*pa, *pb, op)) return poly_value(std::move(*result));
    }
  }
  // Only a Poly as the base can give a Poly. With a Poly as the exponent alone, the power is
  // computed as an expression.
  if (op == ArithOp::Pow && a.is(Kind::Poly)) {
    if (auto result = poly_power(value_poly(a), b)) return poly_value(std::move(*result));
  }
  auto na = value_to_symnode(a);
  if (!na) return Fail(na.error());
  auto nb = value_to_symnode(b);
  if (!nb) return Fail(nb.error());
  return value_from_symnode_checked(node_op(std::move(*na), std::move(*nb), op));
}

bool poly_eq(const Poly& a, const Poly& b) {
  if (a.gen != b.gen || a.coeffs != b.coeffs) return false;
  // If either side lacks symbolic coefficients, the two are equal only when both lack them; the
  // lines below may then read both lists.
  if (!a.sym_coeffs || !b.sym_coeffs) return !a.sym_coeffs && !b.sym_coeffs;
  if (a.sym_coeffs == b.sym_coeffs) return true;
  const auto& x = *a.sym_coeffs;
  const auto& y = *b.sym_coeffs;
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!sym_eq(x[i], y[i])) return false;
  }
  return true;
}

// The slots of SymExpr and Poly. The operators and equality are shared:
// they are reached for whichever operand is symbolic, and decide the mix.

PyResult symbolic_binary(ArithOp op, const Value& a, const Value& b) {
  // Poly operands must be sent off first, because value_to_sym gives nothing for them and the
  // operation would end as an unsupported operand.
  if (a.is(Kind::Poly) || b.is(Kind::Poly)) return poly_operand(a, b, op);
  auto na = value_to_sym(a);
  auto nb = value_to_sym(b);
  if (!na || !nb) return error_unsupported_operand(arith_op_text(op));
  return value_from_symnode_checked(node_op(std::move(*na), std::move(*nb), op));
}

bool symbolic_equal(const Value& a, const Value& b) {
  if (a.is(Kind::Poly) && b.is(Kind::Poly)) return poly_eq(value_poly(a), value_poly(b));
  // A Poly never equals a value of another kind, not even the expression it would convert to.
  if (a.is(Kind::Poly) || b.is(Kind::Poly)) return false;
  auto x = value_to_sym(a);
  auto y = value_to_sym(b);
  // An operand that cannot become an expression, such as a text, makes the two unequal and raises
  // no error.
  return x && y && sym_eq(*x, *y);
}

PyResult expr_negative(const Value& v) { return value_from_symnode_checked(sym_neg(value_symnode(v))); }

Result<double> expr_to_float(const Value& v) {
  auto x = sym_eval_f64(value_symnode(v), NonFinite::Refuse);
  if (!x) return error_type("Cannot convert expression to float");
  return *x;
}

// A rational number truncates exactly, as a Fraction does; any other
// expression through its float value.
PyResult expr_to_int(const Value& v) {
  const SymNode& node = value_symnode(v);
  // Going through a double would lose digits: 2**60 + 1 has no exact double and would come back as
  // 2**60.
  if (node.is(SymKind::Number)) return builtin_int(value_from_rational(node.number()));
  auto x = expr_to_float(v);
  if (!x) return Fail(x.error());
  return builtin_int(value_float(*x));
}

// Only the number zero is false. A symbol is true, as its value is not known.
bool expr_truthy(const Value& v) { return !value_symnode(v).is_number(0); }

std::string expr_repr(const Value& v) { return sym_print(value_symnode(v)); }

// An expression without symbols that has a real value is a number; any
// other is its text.
Json expr_to_json(const Value& v) {
  const SymNode& node = value_symnode(v);
  if (sym_is_constant(node)) {
    // A constant that yields no value here is not an error; it falls through to its text.
    if (auto x = sym_eval_f64(node, NonFinite::Refuse)) return Json::number(*x);
  }
  return Json::string(sym_print(node));
}

PyResult poly_negative(const Value& v) {
  const Poly& p = value_poly(v);
  if (!p.sym_coeffs) return value_from_poly(poly_neg(p));
  // Each symbolic coefficient is negated on its own and the positions stay the same, so every
  // coefficient keeps its power.
  std::vector<SymNode> negated;
  negated.reserve(p.sym_coeffs->size());
  for (const SymNode& c : *p.sym_coeffs) negated.push_back(sym_neg(c));
  return value_from_poly(poly_new_symbolic(p.gen, std::move(negated)));
}

bool poly_truthy(const Value& v) {
  const Poly& p = value_poly(v);
  // An empty list of symbolic coefficients has no terms and counts as false too.
  return !p.is_zero() && !(p.sym_coeffs && p.sym_coeffs->empty());
}

std::string poly_repr(const Value& v) {
  const Poly& p = value_poly(v);
  return "Poly(" + sym_print(poly_to_sym(p)) + ", " + p.gen + ", domain='QQ')";
}

// Gives the bare expression text, without the Poly(...) wrapper and the generator that poly_repr
// adds.
Json poly_to_json(const Value& v) { return Json::string(sym_print(poly_to_sym(value_poly(v)))); }

constexpr ExtensionSlots expr_slots{
    .binary = symbolic_binary,
    .negative = expr_negative,
    .equal = symbolic_equal,
    .to_float = expr_to_float,
    .to_int = expr_to_int,
    .truthy = expr_truthy,
    .repr = expr_repr,
    .to_json = expr_to_json,
    .call_method = sym_expr_call_method,
};

// A Poly has no float or int value: float() and int() refuse it as they
// refuse any kind that is not a number.
constexpr ExtensionSlots poly_slots{
    .binary = symbolic_binary,
    .negative = poly_negative,
    .equal = symbolic_equal,
    .to_float = nullptr,
    .to_int = nullptr,
    .truthy = poly_truthy,
    .repr = poly_repr,
    .to_json = poly_to_json,
    .call_method = poly_call_method,
};

}  // namespace

// The slot table is bound to the payload when it is made, so extension_slots reaches the right
// functions from the value alone. The tables are constants with static lifetime and outlast every
// payload.
SymData::SymData(SymNode n) : ExtensionPayload(expr_slots), node(std::move(n)) {}

PolyData::PolyData(Poly p) : ExtensionPayload(poly_slots), poly(std::move(p)) {}

}  // namespace qo
