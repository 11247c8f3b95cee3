// A written expression related by words or marks to a value that no
// expression reads with it: "solve x^2 - 5x + 6 is x" is the equation
// x^2 - 5x + 6 = x, and "sqrt(2x + 3) := x" or "x^2 - 5x + 6 (the
// quadratic) = x" are equations too, but the grammar reads "=" alone
// between two sides and ends the expression before such a link. A reading
// of what it read would answer the left side alone as if it were the whole
// question (its roots, its factors, its inverse), so every reading is
// refused. The same holds of a value written before an expression that
// states no relation ("0 is x^2 - 5x + 6").
//
// A relation sign with nothing after it but the end of the question or of
// its sentence ("solve 4x + 1 =", "x + y = 10, x - y = .") is a relation
// with one side, which the grammar steps back before. After a side in a
// letter, or after a relation already stated, it leaves out the side that
// an equation or a system needs, and a reading of the rest would answer
// the expression alone, or read the missing side as 0. After a side with no
// letter it asks for that side's value ("1/2 + 1/3 = ?"), unless it is a
// lone number after a relation ("x + y = 10, 4 ="), and a lone letter asks
// for the letter's ("... x = ?", "rewrite 5x + 2y = 8 as y =").
//
// A relation sign that opens the question, or stands right after a word
// that is no side (the verb that sets its task or asks, a word that opens
// a statement or a condition: "solve = 2x + 3", "if = 2x + 3"), has one
// side too: a reading of the side after it would answer that expression
// alone (its inverse, its roots). A noun before the sign is a side ("with
// side = 5").
#include <algorithm>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// A mark a relation is written with: "=", "<", ">", and the ":" and "!"
// of ":=" and "!=".
bool relation_mark(const Token& t) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view("=<>:!").find(t.text[0]) != std::string_view::npos;
}

// The end of the link that starts at `k`: a word that says what an
// expression equals ("is", "gives"), or a run of relation marks that holds
// "=", "<" or ">" (":=", "= =", "!="). `k` itself when none starts there.
size_t link_end(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size()) return k;
  if (tokens[k].kind == TokenKind::Word) return word_has_class(tokens[k].lower, WordClass::Equates) ? k + 1 : k;
  size_t end = k;
  bool relates = false;
  while (end < tokens.size() && relation_mark(tokens[end])) {
    relates = relates || (!is_symbol(tokens[end], ":") && !is_symbol(tokens[end], "!"));
    ++end;
  }
  return relates ? end : k;
}

// The start of the link that ends at `end`, walking back as link_end walks
// on; `end` itself when none ends there.
size_t link_begin(std::span<const Token> tokens, size_t end) {
  if (end == 0) return end;
  if (tokens[end - 1].kind == TokenKind::Word)
    return word_has_class(tokens[end - 1].lower, WordClass::Equates) ? end - 1 : end;
  size_t begin = end;
  while (begin > 0 && relation_mark(tokens[begin - 1])) --begin;
  return link_end(tokens, begin) == end ? begin : end;
}

// Past the brackets the expression leaves unread after it: brackets it
// closes without having opened them ("(3x + 2 < 14) = 0"), and one remark
// in brackets ("x^2 - 5x + 6 (the quadratic) = x").
size_t past_brackets_after(std::span<const Token> tokens, size_t k) {
  while (k < tokens.size() && is_symbol(tokens[k], ")")) ++k;
  if (k >= tokens.size() || !is_symbol(tokens[k], "(")) return k;
  int depth = 0;
  for (size_t i = k; i < tokens.size(); ++i) {
    if (is_symbol(tokens[i], "(")) ++depth;
    if (is_symbol(tokens[i], ")") && --depth == 0) return i + 1;
  }
  return k;
}

// Past a comma and a relative word that lead to the link: "x^2 - 5x + 6,
// which is x" relates the expression as "x^2 - 5x + 6 is x" does.
size_t past_relative(std::span<const Token> tokens, size_t k) {
  if (k < tokens.size() && is_symbol(tokens[k], ",")) ++k;
  if (word_of_class_at(tokens, k, WordClass::Relative)) ++k;
  return k;
}

// The link and what follows it, after the expression: "is x".
std::optional<std::string> related_after(std::span<const Token> tokens, const WrittenExpr& e) {
  const size_t link = past_relative(tokens, past_brackets_after(tokens, e.end));
  const size_t end = link_end(tokens, link);
  if (end == link || !expr_value_starts(tokens, end)) return std::nullopt;
  return tokens_written(tokens, link, end + 1);
}

// What stands before the link before an expression that states no
// relation, and the link: "0 is".
std::optional<std::string> related_before(std::span<const Token> tokens, const WrittenExpr& e) {
  if (!e.relations.empty() || !e.defines.empty()) return std::nullopt;
  const size_t begin = link_begin(tokens, e.begin);
  if (begin == e.begin || !expr_value_ends(tokens, begin)) return std::nullopt;
  return tokens_written(tokens, begin - 1, e.begin);
}

// The end of the relation marks that begin at `k` with nothing after them
// but the end of the question or of its sentence ("=", "<=", "= ?"), or
// none.
std::optional<size_t> one_sided_sign_end(std::span<const Token> tokens, const TokenEnds& ends, size_t k) {
  if (tokens[k].kind != TokenKind::Symbol || relation_mark(tokens[k - 1])) return std::nullopt;
  const size_t end = link_end(tokens, k);
  if (end == k) return std::nullopt;
  if (end < tokens.size() && !ends.clause(end)) return std::nullopt;
  return end;
}

bool last_side_has_letter(const WrittenExpr& e) {
  std::vector<std::string> letters;
  expr_add_letters(e.sides.back(), letters);
  return !letters.empty();
}

// Whether the expression states a relation in a letter; a definition
// ("f(x) = 2x + 1") states none, it names what it defines.
bool states_relation(const WrittenExpr& e) { return !e.relations.empty() && expr_states_relation(e); }

// The words that are no side of a relation written after them: a verb
// that sets the task or asks ("solve", "find") and a word that opens a
// statement or a condition ("if", "given", "let"). A letter is a side
// whatever else it is ("a = 6", "A = 50°").
constexpr WordClasses kNoSide =
    WordClass::TaskVerb | WordClass::QuestionVerb | WordClass::StatementOpener | WordClass::Condition;

bool no_side(const Token& word) {
  return word.kind == TokenKind::Word && word.lower.size() > 1 && word_has_class(word.lower, kNoSide);
}

// The relation marks at `k` with nothing before them but the start of the
// question or a word that is no side ("solve = 2x + 3", "if = 2x + 3", "=
// 2x + 3"): the link, and what follows it. A mark an expression reads is
// its own (a vector's "<").
std::optional<UnreadRelation> sign_opening_side(std::span<const Token> tokens, const std::vector<WrittenExpr>& exprs,
                                                size_t k) {
  const size_t end = tokens[k].kind == TokenKind::Symbol ? link_end(tokens, k) : k;
  if (end == k || end == tokens.size() || expr_holds_token(exprs, k)) return std::nullopt;
  // Only where a sign stands is the word before it looked up.
  if (k > 0 && !no_side(tokens[k - 1])) return std::nullopt;
  auto side = std::find_if(exprs.begin(), exprs.end(), [end](const WrittenExpr& e) { return e.begin == end; });
  return UnreadRelation{tokens_written(tokens, k, end),
                        tokens_written(tokens, end, side == exprs.end() ? end + 1 : side->end)};
}

}  // namespace

bool expr_value_starts(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size()) return false;
  const Token& t = tokens[k];
  if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
  if (t.kind == TokenKind::Word) return expr_reads_call_word(t);
  return t.text.size() == 1 && std::string_view("(-+|[").find(t.text[0]) != std::string_view::npos;
}

bool expr_value_ends(std::span<const Token> tokens, size_t end) {
  if (end == 0) return false;
  const Token& t = tokens[end - 1];
  if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
  if (t.kind == TokenKind::Word) return expr_reads_call_word(t);
  return t.text.size() == 1 && std::string_view(")|]").find(t.text[0]) != std::string_view::npos;
}

std::optional<UnreadRelation> expr_one_sided_relation(std::span<const Token> tokens, const TokenEnds& ends,
                                                      const std::vector<WrittenExpr>& written_exprs) {
  size_t passed = 0;    // the expressions that end before the sign
  bool stated = false;  // whether one of them states a relation in a letter
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (std::optional<UnreadRelation> opening = sign_opening_side(tokens, written_exprs, k)) return opening;
    if (k == 0) continue;
    const std::optional<size_t> sign_end = one_sided_sign_end(tokens, ends, k);
    if (!sign_end) continue;
    for (; passed < written_exprs.size() && written_exprs[passed].end <= k; ++passed)
      stated = stated || states_relation(written_exprs[passed]);
    // A mark inside an expression is its own: a vector's ">".
    if (passed < written_exprs.size() && written_exprs[passed].begin < k) continue;
    const WrittenExpr* side = passed > 0 && written_exprs[passed - 1].end == k ? &written_exprs[passed - 1] : nullptr;
    const std::string link = tokens_written(tokens, k, *sign_end);
    if (side && (stated || last_side_has_letter(*side)))
      return UnreadRelation{link, tokens_written(tokens, side->begin, side->end)};
    // A lone number after a relation: a later relation of a system.
    if (!side && stated && tokens[k - 1].kind == TokenKind::Number) return UnreadRelation{link, tokens[k - 1].text};
  }
  return std::nullopt;
}

std::optional<UnreadRelation> expr_unread_relation(std::span<const Token> tokens,
                                                   const std::vector<WrittenExpr>& written_exprs) {
  for (const WrittenExpr& e : written_exprs) {
    std::optional<std::string> link = related_after(tokens, e);
    if (!link) link = related_before(tokens, e);
    if (link) return UnreadRelation{std::move(*link), tokens_written(tokens, e.begin, e.end)};
  }
  return std::nullopt;
}

}  // namespace qo
