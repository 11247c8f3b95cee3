// The sympy-like functions by name and the methods of symbolic values.
//
// Each entry reads its arguments in the order the errors must be reported,
// calls the symbolic layer once and wraps the result. Results that a script
// can make deep (substitution, derivatives) go through the bridge's depth
// check, so no value ever holds a tree too deep for the recursive walks.
#include "symbolic/sympy_module.h"

#include <cmath>
#include <limits>

#include "qo/runtime/operations.h"
#include "runtime/name_index.h"
#include "symbolic/bridge.h"
#include "symbolic/calculus.h"
#include "symbolic/canonical.h"
#include "symbolic/eval.h"
#include "symbolic/substitute.h"
#include "symbolic/functions.h"
#include "qo/symbolic/sympify.h"

namespace qo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Puts name in place of the first "{}" of pattern: "sympy.{}" with "foo" gives "sympy.foo". The
// pattern must contain "{}", because the position found is used without a test.
std::string text_of(std::string_view pattern, std::string_view name) {
  std::string out;
  size_t at = pattern.find("{}");
  out += pattern.substr(0, at);
  out += name;
  out += pattern.substr(at + 2);
  return out;
}

// Arguments after the first are not looked at here. The name is the one the script called, so that
// functions sharing this helper still report their own name, as in "sympy.cos() missing an
// argument".
Result<Value> sym_first_arg(std::span<const Value> args, std::string_view name) {
  if (args.empty()) return error_type(text_of("sympy.{}() missing an argument", name));
  return args[0];
}

// A missing argument is reported before an unreadable one, and either error reaches the caller
// unchanged.
Result<SymNode> first_node(std::span<const Value> args, std::string_view name) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return std::unexpected(first.error());
  return value_to_symnode(*first);
}

// The exit for results whose depth is not bounded by the caller: an error passes through, and a
// node becomes a value only after the bridge's depth check.
PyResult wrap(Result<SymNode> node) {
  if (!node) return std::unexpected(node.error());
  return value_from_symnode_checked(std::move(*node));
}

using Args = std::span<const Value>;

PyResult call_s(std::string_view name, Args args) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return first;
  // Only S parses text with the full reader. Its plain-string errors become script errors here,
  // and its limits on length and tree size stand in for the depth check that wrap makes below.
  if (first->is(Kind::Str)) {
    SymRead node = sympify_text(first->text());
    if (!node) return error_value(node.error());
    return value_from_symnode(std::move(*node));
  }
  // A Poly stays a Poly; the conversion below would have to turn it into an expression.
  if (first->is(Kind::Poly)) return first;
  return wrap(value_to_symnode(*first));
}

PyResult call_n(std::string_view name, Args args) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return first;
  // Plain numbers go straight to a double without building a symbolic node.
  if (first->is(Kind::Int) || first->is(Kind::Float)) {
    Result<double> v = value_to_float(*first);
    if (!v) return std::unexpected(v.error());
    return value_float(*v);
  }
  Result<SymNode> node = value_to_symnode(*first);
  if (!node) return std::unexpected(node.error());
  std::expected<double, EvalFailure> v = sym_eval_f64(*node, NonFinite::Keep);
  if (v) return value_float(*v);
  // A result that is not real is told apart from other failures: it gives a complex value with
  // both parts NaN, where the rest give a float NaN. Neither is a script error.
  if (v.error() == EvalFailure::NotReal) return value_complex(kNaN, kNaN);
  return value_float(kNaN);
}

// A count after a variable: a Float or Int (never a Bool), truncated toward
// zero into 0 ..= 2**64 - 1.
uint64_t derivative_count(const Value& v) {
  double x = v.is(Kind::Int) ? static_cast<double>(v.as_i64()) : v.as_f64();
  // Written as a negated comparison so that NaN ends here too, along with zero and negative
  // counts. A count of 0 leaves the expression underived.
  if (!(x > 0)) return 0;
  // The bound is 2**64, the first double too large for the result type. Converting it or anything
  // above, infinity included, would be undefined behaviour, so such counts saturate. Below it the
  // cast drops the fraction: 2.7 gives 2.
  if (x >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(x);
}

// Whether the tree of `node` has more than `limit` nodes; stops counting
// as soon as it does.
bool tree_larger_than(const SymNode& node, uint64_t& limit) {
  // The limit is one budget shared by the whole walk and used up by it. With a limit of 3, a sum
  // of two leaves takes 3, 2 and 1 and passes; a fourth node finds 0 and answers true. Callers
  // must hand in a fresh variable for each count.
  if (limit == 0) return true;
  --limit;
  for (const SymNode& child : node.args()) {
    if (tree_larger_than(child, limit)) return true;
  }
  return false;
}

// Serves both the module function and the diff method, so args[0] is the expression and the
// variables start at args[1]. Each variable may be followed by a count: x, 2, y derives twice by x
// and then once by y.
PyResult call_diff(std::string_view name, Args args) {
  Result<SymNode> node = first_node(args, name);
  if (!node) return std::unexpected(node.error());
  if (args.size() < 2) return error_type("diff() needs a variable");
  SymNode current = std::move(*node);
  for (size_t i = 1; i < args.size(); ++i) {
    Result<std::string> variable = value_to_symbol_name(args[i]);
    if (!variable) return std::unexpected(variable.error());
    uint64_t count = 1;
    if (i + 1 < args.size() && (args[i + 1].is(Kind::Int) || args[i + 1].is(Kind::Float))) {
      // The increment consumes the count, so that the loop does not go on to read it as a
      // variable.
      count = derivative_count(args[++i]);
    }
    // Once the derivative is 0 it stays 0, so a huge count costs nothing
    // then; a count that keeps the result non-zero is bounded.
    for (uint64_t k = 0; k < count && !current.is_number(0); ++k) {
      // Tested before deriving, so exactly 100 derivatives are allowed and a 101st is refused. The
      // zero test in the loop head comes first: x**3 with a count of 1000 reaches 0 after four
      // derivatives and never gets here.
      if (k == sym_diff_max_order) return error_unsupported("diff() order above 100");
      current = sym_diff(current, *variable);
      // A fresh copy for every derivative, since the count below uses it up. Measuring after each
      // step stops growth before the next derivative multiplies it.
      uint64_t room = sym_diff_max_nodes;
      if (count > 1 && tree_larger_than(current, room)) return error_unsupported("diff() result too large");
    }
  }
  return value_from_symnode_checked(std::move(current));
}

// The generator is required and is read before the expression is converted, so a bad generator is
// the error reported when both are bad.
PyResult call_poly(std::string_view name, Args args) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return first;
  if (args.size() < 2) return error_unsupported("Poly without a generator");
  Result<std::string> gen = value_to_symbol_name(args[1]);
  if (!gen) return std::unexpected(gen.error());
  // The coefficients of a Poly are reused by position under the generator given; they are not
  // expanded again. The coefficients of x**2 + 1 with generator y thus describe y**2 + 1.
  if (first->is(Kind::Poly)) return value_from_poly(poly_new(*gen, value_poly(*first).coeffs));
  Result<SymNode> node = value_to_symnode(*first);
  if (!node) return std::unexpected(node.error());
  std::expected<Poly, PolyFailure> poly = sym_to_poly(*node, *gen);
  if (poly) return value_from_poly(std::move(*poly));
  // Only this failure is final. Any other means that the rational form did not work out, and the
  // coefficients are then collected as expressions.
  if (poly.error() == PolyFailure::NotPolynomial) return error_other("PolynomialError");
  std::optional<std::vector<SymNode>> coefficients = sym_coeff_list(*node, *gen);
  if (!coefficients) return error_other("PolynomialError");
  return value_from_poly(poly_new_symbolic(*gen, std::move(*coefficients)));
}

PyResult call_sign(std::string_view name, Args args) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return first;
  std::optional<SymNode> node = value_to_sym(*first);
  if (!node) return error_type("sign() of this value");
  // An exact number gives its sign directly, with no rounding to a double that could turn a tiny
  // value into 0.
  if (node->is(SymKind::Number)) return value_from_symnode(SymNode::integer(sgn(node->number())));
  std::expected<double, EvalFailure> v = sym_eval_f64(*node, NonFinite::Keep);
  if (!v) return error_unsupported("sign");
  return value_from_symnode(SymNode::integer(*v > 0 ? 1 : *v < 0 ? -1 : 0));
}

// The product starts from a symbolic 1, so an empty sequence gives the expression 1 and not an
// Int. Items are multiplied left to right by the runtime's own operator, and the first failing
// product ends the loop with its error.
PyResult call_prod(std::string_view name, Args args) {
  Result<Value> first = sym_first_arg(args, name);
  if (!first) return first;
  Result<std::vector<Value>> items = value_collect(*first);
  if (!items) return std::unexpected(items.error());
  Value product = value_from_symnode(SymNode::integer(1));
  for (const Value& item : *items) {
    PyResult next = value_mul(product, item);
    if (!next) return next;
    product = std::move(*next);
  }
  return product;
}

// Square roots are built by sym_sqrt and not as a function node, so sqrt needs an entry of its own
// beside call_function.
PyResult call_sqrt(std::string_view name, Args args) {
  Result<SymNode> node = first_node(args, name);
  if (!node) return std::unexpected(node.error());
  return value_from_symnode(sym_sqrt(std::move(*node)));
}

// The kind is a template parameter, so that each instance is a plain function with the signature
// the table below stores.
template <FuncKind kind>
PyResult call_function(std::string_view name, Args args) {
  Result<SymNode> node = first_node(args, name);
  if (!node) return std::unexpected(node.error());
  return value_from_symnode(sym_func(kind, std::move(*node)));
}

// Sorted by name as the index needs (capitals before small letters).
constexpr Named<PyResult(std::string_view name, Args args)> module_functions[] = {
    {"Abs", call_function<FuncKind::Abs>},
    {"N", call_n},
    {"Poly", call_poly},
    {"S", call_s},
    {"acos", call_function<FuncKind::Acos>},
    {"asin", call_function<FuncKind::Asin>},
    {"atan", call_function<FuncKind::Atan>},
    {"cos", call_function<FuncKind::Cos>},
    {"cosh", call_function<FuncKind::Cosh>},
    {"cot", call_function<FuncKind::Cot>},
    {"csc", call_function<FuncKind::Csc>},
    {"diff", call_diff},
    {"exp", call_function<FuncKind::Exp>},
    {"log", call_function<FuncKind::Log>},
    {"prod", call_prod},
    {"sec", call_function<FuncKind::Sec>},
    {"sign", call_sign},
    {"sin", call_function<FuncKind::Sin>},
    {"sinh", call_function<FuncKind::Sinh>},
    {"sqrt", call_sqrt},
    {"tan", call_function<FuncKind::Tan>},
    {"tanh", call_function<FuncKind::Tanh>},
};
constexpr NameIndex module_functions_index(module_functions);

// ---------------------------------------------------------------------------
// Methods of a SymExpr

PyResult expr_subs(const SymNode& node, std::span<const Value> args) {
  // One argument must be a Dict of replacements; otherwise the first two are a variable and its
  // replacement, read in that order, so a bad variable is reported first.
  if (args.empty()) return error_type(text_of(".{}() missing an argument", "subs"));
  SymSubstitution pairs;
  if (args.size() == 1) {
    if (!args[0].is(Kind::Dict)) return error_type("subs() arguments");
    DictData& dict = args[0].dict();
    // Held while the entries are read, since the span passed on points into the Dict's own
    // storage. The pairs own their names and nodes, so the borrow can end with this block.
    SharedBorrow borrow(dict.borrow);
    Result<SymSubstitution> read = sym_subs_dict(dict.entries);
    if (!read) return std::unexpected(read.error());
    pairs = std::move(*read);
  } else {
    Result<std::string> name = value_to_symbol_name(args[0]);
    if (!name) return std::unexpected(name.error());
    Result<SymNode> replacement = value_to_symnode(args[1]);
    if (!replacement) return std::unexpected(replacement.error());
    pairs.emplace_back(std::move(*name), std::move(*replacement));
  }
  return value_from_symnode_checked(sym_subs_map(node, pairs));
}

// True as soon as one argument is found. An argument of another kind is passed over without an
// error, and with no arguments the answer is false.
PyResult expr_has(const SymNode& node, std::span<const Value> args) {
  for (const Value& arg : args) {
    if (arg.is(Kind::SymExpr) && sym_has(node, value_symnode(arg))) return value_bool(true);
  }
  return value_bool(false);
}

// The receiver followed by the method's arguments.
std::vector<Value> with_receiver(const Value& receiver, std::span<const Value> args) {
  // Gives a method call the layout of the module function: e.diff(x, 2) becomes e, x, 2. Without
  // arguments only the receiver is left, which call_diff reports as a missing variable.
  std::vector<Value> all;
  all.reserve(args.size() + 1);
  all.push_back(receiver);
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// ---------------------------------------------------------------------------
// Methods of a Poly

PyResult poly_eval(const Poly& p, std::span<const Value> args) {
  if (args.empty()) return error_type("eval() needs a point");
  const Value& point = args[0];
  std::optional<SymNode> exact = value_to_sym(point);
  // An exact point gives an exact result, while a Float is kept out even if it has an exact form,
  // so that a Float point gives a Float. For x**2 + 1, the point 1/2 gives 5/4 and 0.5 gives 1.25.
  if (exact && exact->is(SymKind::Number) && !point.is(Kind::Float)) {
    return value_from_symnode(SymNode::number(poly_eval_exact(p.coeffs, exact->number())));
  }
  Result<double> x = value_to_float(point);
  if (!x) return std::unexpected(x.error());
  double acc = 0.0;
  // Horner's rule from the leading coefficient down, in doubles. A coefficient that does not
  // convert enters as NaN, which every later step carries into the result. No coefficients give 0.
  for (auto c = p.coeffs.rbegin(); c != p.coeffs.rend(); ++c) acc = *x * acc + rat_to_f64(*c).value_or(kNaN);
  return value_float(acc);
}

// The script sees a pair: the leading coefficient as an expression, then the list of factors.
PyResult sqf_list_method(const Poly& p) {
  Result<SqfList> list = poly_sqf_list(p);
  if (!list) return Fail(list.error());
  Value leading = value_from_symnode(SymNode::number(std::move(list->leading)));
  Value factors = value_list(sqf_list_value(std::move(list->factors)));
  return value_tuple({std::move(leading), std::move(factors)});
}

// Must stay sorted by name for the index below, like the other tables. evalf hands on only the
// receiver, so its arguments are ignored; diff and evalf otherwise share the code of the module
// functions.
constexpr Named<PyResult(const Value& receiver, Args args)> expr_methods[] = {
    {"as_expr", [](const Value& r, Args) { return PyResult(value_from_symnode(value_symnode(r))); }},
    {"diff", [](const Value& r, Args a) { return call_diff("diff", with_receiver(r, a)); }},
    {"evalf", [](const Value& r, Args) { return call_n("N", Args(&r, 1)); }},
    {"expand", [](const Value& r, Args) { return wrap(sym_expand(value_symnode(r))); }},
    {"has", [](const Value& r, Args a) { return expr_has(value_symnode(r), a); }},
    {"integrate", [](const Value& r, Args a) { return sym_integrate(value_symnode(r), a); }},
    {"subs", [](const Value& r, Args a) { return expr_subs(value_symnode(r), a); }},
};
constexpr NameIndex expr_methods_index(expr_methods);

using PolyMethod = PyResult(const Poly& p, Args args);

// The zero polynomial has no coefficients, and its degree is negative infinity, a Float. Otherwise
// the index of the last coefficient is the degree: {1, 3, 2}, which is 2x**2 + 3x + 1, gives 2.
PyResult poly_degree(const Poly& p, Args) {
  if (p.coeffs.empty()) return value_float(-std::numeric_limits<double>::infinity());
  return value_int(static_cast<int64_t>(p.coeffs.size()) - 1);
}

PyResult poly_sqf_part_method(const Poly& p, Args) {
  Result<Poly> part = poly_sqf_part(p);
  if (!part) return Fail(part.error());
  return value_from_poly(std::move(*part));
}

// Listed in both method tables, so it is called for polynomials with rational and with symbolic
// coefficients alike.
PyResult poly_as_expr(const Poly& p, Args) { return value_from_symnode(poly_to_sym(p)); }

// diff and integrate take no variable, as a Poly has just its one generator; arguments given to
// them are ignored.
constexpr Named<PolyMethod> poly_methods[] = {
    {"all_coeffs",
     [](const Poly& p, Args) { return PyResult(value_list(poly_coeffs_value(poly_all_coeffs(p.coeffs)))); }},
    {"as_expr", poly_as_expr},
    {"degree", poly_degree},
    {"diff", [](const Poly& p, Args) { return PyResult(value_from_poly(poly_diff(p))); }},
    {"eval", poly_eval},
    {"integrate", [](const Poly& p, Args) { return PyResult(value_from_poly(poly_integrate(p))); }},
    {"monic", [](const Poly& p, Args) { return PyResult(value_from_poly(poly_monic(p))); }},
    {"sqf_list", [](const Poly& p, Args) { return sqf_list_method(p); }},
    {"sqf_part", poly_sqf_part_method},
};
constexpr NameIndex poly_methods_index(poly_methods);

// A polynomial with irrational coefficients answers only these.
PyResult symbolic_all_coeffs(const Poly& p, Args) {
  // Coefficients are stored lowest power first and listed highest first, hence the reverse walk.
  // sym_coeffs must be set, which poly_call_method tests before it uses this table.
  std::vector<Value> items;
  for (auto c = p.sym_coeffs->rbegin(); c != p.sym_coeffs->rend(); ++c) items.push_back(value_from_symnode(*c));
  return value_list(std::move(items));
}

constexpr Named<PolyMethod> symbolic_poly_methods[] = {
    {"all_coeffs", symbolic_all_coeffs},
    {"as_expr", poly_as_expr},
    {"degree", [](const Poly& p, Args) { return PyResult(value_int(static_cast<int64_t>(p.sym_coeffs->size()) - 1)); }},
};
constexpr NameIndex symbolic_poly_methods_index(symbolic_poly_methods);

}  // namespace

bool sym_has(const SymNode& node, const SymNode& target) {
  // The target is compared with whole subtrees only. In a sum with the terms x, y and z, the
  // target y is found, but x + y is not, because no single node equals it.
  if (sym_eq(node, target)) return true;
  switch (node.kind()) {
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Func:
      for (const SymNode& child : node.args()) {
        if (sym_has(child, target)) return true;
      }
      return false;
    default: return false;
  }
}

ExactRational poly_eval_exact(const PolyCoeffs& coeffs, const ExactRational& point) {
  // For the coefficients {1, 3, 2} at 2, acc goes 2, 7, 15. With no coefficients the result is 0.
  ExactRational acc = 0;
  for (auto c = coeffs.rbegin(); c != coeffs.rend(); ++c) acc = acc * point + *c;
  return acc;
}

PyResult sym_call(std::string_view name, std::span<const Value> args) {
  const auto* function = module_functions_index.find(name);
  if (function == nullptr) return error_unsupported(text_of("sympy.{}", name));
  // The name goes along because the functions put it into their error messages.
  return function->call(name, args);
}

PyResult sym_expr_call_method(const Value& receiver, std::string_view name, std::span<const Value> args) {
  const auto* method = expr_methods_index.find(name);
  if (method == nullptr) return error_unsupported(text_of("expression method .{}", name));
  return method->call(receiver, args);
}

PyResult poly_call_method(const Value& receiver, std::string_view name, std::span<const Value> args) {
  const Poly& p = value_poly(receiver);
  // The kind of coefficients picks the table before the name is looked up. A method such as eval,
  // known only to the rational table, is therefore refused here with a message that gives the
  // reason.
  if (p.sym_coeffs) {
    const auto* method = symbolic_poly_methods_index.find(name);
    if (method == nullptr) {
      return error_unsupported(text_of("method .{} of a polynomial with irrational coefficients", name));
    }
    return method->call(p, args);
  }
  const auto* method = poly_methods_index.find(name);
  if (method == nullptr) return error_unsupported(text_of("polynomial method .{}", name));
  return method->call(p, args);
}

}  // namespace qo
