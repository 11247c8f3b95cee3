// Words a question applies as functions that the expression reader does not
// read. The reader reads the functions it computes (sin, cos, tan, sqrt, the
// logarithms, f, g and h); any other word it passes over, and the
// expression after it is then read without it: "log2(x) = 5" or "sinh x = 1"
// would read as "x = 5" and "x = 1". So such a word makes the expression no
// reading at all, and the question is answered by no capability.
#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// "log7" and "ln2": a logarithm named with a base the reader does not read
// from a name ("log2" and "log10" it reads).
bool names_another_logarithm(const Token& t) {
  const std::string_view lower = t.lower;
  const size_t name_end = lower.find_last_not_of("0123456789") + 1;  // 0 when all are digits
  if (name_end == lower.size() || !word_has_class(lower.substr(0, name_end), WordClass::Logarithm)) return false;
  return !expr_reads_call_word(t);
}

// "sin^2 (45 degrees)" asks a power of the sine: the reader reads the sine
// and would pass over the power, answering sin 45 for sin^2 45.
bool powers_a_trig_function(std::span<const Token> tokens, size_t i, WordClasses classes) {
  return classes.has(WordClass::Trigonometric) && i + 1 < tokens.size() && is_symbol(tokens[i + 1], "^");
}

// What a function name can apply to: a number, a list, a bracket, a bar, a
// sign, or a word the reader reads (a variable, a function, a root).
bool applies_to(const Token& next) {
  if (next.kind == TokenKind::Number || next.kind == TokenKind::List) return true;
  if (next.kind == TokenKind::Word) return expr_reads_call_word(next);
  return is_symbol(next, "(") || is_symbol(next, "[") || is_symbol(next, "|") || is_symbol(next, "-");
}

// "root(s)" and "zero(es)" mark a plural; they apply nothing.
bool opens_plural_mark(std::span<const Token> tokens, size_t open) {
  if (open + 2 >= tokens.size() || !is_symbol(tokens[open + 2], ")")) return false;
  const Token& inside = tokens[open + 1];
  return inside.kind == TokenKind::Word && !inside.space_before && (inside.lower == "s" || inside.lower == "es");
}

bool before_parenthesis(std::span<const Token> tokens, size_t i) {
  return i + 1 < tokens.size() && is_symbol(tokens[i + 1], "(") && !opens_plural_mark(tokens, i + 1);
}

bool glued_to_parenthesis(std::span<const Token> tokens, size_t i) {
  return before_parenthesis(tokens, i) && !tokens[i + 1].space_before;
}

// A word of the pack's texts or a word too common to index is prose: "Simplify
// (2x + 3) - 4". Any other word before a parenthesis is read as a call.
bool knows_word(const IdfMap& pack_words, const Token& word) {
  const std::string v = ask_normalize_word(ask_remove_apostrophes(word.lower));
  return is_search_stop_word(v) || pack_words.contains(v);
}

}  // namespace

std::optional<std::string> expr_unread_function(std::span<const Token> tokens,
                                                std::span<const WordClasses> lower_classes,
                                                const WordSet& pack_call_words, const IdfMap& pack_words) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    const WordClasses classes = lower_classes[i];
    const bool named_not_read = classes.has(WordClass::FunctionNotRead) || names_another_logarithm(t);
    if (named_not_read && i + 1 < tokens.size() && applies_to(tokens[i + 1])) return t.text;
    if (powers_a_trig_function(tokens, i, classes)) return t.text + "^";
    if (!before_parenthesis(tokens, i) || expr_reads_call_word(t) || pack_call_words.contains(t.lower)) continue;
    if (!tokens[i + 1].space_before || !knows_word(pack_words, t)) return t.text;
  }
  return std::nullopt;
}

WordSet expr_call_words(const std::vector<std::string>& texts) {
  WordSet words;
  for (const std::string& text : texts) expr_add_call_words(ask_tokenize(text), words);
  return words;
}

void expr_add_call_words(std::span<const Token> tokens, WordSet& words) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && glued_to_parenthesis(tokens, i)) words.insert(tokens[i].lower);
  }
}

}  // namespace qo
