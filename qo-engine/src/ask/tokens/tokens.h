// The question reader's tokens and index words.
//
// Every stage of the reader works on tokens, never on raw characters: the
// tokenizer turns any text (a question, a search query, a pack text) into
// words, numbers, lists and single-character symbols, and index words reduce
// word tokens to the lower-case, singular, stop-word-free form in which texts
// are compared. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qo {

enum class TokenKind : uint8_t { Word = 0, Number = 1, List = 2, Symbol = 3 };

struct Token {
  std::string lower;  // text lower-cased as a whole; for a parenthesised list, a copy of text
  std::string text;   // as written (after the character mapping)
  double value;       // a Number's value; NaN for every other kind
  uint8_t space_before;
  TokenKind kind;
};

// Reads at most the first 2000 characters and produces at most 400 tokens.
std::vector<Token> ask_tokenize(std::string_view text);

// A word too common to tell one capability from another, which the search
// passes over: a stop word of the lexicon ("the", "find", "value").
bool is_search_stop_word(std::string_view word);

// Crude singular and Greek-letter names for one lower-case word without
// apostrophes.
std::string ask_normalize_word(std::string_view word);

// The index words of a text, in text order, duplicates kept; and of the
// tokens of one, read already. The degree sign gives its word.
std::vector<std::string> index_words(std::string_view text);
std::vector<std::string> index_words(std::span<const Token> tokens);

// The parts of `text` between '-' characters, empty ones included.
std::vector<std::string_view> ask_split_dashes(std::string_view text);
// Calls `f` with each of those parts in order, where no list of them is
// kept.
template <typename F>
void ask_each_dash_part(std::string_view text, F&& f) {
  for (size_t start = 0;;) {
    const size_t dash = text.find('-', start);
    if (dash == std::string_view::npos) return f(text.substr(start));
    f(text.substr(start, dash - start));
    start = dash + 1;
  }
}
std::string ask_remove_apostrophes(std::string_view text);

using WordSet = std::unordered_set<std::string>;
// Per word, its inverse document frequency in the pack's texts.
using IdfMap = std::unordered_map<std::string, float>;
// Inserts `word`; returns whether an equal word was already present.
bool word_set_insert(WordSet& set, std::string word);
// Inserts each word, in order.
void word_set_extend(WordSet& set, std::vector<std::string>&& words);
void word_set_extend(WordSet& set, std::span<const std::string> words);

// The tests below are asked of every token by every step, many times a
// reading: they stand here, inline, and compare the few bytes of a short
// text themselves rather than calling the library to.

// Whether two texts are the same bytes.
inline bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether the token is the one character `c`.
inline bool is_one_char(const Token& token, char c) { return token.text.size() == 1 && token.text[0] == c; }
// Whether the token at `k` is the word written `word` in lower case; false
// past the end.
inline bool word_at(std::span<const Token> tokens, size_t k, std::string_view word) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && same_bytes(tokens[k].lower, word);
}
// Whether the token is the symbol written `text`.
inline bool is_symbol(const Token& t, std::string_view text) {
  return t.kind == TokenKind::Symbol && same_bytes(t.text, text);
}

// The word the degree sign says where a step takes the words of a text (its
// index and search words, the words around a value, the asked words): "deg",
// the unit table's name of the unit it writes, as "%" says percent. The sign
// stays a symbol for the unit and expression readers. Empty for every other
// token.
inline std::string_view degree_sign_word(const Token& token) { return is_symbol(token, "\u00b0") ? "deg" : ""; }
// A token of the one character `c`, with no space before it.
Token symbol_token(char c);

// Whether the token at `i` is one of two or more dots written right after a
// number ("0.111...", "16.666...%", "…" as the marks fold it): the dots say
// the digits go on, so they belong to the number and end no sentence.
bool is_number_dots(std::span<const Token> tokens, size_t i);
// Whether the token at `i` is a "!" written close after a number: its
// factorial ("5!", "15% of 4!"), a mark of the value that ends no sentence.
bool is_number_factorial(std::span<const Token> tokens, size_t i);
// Whether the token is one of the one-character `marks`.
inline bool is_piece_mark(const Token& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}
// Whether the token at `i` is one of the one-character `marks` that end a
// piece of the question, and no mark of the number before it. Every scan
// asks it of each token it meets, nearly all of which are no such mark.
inline bool ends_piece(std::span<const Token> tokens, size_t i, std::string_view marks) {
  return is_piece_mark(tokens[i], marks) && !is_number_dots(tokens, i) && !is_number_factorial(tokens, i);
}
// Whether the token at `i` ends a clause: ".", "?", "!" or ";", but for the
// dots and the factorial written after a number ("0.111...", "5!").
inline bool ends_clause(std::span<const Token> tokens, size_t i) { return ends_piece(tokens, i, ".?!;"); }
// Whether the token at `i` ends the words read as a value's context: a
// mark that ends a clause, or a comma ("if x = 3, find y").
inline bool ends_context(std::span<const Token> tokens, size_t i) { return ends_piece(tokens, i, ".?!;,"); }

// The first token at `from` or after it that ends a clause (ends_clause),
// the token count where none does: a scan that stops at the first end
// reads a run of dots once, not back to its first dot again from each dot
// ("solve x = 1 ......").
size_t next_clause_end(std::span<const Token> tokens, size_t from);

// ends_clause and ends_context of every token of a text, for a scan that
// asks them of each token in turn: the dots of a run written close together
// are read once for the run, where asking of each dot reads the run back to
// its first dot again ("what is 5 ........"). It keeps what it found, not
// the tokens, so it may be kept beside them.
class TokenEnds {
 public:
  TokenEnds() = default;
  explicit TokenEnds(std::span<const Token> tokens);
  bool clause(size_t i) const { return (ends_[i] & kClause) != 0; }
  bool context(size_t i) const { return (ends_[i] & kContext) != 0; }
  bool number_dots(size_t i) const { return (ends_[i] & kNumberDots) != 0; }

 private:
  static constexpr uint8_t kClause = 1;
  static constexpr uint8_t kContext = 2;
  static constexpr uint8_t kNumberDots = 4;
  std::vector<uint8_t> ends_;  // per token, what it ends, and whether it is a number's dots
};

// The tokens [begin, end) as written, a space between two where one was
// typed: how a doubt quotes a piece of the question.
std::string tokens_written(std::span<const Token> tokens, size_t begin, size_t end);

// Removes every string equal to the one just before it.
void dedup_strings(std::vector<std::string>& list);

}  // namespace qo
