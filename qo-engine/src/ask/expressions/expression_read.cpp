// Reading the expressions written in a question into their normal form.
//
// The grammar (expression_parse.cpp) reads one expression at a time; this
// reader finds where expressions begin, splits "x-y" (one word token) into
// x minus y, and makes of what the grammar reads what a question means by
// it: a side that is one parenthesised sum is that sum, "g(x) = ..." and
// "y = ..." define a function, and a lone number or variable is no
// expression. The reader never fails: a text that holds no expression gives
// none.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;

// A list written right after a word ("C(10, 3)") holds that word's
// arguments, not a point.
bool can_start(std::span<const Token> tokens, size_t p) {
  const Token& t = tokens[p];
  if (t.kind == TokenKind::List) return t.space_before || p == 0 || tokens[p - 1].kind != TokenKind::Word;
  if (t.kind == TokenKind::Number || t.kind == TokenKind::Word) return true;
  static constexpr std::array<std::string_view, 6> kOpeners = {"(", "[", "|", "-", "+", "<"};
  return t.kind == TokenKind::Symbol && expr_word_in(kOpeners, t.text);
}

// One side that is a parenthesised sum alone stands for that sum.
void unwrap_group(ExprSum& side) {
  if (side.terms.size() != 1 || side.terms[0].coef != 1.0 || side.terms[0].factors.size() != 1) return;
  ExprFactor& f = side.terms[0].factors[0];
  if (f.kind != Kind::Group) return;
  ExprSum inner = std::move(f.args[0]);
  side = std::move(inner);
}

bool is_lone(const ExprSum& side, Kind kind) {
  return side.terms.size() == 1 && side.terms[0].coef == 1.0 && side.terms[0].factors.size() == 1 &&
         side.terms[0].factors[0].kind == kind;
}

bool mentions_variable(const ExprSum& sum, std::string_view name);

bool factor_mentions(const ExprFactor& f, std::string_view name) {
  if (f.kind == Kind::Var) return f.name == name;
  return std::any_of(f.args.begin(), f.args.end(), [&](const ExprSum& s) { return mentions_variable(s, name); });
}

bool mentions_variable(const ExprSum& sum, std::string_view name) {
  return std::any_of(sum.terms.begin(), sum.terms.end(), [&](const ExprTerm& t) {
    return std::any_of(t.factors.begin(), t.factors.end(),
                       [&](const ExprFactor& f) { return factor_mentions(f, name); });
  });
}

// "g(x) = ..." and "y = ..." define a function by their right side; "z = 3 -
// 4i" and "u = ..." only name what follows.
void read_definition(WrittenExpr& expr) {
  if (expr.relations.size() != 1 || expr.relations[0] != "=") return;
  const ExprSum& left = expr.sides[0];
  std::string name;
  if (is_lone(left, Kind::Call) && left.terms[0].factors[0].name.size() == 1) {
    const ExprSum& argument = left.terms[0].factors[0].args[0];
    if (argument.terms.size() != 1 || argument.terms[0].coef != 1.0 || argument.terms[0].factors.size() != 1 ||
        argument.terms[0].factors[0].kind != Kind::Var)
      return;
    name = left.terms[0].factors[0].name;
  } else if (is_lone(left, Kind::Var) && left.terms[0].factors[0].power == 1) {
    const std::string& letter = left.terms[0].factors[0].name;
    if (letter == "y" && !mentions_variable(expr.sides[1], "y")) name = "f";
    if (letter == "z" && mentions_variable(expr.sides[1], "i")) name = "f";
  }
  if (name.empty()) return;
  expr.defines = name;
  expr.sides.erase(expr.sides.begin());
  expr.relations.clear();
}

// A lone number (with a degree sign) or a lone variable is no expression.
bool is_trivial(const WrittenExpr& expr) {
  if (expr.sides.size() != 1 || !expr.defines.empty()) return false;
  const ExprSum& s = expr.sides[0];
  if (s.terms.size() != 1) return false;
  const ExprTerm& t = s.terms[0];
  if (t.factors.empty()) return true;
  if (t.factors.size() != 1) return false;
  const ExprFactor& f = t.factors[0];
  return f.kind == Kind::Degree || (f.kind == Kind::Var && t.coef == 1.0 && f.power == 1);
}

double factor_value(const ExprFactor& f) {
  switch (f.kind) {
    case Kind::Constant: return f.name == "e" ? std::numbers::e : std::numbers::pi;
    case Kind::Degree: return 1.0;
    case Kind::Group: return expr_constant_value(f.args[0]);
    case Kind::Abs: return std::fabs(expr_constant_value(f.args[0]));
    case Kind::Root: return std::sqrt(expr_constant_value(f.args[0]));
    case Kind::Log: return std::log(expr_constant_value(f.args[1])) / std::log(expr_constant_value(f.args[0]));
    case Kind::Power: return std::pow(expr_constant_value(f.args[0]), expr_constant_value(f.args[1]));
    case Kind::Recip: return 1.0 / expr_constant_value(f.args[0]);
    case Kind::Frac: return expr_constant_value(f.args[0]) / expr_constant_value(f.args[1]);
    default: return std::nan("");
  }
}

bool factor_uses_pi(const ExprFactor& f) {
  if (f.kind == Kind::Constant) return f.name == "pi";
  return std::any_of(f.args.begin(), f.args.end(), expr_uses_pi);
}

// Whether a word token is variables joined by hyphens: "x-y".
bool is_variable_word_run(const Token& t) {
  if (t.kind != TokenKind::Word || t.lower.find('-') == std::string::npos) return false;
  const std::vector<std::string_view> parts = ask_split_dashes(t.lower);
  return std::all_of(parts.begin(), parts.end(), [](std::string_view p) { return expr_word_in(kExprVariables, p); });
}

// "x-y" is one word token (a hyphen before a letter continues a word); in an
// expression it is x minus y. The split tokens keep the position of the
// token they come from.
std::vector<Token> split_variable_words(std::span<const Token> tokens, std::vector<size_t>& origin) {
  std::vector<Token> out;
  out.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (!is_variable_word_run(t)) {
      out.push_back(t);
      origin.push_back(i);
      continue;
    }
    const std::vector<std::string_view> parts = ask_split_dashes(t.lower);
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) {
        out.push_back({"-", "-", std::nan(""), 0, TokenKind::Symbol});
        origin.push_back(i);
      }
      out.push_back({std::string(parts[k]), std::string(parts[k]), std::nan(""), k == 0 ? t.space_before : uint8_t{0},
                     TokenKind::Word});
      origin.push_back(i);
    }
  }
  return out;
}

void sum_to_question_positions(ExprSum& sum, const std::vector<size_t>& origin);

size_t question_end(size_t end, const std::vector<size_t>& origin) { return end == 0 ? 0 : origin[end - 1] + 1; }

void sum_to_question_positions(ExprSum& sum, const std::vector<size_t>& origin) {
  if (sum.end > sum.begin) {
    sum.begin = origin[sum.begin];
    sum.end = question_end(sum.end, origin);
  }
  for (ExprTerm& t : sum.terms) {
    for (ExprFactor& f : t.factors) {
      for (ExprSum& arg : f.args) sum_to_question_positions(arg, origin);
    }
  }
}

void to_question_positions(WrittenExpr& expr, const std::vector<size_t>& origin) {
  expr.begin = origin[expr.begin];
  expr.end = question_end(expr.end, origin);
  for (ExprSum& side : expr.sides) sum_to_question_positions(side, origin);
}

}  // namespace

bool expr_states_relation(const WrittenExpr& expr) {
  if (expr.relations.empty() && expr.defines.empty()) return false;
  return std::any_of(expr.sides.begin(), expr.sides.end(), [](const ExprSum& side) {
    return std::any_of(kExprVariables.begin(), kExprVariables.end(),
                       [&](std::string_view name) { return mentions_variable(side, name); });
  });
}

double expr_constant_value(const ExprSum& sum) {
  double total = 0.0;
  for (const ExprTerm& t : sum.terms) {
    double product = t.coef;
    for (const ExprFactor& f : t.factors) product *= factor_value(f);
    total += product;
  }
  return total;
}

bool expr_uses_pi(const ExprSum& sum) {
  return std::any_of(sum.terms.begin(), sum.terms.end(),
                     [](const ExprTerm& t) { return std::any_of(t.factors.begin(), t.factors.end(), factor_uses_pi); });
}

std::vector<WrittenExpr> read_written_expressions(std::span<const Token> tokens, const std::vector<bool>& skip,
                                                  ExprSteps* steps) {
  // Most questions write no "x-y": their tokens are read where they are,
  // each at its own position.
  const bool splits = std::any_of(tokens.begin(), tokens.end(), is_variable_word_run);
  std::vector<size_t> origin;
  std::vector<Token> split;
  std::vector<bool> split_skip;
  if (splits) {
    split = split_variable_words(tokens, origin);
    for (size_t i = 0; i < origin.size() && !skip.empty(); ++i) split_skip.push_back(skip[origin[i]]);
  }
  const std::span<const Token> read = splits ? std::span<const Token>(split) : tokens;
  const std::vector<bool>& read_skip = splits ? split_skip : skip;
  ExprSteps own_steps;
  ExprSteps& taken = steps ? *steps : own_steps;
  ExprParseWork work(read.size(), taken);
  std::vector<WrittenExpr> found;
  std::optional<RelationTail> before;
  for (size_t p = 0; p < read.size() && !work.spent();) {
    if ((!read_skip.empty() && read_skip[p]) || !can_start(read, p)) {
      ++p;
      continue;
    }
    size_t end = p;
    std::optional<WrittenExpr> expr = expr_parse(read, read_skip, end, work);
    if (!expr) {
      ++p;
      continue;
    }
    expr->split_unsaid = expr_split_unsaid(read, read_skip, before, *expr, taken);
    before = expr_relation_tail(*expr);
    p = end;
    for (ExprSum& side : expr->sides) unwrap_group(side);
    read_definition(*expr);
    if (is_trivial(*expr)) continue;
    if (splits) to_question_positions(*expr, origin);
    found.push_back(std::move(*expr));
  }
  return found;
}

void expr_add_letters(const ExprSum& sum, std::vector<std::string>& letters) {
  for (const ExprTerm& term : sum.terms) {
    for (const ExprFactor& factor : term.factors) {
      if (factor.kind == ExprFactor::Kind::Var && factor.name != "i") letters.push_back(factor.name);
      for (const ExprSum& arg : factor.args) expr_add_letters(arg, letters);
    }
  }
}

bool expr_holds_token(const std::vector<WrittenExpr>& written, size_t i) {
  return std::any_of(written.begin(), written.end(), [i](const WrittenExpr& e) { return e.begin <= i && i < e.end; });
}

}  // namespace qo
