// The wrapper around a whole question; see wrapper.h. Each layer is matched
// on the tokens at the question's ends, where the question's own marks
// cannot stand or say nothing there: no product opens a question, and a
// question number is followed by the question. Where a mark at an end may
// be the question's own ("x&sup2;" after a letter, "&minus;" before a
// term, "</sup>" after "<sup>2" inside), it is left for the readers.
#include "ask/tokens/wrapper.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "qo/base/ascii.h"

namespace qo {

namespace {

using Tokens = std::vector<Token>;

bool glued(const Tokens& t, size_t i) { return i < t.size() && !t[i].space_before; }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// The tokens of an HTML tag from `at`: "<", an optional "/", one word and
// ">", written close; 0 where none is there.
size_t tag_at(const Tokens& t, size_t at) {
  if (at >= t.size() || !is_symbol(t[at], "<")) return 0;
  size_t word = at + 1;
  if (glued(t, word) && is_symbol(t[word], "/")) ++word;
  if (!glued(t, word) || t[word].kind != TokenKind::Word || !glued(t, word + 1) || !is_symbol(t[word + 1], ">"))
    return 0;
  return word + 2 - at;
}

// The word of the tag at `at`, lower case.
const std::string& tag_word(const Tokens& t, size_t at, size_t length) { return t[at + length - 2].lower; }

// The tokens of a tag at the end that may close a wrapper: a tag that
// closes, or a line break. A tag that opens at the end ("log 8<sub>") wraps
// nothing: it is the question's own, cut short. (At the start any tag may
// be formatting: "<b>Q3.</b> Solve ...".)
size_t closing_tag_at(const Tokens& t, size_t at) {
  const size_t length = tag_at(t, at);
  if (length == 0) return 0;
  const std::string& word = tag_word(t, at, length);
  return is_symbol(t[at + 1], "/") || word == "br" || word == "hr" ? length : 0;
}

// Whether the question writes a tag of this word anywhere but at `except`:
// an element that opens inside the question ("x<sup>2</sup>") is written
// in it, and a tag of it at an end is the question's.
bool tag_written_elsewhere(const Tokens& t, const std::string& word, size_t except) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (i == except) continue;
    const size_t length = tag_at(t, i);
    if (length > 0 && tag_word(t, i, length) == word) return true;
  }
  return false;
}

// The HTML entities that write white space, which says nothing at an end.
// Every other entity writes a character of the question ("&minus;3x",
// "2 &pi;", "80 &sup2;", "&frac12;x", "&amp;"), wherever it stands.
constexpr std::string_view kSpaceEntities[] = {"nbsp",           "ensp",    "emsp",        "thinsp",    "hairsp",
                                               "numsp",          "puncsp",  "mediumspace", "thinspace", "verythinspace",
                                               "zerowidthspace", "newline", "tab"};

bool writes_space(const Token& word) {
  return std::find(std::begin(kSpaceEntities), std::end(kSpaceEntities), word.lower) != std::end(kSpaceEntities);
}

// The tokens of an HTML entity of white space from `at`: "&", its word and
// ";", written close; 0 where none is there.
size_t space_entity_at(const Tokens& t, size_t at) {
  if (at >= t.size() || !is_symbol(t[at], "&")) return 0;
  if (!glued(t, at + 1) || t[at + 1].kind != TokenKind::Word || !glued(t, at + 2) || !is_symbol(t[at + 2], ";"))
    return 0;
  return writes_space(t[at + 1]) ? 3 : 0;
}

// Whether the token at `at` is written close after a term, a word, a number
// or a closing bracket, which may take it as its own: "f'" writes a
// derivative, "30'" minutes.
bool taken_by_the_term_before(const Tokens& t, size_t at) {
  if (at == 0 || t[at].space_before) return false;
  const Token& before = t[at - 1];
  return before.kind == TokenKind::Word || before.kind == TokenKind::Number || before.kind == TokenKind::List ||
         is_symbol(before, ")");
}

bool is_number_label_mark(const Token& t) { return is_symbol(t, ".") || is_symbol(t, ":") || is_symbol(t, ")"); }

// The tokens of a question number at the start: "Q3." or "Q3:", "Question
// 3:", and a bare number with "." or ")" before the question's first word
// ("1. Find ...", "3) Find ..."), where "1.5 is ..." is one number and a ")"
// at the start closes no bracket the question opened. 0 where none is there.
size_t question_number_length(const Tokens& t) {
  if (t.size() < 3) return 0;
  const Token& first = t[0];
  if (first.kind == TokenKind::Word && (first.text[0] == 'Q' || first.text[0] == 'q') &&
      all_digits(std::string_view(first.text).substr(1)))
    return glued(t, 1) && is_number_label_mark(t[1]) ? 2 : 0;
  if (word_at(t, 0, "question") && t[1].kind == TokenKind::Number && all_digits(t[1].text))
    return glued(t, 2) && is_number_label_mark(t[2]) ? 3 : 0;
  if (first.kind != TokenKind::Number || !all_digits(first.text) || !glued(t, 1)) return 0;
  const bool marked = is_symbol(t[1], ".") || is_symbol(t[1], ")");
  return marked && t[2].kind == TokenKind::Word ? 2 : 0;
}

// The end of the question before the sentence marks it ends with: a wrapper
// may close around them ("**...?**") or before them ("**...**?").
size_t end_before_marks(const Tokens& t) {
  const TokenEnds ends(t);
  size_t end = t.size();
  while (end > 0 && ends.clause(end - 1)) --end;
  return end;
}

// How many of the symbol `mark`, at most `most`, stand close together from
// the question's start, and before `end`.
size_t marks_at_start(const Tokens& t, std::string_view mark, size_t most) {
  size_t n = 0;
  while (n < most && n < t.size() && is_symbol(t[n], mark) && (n == 0 || !t[n].space_before)) ++n;
  return n;
}
size_t marks_before(const Tokens& t, size_t end, std::string_view mark, size_t most) {
  size_t n = 0;
  while (n < most && n < end && is_symbol(t[end - 1 - n], mark) && (n == 0 || !t[end - n].space_before)) ++n;
  return n;
}

size_t underscores_at_start(const Token& t) {
  const size_t n = t.text.find_first_not_of('_');
  return t.kind != TokenKind::Word ? 0 : n == std::string::npos ? t.text.size() : n;
}
size_t underscores_at_end(const Token& t) {
  const size_t n = t.text.find_last_not_of('_');
  return t.kind != TokenKind::Word ? 0 : n == std::string::npos ? t.text.size() : t.text.size() - 1 - n;
}

void erase_tokens(Tokens& t, size_t begin, size_t end) {
  t.erase(t.begin() + static_cast<std::ptrdiff_t>(begin), t.begin() + static_cast<std::ptrdiff_t>(end));
}

// Reads the texts of the tokens [begin, end), written close together, again
// as the tokenizer reads them with nothing before them.
void read_again(Tokens& t, size_t begin, size_t end) {
  end = std::min(end, t.size());
  std::string text;
  for (size_t i = begin; i < end; ++i) {
    if (i > begin && t[i].space_before) return;
    text += t[i].text;
  }
  std::vector<Token> read = ask_tokenize(text);
  read.front().space_before = t[begin].space_before;
  erase_tokens(t, begin, end);
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(begin), std::make_move_iterator(read.begin()),
           std::make_move_iterator(read.end()));
}

// Takes `front` bytes off the start of the token at `i` and `back` off its
// end; a token left empty goes. The underscore that opened a word took what
// was written close after it into the word: "_18" leaves the number 18.
void cut_token(Tokens& t, size_t i, size_t front, size_t back) {
  Token& token = t[i];
  const size_t kept = token.text.size() - front - back;
  if (kept == 0) return erase_tokens(t, i, i + 1);
  token.text = token.text.substr(front, kept);
  read_again(t, i, i + 1);
}

// Takes the first `length` tokens off, where the question goes on after
// them.
bool take_start(Tokens& t, size_t length) {
  if (length == 0 || length >= t.size()) return false;
  erase_tokens(t, 0, length);
  return true;
}

bool take_tag_at_end(Tokens& t) {
  constexpr size_t kLongest = 4;  // "<", "/", the word, ">"
  for (size_t length = kLongest - 1; length <= kLongest && length < t.size(); ++length) {
    const size_t at = t.size() - length;
    if (closing_tag_at(t, at) != length || tag_written_elsewhere(t, tag_word(t, at, length), at)) continue;
    erase_tokens(t, at, t.size());
    return true;
  }
  return false;
}

bool take_space_entity_at_end(Tokens& t) {
  constexpr size_t kLength = 3;  // "&", the word, ";"
  if (t.size() <= kLength) return false;
  const size_t at = t.size() - kLength;
  // White space is no term's, even written close after one: "60&nbsp;".
  if (space_entity_at(t, at) != kLength) return false;
  erase_tokens(t, at, t.size());
  return true;
}

// An emphasis mark, how many of it may stand together, and whether written
// close after a term it may be the term's own: a prime, minutes or feet
// ("f'", "30'", "8'"), seconds or inches ("8\"").
struct EmphasisMark {
  std::string_view mark;
  size_t most;
  bool a_term_may_take;
};
constexpr EmphasisMark kEmphasisMarks[] = {{"*", 2, false}, {"`", 1, false}, {"\"", 1, true}, {"'", 1, true}};

// The same emphasis marks at both ends: "**", "*", "`" or a quote as
// symbols, "__" or "_" as the underscores a word begins or ends with
// ("_What", "150_"). Never "|", which writes an absolute value.
bool take_emphasis(Tokens& t) {
  const size_t end = end_before_marks(t);
  for (const auto& [mark, most, a_term_may_take] : kEmphasisMarks) {
    const size_t opening = marks_at_start(t, mark, most);
    if (opening == 0 || marks_before(t, end, mark, most) != opening || 2 * opening >= end) continue;
    if (a_term_may_take && taken_by_the_term_before(t, end - opening)) continue;
    erase_tokens(t, end - opening, end);
    erase_tokens(t, 0, opening);
    return true;
  }
  constexpr size_t kMostUnderscores = 2;
  if (end < 2) return false;
  const size_t opening = underscores_at_start(t[0]);
  if (opening == 0 || opening > kMostUnderscores || underscores_at_end(t[end - 1]) != opening) return false;
  // Underscores around nothing ("_ _") wrap no question.
  const bool inside = end > 2 || t[0].text.size() > opening || t[end - 1].text.size() > opening;
  if (!inside) return false;
  cut_token(t, end - 1, 0, opening);
  cut_token(t, 0, opening, 0);
  return true;
}

bool take_outer_layer(Tokens& t) {
  return take_start(t, tag_at(t, 0)) || take_tag_at_end(t) || take_start(t, space_entity_at(t, 0)) ||
         take_space_entity_at_end(t) || take_start(t, question_number_length(t)) || take_emphasis(t);
}

}  // namespace

std::vector<Token> ask_unwrapped(std::vector<Token> tokens) {
  bool taken = false;
  while (take_outer_layer(tokens)) taken = true;
  if (!taken) return tokens;
  // What is left stands at the start of the question, as if typed there: a
  // sign written close before a number belongs to it ("**-5 + 3i**").
  if (is_symbol(tokens[0], "-") || is_symbol(tokens[0], "+")) read_again(tokens, 0, 2);
  tokens.front().space_before = 1;
  return tokens;
}

}  // namespace qo
