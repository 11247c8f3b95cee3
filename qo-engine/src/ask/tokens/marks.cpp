// The marks a question writes that no reader reads. The typed marks with an
// ASCII meaning are folded where the question is tokenized ("²", "√", "π");
// what is left beyond letters, white space, ASCII and currency signs is a
// mark some reader must take. The degree sign is the unit reader's, which
// reads it in every pack ("30°", "20 °C"); a mark the pack's own documented
// questions write ("∘" of "(f ∘ g)(x)") is one its readings read; any other
// ("≠", "±", "∛", "‰") is passed over by every reading, which would then
// answer the question without it.
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "base/typed_marks.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Whether the character is a mark the engine's own readers read in any pack.
bool engine_reads(char32_t c) { return c == U'\u00b0'; }

// The first character of the token that is no plain character and no mark
// the engine reads, as text; empty when there is none. Most tokens are ASCII
// throughout.
std::string first_mark(const Token& token) {
  const std::string_view text = token.text;
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t c = text_next_char(text, pos);
    if (!typed_char_is_plain(c) && !engine_reads(c)) return std::string(text.substr(start, pos - start));
  }
  return {};
}

}  // namespace

void add_written_marks(std::span<const Token> tokens, WordSet& marks) {
  for (const Token& token : tokens) {
    if (std::string mark = first_mark(token); !mark.empty()) marks.insert(std::move(mark));
  }
}

std::optional<std::string> ask_unread_mark(std::span<const Token> tokens, const WordSet& pack_marks) {
  for (const Token& token : tokens) {
    std::string mark = first_mark(token);
    if (!mark.empty() && !pack_marks.contains(mark)) return mark;
  }
  return std::nullopt;
}

}  // namespace qo
