// Counting the code points of a Str. Engine-internal.
#pragma once

#include <algorithm>
#include <string_view>

namespace qo {

inline bool utf8_is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code points of a valid UTF-8 text, in one pass over its bytes: the
// bytes that do not continue a character.
inline size_t code_points(std::string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char b) { return !utf8_is_continuation(b); }));
}

}  // namespace qo
