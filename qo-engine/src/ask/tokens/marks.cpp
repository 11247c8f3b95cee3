// The marks a question writes that no reader reads. The typed marks with an
// ASCII meaning are folded where the question is tokenized ("²", "√", "π");
// what is left beyond letters, white space, ASCII and currency signs is a
// mark some reader must take. The degree sign is the unit reader's, which
// reads it in every pack ("30°", "20 °C"); a mark the pack's own documented
// questions write ("∘" of "(f ∘ g)(x)") is one its readings read; any other
// ("≠", "±", "∛", "‰") is passed over by every reading, which would then
// answer the question without it.
//
// A prime mark after a value is read by no reading either: no capability
// takes a derivative, and the unit reader has no minute, second, foot or
// inch written as a mark, so "30'" would be read as 30 degrees and "f(2)'"
// as f(2). Quotes are told from primes by their pairs: a quote opens apart
// from what stands before it and closes against what it quotes, but for a
// pair around the whole question that closes on a letter or a bracket,
// which may as well be a prime ("'... find f'").
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "base/typed_marks.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Whether the character is a mark the engine's own readers read in any pack.
bool engine_reads(char32_t c) { return c == U'\u00b0'; }

// The first character of the token that is no plain character and no mark
// the engine reads, as text; empty when there is none. Most tokens are ASCII
// throughout.
std::string first_mark(const Token& token) {
  const std::string_view text = token.text;
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t c = text_next_char(text, pos);
    if (!typed_char_is_plain(c) && !engine_reads(c)) return std::string(text.substr(start, pos - start));
  }
  return {};
}

bool is_prime_mark(const Token& t) { return t.kind == TokenKind::Symbol && (t.text == "'" || t.text == "\""); }

bool opens_bracket(const Token& t) { return t.kind == TokenKind::Symbol && (t.text == "(" || t.text == "["); }

// A quote opens written apart from what stands before it and close to the
// word or value it quotes.
bool may_open_quote(std::span<const Token> tokens, size_t i) {
  const bool apart = i == 0 || tokens[i].space_before || opens_bracket(tokens[i - 1]);
  return apart && i + 1 < tokens.size() && !tokens[i + 1].space_before && !is_prime_mark(tokens[i + 1]);
}

// "the students' marks": an apostrophe closes a plural written close before it.
bool plural_possessive(std::span<const Token> tokens, size_t i) {
  if (i == 0 || tokens[i].space_before || tokens[i].text != "'") return false;
  const Token& word = tokens[i - 1];
  return word.kind == TokenKind::Word && text_length(word.text) > 1 && word.lower.ends_with('s');
}

bool closes_bracket(const Token& t) { return t.kind == TokenKind::Symbol && (t.text == ")" || t.text == "]"); }

// The bracket that opens the one that closes at `k`, or `k` itself when it
// closes none.
size_t bracket_start(std::span<const Token> tokens, size_t k) {
  if (!closes_bracket(tokens[k])) return k;
  int depth = 0;
  for (size_t j = k + 1; j-- > 0;) {
    if (closes_bracket(tokens[j])) ++depth;
    if (opens_bracket(tokens[j]) && --depth == 0) return j;
  }
  return k;
}

PrimeMark prime_at(std::span<const Token> tokens, size_t i) { return {tokens[i].text, ask_written_before(tokens, i)}; }

// A quote that closes one opened at the question's start, at its end and
// close after a letter or a bracket, is as likely the prime the question
// ends with: "'f(x) = 2x + 3, find f'" asks for a derivative, or quotes the
// question.
bool may_close_on_a_prime(std::span<const Token> tokens, size_t open, size_t i) {
  if (open != 0) return false;
  for (size_t k = i + 1; k < tokens.size(); ++k) {
    if (!ends_clause(tokens, k)) return false;
  }
  const Token& before = tokens[i - 1];
  return (before.kind == TokenKind::Word && text_length(before.text) == 1) || closes_bracket(before);
}

}  // namespace

std::string ask_written_before(std::span<const Token> tokens, size_t i) {
  size_t begin = i;
  while (begin > 0) {
    begin = bracket_start(tokens, begin - 1);
    if (tokens[begin].space_before) break;
  }
  return tokens_written(tokens, begin, i);
}

void add_written_marks(std::span<const Token> tokens, WordSet& marks) {
  for (const Token& token : tokens) {
    if (std::string mark = first_mark(token); !mark.empty()) marks.insert(std::move(mark));
  }
}

std::optional<std::string> ask_unread_mark(std::span<const Token> tokens, const WordSet& pack_marks) {
  for (const Token& token : tokens) {
    std::string mark = first_mark(token);
    if (!mark.empty() && !pack_marks.contains(mark)) return mark;
  }
  return std::nullopt;
}

std::optional<PrimeMark> ask_prime_mark(std::span<const Token> tokens) {
  // The quote each of the two marks has open, if any.
  std::optional<size_t> open_single, open_double;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!is_prime_mark(tokens[i])) continue;
    std::optional<size_t>& open = tokens[i].text == "'" ? open_single : open_double;
    if (open && !tokens[i].space_before) {
      if (may_close_on_a_prime(tokens, *open, i)) return prime_at(tokens, i);
      open.reset();
      continue;
    }
    if (open) return prime_at(tokens, *open);
    if (may_open_quote(tokens, i)) {
      open = i;
      continue;
    }
    if (!plural_possessive(tokens, i)) return prime_at(tokens, i);
  }
  for (const std::optional<size_t>& open : {open_single, open_double}) {
    if (open) return prime_at(tokens, *open);
  }
  return std::nullopt;
}

bool is_operation_mark(std::span<const Token> tokens, size_t i) {
  const Token& t = tokens[i];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  if (t.text == "!") return is_number_factorial(tokens, i);
  // A sign with space on both sides is a dash between clauses: "legs 7 and
  // 24 - how long is the hypotenuse".
  const bool dash = t.space_before && (i + 1 == tokens.size() || tokens[i + 1].space_before);
  if ((t.text == "-" || t.text == "+") && dash) return false;
  return std::string_view("^*/+-<>|~&#@\\`").find(t.text[0]) != std::string_view::npos;
}

}  // namespace qo
