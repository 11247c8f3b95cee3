// The grammar of a written expression, read by recursive descent over a
// question's tokens: sums of terms, terms of factors (written "*", "/", "÷"
// or side by side, as in "2x" and "3(x + 1)"), powers, and the structures
// that keep their shape (parentheses, bars, roots, logarithms,
// trigonometric functions, function calls, lists and intervals). Signs are
// read at the sum, whatever the tokenizer made of them: the number token
// "-4" after a term reads as "- 4", so spacing never changes a reading.
// Numbers multiply into their term's coefficient and like terms merge, so
// "x - 5x + 6" is x with -4 and 6; nothing else is simplified. The parser
// never fails: an expression ends at the first token it cannot take.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;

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

ExprSum number_sum(double value) {
  ExprSum sum;
  sum.terms.push_back({value, {}});
  return sum;
}

bool is_monomial(const ExprTerm& term) {
  return std::all_of(term.factors.begin(), term.factors.end(), [](const ExprFactor& f) { return f.kind == Kind::Var; });
}

bool is_number(const ExprSum& sum) { return sum.terms.size() == 1 && sum.terms[0].factors.empty(); }

bool same_factors(const std::vector<ExprFactor>& a, const std::vector<ExprFactor>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != Kind::Var || b[i].kind != Kind::Var || a[i].name != b[i].name || a[i].power != b[i].power)
      return false;
  }
  return true;
}

// Adds a term to a sum, merging it with a like monomial term.
void add_term(ExprSum& sum, ExprTerm term) {
  if (is_monomial(term)) {
    for (ExprTerm& t : sum.terms) {
      if (is_monomial(t) && same_factors(t.factors, term.factors)) {
        t.coef += term.coef;
        return;
      }
    }
  }
  sum.terms.push_back(std::move(term));
}

// Multiplies a factor into a term: variables merge into one sorted power
// product ahead of the structured factors, which keep their written order.
void multiply_factor(ExprTerm& term, ExprFactor factor) {
  if (factor.kind != Kind::Var) {
    term.factors.push_back(std::move(factor));
    return;
  }
  for (ExprFactor& f : term.factors) {
    if (f.kind == Kind::Var && f.name == factor.name) {
      f.power += factor.power;
      return;
    }
  }
  auto at = std::find_if(term.factors.begin(), term.factors.end(),
                         [&](const ExprFactor& f) { return f.kind != Kind::Var || f.name > factor.name; });
  term.factors.insert(at, std::move(factor));
}

ExprFactor structure(Kind kind, std::vector<ExprSum> args, std::string name = {}) {
  ExprFactor f;
  f.kind = kind;
  f.name = std::move(name);
  f.args = std::move(args);
  return f;
}

// A structure's arguments and a term of one factor, moved in: a braced list
// copies what it lists, and with it all that is nested inside, so that every
// level of "x^x^x^..." or "((((x))))" copied all the levels below it.
std::vector<ExprSum> args_of(ExprSum first) {
  std::vector<ExprSum> args;
  args.push_back(std::move(first));
  return args;
}

std::vector<ExprSum> args_of(ExprSum first, ExprSum second) {
  std::vector<ExprSum> args = args_of(std::move(first));
  args.push_back(std::move(second));
  return args;
}

ExprTerm factor_term(ExprFactor factor) {
  ExprTerm term;
  term.factors.push_back(std::move(factor));
  return term;
}

ExprSum term_sum(ExprTerm term, size_t begin, size_t end) {
  ExprSum sum;
  sum.terms.push_back(std::move(term));
  sum.begin = begin;
  sum.end = end;
  return sum;
}

class Parser {
 public:
  Parser(std::span<const Token> tokens, const std::vector<bool>& skip, size_t pos, ExprParseWork& work)
      : tokens_(tokens), skip_(skip), pos_(pos), work_(work) {}

  size_t pos() const { return pos_; }
  // Whether a written expression can begin here: one that begins with a
  // word begins with a primary of that word, and most words begin none.
  bool may_begin() const {
    const Token* t = peek();
    return t && (t->kind != TokenKind::Word || word_starts_primary(0));
  }

  std::optional<WrittenExpr> written() {
    const size_t begin = pos_;
    std::optional<ExprSum> first = sum();
    if (!first) return std::nullopt;
    WrittenExpr expr;
    expr.sides.push_back(std::move(*first));
    while (true) {
      const size_t before = pos_;
      std::optional<std::string> op = relation();
      if (!op) break;
      std::optional<ExprSum> side = sum();
      if (!side) {
        pos_ = before;
        break;
      }
      expr.relations.push_back(*op);
      expr.sides.push_back(std::move(*side));
    }
    expr.begin = begin;
    expr.end = pos_;
    expr.division_unsaid = std::any_of(unsaid_divisions_.begin(), unsaid_divisions_.end(),
                                       [&](size_t at) { return begin <= at && at < pos_; });
    return expr;
  }

 private:
  std::span<const Token> tokens_;
  const std::vector<bool>& skip_;
  size_t pos_;
  ExprParseWork& work_;
  // Where a factor written close after a divisor was read into a quotient
  // whose numerator holds a letter or a bracket ("x/2x").
  std::vector<size_t> unsaid_divisions_;

  const Token* peek(size_t ahead = 0) const {
    const size_t at = pos_ + ahead;
    if (at >= tokens_.size() || (!skip_.empty() && skip_[at])) return nullptr;
    return &tokens_[at];
  }
  bool next_is(std::string_view symbol, size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && is_symbol(*t, symbol);
  }

  std::optional<std::string> relation() {
    const Token* t = peek();
    if (!t) return std::nullopt;
    if (t->kind == TokenKind::Word && t->lower == "equals") {
      ++pos_;
      return "=";
    }
    if (t->kind != TokenKind::Symbol || (t->text != "=" && t->text != "<" && t->text != ">")) return std::nullopt;
    std::string op = t->text;
    ++pos_;
    // "==" states the equation "=" does, as a programmer writes it.
    if (next_is("=") && !tokens_[pos_].space_before) {
      if (op != "=") op += "=";
      ++pos_;
    }
    return op;
  }

  // A sum; signs before terms, whether written as symbols or inside a
  // number token, give the term its sign.
  std::optional<ExprSum> sum() {
    ExprSum out;
    out.begin = pos_;
    for (bool first = true;; first = false) {
      const size_t before = pos_;
      double sign = 1.0;
      if (next_is("+") || next_is("-")) {
        sign = next_is("-") ? -1.0 : 1.0;
        ++pos_;
      } else if (!first && !signed_number_next()) {
        break;
      }
      std::optional<ExprTerm> t = term();
      if (!t) {
        pos_ = before;
        break;
      }
      t->coef *= sign;
      add_term(out, std::move(*t));
    }
    if (out.terms.empty()) return std::nullopt;
    out.end = pos_;
    return out;
  }

  bool signed_number_next() const {
    const Token* t = peek();
    return t && t->kind == TokenKind::Number && (t->text.front() == '-' || t->text.front() == '+');
  }

  std::optional<ExprTerm> term() {
    ExprTerm out;
    if (!factor_into(out)) return std::nullopt;
    bool divided_letters = false;  // the last step divided a numerator with a letter or a bracket
    while (true) {
      const size_t before = pos_;
      if (next_is("*")) {
        ++pos_;
        if (!factor_into(out)) {
          pos_ = before;
          break;
        }
        divided_letters = false;
      } else if (next_is("/")) {
        const bool letters = !out.factors.empty();
        ++pos_;
        if (!divide(out)) {
          pos_ = before;
          break;
        }
        divided_letters = letters;
      } else if (!implicit_factor_next() || !factor_into(out)) {
        pos_ = before;
        break;
      } else {
        if (divided_letters && !tokens_[before].space_before) unsaid_divisions_.push_back(before);
        divided_letters = false;
      }
    }
    return out;
  }

  // Written side by side: "2x", "3(x + 1)", "2sin(x)", "(x + 3)(x - 5)".
  bool implicit_factor_next() const {
    const Token* t = peek();
    if (!t) return false;
    if (t->kind == TokenKind::Word) return word_starts_primary(0);
    return is_symbol(*t, "(");
  }

  bool word_starts_primary(size_t ahead) const {
    const Token* t = peek(ahead);
    if (!t || t->kind != TokenKind::Word) return false;
    if (word_reads_alone(*t)) return true;
    if (std::string_view(t->lower) == "e") return next_is("^", ahead + 1);
    return expr_word_in(kFunctionNames, t->lower) && (next_is("(", ahead + 1) || next_is("^", ahead + 1));
  }

  bool divide(ExprTerm& numerator) {
    std::optional<ExprSum> denominator = power_operand();
    if (!denominator) return false;
    if (numerator.factors.empty() && is_number(*denominator)) {
      ExprSum top = number_sum(std::fabs(numerator.coef));
      numerator.coef = std::signbit(numerator.coef) ? -1.0 : 1.0;
      numerator.factors.push_back(structure(Kind::Frac, args_of(std::move(top), std::move(*denominator))));
      return true;
    }
    multiply_factor(numerator, structure(Kind::Recip, args_of(std::move(*denominator))));
    return true;
  }

  // A primary and its powers, as one sum: the operand of "/" and of "^".
  std::optional<ExprSum> power_operand() {
    const size_t begin = pos_;
    ExprTerm t;
    double sign = 1.0;
    if (next_is("-")) {
      sign = -1.0;
      ++pos_;
    }
    if (!factor_into(t)) {
      pos_ = begin;
      return std::nullopt;
    }
    t.coef *= sign;
    return term_sum(std::move(t), begin, pos_);
  }

  bool factor_into(ExprTerm& out) {
    const size_t begin = pos_;
    const Token* first = peek();
    std::optional<ExprTerm> base = primary();
    if (!base) return false;
    // A sign the tokenizer wrote into the number before a power is the
    // power's: -2^x is -(2^x), never (-2)^x.
    double sign = 1.0;
    const bool signed_number = first->kind == TokenKind::Number && (first->text[0] == '-' || first->text[0] == '+');
    if (signed_number && next_is("^") && base->factors.empty()) {
      sign = std::signbit(base->coef) ? -1.0 : 1.0;
      base->coef = std::fabs(base->coef);
    }
    while (next_is("^")) {
      const size_t before = pos_;
      ++pos_;
      std::optional<ExprSum> exponent = power_operand();
      if (!exponent) {
        pos_ = before;
        break;
      }
      base = raise(std::move(*base), std::move(*exponent), begin);
    }
    out.coef *= sign * base->coef;
    for (ExprFactor& f : base->factors) multiply_factor(out, std::move(f));
    return true;
  }

  ExprTerm raise(ExprTerm base, ExprSum exponent, size_t begin) {
    const bool whole = is_number(exponent) && exponent.terms[0].coef == std::floor(exponent.terms[0].coef) &&
                       std::fabs(exponent.terms[0].coef) <= 64;
    if (whole && base.coef == 1.0 && base.factors.size() == 1 && base.factors[0].kind == Kind::Var) {
      base.factors[0].power *= static_cast<int>(exponent.terms[0].coef);
      return base;
    }
    const size_t base_end = exponent.begin - 1;
    return factor_term(
        structure(Kind::Power, args_of(term_sum(std::move(base), begin, base_end), std::move(exponent))));
  }

  // A primary that failed to read from this token fails at once; one that
  // fails leaves the position where it was.
  std::optional<ExprTerm> primary() {
    const size_t begin = pos_;
    if (!work_.step() || work_.failed(begin, ExprParseWork::kPrimary)) return std::nullopt;
    std::optional<ExprTerm> out = primary_of_token();
    if (!out) {
      work_.fail(begin, ExprParseWork::kPrimary);
      pos_ = begin;
    }
    return out;
  }

  std::optional<ExprTerm> primary_of_token() {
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
  std::optional<ExprTerm> number() {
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

  std::optional<ExprTerm> list_token() {
    std::optional<Json> list = ask_parse_list(tokens_[pos_].text);
    if (!list) return std::nullopt;
    ++pos_;
    ExprTerm out;
    out.factors.push_back(list_factor(*list));
    return out;
  }

  static ExprFactor list_factor(const Json& list) {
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

  std::optional<ExprTerm> word_primary() {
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

  static ExprSum expr_sum_of_constant(std::string name) {
    ExprTerm term;
    term.factors.push_back(structure(Kind::Constant, {}, std::move(name)));
    return term_sum(std::move(term), 0, 0);
  }

  // log(x), log x, log base 2 of x, log base 2 of (3x + 1).
  std::optional<ExprTerm> logarithm() {
    const size_t begin = pos_;
    ++pos_;
    const Token* t = peek();
    if (t && t->kind == TokenKind::Word && t->lower == "base") {
      ++pos_;
      const Token* base = peek();
      const Token* of = peek(1);
      if (!base || base->kind != TokenKind::Number || !of || of->lower != "of") {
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
  std::optional<ExprTerm> function_of(Kind kind, std::string name, std::vector<ExprSum> args) {
    std::optional<ExprSum> argument = next_is("(") ? group() : bare_argument();
    if (!argument) return std::nullopt;
    args.push_back(std::move(*argument));
    return factor_term(structure(kind, std::move(args), std::move(name)));
  }

  std::optional<ExprSum> bare_argument() {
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
  std::optional<ExprTerm> call() {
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

  std::optional<ExprTerm> wrapped(Kind kind) {
    std::optional<ExprSum> inner = next_is("(") ? group() : bare_argument();
    if (!inner) return std::nullopt;
    return factor_term(structure(kind, args_of(std::move(*inner))));
  }

  // "(" sum ")", its inside alone.
  std::optional<ExprSum> group() {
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
  std::optional<ExprTerm> parenthesised() {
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
  std::optional<ExprTerm> interval() {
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

  std::optional<ExprTerm> enclosed(Kind kind, std::string_view close) {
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
  std::optional<ExprTerm> vector() {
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
};

}  // namespace

ExprSum expr_difference(const ExprSum& left, const ExprSum& right) {
  ExprSum out;
  for (const ExprTerm& t : left.terms) add_term(out, t);
  for (ExprTerm t : right.terms) {
    t.coef = -t.coef;
    add_term(out, std::move(t));
  }
  out.begin = left.begin;
  out.end = right.end;
  return out;
}

bool expr_is_monomial(const ExprTerm& term) { return is_monomial(term); }

bool expr_reads_call_word(const Token& word) {
  return word.kind == TokenKind::Word && (word_reads_alone(word) || expr_word_in(kFunctionNames, word.lower));
}

bool expr_factor_word(const Token& word) {
  return variable_word(word) || (word.kind == TokenKind::Word && (word.lower == "pi" || word.lower == "e"));
}

std::optional<WrittenExpr> expr_parse(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos,
                                      ExprParseWork& work) {
  Parser parser(tokens, skip, pos, work);
  if (!parser.may_begin()) return std::nullopt;
  std::optional<WrittenExpr> expr = parser.written();
  // A budget spent ends the expression at the primary it was reading: what
  // was read of it is no reading of what it writes.
  if (!expr || parser.pos() == pos || work.spent()) return std::nullopt;
  pos = parser.pos();
  return expr;
}

std::optional<WrittenExpr> expr_parse_before(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos,
                                             size_t end, ExprSteps& steps) {
  // The budget is the whole question's, so that the steps already taken
  // are measured against it.
  ExprParseWork work(tokens.size(), steps);
  return expr_parse(tokens.first(std::min(end, tokens.size())), skip, pos, work);
}

}  // namespace qo
