// A word standing inside an expression: "expand (x pls 4)(x - 9)", "solve
// sqrt(2x + 3) pls = x", "solve 2x + 3 = kindly x". The grammar reads the
// pieces on the word's two sides apart, each an expression of its own or a
// lone term, and a shape reads what it finds: "(x - 9)" alone, "2x + 3"
// alone (whose inverse is then answered), "x + y + z = 6" without its x.
// Any word does it, a stop word or a word of politeness too, and passing
// over it would read an expression the question does not write; what is
// not read makes no reading, so every reading is refused.
//
// A run of words cuts an expression where maths would join across it: a
// sign on one side of the run, with a term beyond the sign and a term on
// the run's other side ("3 - pls x", "x pls + y"), or a term on each side
// inside a pair of round brackets ("(x pls 4)"), where two numbers would
// not join: "(12 and 18)" lists two values. A "+" or "-" written close to
// what follows it and apart from what stands before it opens a value ("and
// -x + y = 2") and joins nothing before it. Words between values ("x = 5
// and y = 3", "between 3 and 5"), a unit after a number ("3 cm + 4 cm") and
// words after the last value ("= -31 thx") cut nothing, and a word that
// names a thing right before a relation sign is that relation's side ("a =
// 5 and width = 3"): only talk, a word of politeness, an article or a stop
// word stands there in no side ("sqrt(2x + 3) pls = x").
#include <optional>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"

namespace qo {

namespace {

// The classes of a word that names nothing a term or a side could be:
// talk, a word of politeness, an article, a stop word ("pls", "thx", "the").
constexpr WordClasses kNamesNothing =
    WordClass::Politeness | WordClass::Talk | WordClass::TalkBeforeTask | WordClass::Article | WordClass::StopWord;

// Whether the word names nothing: no letter ("a = 6" names a side), no
// word of given data ("value"), a word of those classes.
bool names_nothing(const Token& t) {
  if (t.lower.size() < 2) return false;
  const WordClasses classes = lexicon_classes(t.lower);
  return classes.has(kNamesNothing) && !classes.has(WordClass::DataNoun);
}

// Whether the token at `i` is a word that no expression holds and the
// grammar does not read.
bool free_word(std::span<const Token> tokens, const std::vector<WrittenExpr>& written, size_t i) {
  const Token& t = tokens[i];
  return t.kind == TokenKind::Word && !expr_reads_call_word(t) && !expr_holds_token(written, i);
}

bool mark_in(const Token& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

bool relation_sign(const Token& t) { return mark_in(t, "=<>"); }

// Whether the token is a sign that joins what stands on its two sides: an
// operation or a mark of a relation.
bool joining_sign(const Token& t) { return mark_in(t, "+-*/^=<>"); }

// Whether the "+" or "-" at `k` opens the value after it: written close to
// it and apart from what stands before it.
bool opens_value(std::span<const Token> tokens, size_t k) {
  return (is_symbol(tokens[k], "+") || is_symbol(tokens[k], "-")) && tokens[k].space_before && k + 1 < tokens.size() &&
         !tokens[k + 1].space_before;
}

// Whether a term starts at `k`: a value or an expression, not a sign that
// joins it to what stands before.
bool term_starts(std::span<const Token> tokens, size_t k) {
  return expr_value_starts(tokens, k) && (!joining_sign(tokens[k]) || opens_value(tokens, k));
}

// Where the signs that end before `end` begin (a relation may take two:
// "<="), when a term stands before them; none otherwise.
std::optional<size_t> signs_after_term(std::span<const Token> tokens, size_t end) {
  size_t begin = end;
  while (begin > 0 && joining_sign(tokens[begin - 1])) --begin;
  if (begin == end || !expr_value_ends(tokens, begin)) return std::nullopt;
  return begin;
}

// Where the term after the signs that begin at `k` begins, when they join
// what stands before them to a term; none otherwise.
std::optional<size_t> signs_before_term(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size() || opens_value(tokens, k)) return std::nullopt;
  size_t end = k;
  while (end < tokens.size() && joining_sign(tokens[end])) ++end;
  if (end == k || !term_starts(tokens, end)) return std::nullopt;
  return end;
}

// The round brackets around the tokens [begin, end): the "(" before them
// and the ")" after them that no bracket between closes or opens.
std::optional<std::pair<size_t, size_t>> enclosing_brackets(std::span<const Token> tokens, size_t begin, size_t end) {
  auto partner = [&](size_t from, ptrdiff_t step, std::string_view open,
                     std::string_view close) -> std::optional<size_t> {
    int depth = 0;
    for (ptrdiff_t i = static_cast<ptrdiff_t>(from); i >= 0 && i < static_cast<ptrdiff_t>(tokens.size()); i += step) {
      const Token& t = tokens[static_cast<size_t>(i)];
      if (is_symbol(t, close)) ++depth;
      if (is_symbol(t, open) && depth-- == 0) return static_cast<size_t>(i);
    }
    return std::nullopt;
  };
  const std::optional<size_t> opening = partner(begin - 1, -1, "(", ")");
  const std::optional<size_t> closing = opening ? partner(end, 1, ")", "(") : std::nullopt;
  if (!closing) return std::nullopt;
  return std::pair{*opening, *closing};
}

// Where the maths that holds the token at `i` begins and ends: the written
// expression that holds it, or the token alone.
size_t piece_begin(const std::vector<WrittenExpr>& written, size_t i) {
  for (const WrittenExpr& e : written) {
    if (e.begin <= i && i < e.end) return e.begin;
  }
  return i;
}

size_t piece_end(const std::vector<WrittenExpr>& written, size_t i) {
  for (const WrittenExpr& e : written) {
    if (e.begin <= i && i < e.end) return e.end;
  }
  return i + 1;
}

// Whether the one sign before the word at `begin`, written apart from both
// its sides, is a dash that opens a clause asking something: "3x + y + 2z
// = 11 - find x, y and z" (the tokenizer writes "—" as "-").
bool dash_before_task(std::span<const Token> tokens, size_t signs, size_t begin) {
  constexpr WordClasses kAsks = WordClass::QuestionVerb | WordClass::TaskVerb | WordClass::Question;
  return signs + 1 == begin && (is_symbol(tokens[signs], "-") || is_symbol(tokens[signs], "+")) &&
         tokens[signs].space_before && tokens[begin].space_before && word_has_class(tokens[begin].lower, kAsks);
}

// The maths the words [begin, end) cut apart, as written, or none.
std::optional<std::string> maths_cut(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                     const UnitsAfter& units_after, size_t begin, size_t end) {
  // A sign an expression holds is its own: a vector's ">".
  if (const std::optional<size_t> signs = signs_after_term(tokens, begin);
      signs && !expr_holds_token(written, begin - 1) && !dash_before_task(tokens, *signs, begin) &&
      term_starts(tokens, end))
    return tokens_written(tokens, piece_begin(written, *signs - 1), piece_end(written, end));
  if (!expr_value_ends(tokens, begin)) return std::nullopt;
  // A unit after a number is the number's own.
  if (tokens[begin - 1].kind == TokenKind::Number && units_after.at(begin - 1)) return std::nullopt;
  // A word that names a thing right before a relation sign is its side:
  // "and width = 5", "and a = 11".
  const std::optional<size_t> term = signs_before_term(tokens, end);
  if (term && (!relation_sign(tokens[end]) || names_nothing(tokens[end - 1])))
    return tokens_written(tokens, piece_begin(written, begin - 1), piece_end(written, *term));
  if (!term_starts(tokens, end)) return std::nullopt;
  if (tokens[begin - 1].kind == TokenKind::Number && tokens[end].kind == TokenKind::Number) return std::nullopt;
  const std::optional<std::pair<size_t, size_t>> brackets = enclosing_brackets(tokens, begin, end);
  if (!brackets) return std::nullopt;
  return tokens_written(tokens, brackets->first, brackets->second + 1);
}

}  // namespace

std::optional<WordInside> expr_word_inside(std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                           const UnitsAfter& units_after) {
  for (size_t begin = 1; begin < tokens.size(); ++begin) {
    // Only a run with maths right before it may cut an expression.
    if (!joining_sign(tokens[begin - 1]) && !expr_value_ends(tokens, begin)) continue;
    if (!free_word(tokens, written, begin)) continue;
    size_t end = begin + 1;
    while (end < tokens.size() && free_word(tokens, written, end)) ++end;
    if (end == tokens.size()) return std::nullopt;
    if (std::optional<std::string> cut = maths_cut(tokens, written, units_after, begin, end))
      return WordInside{tokens[begin].text, std::move(*cut)};
    begin = end;
  }
  return std::nullopt;
}

}  // namespace qo
