// Cuts expression text into tokens by Python's lexical rules for a single
// logical line. Works on code points, so a name may hold any alphabetic
// character and nothing ever splits a character. Every loop advances by at
// least one character, so the work is linear in the text.
#include "qo/base/ascii.h"
#include "symbolic/expr_tokens.h"

#include <array>

#include "qo/base/text.h"

namespace qo {

namespace {

constexpr std::array<std::u32string_view, 5> kThreeCharOps = {U"**=", U"//=", U">>=", U"<<=", U"..."};
constexpr std::array<std::u32string_view, 19> kTwoCharOps = {U"**", U"//", U"<<", U">>", U"<=", U">=", U"==",
                                                             U"!=", U"->", U":=", U"+=", U"-=", U"*=", U"/=",
                                                             U"%=", U"&=", U"|=", U"^=", U"@="};
constexpr std::u32string_view kOneCharOps = U"+-*/%@&|^~<>()[]{},:.;=";
constexpr std::u32string_view kStringPrefixLetters = U"rRbBuUfF";

bool is_quote(char32_t c) { return c == U'\'' || c == U'"'; }

bool starts_name(char32_t c) { return is_ascii_letter(c) || c == U'_' || (c >= 0xAA && char_is_alphabetic(c)); }

bool continues_name(char32_t c) {
  if (is_ascii_alnum(c) || c == U'_') return true;
  if (c >= 0xAA && char_is_alphabetic(c)) return true;
  return c >= 0xB2 && char_is_numeric(c);
}

template <size_t N>
bool table_has(const std::array<std::u32string_view, N>& table, std::u32string_view op) {
  for (std::u32string_view entry : table) {
    if (entry == op) return true;
  }
  return false;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : s_(text_to_chars(text)) {}

  std::optional<std::vector<SymToken>> run() {
    while (i_ < s_.size()) {
      if (!step()) return std::nullopt;
      if (line_ended_) break;
    }
    if (depth_ != 0) return std::nullopt;
    tokens_.push_back(SymToken{SymTokenKind::TokEnd, {}});
    return std::move(tokens_);
  }

 private:
  std::u32string s_;
  size_t i_ = 0;
  int64_t depth_ = 0;
  bool line_ended_ = false;
  std::vector<SymToken> tokens_;

  char32_t at(size_t k) const { return k < s_.size() ? s_[k] : 0; }

  void emit(SymTokenKind kind, size_t begin, size_t end) {
    std::string text;
    if (kind != SymTokenKind::TokString) text = chars_to_text(std::u32string_view(s_).substr(begin, end - begin));
    tokens_.push_back(SymToken{kind, std::move(text)});
  }

  // One rule at the current character; false when the text fails.
  bool step() {
    char32_t c = s_[i_];
    if (c == U' ' || c == U'\t' || c == U'\f') {
      ++i_;
      return true;
    }
    if (c == U'\n' || c == U'\r') return line_break();
    if (c == U'#') {
      while (i_ < s_.size() && s_[i_] != U'\n') ++i_;
      return true;
    }
    if (c == U'\\') return continuation();
    if (is_ascii_digit(c) || (c == U'.' && is_ascii_digit(at(i_ + 1)))) {
      number();
      return true;
    }
    if (starts_name(c)) return name();
    if (is_quote(c)) return string_at(i_);
    return op();
  }

  // Inside brackets a line break is white space. At depth 0 it ends the
  // logical line, and only blank lines and comments may follow.
  bool line_break() {
    if (depth_ > 0) {
      ++i_;
      return true;
    }
    std::u32string_view rest = std::u32string_view(s_).substr(i_);
    size_t start = 0;
    while (start <= rest.size()) {
      size_t end = rest.find(U'\n', start);
      if (end == std::u32string_view::npos) end = rest.size();
      std::u32string_view line = rest.substr(start, end - start);
      if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
      std::string trimmed(text_trim(chars_to_text(line)));
      if (!trimmed.empty() && trimmed[0] != '#') return false;
      start = end + 1;
    }
    line_ended_ = true;
    return true;
  }

  bool continuation() {
    char32_t next = at(i_ + 1);
    if (next != U'\n' && next != U'\r') return false;
    i_ += 2;
    return true;
  }

  // Letters, digits, "." and "_" continue a number, and so does a sign right
  // after an exponent letter, except in a hexadecimal text, where "e" is a
  // digit and the sign starts a new token.
  void number() {
    size_t s = i_;
    size_t j = i_ + 1;
    while (j < s_.size()) {
      char32_t d = s_[j];
      if (is_ascii_alnum(d) || d == U'.' || d == U'_') {
        ++j;
        continue;
      }
      bool sign_after_exponent = (d == U'+' || d == U'-') && (s_[j - 1] == U'e' || s_[j - 1] == U'E');
      if (!sign_after_exponent || is_hex_text(s)) break;
      ++j;
    }
    emit(SymTokenKind::TokNumber, s, j);
    i_ = j;
  }

  bool is_hex_text(size_t s) const { return at(s) == U'0' && (at(s + 1) == U'x' || at(s + 1) == U'X'); }

  bool name() {
    size_t s = i_;
    size_t j = i_ + 1;
    while (j < s_.size() && continues_name(s_[j])) ++j;
    if (j < s_.size() && is_quote(s_[j]) && is_string_prefix(s, j)) return string_at(j);
    emit(SymTokenKind::TokName, s, j);
    i_ = j;
    return true;
  }

  bool is_string_prefix(size_t begin, size_t end) const {
    if (end - begin > 2) return false;
    for (size_t k = begin; k < end; ++k) {
      if (kStringPrefixLetters.find(s_[k]) == std::u32string_view::npos) return false;
    }
    return true;
  }

  bool string_at(size_t open) {
    char32_t q = s_[open];
    bool triple = at(open + 1) == q && at(open + 2) == q;
    size_t end = triple ? triple_string_end(open, q) : single_string_end(open, q);
    if (end == 0) return false;
    emit(SymTokenKind::TokString, open, end);
    i_ = end;
    return true;
  }

  // The index after the closing quotes, or 0 when the string does not end.
  size_t triple_string_end(size_t open, char32_t q) const {
    size_t n = s_.size();
    if (open + 5 >= n) return 0;
    size_t k = open + 3;
    while (!(s_[k] == q && s_[k + 1] == q && s_[k + 2] == q)) {
      k += s_[k] == U'\\' ? 2 : 1;
      if (k + 2 >= n) return 0;
    }
    return k + 3;
  }

  size_t single_string_end(size_t open, char32_t q) const {
    size_t k = open + 1;
    while (k < s_.size()) {
      char32_t c = s_[k];
      if (c == q) return k + 1;
      if (c == U'\n') return 0;
      k += c == U'\\' ? 2 : 1;
    }
    return 0;
  }

  bool op() {
    std::u32string_view rest = std::u32string_view(s_).substr(i_);
    size_t length = 0;
    if (table_has(kThreeCharOps, rest.substr(0, 3))) {
      length = 3;
    } else if (table_has(kTwoCharOps, rest.substr(0, 2))) {
      length = 2;
    } else if (kOneCharOps.find(rest[0]) != std::u32string_view::npos) {
      length = 1;
      depth_ += bracket_change(rest[0]);
    } else {
      return false;
    }
    if (depth_ < 0) return false;
    emit(SymTokenKind::TokOp, i_, i_ + length);
    i_ += length;
    return true;
  }

  static int bracket_change(char32_t c) {
    if (c == U'(' || c == U'[' || c == U'{') return 1;
    if (c == U')' || c == U']' || c == U'}') return -1;
    return 0;
  }
};

}  // namespace

std::optional<std::vector<SymToken>> sym_tokenize(std::string_view text) { return Tokenizer(text).run(); }

}  // namespace qo
