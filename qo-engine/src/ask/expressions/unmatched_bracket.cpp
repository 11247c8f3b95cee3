// A bracket the question opens and never closes ("6(x"), or closes without
// opening ("sqrt(2x + 3)) = x"), or a bar without its partner ("|2x - 3 =
// 7"): the grammar reads the expression up to the bracket and the reader
// starts another after it, so a reading would answer the part before it as
// if it were the whole and drop what the bracket holds. Where the
// expression reaches is not written, so every reading is refused. An
// interval writes a round and a square bracket as partners ("[0, 2pi)"),
// so every opening bracket is the partner of every closing one.
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

bool is_mark_in(const Token& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

// A face a student types after the question, ":)", ";(" or ":-)": the
// bracket is its mouth, no bracket of an expression.
bool is_face_mouth(std::span<const Token> tokens, size_t i) {
  size_t k = i;
  if (k > 0 && !tokens[k].space_before && is_mark_in(tokens[k - 1], "-")) --k;
  const bool eyes = k > 0 && !tokens[k].space_before && is_mark_in(tokens[k - 1], ":;");
  const bool ends = i + 1 == tokens.size() || tokens[i + 1].space_before;
  return eyes && ends;
}

}  // namespace

std::optional<std::string> expr_unmatched_bracket(std::span<const Token> tokens) {
  size_t depth = 0;
  size_t bars = 0;
  std::optional<size_t> first_open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (is_mark_in(t, "|")) ++bars;
    const bool opens = is_mark_in(t, "([{");
    if ((!opens && !is_mark_in(t, ")]}")) || is_face_mouth(tokens, i)) continue;
    if (opens) {
      if (depth++ == 0) first_open = i;
    } else {
      if (depth == 0) return t.text;
      --depth;
    }
  }
  if (depth > 0) return tokens[*first_open].text;
  if (bars % 2 != 0) return std::string("|");
  return std::nullopt;
}

}  // namespace qo
