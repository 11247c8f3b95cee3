// Evaluates a parsed expression tree with the canonical builders, so the
// result is simplified as it is built. The vocabulary is fixed: the
// constants pi and e, the variables x, y, z, t and the function names of
// one table. Refusals are messages; the first one met, left operand before
// right, is the one reported.
#include <array>
#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/runtime/fraction.h"
#include "symbolic/canonical.h"
#include "symbolic/eval.h"
#include "symbolic/functions.h"
#include "symbolic/sympify_stages.h"

namespace qo {

namespace {

struct FunctionName {
  std::string_view name;
  FuncKind kind;
};

// "sqrt" is not here: it is a power, not a function kind.
constexpr std::array<FunctionName, 18> kFunctionTable = {{
    {"sin", FuncKind::Sin},
    {"cos", FuncKind::Cos},
    {"tan", FuncKind::Tan},
    {"sec", FuncKind::Sec},
    {"csc", FuncKind::Csc},
    {"cot", FuncKind::Cot},
    {"arcsin", FuncKind::Asin},
    {"asin", FuncKind::Asin},
    {"arccos", FuncKind::Acos},
    {"acos", FuncKind::Acos},
    {"arctan", FuncKind::Atan},
    {"atan", FuncKind::Atan},
    {"sinh", FuncKind::Sinh},
    {"cosh", FuncKind::Cosh},
    {"tanh", FuncKind::Tanh},
    {"exp", FuncKind::Exp},
    {"log", FuncKind::Log},
    {"ln", FuncKind::Log},
}};

constexpr double kMaxExponentMagnitude = 64.0;

class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view text) : text_(text) {}

  SymRead build(const SymAst& node) {
    switch (node.kind) {
      case SymAstKind::AstInt: return SymNode::number(ExactRational(node.integer));
      case SymAstKind::AstFloat: return decimal(node.number);
      case SymAstKind::AstConstant:
      case SymAstKind::AstUnsupported: return unsupported();
      case SymAstKind::AstName: return name(node.text);
      case SymAstKind::AstBinary: return binary(node);
      case SymAstKind::AstUnary: return unary(node);
      case SymAstKind::AstCall: return call(node);
    }
    return unsupported();
  }

 private:
  std::string_view text_;

  std::unexpected<std::string> unsupported() const {
    return std::unexpected("unsupported syntax in " + str_repr(text_));
  }

  // A decimal literal means the fraction of the shortest text of its
  // double: 0.1 is 1/10, as a person reading it would expect.
  SymRead decimal(double d) const {
    if (!std::isfinite(d)) return unsupported();
    Result<ExactRational> q = rat_parse_fraction(float_repr(d));
    if (!q) return unsupported();
    return SymNode::number(std::move(*q));
  }

  static SymRead name(const std::string& text) {
    if (text == "pi") return SymNode::pi();
    if (text == "e") return SymNode::e();
    if (text == "x" || text == "y" || text == "z" || text == "t") return SymNode::symbol(text);
    return std::unexpected("unknown name " + str_repr(text) + " (this capability uses " +
                           join_texts({"x", "y", "z", "t"}, ", ") + ")");
  }

  SymRead binary(const SymAst& node) {
    SymRead left = build(*node.children[0]);
    if (!left) return left;
    SymRead right = build(*node.children[1]);
    if (!right) return right;
    switch (node.op) {
      case '+': return sym_add2(std::move(*left), std::move(*right));
      case '-': return sym_sub2(std::move(*left), std::move(*right));
      case '*': return sym_mul2(std::move(*left), std::move(*right));
      case '/':
        if (right->is_number(0)) return std::unexpected(std::string("division by zero in the expression"));
        return sym_div(std::move(*left), std::move(*right));
      default: return power(std::move(*left), std::move(*right));
    }
  }

  // A constant exponent above 64 in size is refused before any exact power
  // is computed; an exponent with a symbol, or without a value, passes.
  static SymRead power(SymNode base, SymNode exponent) {
    std::optional<double> magnitude = sym_const_magnitude(exponent);
    if (magnitude && *magnitude > kMaxExponentMagnitude) {
      return std::unexpected(std::string("exponents are limited to 64 in size"));
    }
    return sym_pow(std::move(base), std::move(exponent));
  }

  SymRead unary(const SymAst& node) {
    SymRead operand = build(*node.children[0]);
    if (!operand || node.op == '+') return operand;
    return sym_neg(std::move(*operand));
  }

  SymRead call(const SymAst& node) {
    if (node.children.size() != 1 || node.keyword_size != 0) return unsupported();
    bool is_sqrt = node.text == "sqrt";
    const FunctionName* entry = nullptr;
    for (const FunctionName& f : kFunctionTable) {
      if (f.name == node.text) entry = &f;
    }
    if (!is_sqrt && entry == nullptr) return unsupported();
    SymRead argument = build(*node.children[0]);
    if (!argument) return argument;
    if (is_sqrt) return sym_sqrt(std::move(*argument));
    return sym_func(entry->kind, std::move(*argument));
  }
};

}  // namespace

SymRead sym_from_ast(const SymAst& node, std::string_view text) { return TreeBuilder(text).build(node); }

}  // namespace qo
