// The ASCII character classes and case mapping, for the grammars that are
// ASCII by definition (number texts, names in formulas, format
// specifications, file syntaxes). Text that may hold any character is
// classified by text.h's Unicode properties instead.
//
// The classes take a char32_t, so that a code point and a byte of UTF-8
// text are tested alike: a byte above 0x7F, whether char is signed or not,
// is in no class. Nothing here depends on the C locale.
#pragma once

#include <string>
#include <string_view>

namespace qo {

constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool is_ascii_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }
constexpr bool is_ascii_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
constexpr bool is_ascii_letter(char32_t c) { return is_ascii_upper(c) || is_ascii_lower(c); }
constexpr bool is_ascii_alnum(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int ascii_hex_value(char32_t c) {
  if (is_ascii_digit(c)) return int(c - U'0');
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}

constexpr bool is_ascii_hex_digit(char32_t c) { return ascii_hex_value(c) >= 0; }

// A letter mapped to the other case; any other character as it is.
constexpr char ascii_lower(char c) { return is_ascii_upper(c) ? char(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return is_ascii_lower(c) ? char(c - 'a' + 'A') : c; }

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// True when `text` equals `lower_word` (written in lower case) in any
// mix of ASCII cases: "Inf", "INF" and "inf" all equal "inf".
constexpr bool equals_ascii_nocase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ascii_lower(text[i]) != lower_word[i]) return false;
  }
  return true;
}

// True when every byte of `text` is below 0x80.
bool is_ascii_text(std::string_view text);

}  // namespace qo
