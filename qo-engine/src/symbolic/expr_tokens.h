// The tokenizer of expression text: Python's lexical rules for one logical
// line (numbers, names, strings with their prefixes, operators, comments,
// backslash continuation, line breaks inside brackets).
//
// It owns only the cutting into tokens. It keeps no positions and no string
// contents, and says nothing about why a text fails: whether a number is
// valid, or what the tokens mean, is the parser's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

enum class SymTokenKind : uint8_t { TokNumber, TokName, TokString, TokOp, TokEnd };

// A token; `text` is the characters as written for numbers, names and
// operators, and empty for strings and the end.
struct SymToken {
  SymTokenKind kind = SymTokenKind::TokEnd;
  std::string text;

  friend bool operator==(const SymToken&, const SymToken&) = default;
};

// The tokens of `text`, the last (and only the last) being TokEnd, or
// nothing when the text is not one logical line of Python tokens.
std::optional<std::vector<SymToken>> sym_tokenize(std::string_view text);

}  // namespace qo
