// The primaries of the grammar of a written expression, of which
// expression_parse.cpp reads the sums, terms and powers: a number, with
// the degree after it ("30 degrees"); a list the tokenizer read whole; a
// variable or a constant; and the structures that keep their shape:
// parentheses and tuples, intervals, bars, vectors, roots, logarithms,
// trigonometric functions and function calls, whose arguments are read
// back through the sums they hold. Which words begin a primary is decided
// here, for the grammar and for the readers that ask whether a word before
// "(" is one the grammar reads. A primary that does not read leaves the
// position where it was, and is not tried from that token again.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_grammar.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"

namespace qo {

namespace {

// The letters read as function names when a call follows: "f(x)", "g^-1".
constexpr std::array<std::string_view, 3> kFunctionNames = {"f", "g", "h"};

bool variable_word(const Token& t) { return t.kind == TokenKind::Word && expr_word_in(kExprVariables, t.text); }

// A base written into a word: "log_2" is 2, "log_10" is 10, and the two
// logarithms named with their base, "log2" and "log10". A base too large
// for a double is no base this reader can compute with.
std::optional<double> log_word_base(const Token& t) {
  const std::string_view lower = t.lower;
  if (t.kind != TokenKind::Word || !lower.starts_with("log")) return std::nullopt;
  if (lower == "log2") return 2.0;
  if (lower == "log10") return 10.0;
  if (!lower.starts_with("log_") || lower.size() == 4) return std::nullopt;
  std::string_view digits = lower.substr(4);
  if (!std::all_of(digits.begin(), digits.end(), is_ascii_digit)) return std::nullopt;
  double base = 0;
  if (!decimal_text_to_double(digits, base) || !std::isfinite(base)) return std::nullopt;
  return base;
}

static_assert(std::all_of(kExprVariables.begin(), kExprVariables.end(), expr_may_read_alone));

// The words that begin a primary whatever follows them: variables,
// functions and constants. "e" is read only as a power's base and "f", "g"
// and "h" only as calls, which the parser decides by what follows.
bool word_reads_alone(const Token& t) {
  if (!expr_may_read_alone(t.lower)) return false;
  return variable_word(t) || log_word_base(t) || word_has_class(t.lower, WordClass::ReadsAlone);
}

// A degree after a number: "30 degrees", "30 deg", "30°".
bool is_degree_unit(const Token& t) {
  const std::string_view sign = degree_sign_word(t);
  return lexicon_form(sign.empty() ? std::string_view(t.lower) : sign, WordClass::AngleUnit) == "degree";
}

}  // namespace

bool ExprGrammar::word_starts_primary(size_t ahead) const {
  const Token* t = peek(ahead);
  if (!t || t->kind != TokenKind::Word) return false;
  if (word_reads_alone(*t)) return true;
  if (std::string_view(t->lower) == "e") return next_is("^", ahead + 1);
  return expr_word_in(kFunctionNames, t->lower) && (next_is("(", ahead + 1) || next_is("^", ahead + 1));
}

// A primary that failed to read from this token fails at once; one that
// fails leaves the position where it was.
std::optional<ExprTerm> ExprGrammar::primary() {
  const size_t begin = pos_;
  if (!work_.step() || work_.failed(begin, ExprParseWork::kPrimary)) return std::nullopt;
  std::optional<ExprTerm> out = primary_of_token();
  if (!out) {
    work_.fail(begin, ExprParseWork::kPrimary);
    pos_ = begin;
  }
  return out;
}

std::optional<ExprTerm> ExprGrammar::primary_of_token() {
  const Token* t = peek();
  if (!t) return std::nullopt;
  if (t->kind == TokenKind::Number) return number();
  if (t->kind == TokenKind::List) return list_token();
  if (t->kind == TokenKind::Word) return word_primary();
  if (is_symbol(*t, "(")) return parenthesised();
  if (is_symbol(*t, "[")) return interval();
  if (is_symbol(*t, "|")) return enclosed(Kind::Abs, "|");
  if (is_symbol(*t, "<")) return vector();
  return std::nullopt;
}

// A number followed by "%" is a percentage, which the readers of stated
// numbers take: the expression ends before it.
std::optional<ExprTerm> ExprGrammar::number() {
  if (next_is("%", 1)) return std::nullopt;
  ExprTerm out{tokens_[pos_].value, {}};
  ++pos_;
  const Token* unit = peek();
  if (unit && is_degree_unit(*unit)) {
    ++pos_;
    out.factors.push_back(structure(Kind::Degree, {}, "\u00b0"));
  }
  return out;
}

std::optional<ExprTerm> ExprGrammar::list_token() {
  std::optional<Json> list = ask_parse_list(tokens_[pos_].text);
  if (!list) return std::nullopt;
  ++pos_;
  ExprTerm out;
  out.factors.push_back(list_factor(*list));
  return out;
}

ExprFactor ExprGrammar::list_factor(const Json& list) {
  std::vector<ExprSum> elements;
  for (const Json& item : list.items()) {
    if (item.is_array()) {
      ExprTerm inner;
      inner.factors.push_back(list_factor(item));
      elements.push_back(term_sum(std::move(inner), 0, 0));
      continue;
    }
    double value = 0;
    item.number_as_f64(value);
    elements.push_back(number_sum(value));
  }
  return structure(Kind::List, std::move(elements));
}

std::optional<ExprTerm> ExprGrammar::word_primary() {
  const Token& t = tokens_[pos_];
  if (variable_word(t)) {
    ++pos_;
    ExprFactor f;
    f.name = t.text;
    return factor_term(std::move(f));
  }
  if (t.lower == "pi" || (t.lower == "e" && next_is("^", 1))) {
    ++pos_;
    return factor_term(structure(Kind::Constant, {}, t.lower == "e" ? "e" : "pi"));
  }
  if (t.lower == "sqrt") {
    ++pos_;
    return wrapped(Kind::Root);
  }
  if (word_has_class(t.lower, WordClass::Trigonometric)) {
    ++pos_;
    return function_of(Kind::Func, t.lower, {});
  }
  if (t.lower == "ln") {
    ++pos_;
    return function_of(Kind::Log, "", {expr_sum_of_constant("e")});
  }
  if (auto base = log_word_base(t)) {
    ++pos_;
    return function_of(Kind::Log, "", {number_sum(*base)});
  }
  if (t.lower == "log") return logarithm();
  if (expr_word_in(kFunctionNames, t.lower)) return call();
  return std::nullopt;
}

ExprSum ExprGrammar::expr_sum_of_constant(std::string name) {
  ExprTerm term;
  term.factors.push_back(structure(Kind::Constant, {}, std::move(name)));
  return term_sum(std::move(term), 0, 0);
}

// log(x), log x, log base 2 of x, log base 2 of (3x + 1).
std::optional<ExprTerm> ExprGrammar::logarithm() {
  const size_t begin = pos_;
  ++pos_;
  const Token* t = peek();
  if (t && t->kind == TokenKind::Word && t->lower == "base") {
    ++pos_;
    const Token* base = peek();
    const Token* of = peek(1);
    if (!base || base->kind != TokenKind::Number || !of || !word_has_class(of->lower, WordClass::OfWhat)) {
      pos_ = begin;
      return std::nullopt;
    }
    pos_ += 2;
    return function_of(Kind::Log, "", {number_sum(base->value)});
  }
  return function_of(Kind::Log, "", {number_sum(10.0)});
}

// The argument of a function: in parentheses, or written right after it
// ("sin x", "ln 50", "cos 60 degrees", "sin 2x").
std::optional<ExprTerm> ExprGrammar::function_of(Kind kind, std::string name, std::vector<ExprSum> args) {
  std::optional<ExprSum> argument = next_is("(") ? group() : bare_argument();
  if (!argument) return std::nullopt;
  args.push_back(std::move(*argument));
  return factor_term(structure(kind, std::move(args), std::move(name)));
}

std::optional<ExprSum> ExprGrammar::bare_argument() {
  const size_t begin = pos_;
  ExprTerm t;
  const Token* first = peek();
  if (!first || (first->kind != TokenKind::Number && !word_starts_primary(0))) return std::nullopt;
  if (!factor_into(t)) return std::nullopt;
  while (true) {
    const Token* next = peek();
    if (!next || next->kind != TokenKind::Word || !variable_word(*next) || next->space_before) break;
    if (!factor_into(t)) break;
  }
  return term_sum(std::move(t), begin, pos_);
}

// f(x), g(f(2)), f^-1(9).
std::optional<ExprTerm> ExprGrammar::call() {
  const size_t begin = pos_;
  std::string name = tokens_[pos_].lower;
  ++pos_;
  if (next_is("^") && next_is("-", 1) && peek(2) && peek(2)->kind == TokenKind::Number && peek(2)->value == 1.0) {
    name += "^-1";
    pos_ += 3;
  }
  std::optional<ExprSum> argument = next_is("(") ? group() : std::nullopt;
  if (!argument) {
    pos_ = begin;
    return std::nullopt;
  }
  return factor_term(structure(Kind::Call, args_of(std::move(*argument)), std::move(name)));
}

std::optional<ExprTerm> ExprGrammar::wrapped(Kind kind) {
  std::optional<ExprSum> inner = next_is("(") ? group() : bare_argument();
  if (!inner) return std::nullopt;
  return factor_term(structure(kind, args_of(std::move(*inner))));
}

// "(" sum ")", its inside alone.
std::optional<ExprSum> ExprGrammar::group() {
  const size_t begin = pos_;
  if (work_.failed(begin, ExprParseWork::kGroup)) return std::nullopt;
  ++pos_;
  std::optional<ExprSum> inner = sum();
  if (!inner || !next_is(")")) {
    work_.fail(begin, ExprParseWork::kGroup);
    pos_ = begin;
    return std::nullopt;
  }
  ++pos_;
  return inner;
}

// (sum), or a tuple (sum, sum, ...) such as (4, 60 degrees).
std::optional<ExprTerm> ExprGrammar::parenthesised() {
  const size_t begin = pos_;
  ++pos_;
  std::vector<ExprSum> items;
  while (true) {
    std::optional<ExprSum> item = sum();
    if (!item) break;
    items.push_back(std::move(*item));
    if (!next_is(",")) break;
    ++pos_;
  }
  if (items.empty() || !next_is(")")) {
    pos_ = begin;
    return std::nullopt;
  }
  ++pos_;
  if (items.size() == 1) return factor_term(structure(Kind::Group, std::move(items)));
  return factor_term(structure(Kind::List, std::move(items)));
}

// [a, b) or [a, b] when the tokenizer did not make it a list.
std::optional<ExprTerm> ExprGrammar::interval() {
  const size_t begin = pos_;
  ++pos_;
  std::optional<ExprSum> low = sum();
  if (!low || !next_is(",")) {
    pos_ = begin;
    return std::nullopt;
  }
  ++pos_;
  std::optional<ExprSum> high = sum();
  if (!high || (!next_is(")") && !next_is("]"))) {
    pos_ = begin;
    return std::nullopt;
  }
  std::string brackets = "[" + tokens_[pos_].text;
  ++pos_;
  return factor_term(structure(Kind::Interval, args_of(std::move(*low), std::move(*high)), std::move(brackets)));
}

std::optional<ExprTerm> ExprGrammar::enclosed(Kind kind, std::string_view close) {
  const size_t begin = pos_;
  ++pos_;
  std::optional<ExprSum> inner = sum();
  if (!inner || !next_is(close)) {
    pos_ = begin;
    return std::nullopt;
  }
  ++pos_;
  return factor_term(structure(kind, args_of(std::move(*inner))));
}

// <3, 4>: a vector, only when it closes.
std::optional<ExprTerm> ExprGrammar::vector() {
  const size_t begin = pos_;
  ++pos_;
  std::vector<ExprSum> items;
  while (peek() && peek()->kind == TokenKind::Number) {
    items.push_back(number_sum(peek()->value));
    ++pos_;
    if (!next_is(",")) break;
    ++pos_;
  }
  if (items.size() < 2 || !next_is(">")) {
    pos_ = begin;
    return std::nullopt;
  }
  ++pos_;
  return factor_term(structure(Kind::List, std::move(items)));
}

bool expr_reads_call_word(const Token& word) {
  return word.kind == TokenKind::Word && (word_reads_alone(word) || expr_word_in(kFunctionNames, word.lower));
}

bool expr_factor_word(const Token& word) {
  return variable_word(word) || (word.kind == TokenKind::Word && (word.lower == "pi" || word.lower == "e"));
}

}  // namespace qo
