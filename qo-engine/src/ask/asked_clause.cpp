// The asked clause of a question: from its last question verb to the end of
// that sentence, and the asked words at its head. Only the last verb counts,
// so "Find the speed. Then compute the time." asks for the time.
#include <algorithm>
#include <array>
#include <string_view>

#include "qo/ask/reader.h"

namespace qo {

namespace {

constexpr std::array<std::string_view, 50> kStatementOpeners = {
    "verify",   "check",  "show", "prove", "decide", "test",  "confirm", "is",    "are",     "does",
    "do",       "can",    "will", "would", "should", "could", "if",      "given", "suppose", "assume",
    "consider", "let",    "use",  "using", "with",   "for",   "in",      "a",     "an",      "there",
    "we",       "i",      "you",  "they",  "it",     "here",  "this",    "that",  "these",   "those",
    "imagine",  "assess", "tell", "say",   "on",     "at",    "after",   "when",  "two",     "three"};

bool is_clause_mark(const Token& token) {
  return token.kind == TokenKind::Symbol &&
         (token.text == "." || token.text == "?" || token.text == "!" || token.text == ";");
}

bool is_verb_token(const Token& token) { return token.kind == TokenKind::Word && is_question_verb(token.lower); }

}  // namespace

std::pair<size_t, size_t> read_asked_clause(std::span<const Token> tokens) {
  if (tokens.empty()) return {0, 0};
  size_t start = 0;
  for (size_t i = tokens.size(); i-- > 0;) {
    if (is_verb_token(tokens[i])) {
      start = i;
      break;
    }
  }
  size_t end = tokens.size();
  for (size_t i = start + 1; i < tokens.size(); ++i) {
    if (is_clause_mark(tokens[i])) {
      end = i;
      break;
    }
  }
  return {start, end};
}

std::vector<std::string> read_asked_words(std::span<const Token> tokens) {
  auto [start, end] = read_asked_clause(tokens);
  if (start < tokens.size() && is_verb_token(tokens[start])) return read_content_words(tokens, start + 1, end).head;
  if (tokens.empty() || tokens[0].kind != TokenKind::Word) return {};
  if (std::find(kStatementOpeners.begin(), kStatementOpeners.end(), tokens[0].lower) != kStatementOpeners.end())
    return {};
  return read_content_words(tokens, 0, end).head;
}

}  // namespace qo
