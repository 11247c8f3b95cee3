// The JSON tokenizer that every reader of JSON text in the program stands on.
//
// A JsonCursor walks a document one token at a time and leaves the grammar
// to its caller: the engine's json_parse builds a Json value on it, the
// desktop's record reader fills typed records and refuses repeated fields.
// It owns what both need to agree on: white space, string decoding (escapes,
// surrogate pairs, UTF-8), number texts kept exactly as written, literals,
// the nesting-depth limit, the line and column of a byte offset, and the
// words of each scan fault (json_fault_text), so that every reader reports a
// fault alike. A scan that fails reports what went wrong and where (byte
// offsets); each reader keeps its own rule for which offset it names.
// Nothing here allocates except the decoded text of a string and a fault's
// words, and nothing recurses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace qo {

enum class JsonScanFault : uint8_t {
  EndOfText,              // the text ended inside the token
  ControlCharacter,       // a byte below 0x20 inside a string
  InvalidEscape,          // a backslash before a non-escape, or a non-hex digit in \uXXXX
  LoneTrailingSurrogate,  // \uDC00-\uDFFF with no leading half before it
  LoneLeadingSurrogate,   // \uD800-\uDBFF not followed by a trailing half
  InvalidUtf8,            // ill-formed UTF-8 in a string
  NumberWithoutDigits,    // "-" or the token start not followed by a digit
  NumberIncomplete,       // "." or an exponent not followed by a digit
  LiteralMismatch,        // a byte that differs from true/false/null
};

// `at` is the byte where the scan stopped (the text's size when it ran out);
// `unit` is the first byte of the faulty piece: the token for numbers and
// literals, the hex digits of a \u escape for surrogate faults, the opening
// quote for a string checked whole, otherwise `at`.
struct JsonScanError {
  JsonScanFault fault;
  size_t at = 0;
  size_t unit = 0;
};

// A scan fault in words. A token that the end of the text cut short (the
// text ended inside a string or literal, or after a number's "-", "." or
// exponent) is "EOF while parsing {what}", `what` naming the token being
// read ("a string", "a value"); `at_end` says so, for a reader that places
// such a fault at the end of the text rather than at the token.
struct JsonFaultText {
  std::string description;
  bool at_end = false;
};
JsonFaultText json_fault_text(const JsonScanError& e, std::string_view text, std::string_view what);

// How a string's UTF-8 is checked: each multi-byte character as it is met
// (the fault is at that character), or the decoded text once the string has
// closed (the fault is at the opening quote, and a later fault in the same
// string, such as a control character, is reported first).
enum class JsonUtf8Check : uint8_t { EachCharacter, WholeString };

struct JsonPosition {
  size_t line = 1;
  size_t column = 0;
};

// Line (1-based) and column of `offset` counting the bytes of its line up to
// and including it; at or past the end, all the text's bytes count, so an
// empty text is column 0 and a text ending in a newline is column 0 of the
// next line.
JsonPosition json_position_through(std::string_view text, size_t offset);
// Line and 1-based column of the byte at `offset`; at or past the end, of the
// last byte (an empty text is line 1 column 1).
JsonPosition json_position_at(std::string_view text, size_t offset);

class JsonCursor {
 public:
  // `max_depth` bounds the number of arrays and objects open at once.
  explicit JsonCursor(std::string_view text, size_t max_depth = 128) : text_(text), max_depth_(max_depth) {}

  std::string_view text() const { return text_; }
  size_t offset() const { return pos_; }
  bool at_end() const { return pos_ >= text_.size(); }
  // The byte under the cursor, '\0' at the end (white space not skipped).
  char here() const { return at_end() ? '\0' : text_[pos_]; }
  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }
  // The next byte after white space, '\0' at the end.
  char peek() {
    skip_space();
    return here();
  }
  void advance() { ++pos_; }

  // Opens an array or object: false, with the depth unchanged, when one
  // more would pass the limit.
  bool enter() {
    if (depth_ >= max_depth_) return false;
    ++depth_;
    return true;
  }
  void leave() { --depth_; }
  size_t depth() const { return depth_; }

  // At an opening quote: appends the decoded string to `out` and stops after
  // the closing quote.
  std::expected<void, JsonScanError> string(std::string& out, JsonUtf8Check check);
  // At '-' or a digit: the number's text as written,
  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, and stops after it.
  std::expected<std::string_view, JsonScanError> number();
  // At the first byte of `word` (true, false, null): stops after it.
  std::expected<void, JsonScanError> literal(std::string_view word);

  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

 private:
  std::unexpected<JsonScanError> fault(JsonScanFault kind, size_t unit) const {
    return std::unexpected(JsonScanError{kind, pos_, unit});
  }
  std::unexpected<JsonScanError> fault(JsonScanFault kind) const { return fault(kind, pos_); }
  std::expected<char32_t, JsonScanError> hex4();
  std::expected<void, JsonScanError> escape(std::string& out);
  std::expected<void, JsonScanError> unicode_escape(std::string& out);
  bool skip_digits();

  std::string_view text_;
  size_t pos_ = 0;
  size_t depth_ = 0;
  size_t max_depth_;
};

}  // namespace qo
