// A sign, a separator or a joining word written after a value with nothing
// after it that a reading reads: "solve 2x + 3 = 11 -", "divide 120 in the
// ratio 3:5:", "... the ratio 3:5 and". The grammar steps back before a sign
// it reads no term after, and a run of values ends at its last term, so
// every reading answers what stands before the mark as if the question
// ended there: x = 4 of "2x + 3 = 11", the parts of 3:5 where a third term
// may have been cut off. What is cut off is never read as 0 or as no term:
// every reading is refused.
//
// A relation sign with one side is a rule of its own (unread_relation.cpp),
// and its doubt is not this one's: a side left out of an equation is read
// as 0 or leaves an expression answered alone, and a side with no letter
// before the sign asks for its value ("1/2 + 1/3 = ?"), while a sign of an
// operation or a run asks for nothing and has no side to stand for; what
// is cut off after it is a term of a sum, a ratio or a list. The two are
// told apart by their ids, relation_one_sided and mark_one_sided.
//
// The marks are an operation sign ("+", "-", "*", "/", "^", and "×", "·",
// "÷" as typed, which the tokens fold to "*" and "/") and a separator of a
// run (":", ",", ";"), each by its token, and a joining word ("and", "or",
// "then"). Nothing that a reading reads follows one where, past the marks
// and joining words written after it, there stands the end of the question
// or of its sentence, or, after an operation sign, a word no expression
// reads ("11 - a"). These are no such marks:
// - a mark with no value right before it ("... kinetic energy? -"), a
//   separator after a word that is no value's unit ("ratio: 3:5", "solve
//   for x:"), and a mark an
//   expression reads (a vector's ",") or a unit after a number reads
//   ("9.8 m/s^2", "20 km/h");
// - a sign or a separator before dots, which say the run goes on ("8 + 4 +
//   2 + 1 + ...", "1, 2, 3, ...");
// - a "-" written apart from what stands before it and before a clause of
//   words, a dash between clauses ("legs 7 and 24 - how long is the
//   hypotenuse"), as a separator before one is ("... second row 3, 4, find
//   the determinant");
// - a hyphen: a "-" written close between a value and a word ("a 5-year
//   loan"), or close after a word whose ending it shares with the word
//   after "and" or "or" ("the x- and y-intercepts").
// A postfix mark ("5!", "20%", "30°"), a closing bar or angle bracket and a
// sign that opens a value ("-3") close or open a value of their own, and
// are read as part of it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// What a token joins: two terms (an operation sign), the terms of a run (a
// separator), what follows it to what stands before it (a joining word),
// or nothing a term could be cut off after.
enum class Joins : uint8_t { Nothing, Terms, Run, Clauses };

bool one_of(const Token& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

bool joins_terms(const Token& t) { return one_of(t, "+-*/^"); }

// What the token joins, `classes` being the lexicon's classes of a word.
Joins joins(const Token& t, WordClasses classes) {
  if (t.kind == TokenKind::Word) return classes.has(WordClass::Joining) ? Joins::Clauses : Joins::Nothing;
  if (joins_terms(t)) return Joins::Terms;
  return one_of(t, ":,;") ? Joins::Run : Joins::Nothing;
}

// The nearest number before `k`, within the seven tokens a unit after it
// may take, with that unit (`units_after`): "3" and "m/s" of "3 m/s".
struct ValueWithUnit {
  size_t number = 0;
  size_t end = 0;  // just past the unit
};

std::optional<ValueWithUnit> unit_near(std::span<const Token> tokens, const UnitsAfter& units_after, size_t k) {
  constexpr size_t kMaxUnitTokens = 7;
  for (size_t p = k; p-- > 0 && k - p <= kMaxUnitTokens;) {
    if (tokens[p].kind != TokenKind::Number) continue;
    const UnitSpan* unit = units_after.at(p);
    if (!unit) return std::nullopt;
    return ValueWithUnit{p, p + 1 + unit->tokens};
  }
  return std::nullopt;
}

// The value with its unit of `near` where it ends right before `k`: "4
// m/s" of "4 m/s -".
std::optional<ValueWithUnit> unit_ending_at(const std::optional<ValueWithUnit>& near, size_t k) {
  return near && near->end == k ? near : std::nullopt;
}

// A mark written close after a value that it closes: "20%", "30°", "5!".
bool closes_value(std::span<const Token> tokens, size_t k) {
  return k > 0 && one_of(tokens[k - 1], "%!\u00b0") && !tokens[k - 1].space_before && expr_value_ends(tokens, k - 1);
}

// Whether a value ends right before the mark at `k`: a term or a value
// with its postfix mark or its unit ("3 m/s -"), `near` being the value
// with its unit nearest before it. A separator stands after a word as its
// label ("ratio: 3:5", "solve for x:"), not as a run's; a unit written as a
// word is its value's ("4 m/s :", "2 metres ;").
bool value_before(std::span<const Token> tokens, size_t k, Joins role, const std::optional<ValueWithUnit>& near) {
  if (unit_ending_at(near, k)) return true;
  if (role == Joins::Run && tokens[k - 1].kind == TokenKind::Word) return false;
  return expr_value_ends(tokens, k) || closes_value(tokens, k);
}

bool inside_unit(const std::optional<ValueWithUnit>& near, size_t k) { return near && near->end > k; }

// A "-" written close between a value and a word of two letters or more
// ("a 5-year loan"; a lone letter may be a term: "11-a"), or close after a
// word and before "and" or "or" ("the x- and y-intercepts").
bool hyphen(std::span<const Token> tokens, size_t k) {
  if (!is_symbol(tokens[k], "-") || tokens[k].space_before || k + 1 >= tokens.size()) return false;
  const Token& next = tokens[k + 1];
  if (!next.space_before) return next.kind == TokenKind::Word && text_length(next.text) > 1;
  return tokens[k - 1].kind == TokenKind::Word &&
         word_of_class_at(tokens, k + 1, WordClass::ListJoin | WordClass::Alternative);
}

// Dots written close together, which say that a run goes on: "...".
bool dots_at(std::span<const Token> tokens, size_t k) {
  return k + 2 < tokens.size() && is_symbol(tokens[k], ".") && is_symbol(tokens[k + 1], ".") &&
         is_symbol(tokens[k + 2], ".") && !tokens[k + 1].space_before && !tokens[k + 2].space_before;
}

bool unread_word(std::span<const Token> tokens, const std::vector<WrittenExpr>& written, size_t k) {
  return tokens[k].kind == TokenKind::Word && !expr_holds_token(written, k);
}

// A clause of words begins at `k`: a word no term could be, of two letters
// or more or followed by another word ("how long is ...", "pls", "I
// think"); a lone letter ("a") may be a term the grammar did not read.
bool clause_at(std::span<const Token> tokens, const std::vector<WrittenExpr>& written, size_t k) {
  if (expr_reads_call_word(tokens[k])) return false;
  return text_length(tokens[k].text) > 1 || (k + 1 < tokens.size() && unread_word(tokens, written, k + 1));
}

// A "-" written apart from what stands before it, before a clause written
// apart from it: a dash between clauses.
bool dash_before_clause(std::span<const Token> tokens, const std::vector<WrittenExpr>& written, size_t k,
                        size_t after) {
  return is_symbol(tokens[k], "-") && tokens[k].space_before && tokens[after].space_before &&
         clause_at(tokens, written, after);
}

// Whether nothing a reading reads stands at `after`, past the marks after
// the one at `k`. Where a sentence ends is read once with the tokens
// (`ends`), for every rule that asks it of a token, not again here.
bool nothing_read(std::span<const Token> tokens, const TokenEnds& ends, const std::vector<WrittenExpr>& written,
                  size_t k, size_t after) {
  if (after == tokens.size()) return true;
  if (dots_at(tokens, after)) return false;
  if (ends.clause(after)) return true;
  if (!joins_terms(tokens[k]) || !unread_word(tokens, written, after)) return false;
  return !dash_before_clause(tokens, written, k, after);
}

// What stands before the mark at `k`: the expression that ends there, the
// value with its unit, or the value written close before it.
std::string written_before_mark(std::span<const Token> tokens, const std::vector<WrittenExpr>& written, size_t k,
                                const std::optional<ValueWithUnit>& near) {
  for (const WrittenExpr& e : written) {
    if (e.end == k) return tokens_written(tokens, e.begin, e.end);
  }
  if (const std::optional<ValueWithUnit> value = unit_ending_at(near, k))
    return tokens_written(tokens, value->number, k);
  return ask_written_before(tokens, k);
}

// The mark at `k`, of the role `role`, which no expression reads, with nothing
// read at `after`, past the marks after it.
std::optional<OneSidedMark> one_sided_at(std::span<const Token> tokens, const TokenEnds& ends,
                                         const std::vector<WrittenExpr>& written, const UnitsAfter& units_after,
                                         Joins role, size_t after, size_t k) {
  if (!nothing_read(tokens, ends, written, k, after)) return std::nullopt;
  const std::optional<ValueWithUnit> near = unit_near(tokens, units_after, k);
  if (!value_before(tokens, k, role, near) || hyphen(tokens, k) || inside_unit(near, k)) return std::nullopt;
  return OneSidedMark{tokens[k].text, written_before_mark(tokens, written, k, near)};
}

}  // namespace

// The marks are met from the question's end, so that where the marks and
// joining words after each one end is known when it is met: a run of them
// (", , , ...") is walked once, not again from each of its marks. The first
// mark written with one side is the one reported.
std::optional<OneSidedMark> expr_one_sided_mark(std::span<const Token> tokens,
                                                std::span<const WordClasses> lower_classes, const TokenEnds& ends,
                                                const std::vector<WrittenExpr>& written,
                                                const UnitsAfter& units_after) {
  std::optional<OneSidedMark> first;
  size_t past = tokens.size();  // past the marks from the one after `k` on
  for (size_t k = tokens.size(); k-- > 1;) {
    const Joins role = joins(tokens[k], lower_classes[k]);
    const bool mark = role != Joins::Nothing && !expr_holds_token(written, k);
    if (mark) {
      if (std::optional<OneSidedMark> found = one_sided_at(tokens, ends, written, units_after, role, past, k))
        first = std::move(found);
    }
    if (!mark) past = k;
  }
  return first;
}

}  // namespace qo
