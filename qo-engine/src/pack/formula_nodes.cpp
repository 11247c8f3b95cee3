// The pack's formula trees, read from their JSON nodes: numbers, the
// constants e and pi, rationals, complex numbers, symbols, sums, products,
// powers and calls of the functions a formula may call (LambertW with its
// branch). A node that is not understood ends the read with a fixed
// message naming what was wrong; a number that is not finite is refused.
#include <cmath>

#include "qo/base/num.h"
#include "qo/pack/pack.h"

namespace qo {

namespace {

// Reading is a mutual recursion: expr_from_node picks a reader by the key it finds, and the list,
// power and call readers send their arrays through expr_from_node_list, which calls expr_from_node
// for each element. Children are therefore complete before their parent is built. Read carries
// either the result or the first failure's message, which each level hands up unchanged.
template <typename T>
using Read = std::expected<T, std::string>;

// A JSON number whose text reads as a finite double.
std::optional<double> finite_number(const Json* value) {
  // Takes a pointer so that the result of a find can be passed straight in: an absent member
  // counts as not a number.
  double x = 0;
  if (value == nullptr || !value->number_as_f64(x) || !std::isfinite(x)) return std::nullopt;
  return x;
}

struct FunctionName {
  std::string_view name;
  ExprFn fn;
};

// Matching is exact, capitals included. LambertWLower has no name of its own here; lambert_branch
// selects it from the call's second argument.
constexpr FunctionName kFunctionNames[] = {
    {"sin", ExprFn::Sin},   {"cos", ExprFn::Cos},     {"tan", ExprFn::Tan},           {"asin", ExprFn::Asin},
    {"acos", ExprFn::Acos}, {"atan", ExprFn::Atan},   {"exp", ExprFn::Exp},           {"expm1", ExprFn::Expm1},
    {"log", ExprFn::Log},   {"log1p", ExprFn::Log1p}, {"Abs", ExprFn::Abs},           {"sinh", ExprFn::Sinh},
    {"cosh", ExprFn::Cosh}, {"tanh", ExprFn::Tanh},   {"LambertW", ExprFn::LambertW},
};

std::optional<ExprFn> function_by_name(std::string_view name) {
  for (const auto& entry : kFunctionNames) {
    if (entry.name == name) return entry.fn;
  }
  return std::nullopt;
}

ExprNode leaf(ExprNode::Type type, double a, double b = 0) {
  ExprNode node;
  node.type = type;
  node.a = a;
  node.b = b;
  return node;
}

ExprNode branch(ExprNode::Type type, std::vector<ExprNode> children) {
  ExprNode node;
  node.type = type;
  node.children = std::move(children);
  return node;
}

// A missing, non-numeric or non-finite element gives the fallback instead of a failure, so {"q":
// [3]} reads as 3/1 and {"c": [2]} as 2 + 0i.
double array_number_or(const Json& array, size_t index, double fallback) {
  if (index >= array.items().size()) return fallback;
  return finite_number(&array.items()[index]).value_or(fallback);
}

// The constant becomes an ordinary Number leaf, so the tree does not record that it came from a
// name.
Read<ExprNode> constant_node(const std::string& name) {
  if (name == "e") return leaf(ExprNode::Type::Number, 2.718281828459045);
  if (name == "pi") return leaf(ExprNode::Type::Number, 3.141592653589793);
  return std::unexpected("unknown constant " + name);
}

Read<ExprNode> list_node(ExprNode::Type type, const Json& list) {
  if (!list.is_array()) return std::unexpected("bad list");
  auto children = expr_from_node_list(list.items());
  if (!children) return std::unexpected(children.error());
  return branch(type, std::move(*children));
}

// Every element is read, so a bad one anywhere fails the node, but only the last two become base
// and exponent: [x, y, 2] gives y^2.
Read<ExprNode> power_node(const Json& list) {
  if (!list.is_array()) return std::unexpected("bad list");
  auto children = expr_from_node_list(list.items());
  if (!children) return std::unexpected(children.error());
  if (children->size() < 2) return std::unexpected("bad power");
  std::vector<ExprNode> pair;
  pair.push_back(std::move((*children)[children->size() - 2]));
  pair.push_back(std::move(children->back()));
  return branch(ExprNode::Type::Power, std::move(pair));
}

// A double in plain decimal notation, never with an exponent: "1", "-2", "0.5".
std::string plain_decimal_text(double x) {
  if (!std::isfinite(x)) return float_repr(x);
  // Also catches negative zero, which would otherwise get a minus sign.
  if (x == 0) return "0";
  ShortestDigits sd = shortest_digits(x);
  std::string out = x < 0 ? "-" : "";
  // For 0.05 the digits are "5" and the exponent -2, so point is -1 and one zero goes after "0.".
  // For 1200 the digits "12" with point 4 are padded by two zeros, and for 2.5 point 1 splits
  // "25".
  int point = sd.exponent + 1;  // digits before the decimal point
  if (point <= 0) return out + "0." + std::string(-point, '0') + sd.digits;
  if (static_cast<size_t>(point) >= sd.digits.size())
    return out + sd.digits + std::string(point - sd.digits.size(), '0');
  return out + sd.digits.substr(0, point) + "." + sd.digits.substr(point);
}

Read<ExprFn> lambert_branch(const Json& args) {
  if (!args.is_array() || args.items().empty() || args.items().size() > 2)
    return std::unexpected("bad LambertW arguments");
  if (args.items().size() == 1) return ExprFn::LambertW;
  // The branch must be a literal {"n": k} node; it is read raw, so a rational or a named constant
  // is refused here.
  const Json* branch_number = args.items()[1].find("n");
  double k = 0;
  if (branch_number == nullptr || !branch_number->number_as_f64(k)) return std::unexpected("bad LambertW branch");
  if (k == 0) return ExprFn::LambertW;
  if (k == -1) return ExprFn::LambertWLower;
  return std::unexpected("unsupported LambertW branch " + plain_decimal_text(k));
}

Read<ExprNode> call_node(const Json& name, const Json& args) {
  // A name that is not a string becomes empty, matches no table entry and fails as unsupported.
  std::string fn_name = name.is_string() ? name.text() : std::string();
  std::optional<ExprFn> fn = function_by_name(fn_name);
  if (!fn) return std::unexpected("unsupported function " + fn_name);
  if (*fn == ExprFn::LambertW) {
    auto chosen = lambert_branch(args);
    if (!chosen) return std::unexpected(chosen.error());
    fn = *chosen;
  }
  // The branch number of a two-argument LambertW stays in the tree as a second child; evaluation
  // reads only the first, the branch being held in fn.
  auto node = list_node(ExprNode::Type::Call, args);
  if (!node) return node;
  node->fn = *fn;
  return node;
}

}  // namespace

Read<ExprNode> expr_from_node(const Json& node) {
  if (!node.is_object()) return std::unexpected("an expression node must be an object");
  if (const Json* n = node.find("n")) {
    auto x = finite_number(n);
    if (!x) return std::unexpected("bad number");
    return leaf(ExprNode::Type::Number, *x);
  }
  // A "k" or "q" of the wrong JSON type falls through to the later keys, whereas a bad "n", "c" or
  // "s" fails at once.
  if (const Json* k = node.find("k"); k != nullptr && k->is_string()) return constant_node(k->text());
  // Numerator and denominator stay undivided, because eval_power recognises the exponent 1/3 by a
  // == 1 and b == 3 and then takes an exact cube root.
  if (const Json* q = node.find("q"); q != nullptr && q->is_array())
    return leaf(ExprNode::Type::Rational, array_number_or(*q, 0, 0), array_number_or(*q, 1, 1));
  if (const Json* c = node.find("c")) {
    if (!c->is_array()) return std::unexpected("bad complex");
    return leaf(ExprNode::Type::Complex, array_number_or(*c, 0, 0), array_number_or(*c, 1, 0));
  }
  if (const Json* s = node.find("s")) {
    if (!s->is_string()) return std::unexpected("bad symbol");
    // The name is not checked here; one without a binding fails only when the tree is evaluated.
    ExprNode var = leaf(ExprNode::Type::Var, 0);
    var.name = s->text();
    return var;
  }
  if (const Json* sum = node.find("+")) return list_node(ExprNode::Type::Sum, *sum);
  if (const Json* product = node.find("*")) return list_node(ExprNode::Type::Product, *product);
  if (const Json* power = node.find("^")) return power_node(*power);
  const Json* f = node.find("f");
  const Json* a = node.find("a");
  if (f != nullptr && a != nullptr) return call_node(*f, *a);
  return std::unexpected("unknown expression node");
}

// Keeps the order of the nodes and stops at the first bad one, dropping those already read. An
// empty list succeeds with no children.
Read<std::vector<ExprNode>> expr_from_node_list(const std::vector<Json>& nodes) {
  std::vector<ExprNode> out;
  out.reserve(nodes.size());
  for (const auto& node : nodes) {
    auto read = expr_from_node(node);
    if (!read) return std::unexpected(read.error());
    out.push_back(std::move(*read));
  }
  return out;
}

}  // namespace qo
