// A root written without parentheses reaches over the one factor after it:
// "√x + 1" is sqrt(x) + 1, "2√x" is 2 sqrt(x) and "√x²" is sqrt(x^2). Where
// the term goes on right after that factor ("√2x", "√x(x + 1)"), the
// question does not say whether the root covers the rest of it: √2·x or
// √(2x). No reading can tell, so every reading is refused.
#include <algorithm>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// Past the bracket that opens at `k`, or `k` itself when none does.
size_t past_brackets(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size() || !is_symbol(tokens[k], "(")) return k;
  int depth = 0;
  for (size_t i = k; i < tokens.size(); ++i) {
    if (is_symbol(tokens[i], "(")) ++depth;
    if (is_symbol(tokens[i], ")") && --depth == 0) return i + 1;
  }
  return tokens.size();
}

// The end of the factor a bare root reaches over, from `k`: a number or a
// word with its powers ("x^2", "2^-3", "x^(1/2)"); `k` itself when none
// starts there.
size_t factor_end(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size()) return k;
  if (tokens[k].kind != TokenKind::Number && !expr_factor_word(tokens[k])) return k;
  size_t end = k + 1;
  while (end + 1 < tokens.size() && is_symbol(tokens[end], "^")) {
    size_t exponent = end + 1;
    if (is_symbol(tokens[exponent], "-") || is_symbol(tokens[exponent], "+")) ++exponent;
    const size_t past = past_brackets(tokens, exponent);
    end = past > exponent ? past : std::min(exponent + 1, tokens.size());
  }
  return end;
}

// Whether the token goes on with the term written close before it: a word
// the grammar reads as a factor, or a bracket.
bool continues_term(const Token& t) {
  return !t.space_before && (is_symbol(t, "(") || (t.kind == TokenKind::Word && expr_reads_call_word(t)));
}

}  // namespace

std::optional<std::string> expr_unclear_root(std::span<const Token> tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || tokens[i].lower != "sqrt") continue;
    const size_t end = factor_end(tokens, i + 1);
    if (end == i + 1 || end >= tokens.size() || !continues_term(tokens[end])) continue;
    return tokens_written(tokens, i + 1, is_symbol(tokens[end], "(") ? past_brackets(tokens, end) : end + 1);
  }
  return std::nullopt;
}

}  // namespace qo
