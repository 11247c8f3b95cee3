// Derivatives, expansion and integration over the canonical builders.
//
// Expansion counts the term products it forms against one budget per call:
// the distribution of a product over sums is quadratic in their term counts
// and a power of a sum repeats it up to 64 times, so without a bound a
// short text such as (x+y+z+t+1)**64 would run for minutes. Within the
// budget the same products are charged to the thread's work meter, one row
// at a time, so that a stop or the computation's cap ends even the largest
// expansion allowed within milliseconds.
//
// A product or power that is a polynomial in symbols all through (sums and
// products of numbers and symbols, symbols to positive integer powers,
// sums to the powers up to 64) is multiplied out as flat tables of
// monomials (monomials.h) and turned into nodes once at the end, through
// the same builders: the canonical form is unique, so the result is the
// node the term-by-term distribution gives, at a fraction of the cost of
// building a canonical node for every partial product.
#include "symbolic/calculus.h"

#include <algorithm>

#include "symbolic/canonical.h"
#include "symbolic/substitute.h"
#include "symbolic/functions.h"
#include "symbolic/bridge.h"
#include "symbolic/monomials.h"

namespace qo {

namespace {

SymNode number(int64_t num, uint64_t den = 1) { return SymNode::number(rat_from_ints(num, den)); }

Fail error_expansion_too_large() { return error_unsupported("expansion too large"); }

// The meter's units for one product of two monomials of a polynomial map,
// for the canonical node of one monomial of the result, and for one
// canonical product of two general terms; the canonical sums charge their
// own sorting.
constexpr uint64_t monomial_product_units = 50;
constexpr uint64_t monomial_node_units = 1500;
constexpr uint64_t node_product_units = 300;

// The children of a sum (terms) or a product (factors), else the node alone.
std::vector<SymNode> parts_of(const SymNode& node, SymKind kind) {
  if (node.is(kind)) return {node.args().begin(), node.args().end()};
  return {node};
}

// d f(a) / da for the function of `node`.
SymNode function_derivative(FuncKind kind, const SymNode& a) {
  auto f = [&a](FuncKind k) { return sym_func(k, a); };
  auto a_squared = [&a] { return sym_pow(a, number(2)); };
  switch (kind) {
    case FuncKind::Sin: return f(FuncKind::Cos);
    case FuncKind::Cos: return sym_neg(f(FuncKind::Sin));
    case FuncKind::Tan: return sym_add2(number(1), sym_pow(f(FuncKind::Tan), number(2)));
    case FuncKind::Sec: return sym_mul2(f(FuncKind::Sec), f(FuncKind::Tan));
    case FuncKind::Csc: return sym_neg(sym_mul2(f(FuncKind::Cot), f(FuncKind::Csc)));
    case FuncKind::Cot: return sym_neg(sym_add2(number(1), sym_pow(f(FuncKind::Cot), number(2))));
    case FuncKind::Asin: return sym_pow(sym_sub2(number(1), a_squared()), number(-1, 2));
    case FuncKind::Acos: return sym_neg(sym_pow(sym_sub2(number(1), a_squared()), number(-1, 2)));
    case FuncKind::Atan: return sym_pow(sym_add2(number(1), a_squared()), number(-1));
    case FuncKind::Sinh: return f(FuncKind::Cosh);
    case FuncKind::Cosh: return f(FuncKind::Sinh);
    case FuncKind::Tanh: return sym_sub2(number(1), sym_pow(f(FuncKind::Tanh), number(2)));
    case FuncKind::Exp: return f(FuncKind::Exp);
    case FuncKind::Log: return sym_pow(a, number(-1));
    case FuncKind::Abs: return sym_mul2(a, sym_pow(f(FuncKind::Abs), number(-1)));
  }
  return SymNode::nan();
}

// Each factor with a non-zero derivative contributes the other factors, in
// their order, times that derivative.
SymNode product_derivative(const SymNode& node, const std::string& x) {
  std::span<const SymNode> factors = node.args();
  std::vector<SymNode> terms;
  for (size_t i = 0; i < factors.size(); ++i) {
    SymNode d = sym_diff(factors[i], x);
    if (d.is_number(0)) continue;
    std::vector<SymNode> product;
    product.reserve(factors.size());
    for (size_t j = 0; j < factors.size(); ++j) {
      if (j != i) product.push_back(factors[j]);
    }
    product.push_back(std::move(d));
    terms.push_back(sym_mul(std::move(product)));
  }
  return sym_add(std::move(terms));
}

// (b^e)' = e·b^(e-1)·b' for a constant exponent, else b^e·(e'·log b + e·b'/b).
SymNode power_derivative(const SymNode& node, const std::string& x) {
  const SymNode& b = node.base();
  const SymNode& e = node.exponent();
  SymNode db = sym_diff(b, x);
  SymNode de = sym_diff(e, x);
  if (de.is_number(0)) return sym_mul({e, sym_pow(b, sym_add({e, number(-1)})), std::move(db)});
  SymNode log_part = sym_mul2(std::move(de), sym_func(FuncKind::Log, b));
  SymNode base_part = sym_div(sym_mul2(e, std::move(db)), b);
  return sym_mul2(node, sym_add2(std::move(log_part), std::move(base_part)));
}

// The largest exponent of a symbol read as a monomial.
constexpr uint64_t kMaxMonomialExponent = uint64_t(1) << 20;

bool is_integer_in(const SymNode& e, uint64_t lowest, uint64_t highest) {
  return e.is_integer() && e.number() >= lowest && e.number() <= highest;
}

// Whether expansion makes a polynomial in symbols of the node: numbers,
// symbols, their sums and products, symbols to positive integer powers and
// sums to the powers 1 to 64 that expansion multiplies out.
bool polynomial_shape(const SymNode& node) {
  switch (node.kind()) {
    case SymKind::Number:
    case SymKind::Symbol: return true;
    case SymKind::Add:
    case SymKind::Mul: return std::all_of(node.args().begin(), node.args().end(), polynomial_shape);
    case SymKind::Pow:
      if (node.base().is(SymKind::Symbol)) return is_integer_in(node.exponent(), 1, kMaxMonomialExponent);
      return node.base().is(SymKind::Add) && is_integer_in(node.exponent(), 1, 64) && polynomial_shape(node.base());
    default: return false;
  }
}

class Expander {
 public:
  Result<SymNode> expand(const SymNode& node) {
    if ((node.is(SymKind::Mul) || node.is(SymKind::Pow)) && polynomial_shape(node)) return expand_polynomial(node);
    switch (node.kind()) {
      case SymKind::Add: return expand_sum(node);
      case SymKind::Mul: return expand_product(node);
      case SymKind::Pow: return expand_power(node);
      case SymKind::Func: {
        Result<SymNode> arg = expand(node.arg());
        if (!arg) return arg;
        return sym_func(node.func(), std::move(*arg));
      }
      default: return node;
    }
  }

 private:
  uint64_t budget_ = sym_expand_budget;
  std::vector<std::string> names_;
  // The nodes of the symbols of names_ and of their powers, while a
  // polynomial is built.
  std::vector<SymNode> symbols_;
  std::vector<std::vector<std::pair<uint32_t, SymNode>>> powers_;

  // ---- Polynomials in symbols, multiplied as monomial maps.

  Result<SymNode> expand_polynomial(const SymNode& node) {
    names_.clear();
    sym_has_symbol(node, names_);
    Result<MonomialTable> table = polynomial_table(node);
    if (!table) return Fail(table.error());
    return build(*table);
  }

  // Fails only when the budget or the meter runs out: the shape was
  // checked first.
  Result<MonomialTable> polynomial_table(const SymNode& node) {
    switch (node.kind()) {
      case SymKind::Number: return constant_table(MonomialCoefficient(node.number()));
      case SymKind::Symbol: return monomial_table(node.name(), 1);
      case SymKind::Add: {
        MonomialTable sum(names_.size());
        for (const SymNode& term : node.args()) {
          Result<MonomialTable> t = polynomial_table(term);
          if (!t) return t;
          for (size_t i = 0; i < t->size(); ++i) sum.add(t->exponents(i), t->coefficient(i));
        }
        sum.drop_zeros();
        return sum;
      }
      case SymKind::Mul: {
        MonomialTable product = constant_table(MonomialCoefficient(1));
        for (const SymNode& factor : node.args()) {
          Result<MonomialTable> f = polynomial_table(factor);
          if (!f) return f;
          Result<MonomialTable> next = multiply(product, *f);
          if (!next) return next;
          product = std::move(*next);
        }
        return product;
      }
      default: {
        uint64_t n = node.exponent().number().get_num().get_ui();
        if (node.base().is(SymKind::Symbol)) return monomial_table(node.base().name(), static_cast<uint32_t>(n));
        Result<MonomialTable> base = polynomial_table(node.base());
        if (!base) return base;
        MonomialTable power = constant_table(MonomialCoefficient(1));
        for (uint64_t i = 0; i < n; ++i) {
          Result<MonomialTable> next = multiply(power, *base);
          if (!next) return next;
          power = std::move(*next);
        }
        return power;
      }
    }
  }

  MonomialTable constant_table(const MonomialCoefficient& c) const {
    MonomialTable table(names_.size());
    if (!c.is_zero()) table.add(std::vector<uint32_t>(names_.size(), 0), c);
    return table;
  }

  MonomialTable monomial_table(const std::string& name, uint32_t power) const {
    std::vector<uint32_t> exponents(names_.size(), 0);
    exponents[static_cast<size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin())] = power;
    MonomialTable table(names_.size());
    table.add(exponents, MonomialCoefficient(1));
    return table;
  }

  Result<MonomialTable> multiply(const MonomialTable& a, const MonomialTable& b) {
    uint64_t products = uint64_t(a.size()) * b.size();
    if (products > budget_) return error_expansion_too_large();
    budget_ -= products;
    MonomialTable product(names_.size());
    product.reserve(products);
    std::vector<uint32_t> sum(names_.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
      if (!meter_charge(b.size() * monomial_product_units)) return error_work_limit();
      std::span<const uint32_t> ea = a.exponents(i);
      for (size_t j = 0; j < b.size(); ++j) {
        std::span<const uint32_t> eb = b.exponents(j);
        for (size_t k = 0; k < sum.size(); ++k) sum[k] = ea[k] + eb[k];
        product.add(sum, MonomialCoefficient::product(a.coefficient(i), b.coefficient(j)));
      }
    }
    product.drop_zeros();
    return product;
  }

  // The canonical sum of the monomials, made directly rather than through
  // the builders, which would only sort what is already known: the terms are
  // unlike, and the canonical product of a coefficient and powers of
  // distinct symbols is the coefficient (left out when it is 1) before the
  // symbols and powers in the structural order. A test holds this to the
  // node that distributing term by term gives.
  Result<SymNode> build(const MonomialTable& table) {
    symbols_.clear();
    powers_.assign(names_.size(), {});
    for (const std::string& name : names_) symbols_.push_back(SymNode::symbol(name));
    std::vector<SymNode> terms;
    terms.reserve(table.size());
    for (size_t t = 0; t < table.size(); ++t) {
      if (!meter_charge(monomial_node_units)) return error_work_limit();
      terms.push_back(monomial_node(table.coefficient(t).rational(), table.exponents(t)));
    }
    return sym_add_unlike_metered(std::move(terms));
  }

  SymNode monomial_node(ExactRational coefficient, std::span<const uint32_t> exponents) {
    std::vector<SymNode> factors;
    factors.reserve(exponents.size() + 1);
    for (size_t i = 0; i < exponents.size(); ++i) {
      if (exponents[i] != 0) factors.push_back(symbol_power(i, exponents[i]));
    }
    if (factors.empty()) return SymNode::number(std::move(coefficient));
    sym_stable_sort(factors);
    if (coefficient != 1) factors.insert(factors.begin(), SymNode::number(std::move(coefficient)));
    if (factors.size() == 1) return std::move(factors[0]);
    return SymNode::raw_mul(std::move(factors));
  }

  // Symbol i to the power e, made once per expansion.
  const SymNode& symbol_power(size_t i, uint32_t e) {
    if (e == 1) return symbols_[i];
    for (const auto& [power, node] : powers_[i]) {
      if (power == e) return node;
    }
    powers_[i].emplace_back(e, SymNode::raw_pow(symbols_[i], SymNode::integer(e)));
    return powers_[i].back().second;
  }

  // ---- Everything else, distributed term by term.

  Result<SymNode> expand_sum(const SymNode& node) {
    std::vector<SymNode> terms;
    terms.reserve(node.args().size());
    for (const SymNode& term : node.args()) {
      Result<SymNode> t = expand(term);
      if (!t) return t;
      terms.push_back(std::move(*t));
    }
    return sym_add(std::move(terms));
  }

  Result<SymNode> expand_product(const SymNode& node) {
    SymNode acc = number(1);
    for (const SymNode& factor : node.args()) {
      Result<SymNode> f = expand(factor);
      if (!f) return f;
      Result<SymNode> next = sym_distribute(acc, *f, budget_);
      if (!next) return next;
      acc = std::move(*next);
    }
    return acc;
  }

  Result<SymNode> expand_power(const SymNode& node) {
    Result<SymNode> base = expand(node.base());
    if (!base) return base;
    const SymNode& e = node.exponent();
    if (!base->is(SymKind::Add) || !is_integer_in(e, 1, 64)) return sym_pow(std::move(*base), e);
    uint64_t count = e.number().get_num().get_ui();
    SymNode acc = number(1);
    for (uint64_t i = 0; i < count; ++i) {
      Result<SymNode> next = sym_distribute(acc, *base, budget_);
      if (!next) return next;
      acc = std::move(*next);
    }
    return acc;
  }
};

Fail error_non_polynomial() { return error_unsupported("integrate of a non-polynomial"); }

// The antiderivative of one non-polynomial term: constant factors times
// sin, cos or exp of an argument linear in x.
Result<SymNode> integrate_transcendental_term(const SymNode& term, const std::string& x) {
  std::vector<SymNode> constants;
  std::vector<SymNode> variables;
  for (const SymNode& factor : parts_of(term, SymKind::Mul)) {
    (sym_contains_symbol(factor, x) ? variables : constants).push_back(factor);
  }
  if (variables.size() != 1) return error_non_polynomial();
  const SymNode& d = variables[0];
  FuncKind kind = FuncKind::Exp;
  SymNode u = d;
  if (d.is(SymKind::Func) && (d.func() == FuncKind::Sin || d.func() == FuncKind::Cos || d.func() == FuncKind::Exp)) {
    kind = d.func();
    u = d.arg();
  } else if (d.is(SymKind::Pow) && d.base().is(SymKind::E)) {
    u = d.exponent();
  } else {
    return error_non_polynomial();
  }
  Result<SymNode> expanded = sym_expand(u);
  if (!expanded) return expanded;
  std::optional<std::vector<SymNode>> line = sym_coeff_list(*expanded, x);
  if (!line || line->size() != 2 || (*line)[1].is_number(0)) return error_non_polynomial();
  SymNode antiderivative = kind == FuncKind::Sin   ? sym_neg(sym_func(FuncKind::Cos, u))
                           : kind == FuncKind::Cos ? sym_func(FuncKind::Sin, u)
                                                   : sym_func(FuncKind::Exp, u);
  SymNode constant = sym_mul(std::move(constants));
  return sym_div(sym_mul2(std::move(constant), std::move(antiderivative)), (*line)[1]);
}

}  // namespace

SymNode sym_diff(const SymNode& node, const std::string& variable) {
  switch (node.kind()) {
    case SymKind::Number:
    case SymKind::Pi:
    case SymKind::E: return number(0);
    case SymKind::Symbol: return number(node.name() == variable ? 1 : 0);
    case SymKind::Add: {
      std::vector<SymNode> terms;
      terms.reserve(node.args().size());
      for (const SymNode& term : node.args()) terms.push_back(sym_diff(term, variable));
      return sym_add(std::move(terms));
    }
    case SymKind::Mul: return product_derivative(node, variable);
    case SymKind::Pow: return power_derivative(node, variable);
    case SymKind::Func: {
      SymNode inner = sym_diff(node.arg(), variable);
      if (inner.is_number(0)) return inner;
      return sym_mul2(function_derivative(node.func(), node.arg()), std::move(inner));
    }
    case SymKind::ComplexInfinity:
    case SymKind::NaN: return SymNode::nan();
  }
  return SymNode::nan();
}

Result<SymNode> sym_expand(const SymNode& node) { return Expander().expand(node); }

Result<SymNode> sym_distribute(const SymNode& a, const SymNode& b, uint64_t& budget) {
  std::vector<SymNode> left = parts_of(a, SymKind::Add);
  std::vector<SymNode> right = parts_of(b, SymKind::Add);
  uint64_t products = uint64_t(left.size()) * right.size();
  uint64_t cost = products * sym_expand_node_product_cost;
  if (cost > budget) return error_expansion_too_large();
  budget -= cost;
  std::vector<SymNode> terms;
  terms.reserve(products);
  for (const SymNode& l : left) {
    if (!meter_charge(right.size() * node_product_units)) return error_work_limit();
    for (const SymNode& r : right) terms.push_back(sym_mul2(l, r));
  }
  return sym_add_metered(std::move(terms));
}

SymNode poly_antiderivative_sym(std::span<const SymNode> coefficients, const std::string& variable) {
  SymNode x = SymNode::symbol(variable);
  std::vector<SymNode> terms;
  terms.reserve(coefficients.size());
  for (size_t i = 0; i < coefficients.size(); ++i) {
    int64_t degree = static_cast<int64_t>(i) + 1;
    SymNode scaled = sym_mul2(coefficients[i], number(1, static_cast<uint64_t>(degree)));
    terms.push_back(sym_mul2(std::move(scaled), sym_pow(x, number(degree))));
  }
  return sym_add(std::move(terms));
}

Result<SymNode> sym_integrate_var(const SymNode& node, const std::string& variable) {
  Result<SymNode> expanded = sym_expand(node);
  if (!expanded) return expanded;
  if (std::optional<std::vector<SymNode>> coefficients = sym_coeff_list(*expanded, variable)) {
    return poly_antiderivative_sym(*coefficients, variable);
  }
  std::vector<SymNode> results;
  std::vector<SymNode> polynomial_terms;
  for (const SymNode& term : parts_of(*expanded, SymKind::Add)) {
    if (sym_coeff_list(term, variable)) {
      polynomial_terms.push_back(term);
      continue;
    }
    Result<SymNode> integrated = integrate_transcendental_term(term, variable);
    if (!integrated) return integrated;
    results.push_back(std::move(*integrated));
  }
  if (!polynomial_terms.empty()) {
    std::optional<std::vector<SymNode>> coefficients = sym_coeff_list(sym_add(std::move(polynomial_terms)), variable);
    if (!coefficients) return error_non_polynomial();
    results.push_back(poly_antiderivative_sym(*coefficients, variable));
  }
  return sym_add(std::move(results));
}

PyResult sym_integrate(const SymNode& node, std::span<const Value> args) {
  if (args.empty()) return error_unsupported("integrate without a variable");
  SymNode current = node;
  for (const Value& arg : args) {
    bool bounds = arg.is(Kind::Tuple) && arg.seq().items.size() == 3;
    const Value& variable_value = bounds ? arg.seq().items[0] : arg;
    Result<std::string> variable = value_to_symbol_name(variable_value);
    if (!variable) return std::unexpected(variable.error());
    if (!bounds) {
      Result<SymNode> next = sym_integrate_var(current, *variable);
      if (!next) return std::unexpected(next.error());
      current = std::move(*next);
      continue;
    }
    Result<SymNode> lower = value_to_symnode(arg.seq().items[1]);
    if (!lower) return std::unexpected(lower.error());
    Result<SymNode> upper = value_to_symnode(arg.seq().items[2]);
    if (!upper) return std::unexpected(upper.error());
    Result<SymNode> antiderivative = sym_integrate_var(current, *variable);
    if (!antiderivative) return std::unexpected(antiderivative.error());
    SymNode at_upper = sym_subs_map(*antiderivative, {{*variable, std::move(*upper)}});
    SymNode at_lower = sym_subs_map(*antiderivative, {{*variable, std::move(*lower)}});
    current = sym_add2(std::move(at_upper), sym_neg(std::move(at_lower)));
  }
  Result<SymNode> expanded = sym_expand(current);
  if (!expanded) return std::unexpected(expanded.error());
  return value_from_symnode(std::move(*expanded));
}

}  // namespace qo
