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

// A prime mark, "'" or "\"" (the typed marks folded to them), written after
// a value rather than around words as a quotation: the derivative of
// "f(2)'" and "(x^2)'", the minutes and seconds of "30'" and "30\"", the
// feet and inches of "8'" and "5\"". The mark, and what is written close
// before it; none when every such mark quotes or is a plural's possessive
// ("the students' marks").
struct PrimeMark {
  std::string mark;
  std::string after;
};
std::optional<PrimeMark> ask_prime_mark(std::span<const Token> tokens);

// The value written close before the token at `i`, its brackets whole:
// "f(2)", "x^3", "(x^2 + x)", "30", "3:5".
std::string ask_written_before(std::span<const Token> tokens, size_t i);

// Whether the token at `i` is a symbol that does something to a value: a
// power, a product, a quotient, a sign, a bar, a factorial ("5!", written
// close to its number). Commas, brackets, quotes, "=", ":", "%" and
// currency signs only join or name.
bool is_operation_mark(std::span<const Token> tokens, size_t i);

}  // namespace qo
