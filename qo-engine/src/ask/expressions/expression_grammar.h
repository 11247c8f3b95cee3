// The reader of the grammar of a written expression, as its two halves
// share it: expression_parse.cpp reads the relations, sums, terms and
// powers, expression_primaries.cpp the primaries they are made of (numbers,
// lists, variables, functions and brackets), and each half calls the other
// as the grammar nests. It holds the position in the question's tokens and
// builds what it reads in the normal form (expression.h); it is used by
// those two files alone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/tokens.h"

namespace qo {

class ExprGrammar {
 public:
  ExprGrammar(std::span<const Token> tokens, const std::vector<bool>& skip, size_t pos, ExprParseWork& work)
      : tokens_(tokens), skip_(skip), pos_(pos), work_(work) {}

  size_t pos() const { return pos_; }
  // Whether a written expression can begin here: one that begins with a
  // word begins with a primary of that word, and most words begin none.
  bool may_begin() const {
    const Token* t = peek();
    return t && (t->kind != TokenKind::Word || word_starts_primary(0));
  }

  std::optional<WrittenExpr> written();

 private:
  using Kind = ExprFactor::Kind;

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

  // The relations, sums, terms and powers (expression_parse.cpp).
  std::optional<std::string> relation();
  std::optional<ExprSum> sum();
  bool signed_number_next() const;
  std::optional<ExprTerm> term();
  bool implicit_factor_next() const;
  bool divide(ExprTerm& numerator);
  std::optional<ExprSum> power_operand();
  bool factor_into(ExprTerm& out);
  ExprTerm raise(ExprTerm base, ExprSum exponent, size_t begin);

  // The primaries (expression_primaries.cpp).
  bool word_starts_primary(size_t ahead) const;
  std::optional<ExprTerm> primary();
  std::optional<ExprTerm> primary_of_token();
  std::optional<ExprTerm> number();
  std::optional<ExprTerm> list_token();
  static ExprFactor list_factor(const Json& list);
  std::optional<ExprTerm> word_primary();
  static ExprSum expr_sum_of_constant(std::string name);
  std::optional<ExprTerm> logarithm();
  std::optional<ExprTerm> function_of(Kind kind, std::string name, std::vector<ExprSum> args);
  std::optional<ExprSum> bare_argument();
  std::optional<ExprTerm> call();
  std::optional<ExprTerm> wrapped(Kind kind);
  std::optional<ExprSum> group();
  std::optional<ExprTerm> parenthesised();
  std::optional<ExprTerm> interval();
  std::optional<ExprTerm> enclosed(Kind kind, std::string_view close);
  std::optional<ExprTerm> vector();

  // What both halves build.
  static ExprSum number_sum(double value) {
    ExprSum sum;
    sum.terms.push_back({value, {}});
    return sum;
  }

  static ExprFactor structure(Kind kind, std::vector<ExprSum> args, std::string name = {}) {
    ExprFactor f;
    f.kind = kind;
    f.name = std::move(name);
    f.args = std::move(args);
    return f;
  }

  // A structure's arguments and a term of one factor, moved in: a braced
  // list copies what it lists, and with it all that is nested inside, so
  // that every level of "x^x^x^..." or "((((x))))" copied all the levels
  // below it.
  static std::vector<ExprSum> args_of(ExprSum first) {
    std::vector<ExprSum> args;
    args.push_back(std::move(first));
    return args;
  }

  static std::vector<ExprSum> args_of(ExprSum first, ExprSum second) {
    std::vector<ExprSum> args = args_of(std::move(first));
    args.push_back(std::move(second));
    return args;
  }

  static ExprTerm factor_term(ExprFactor factor) {
    ExprTerm term;
    term.factors.push_back(std::move(factor));
    return term;
  }

  static ExprSum term_sum(ExprTerm term, size_t begin, size_t end) {
    ExprSum sum;
    sum.terms.push_back(std::move(term));
    sum.begin = begin;
    sum.end = end;
    return sum;
  }
};

}  // namespace qo
