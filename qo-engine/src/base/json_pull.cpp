// The shared JSON tokenizer: token scans that report a fault kind and byte
// offsets, and the two ways the program turns an offset into a line and
// column. Plain runs of a string are copied in one piece, because the pack
// is read through here at start-up and is mostly string bytes.
#include "qo/base/json_pull.h"

#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

JsonPosition json_position_through(std::string_view text, size_t offset) {
  JsonPosition p{1, 0};
  size_t limit = offset < text.size() ? offset + 1 : text.size();
  for (size_t i = 0; i < limit; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 0;
    } else {
      ++p.column;
    }
  }
  return p;
}

JsonPosition json_position_at(std::string_view text, size_t offset) {
  JsonPosition p{1, 1};
  if (offset >= text.size()) offset = text.empty() ? 0 : text.size() - 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

JsonFaultText json_fault_text(const JsonScanError& e, std::string_view text, std::string_view what) {
  auto words = [](const char* description) { return JsonFaultText{description, false}; };
  switch (e.fault) {
    case JsonScanFault::EndOfText: break;
    case JsonScanFault::ControlCharacter:
      return words("control character (\\u0000-\\u001F) found while parsing a string");
    case JsonScanFault::InvalidEscape: return words("invalid escape");
    case JsonScanFault::LoneTrailingSurrogate: return words("lone trailing surrogate in hex escape");
    case JsonScanFault::LoneLeadingSurrogate: return words("lone leading surrogate in hex escape");
    case JsonScanFault::InvalidUtf8: return words("invalid UTF-8");
    case JsonScanFault::NumberWithoutDigits:
    case JsonScanFault::NumberIncomplete:
      // A number cut off by the end of the text counts as an early end, not as a malformed number:
      // "1." takes the EOF wording below, while "1.x" is an invalid number.
      if (e.at < text.size()) return words("invalid number");
      break;
    case JsonScanFault::LiteralMismatch: return words("expected ident");
  }
  return {"EOF while parsing " + std::string(what), true};
}

// Reads exactly four digits, most significant first: 00e9 builds up 0, 0, 14, 233. The position
// advances only past accepted digits, so a fault leaves it on the offending byte.
std::expected<char32_t, JsonScanError> JsonCursor::hex4() {
  char32_t value = 0;
  for (int k = 0; k < 4; ++k, ++pos_) {
    if (at_end()) return fault(JsonScanFault::EndOfText);
    char c = text_[pos_];
    const int digit = ascii_hex_value(c);
    if (digit < 0) return fault(JsonScanFault::InvalidEscape);
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// After "\u": one code point, a surrogate pair joined into one.
std::expected<void, JsonScanError> JsonCursor::unicode_escape(std::string& out) {
  // Kept so that the surrogate faults can refer to the first hex digit after the position has
  // moved on.
  size_t digits = pos_;
  auto first = hex4();
  if (!first) return std::unexpected(first.error());
  char32_t unit = *first;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return fault(JsonScanFault::LoneTrailingSurrogate, digits);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (text_.substr(pos_, 2) != "\\u") return fault(JsonScanFault::LoneLeadingSurrogate, digits);
    pos_ += 2;
    auto low = hex4();
    if (!low) return std::unexpected(low.error());
    if (*low < 0xDC00 || *low > 0xDFFF) return fault(JsonScanFault::LoneLeadingSurrogate, digits);
    unit = 0x10000 + ((unit - 0xD800) << 10) + (*low - 0xDC00);
  }
  append_utf8(out, unit);
  return {};
}

// At the byte after a backslash.
std::expected<void, JsonScanError> JsonCursor::escape(std::string& out) {
  if (at_end()) return fault(JsonScanFault::EndOfText);
  char c = text_[pos_];
  char decoded = 0;
  switch (c) {
    case '"': decoded = '"'; break;
    case '\\': decoded = '\\'; break;
    case '/': decoded = '/'; break;
    case 'b': decoded = '\b'; break;
    case 'f': decoded = '\f'; break;
    case 'n': decoded = '\n'; break;
    case 'r': decoded = '\r'; break;
    case 't': decoded = '\t'; break;
    // Returns directly because unicode_escape appends its own bytes and moves the position itself;
    // the shared tail would step one byte too far and append a zero byte.
    case 'u': ++pos_; return unicode_escape(out);
    default: return fault(JsonScanFault::InvalidEscape);
  }
  ++pos_;
  out.push_back(decoded);
  return {};
}

// Starts on the opening quote and appends the decoded text to `out`, which may already hold
// something. On a fault the part decoded so far stays in `out`.
std::expected<void, JsonScanError> JsonCursor::string(std::string& out, JsonUtf8Check check) {
  size_t quote = pos_;
  size_t first_byte = out.size();
  ++pos_;
  while (true) {
    size_t run = pos_;
    while (pos_ < text_.size()) {
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      // Under WholeString these bytes stay in the plain run and are validated together at the end,
      // so the multi-byte branch below runs only under EachCharacter.
      if (c >= 0x80 && check == JsonUtf8Check::EachCharacter) break;
      ++pos_;
    }
    out.append(text_.data() + run, pos_ - run);
    if (at_end()) return fault(JsonScanFault::EndOfText);
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') break;
    if (c == '\\') {
      ++pos_;
      if (auto step = escape(out); !step) return step;
      continue;
    }
    if (c < 0x20) return fault(JsonScanFault::ControlCharacter);
    // A multi-byte character: its length comes from the lead byte, and the
    // whole sequence must be well formed.
    size_t len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : 2;
    // A stray continuation byte such as 0x80 is given length 2 above and is rejected here, because
    // no valid sequence starts with it.
    if (pos_ + len > text_.size() || !utf8_valid(text_.substr(pos_, len))) return fault(JsonScanFault::InvalidUtf8);
    out.append(text_.data() + pos_, len);
    pos_ += len;
  }
  ++pos_;  // the closing quote
  // Only the bytes appended by this call are checked, and a fault is placed at the opening quote
  // because the exact byte is not known.
  if (check == JsonUtf8Check::WholeString && !utf8_valid(std::string_view(out).substr(first_byte))) {
    return std::unexpected(JsonScanError{JsonScanFault::InvalidUtf8, quote, quote});
  }
  return {};
}

bool JsonCursor::skip_digits() {
  size_t from = pos_;
  while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
  return pos_ > from;
}

std::expected<std::string_view, JsonScanError> JsonCursor::number() {
  size_t start = pos_;
  if (here() == '-') ++pos_;
  // A leading zero stands alone: for 01 the token is 0 and the 1 is left for the caller, which the
  // document reader then reports as trailing characters.
  if (here() == '0') {
    ++pos_;
  } else if (!skip_digits()) {
    return fault(JsonScanFault::NumberWithoutDigits, start);
  }
  if (here() == '.') {
    ++pos_;
    if (!skip_digits()) return fault(JsonScanFault::NumberIncomplete, start);
  }
  if (here() == 'e' || here() == 'E') {
    ++pos_;
    if (here() == '+' || here() == '-') ++pos_;
    if (!skip_digits()) return fault(JsonScanFault::NumberIncomplete, start);
  }
  // The result is a view into the source text, so it must not outlive it.
  return text_.substr(start, pos_ - start);
}

// Does not look past the word: "truex" matches "true" and leaves the x to the caller. "tru" at the
// end of the text is an early end, "trx" a mismatch.
std::expected<void, JsonScanError> JsonCursor::literal(std::string_view word) {
  size_t start = pos_;
  for (char expected : word) {
    if (at_end()) return fault(JsonScanFault::EndOfText, start);
    if (text_[pos_] != expected) return fault(JsonScanFault::LiteralMismatch, start);
    ++pos_;
  }
  return {};
}

}  // namespace qo
