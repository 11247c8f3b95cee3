// The grammar of a written expression, read by recursive descent over a
// question's tokens: relations between sums, sums of terms, terms of
// factors (written "*", "/", "÷" or side by side, as in "2x" and "3(x +
// 1)") and powers, down to the primaries they are made of
// (expression_primaries.cpp). Signs are read at the sum, whatever the
// tokenizer made of them: the number token "-4" after a term reads as "-
// 4", so spacing never changes a reading. Numbers multiply into their
// term's coefficient and like terms merge, so "x - 5x + 6" is x with -4 and
// 6; nothing else is simplified. The parser never fails: an expression
// ends at the first token it cannot take.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_grammar.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;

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

}  // namespace

std::optional<WrittenExpr> ExprGrammar::written() {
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

std::optional<std::string> ExprGrammar::relation() {
  const Token* t = peek();
  if (!t) return std::nullopt;
  if (t->kind == TokenKind::Word && lexicon_form(t->lower, WordClass::WritesMark) == "=") {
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
std::optional<ExprSum> ExprGrammar::sum() {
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

bool ExprGrammar::signed_number_next() const {
  const Token* t = peek();
  return t && t->kind == TokenKind::Number && (t->text.front() == '-' || t->text.front() == '+');
}

std::optional<ExprTerm> ExprGrammar::term() {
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
bool ExprGrammar::implicit_factor_next() const {
  const Token* t = peek();
  if (!t) return false;
  if (t->kind == TokenKind::Word) return word_starts_primary(0);
  return is_symbol(*t, "(");
}

bool ExprGrammar::divide(ExprTerm& numerator) {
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
std::optional<ExprSum> ExprGrammar::power_operand() {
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

bool ExprGrammar::factor_into(ExprTerm& out) {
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

ExprTerm ExprGrammar::raise(ExprTerm base, ExprSum exponent, size_t begin) {
  const bool whole = is_number(exponent) && exponent.terms[0].coef == std::floor(exponent.terms[0].coef) &&
                     std::fabs(exponent.terms[0].coef) <= 64;
  if (whole && base.coef == 1.0 && base.factors.size() == 1 && base.factors[0].kind == Kind::Var) {
    base.factors[0].power *= static_cast<int>(exponent.terms[0].coef);
    return base;
  }
  const size_t base_end = exponent.begin - 1;
  return factor_term(structure(Kind::Power, args_of(term_sum(std::move(base), begin, base_end), std::move(exponent))));
}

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

std::optional<WrittenExpr> expr_parse(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos,
                                      ExprParseWork& work) {
  ExprGrammar parser(tokens, skip, pos, work);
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