// Tokenizer and index words of the question reader. The tokenizer works on
// code points so that lengths and positions never split a character, and
// caps its work (2000 characters, 400 tokens) so that any input costs
// bounded time.
#include "ask/tokens/tokens.h"
#include "ask/tokens/lexicon.h"
#include "base/decimal_text.h"
#include "base/typed_marks.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace qo {

namespace {

constexpr size_t kMaxChars = 2000;
constexpr size_t kMaxTokens = 400;
constexpr size_t kMaxListItems = 2000;

// The marks of the first 2000 characters folded to the ASCII they mean.
std::u32string folded_characters(std::string_view text) {
  std::u32string in = text_to_chars(text);
  if (in.size() > kMaxChars) in.resize(kMaxChars);
  return fold_typed_marks(in);
}

// The character classes the scanner asks of every character, answered for
// ASCII without the Unicode tables: the same answers, as most questions
// are ASCII throughout.
bool is_white_space(char32_t c) { return c < 0x80 ? c == U' ' || (c >= 0x09 && c <= 0x0d) : char_is_white_space(c); }
bool is_alphabetic(char32_t c) { return c < 0x80 ? is_ascii_letter(c) : char_is_alphabetic(c); }
bool is_numeric(char32_t c) { return c < 0x80 ? is_ascii_digit(c) : char_is_numeric(c); }
// The ordinal indicator "º", a letter, is typed for the degree sign it looks
// like: right after a number it is that sign ("135º"), elsewhere a letter
// of a word no table knows ("xº").
constexpr char32_t kOrdinalIndicator = U'\u00ba';
constexpr const char* kDegreeSign = "\u00b0";
// The characters after which a sign starts a number.
bool opens_signed_number(char32_t c) { return std::u32string_view(U"([{,=:;<>").find(c) != std::u32string_view::npos; }

// Scans characters of type `Char`: the bytes of an ASCII text as they are,
// or the code points of any other text after the character mapping, so that
// the common case neither decodes nor copies the text.
template <class Char>
class Scanner {
 public:
  explicit Scanner(std::basic_string_view<Char> chars) : s_(chars) {
    tokens_.reserve(std::min(s_.size(), kMaxTokens));  // never more tokens than characters
  }

  std::vector<Token> run() {
    size_t p = 0;
    while (p < s_.size()) {
      if (tokens_.size() >= kMaxTokens) break;
      if (is_white_space(c(p)) || c(p) == kFoldBoundary) {
        ++p;
        continue;
      }
      p = scan_token(p, space_before_at(p));
    }
    return std::move(tokens_);
  }

 private:
  std::basic_string_view<Char> s_;
  std::vector<Token> tokens_;
  // Per character, just past the "]" that closes a "[" there; 0 where none
  // does. Found at the first "[", once for the text: a run of "[" that
  // never close is not read to its end again from each.
  std::vector<size_t> bracket_ends_;

  char32_t c(size_t i) const { return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(s_[i])); }
  char32_t at(size_t i) const { return i < s_.size() ? c(i) : 0; }

  // 1 when the token at p begins the text or white space stands before it;
  // the boundaries of a folded mark are no white space ("2π" is written
  // close), and what stands before them decides.
  uint8_t space_before_at(size_t p) const {
    while (p > 0 && c(p - 1) == kFoldBoundary) --p;
    return p == 0 || is_white_space(c(p - 1)) ? 1 : 0;
  }

  // The UTF-8 text of chars [begin, end): ASCII, as most tokens are, is
  // copied as it is.
  std::string token_text(size_t begin, size_t end) const {
    const std::basic_string_view<Char> chars = s_.substr(begin, end - begin);
    if constexpr (std::is_same_v<Char, char>) {
      return std::string(chars);
    } else {
      if (std::any_of(chars.begin(), chars.end(), [](char32_t ch) { return ch >= 0x80; })) {
        // A list's text may hold a folded mark's boundaries: they are no
        // characters of it.
        std::u32string kept(chars);
        std::erase(kept, kFoldBoundary);
        return chars_to_text(kept);
      }
      std::string text(chars.size(), '\0');
      std::transform(chars.begin(), chars.end(), text.begin(), [](char32_t ch) { return static_cast<char>(ch); });
      return text;
    }
  }

  // Appends the token of chars [begin, end), its texts built in their place.
  Token& emit(size_t begin, size_t end, TokenKind kind, uint8_t space_before) {
    Token& token = tokens_.emplace_back();
    if constexpr (std::is_same_v<Char, char>) {
      token.text.assign(s_.substr(begin, end - begin));
      token.lower.assign(token.text);
      for (char& c : token.lower) c = ascii_lower(c);
    } else {
      token.text = token_text(begin, end);
      token.lower = text_lower(token.text);
    }
    token.value = std::nan("");
    token.space_before = space_before;
    token.kind = kind;
    return token;
  }

  size_t scan_token(size_t p, uint8_t space_before) {
    if (c(p) == U'(') {
      if (size_t end = try_paren_list(p, space_before)) return end;
    } else if (c(p) == U'[') {
      if (size_t end = try_bracket_list(p, space_before)) return end;
    }
    if (number_starts(p)) return scan_number(p, space_before);
    if (c(p) == kOrdinalIndicator && follows_number(space_before)) {
      tokens_.push_back(Token{kDegreeSign, kDegreeSign, std::nan(""), space_before, TokenKind::Symbol});
      return p + 1;
    }
    if (is_alphabetic(c(p)) || c(p) == U'_') return scan_word(p, space_before);
    emit(p, p + 1, TokenKind::Symbol, space_before);
    return p + 1;
  }

  size_t try_bracket_list(size_t p, uint8_t space_before) {
    if (bracket_ends_.empty()) find_bracket_ends();
    const size_t end = bracket_ends_[p];
    if (end != 0) emit(p, end, TokenKind::List, space_before);
    return end;
  }

  void find_bracket_ends() {
    bracket_ends_.assign(s_.size(), 0);
    std::vector<size_t> open;
    for (size_t i = 0; i < s_.size(); ++i) {
      if (c(i) == U'[') open.push_back(i);
      if (c(i) == U']' && !open.empty()) {
        bracket_ends_[open.back()] = i + 1;
        open.pop_back();
      }
    }
  }

  size_t try_paren_list(size_t p, uint8_t space_before) {
    if (p + 1 >= s_.size()) return 0;
    size_t close = p + 1;
    while (close < s_.size() && c(close) != U'(' && c(close) != U')') ++close;
    if (close >= s_.size() || c(close) != U')') return 0;
    std::vector<std::string> items;
    size_t start = p + 1;
    for (size_t i = p + 1; i <= close; ++i) {
      if (i != close && c(i) != U',') continue;
      std::string item(text_trim(token_text(start, i)));
      if (!scan_decimal(item, DecimalDialect::Plain)) return 0;
      items.push_back(std::move(item));
      if (items.size() > kMaxListItems) return 0;
      start = i + 1;
    }
    if (items.size() < 2) return 0;
    std::string text = "(";
    text += join_texts(items, ", ");
    text += ")";
    tokens_.push_back(Token{text, text, std::nan(""), space_before, TokenKind::List});
    return close + 1;
  }

  // Whether the token at hand is written close after a number.
  bool follows_number(uint8_t space_before) const {
    return !space_before && !tokens_.empty() && tokens_.back().kind == TokenKind::Number;
  }

  bool sign_belongs(size_t p) const {
    char32_t next = at(p + 1);
    if (!is_ascii_digit(next) && !(next == U'.' && is_ascii_digit(at(p + 2)))) return false;
    if (p == 0) return true;
    char32_t before = c(p - 1);
    return is_white_space(before) || opens_signed_number(before);
  }

  bool number_starts(size_t p) const {
    char32_t first = c(p);
    if (is_ascii_digit(first)) return true;
    if (first == U'.' && is_ascii_digit(at(p + 1))) return true;
    return (first == U'+' || first == U'-') && sign_belongs(p);
  }

  size_t digits_from(size_t i) const {
    while (i < s_.size() && is_ascii_digit(c(i))) ++i;
    return i;
  }

  size_t scan_number(size_t p, uint8_t space_before) {
    size_t i = p;
    if (c(i) == U'+' || c(i) == U'-') ++i;
    i = digits_from(i);
    if (at(i) == U'.' && is_ascii_digit(at(i + 1))) i = digits_from(i + 1);
    if (at(i) == U'e' || at(i) == U'E') {
      size_t j = i + 1;
      if (at(j) == U'+' || at(j) == U'-') ++j;
      if (is_ascii_digit(at(j))) {
        size_t end = digits_from(j);
        if (!(end < s_.size() && is_alphabetic(c(end)))) i = end;
      }
    }
    Token& number = emit(p, i, TokenKind::Number, space_before);
    // A number too small for a double keeps no value: read as 0 it would
    // be placed as a number the question does not hold.
    double value;
    if (decimal_text_to_double(number.text, value) && (value != 0 || !decimal_text_is_nonzero(number.text)))
      number.value = value;
    return i;
  }

  size_t scan_word(size_t p, uint8_t space_before) {
    size_t i = p + 1;
    while (i < s_.size()) {
      char32_t ch = c(i);
      if (is_alphabetic(ch) || is_numeric(ch) || is_ascii_digit(ch) || ch == U'_') {
        ++i;
      } else if ((ch == U'-' || ch == U'\'') && is_alphabetic(at(i + 1))) {
        i += 2;
      } else {
        break;
      }
    }
    emit(p, i, TokenKind::Word, space_before);
    return i;
  }
};

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// Every mark the table folds lies beyond ASCII, so an ASCII text is
// scanned as its bytes, one character each.
std::vector<Token> ask_tokenize(std::string_view text) {
  if (is_ascii_text(text)) return Scanner<char>(text.substr(0, std::min(text.size(), kMaxChars))).run();
  const std::u32string chars = folded_characters(text);
  return Scanner<char32_t>(chars).run();
}

bool is_search_stop_word(std::string_view word) { return word_has_class(word, WordClass::StopWord); }

std::string ask_normalize_word(std::string_view word) {
  if (word == "times") return std::string(word);
  static const std::pair<std::string_view, std::string_view> greek[] = {
      {"\u03c3", "sigma"}, {"\u03bc", "mu"},    {"\u00b5", "mu"},    {"\u03bb", "lambda"},
      {"\u03b1", "alpha"}, {"\u03b2", "beta"},  {"\u03c1", "rho"},   {"\u03b8", "theta"},
      {"\u03c9", "omega"}, {"\u03b4", "delta"}, {"\u0394", "delta"},
  };
  // Every Greek letter begins with a byte above ASCII; every plural ends in
  // 's'. Most words are neither, and are their own normal form.
  if (!word.empty() && static_cast<unsigned char>(word[0]) >= 0x80) {
    for (const auto& [letter, name] : greek) {
      if (word == letter) return std::string(name);
    }
  }
  if (!word.ends_with('s')) return std::string(word);
  size_t length = text_length(word);
  if (length > 4 && ends_with(word, "ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
  if (length >= 4 && ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") &&
      !ends_with(word, "is")) {
    return std::string(word.substr(0, word.size() - 1));
  }
  return std::string(word);
}

std::vector<std::string_view> ask_split_dashes(std::string_view text) {
  std::vector<std::string_view> parts;
  ask_each_dash_part(text, [&parts](std::string_view part) { parts.push_back(part); });
  return parts;
}

std::string ask_remove_apostrophes(std::string_view text) {
  std::string out(text);
  std::erase(out, '\'');  // the byte 0x27 is never part of a longer UTF-8 sequence
  return out;
}

std::vector<std::string> index_words(std::string_view text) { return index_words(ask_tokenize(text)); }

std::vector<std::string> index_words(std::span<const Token> tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) {
    if (std::string_view sign = degree_sign_word(token); !sign.empty()) out.emplace_back(sign);
    if (token.kind != TokenKind::Word) continue;
    // Most words have no apostrophe and are their own normal form: they are
    // neither copied nor looked up twice.
    const bool apostrophe = token.lower.find('\'') != std::string::npos;
    const std::string without = apostrophe ? ask_remove_apostrophes(token.lower) : std::string();
    const std::string& w = apostrophe ? without : token.lower;
    std::string n = ask_normalize_word(w);
    if (!is_search_stop_word(w) && (n == w || !is_search_stop_word(n))) out.push_back(std::move(n));
    if (w.find('-') == std::string::npos) continue;
    for (std::string_view part : ask_split_dashes(w)) {
      if (!part.empty() && !is_search_stop_word(part)) out.push_back(ask_normalize_word(part));
    }
  }
  return out;
}

bool word_set_insert(WordSet& set, std::string word) { return !set.insert(std::move(word)).second; }

void word_set_extend(WordSet& set, std::vector<std::string>&& words) {
  for (auto& w : words) set.insert(std::move(w));
}

void word_set_extend(WordSet& set, std::span<const std::string> words) {
  for (const std::string& w : words) set.insert(w);
}

void dedup_strings(std::vector<std::string>& list) { list.erase(std::unique(list.begin(), list.end()), list.end()); }

std::string tokens_written(std::span<const Token> tokens, size_t begin, size_t end) {
  std::string text;
  for (size_t i = begin; i < end && i < tokens.size(); ++i) {
    if (i > begin && tokens[i].space_before) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

Token symbol_token(char c) { return {std::string(1, c), std::string(1, c), std::nan(""), 0, TokenKind::Symbol}; }

namespace {

bool dot_at(std::span<const Token> tokens, size_t k) { return k < tokens.size() && is_one_char(tokens[k], '.'); }

// Whether the dot at `i` goes on a run of dots written close together.
bool continues_dots(std::span<const Token> tokens, size_t i) {
  return i > 0 && dot_at(tokens, i - 1) && !tokens[i].space_before;
}

// Whether the run of dots that begins at `first` is two dots or more
// written close after a number.
bool run_after_number(std::span<const Token> tokens, size_t first) {
  if (first == 0 || tokens[first].space_before || tokens[first - 1].kind != TokenKind::Number) return false;
  return dot_at(tokens, first + 1) && !tokens[first + 1].space_before;
}

}  // namespace

bool is_number_dots(std::span<const Token> tokens, size_t i) {
  if (!dot_at(tokens, i)) return false;
  size_t first = i;
  while (continues_dots(tokens, first)) --first;
  return run_after_number(tokens, first);
}

size_t next_clause_end(std::span<const Token> tokens, size_t from) {
  bool number_dots = false;  // whether the token before is one of a number's dots
  for (size_t i = from; i < tokens.size(); ++i) {
    const bool goes_on = i > from && continues_dots(tokens, i);
    number_dots = dot_at(tokens, i) && (goes_on ? number_dots : is_number_dots(tokens, i));
    if (is_piece_mark(tokens[i], ".?!;") && !number_dots && !is_number_factorial(tokens, i)) return i;
  }
  return tokens.size();
}

TokenEnds::TokenEnds(std::span<const Token> tokens) : ends_(tokens.size(), 0) {
  size_t first = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Every mark that ends anything is one character: most tokens are not.
    if (tokens[i].text.size() != 1) continue;
    if (dot_at(tokens, i)) {
      if (!continues_dots(tokens, i)) first = i;
      if (run_after_number(tokens, first)) {
        ends_[i] = kNumberDots;
        continue;
      }
    }
    if (!is_piece_mark(tokens[i], ".?!;,") || is_number_factorial(tokens, i)) continue;
    ends_[i] = is_one_char(tokens[i], ',') ? kContext : kClause | kContext;
  }
}

bool is_number_factorial(std::span<const Token> tokens, size_t i) {
  return is_symbol(tokens[i], "!") && !tokens[i].space_before && i > 0 && tokens[i - 1].kind == TokenKind::Number;
}

}  // namespace qo
