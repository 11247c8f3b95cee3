// The grammar of a written expression (expression_parse.cpp), as the reader
// of a question's expressions (expression_read.cpp) asks it for one
// expression at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ask/expression.h"

namespace qo {

// The letters read as variables. They are written in lower case: "X" is
// another letter, as the documented questions are read.
inline constexpr std::array<std::string_view, 6> kExprVariables = {"x", "y", "z", "t", "\u03b8", "i"};

template <size_t N>
bool expr_word_in(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// The expression written from `pos` in the tokens, those marked in `skip`
// (when it is not empty) not read, and `pos` moved past it; none when no
// expression begins there.
std::optional<WrittenExpr> expr_parse(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos);

}  // namespace qo
