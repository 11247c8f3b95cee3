// The marks a student types for what ASCII writes otherwise, and the ASCII
// each means: "4²" is 4^2, "log₂" is log_2, "√7" is sqrt 7, "π" is pi, "÷"
// is /, "½" is 1/2, "≤" is <=, a typographic dash or quotation mark is the
// ASCII one. One table serves every reader of typed text, the question
// tokenizer and the unit reader alike, so that a mark means the same
// wherever it is read. A character the table does not fold keeps its place,
// and the reader that meets it decides whether it reads it: the degree sign
// "°" is such a mark, a unit of its own that the unit reader reads ("30°",
// "20 °C"), and "℃" folds to the "°C" a student types for it.
#pragma once

#include <string>
#include <string_view>

namespace qo {

// Stands around a mark folded to letters or digits, so that they stay a
// token of their own: "2π" folds to 2, pi; "√7" to sqrt, 7; "2½" to 2, 1/2.
// A reader takes it as the end of a token, though it is no white space. It
// is a noncharacter: one typed is folded to U+FFFD first.
inline constexpr char32_t kFoldBoundary = U'\uFDD0';

// The characters with every mark folded, boundaries kept.
std::u32string fold_typed_marks(std::u32string_view chars);
// The text with every mark folded and no boundaries: a unit's text, which
// holds no word a boundary could keep apart ("m²" is m^2).
std::string fold_typed_text(std::string_view text);
// Whether the character is one a reader takes as it is: printable ASCII,
// white space, a letter, or a currency sign. Anything else a question still
// holds once folded is a mark some reader must read, or it is not read.
bool typed_char_is_plain(char32_t c);

}  // namespace qo
