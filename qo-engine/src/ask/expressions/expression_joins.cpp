// What the words outside a question's written expressions join them by:
// the kinds of operation they name, and which way round a division of two
// expressions goes. The shapes of capabilities whose documented questions
// divide one expression by another read the dividend and the divisor by
// these words, never by where each is written: "divide x^2 + 1 into 2x^3 +
// 5" divides 2x^3 + 5, and read as written it was answered with x^2 + 1 as
// the dividend.
#include <algorithm>
#include <array>

#include "ask/expressions/expression.h"
#include "ask/expressions/shape_slots.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// The operations the lexicon's operation words name, each with its bit.
constexpr std::array<std::pair<std::string_view, uint8_t>, 4> kOperationBits = {
    {{"add", 1}, {"subtract", 2}, {"multiply", 4}, {"divide", 8}}};
constexpr uint8_t kDivideBit = 8;

uint8_t operation_bit_as_written(std::string_view word) {
  const std::string_view operation = lexicon_form(word, WordClass::Arithmetic);
  for (const auto& [name, bit] : kOperationBits) {
    if (operation == name) return bit;
  }
  return 0;
}

bool is_divide_word(const Token& t) { return t.kind == TokenKind::Word && expr_operation_bit(t.lower) == kDivideBit; }

// The last word between the two expressions, and whether a word that
// divides stands there or before the first, in its sentence.
struct DivisionWords {
  std::string_view last;
  bool divides = false;
};

DivisionWords division_words(std::span<const Token> tokens, const WrittenExpr& first, const WrittenExpr& second) {
  DivisionWords words;
  for (size_t i = first.end; i < second.begin && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    words.last = tokens[i].lower;
    words.divides = words.divides || is_divide_word(tokens[i]);
  }
  for (size_t i = std::min(first.begin, tokens.size()); i-- > 0 && !ends_clause(tokens, i);)
    words.divides = words.divides || is_divide_word(tokens[i]);
  return words;
}

DivisionOrder division_order(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  if (written.size() != 2) return DivisionOrder::Unsaid;
  const DivisionWords words = division_words(tokens, written[0], written[1]);
  if (words.last == "by" && words.divides) return DivisionOrder::AsWritten;
  if (words.last == "into" && words.divides) return DivisionOrder::Reversed;
  // The first divides the second: "when x - 3 divides x^4 - 1".
  if (words.last == "divides" || words.last == "divide") return DivisionOrder::Reversed;
  return DivisionOrder::Unsaid;
}

}  // namespace

uint8_t expr_operation_bit(std::string_view word) {
  if (const uint8_t bit = operation_bit_as_written(word)) return bit;
  // "divides", "subtracts": an inflection names the operation its word does.
  for (const std::string& lemma : word_lemmas(word)) {
    if (const uint8_t bit = operation_bit_as_written(lemma)) return bit;
  }
  return 0;
}

ExprJoins expr_joins(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  std::vector<bool> inside = expr_token_marks(tokens.size(), written);
  ExprJoins joins;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!inside[i] && tokens[i].kind == TokenKind::Word) joins.operations |= expr_operation_bit(tokens[i].lower);
  }
  if (joins.operations & kDivideBit) joins.division = division_order(tokens, written);
  return joins;
}

}  // namespace qo
