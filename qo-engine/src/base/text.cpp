// UTF-8 handling is our own (small, and it must replace rather than reject
// bad bytes); character properties and case mapping are ICU's, with the root
// locale so that no user setting changes an answer.
#include "qo/base/text.h"

#include "qo/base/ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>

namespace qo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at `i`, advancing past it. An ill-formed sequence
// yields U+FFFD and advances past its maximal valid prefix (at least one
// byte), the replacement policy Unicode recommends.
char32_t decode_one(std::string_view s, size_t& i) {
  unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int need;
  char32_t c;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++i;
    return kReplacement;
  }
  ++i;
  for (int k = 0; k < need; ++k) {
    if (i >= s.size()) return kReplacement;
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < lo || b > hi) return kReplacement;
    lo = 0x80, hi = 0xBF;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

bool is_scalar(char32_t c) { return c < 0x110000 && !(c >= 0xD800 && c <= 0xDFFF); }

std::string from_unicode_string(const icu::UnicodeString& u) {
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Eight bytes at a time: a text of mostly ASCII letters is the common case
// of the case mappings, and these run once per byte of it.
constexpr uint64_t byte_lanes = 0x0101010101010101ULL;
constexpr uint64_t high_bits = 0x8080808080808080ULL;

uint64_t load_word(const char* p) {
  uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// ASCII text maps letter by letter: no ASCII letter has a multi-character
// mapping or a context, so the full mappings reduce to flipping bit 0x20 of
// the letters in [first, last]. Within a word of ASCII bytes, adding
// 0x80 - first sets a byte's high bit exactly when the byte is >= first,
// and no addition carries into the next byte (every byte is below 0x80).
std::string ascii_mapped(std::string_view text, char first, char last) {
  std::string out(text);
  const uint64_t from_first = byte_lanes * uint64_t(0x80 - first);
  const uint64_t past_last = byte_lanes * uint64_t(0x80 - last - 1);
  size_t i = 0;
  for (; i + 8 <= out.size(); i += 8) {
    uint64_t w = load_word(out.data() + i);
    uint64_t letters = (w + from_first) & ~(w + past_last) & high_bits;
    w ^= letters >> 2;
    std::memcpy(out.data() + i, &w, sizeof w);
  }
  for (; i < out.size(); ++i) {
    if (out[i] >= first && out[i] <= last) out[i] = static_cast<char>(out[i] ^ 0x20);
  }
  return out;
}

}  // namespace

bool is_ascii_text(std::string_view text) {
  uint64_t any_high = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) any_high |= load_word(text.data() + i);
  for (; i < text.size(); ++i) any_high |= static_cast<unsigned char>(text[i]);
  return (any_high & high_bits) == 0;
}

void append_utf8(std::string& out, char32_t c) {
  if (!is_scalar(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

char32_t text_next_char(std::string_view text, size_t& pos) { return decode_one(text, pos); }

std::u32string text_to_chars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(decode_one(text, i));
  return out;
}

std::string chars_to_text(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) append_utf8(out, c);
  return out;
}

bool utf8_valid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    char32_t c = decode_one(text, i);
    if (c == kReplacement && !(i - start == 3 && text.compare(start, 3, "\xEF\xBF\xBD") == 0)) return false;
  }
  return true;
}

std::string utf8_sanitize(std::string_view text) {
  if (utf8_valid(text)) return std::string(text);
  return chars_to_text(text_to_chars(text));
}

size_t text_length(std::string_view text) {
  // Most texts the reader measures are words in ASCII, a character a byte.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text.size();
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) decode_one(text, i);
  return n;
}

std::string join_texts(const std::vector<std::string>& texts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += sep;
    out += texts[i];
  }
  return out;
}

std::string text_replace(std::string_view text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(pattern, pos);
    if (hit == std::string_view::npos) break;
    out.append(text, pos, hit - pos);
    out.append(replacement);
    pos = hit + pattern.size();
  }
  out.append(text, pos, std::string_view::npos);
  return out;
}

bool char_is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }
bool char_is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool char_is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }
bool char_is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

bool char_is_numeric(char32_t c) {
  int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool char_is_decimal_digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }
bool char_is_currency_symbol(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_CURRENCY_SYMBOL; }

int char_decimal_value(char32_t c) {
  if (!char_is_decimal_digit(c)) return -1;
  return u_charDigitValue(static_cast<UChar32>(c));
}

std::string text_lower(std::string_view text) {
  if (is_ascii_text(text)) return ascii_mapped(text, 'A', 'Z');
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return from_unicode_string(u.toLower(icu::Locale::getRoot()));
}

bool text_lower_is(std::string_view text, std::string_view lower) {
  if (!is_ascii_text(text)) return text_lower(text) == lower;
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) return false;
  }
  return true;
}

std::string text_upper(std::string_view text) {
  if (is_ascii_text(text)) return ascii_mapped(text, 'a', 'z');
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return from_unicode_string(u.toUpper(icu::Locale::getRoot()));
}

char32_t char_lower(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
char32_t char_upper(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

std::string_view text_trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!char_is_white_space(decode_one(text, next))) break;
    begin = next;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last character.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    size_t probe = start;
    char32_t c = decode_one(text, probe);
    if (probe != end || !char_is_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace qo
