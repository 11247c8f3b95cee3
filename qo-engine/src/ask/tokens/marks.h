// The marks a question writes beyond letters, white space, ASCII and
// currency signs (marks.cpp).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ask/tokens/tokens.h"

namespace qo {

// The marks beyond letters, white space, ASCII and currency signs that the
// tokens write, added to `marks`; and the first the question writes that
// `pack_marks`, those of the pack's documented questions, do not hold: a
// mark no reading reads.
void add_written_marks(std::span<const Token> tokens, WordSet& marks);
std::optional<std::string> ask_unread_mark(std::span<const Token> tokens, const WordSet& pack_marks);

}  // namespace qo
