// UTF-8 text and Unicode character properties.
//
// Text in the engine is UTF-8 in std::string; lengths, positions and widths
// are counted in Unicode scalar values (code points), never bytes. Character
// properties and case mapping come from ICU, so every machine answers alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qo {

// The code points of a UTF-8 text. Invalid sequences each give U+FFFD.
std::u32string text_to_chars(std::string_view text);
// UTF-8 text of code points; a value that is not a scalar value gives U+FFFD.
std::string chars_to_text(std::u32string_view chars);
void append_utf8(std::string& out, char32_t c);
// The code point at byte `pos` of `text` (pos < text.size()), moving `pos`
// past it; an ill-formed sequence gives U+FFFD, as text_to_chars reads it.
char32_t text_next_char(std::string_view text, size_t& pos);

// True when `text` is well-formed UTF-8 (no surrogates, no overlongs).
bool utf8_valid(std::string_view text);
// `text` with every ill-formed sequence replaced by U+FFFD.
std::string utf8_sanitize(std::string_view text);
// Number of code points.
size_t text_length(std::string_view text);

// The texts joined with `sep` between neighbours.
std::string join_texts(const std::vector<std::string>& texts, std::string_view sep);
// Every non-overlapping occurrence of `pattern`, left to right, replaced.
std::string text_replace(std::string_view text, std::string_view pattern, std::string_view replacement);

// Unicode properties.
bool char_is_white_space(char32_t c);      // the White_Space property
bool char_is_alphabetic(char32_t c);       // Alphabetic
bool char_is_uppercase(char32_t c);        // Uppercase
bool char_is_lowercase(char32_t c);        // Lowercase
bool char_is_numeric(char32_t c);          // general category Nd, Nl or No
bool char_is_decimal_digit(char32_t c);    // general category Nd
bool char_is_currency_symbol(char32_t c);  // general category Sc
// The digit value of a decimal digit (Nd) character, or -1.
int char_decimal_value(char32_t c);

// Full default case mappings of a whole text (ß upper-cases to SS, İ
// lower-cases to i + U+0307), independent of any locale.
std::string text_lower(std::string_view text);
// Whether text_lower(text) is `lower`, without making it where the text is
// ASCII.
bool text_lower_is(std::string_view text, std::string_view lower);
std::string text_upper(std::string_view text);
// Simple (one-to-one) mapping of one character.
char32_t char_lower(char32_t c);
char32_t char_upper(char32_t c);

// `text` without White_Space characters at either end.
std::string_view text_trim(std::string_view text);

}  // namespace qo
