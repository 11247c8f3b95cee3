// A number spoken with its part is one number: the whole and the part
// together, or the fraction a student writes, never the whole part alone,
// which is another value.
#include "ask/words/spoken_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// A whole number written in digits, with its sign: "6", "-12".
bool whole_number(const Token& t) {
  const std::string_view digits = std::string_view(t.text).substr(t.text.starts_with('-') ? 1 : 0);
  return t.kind == TokenKind::Number && !digits.empty() && std::all_of(digits.begin(), digits.end(), is_ascii_digit);
}

// How many parts a word counts: "a" and "an" one, a number word its digits.
std::optional<int> word_count(std::string_view word) {
  const WordClasses classes = lexicon_classes(word);
  if (classes.has(WordClass::CountsOne)) return 1;
  return classes.has(WordClass::Digits) ? ask_form_number(word, WordClass::Digits) : std::nullopt;
}

// How many parts the token counts: a word's count or, where `digits`
// allows, a whole number written in digits ("6 and 3 quarters").
std::optional<int> part_count(const Token& t, bool digits) {
  if (t.kind == TokenKind::Word) return word_count(t.lower);
  if (!digits || !whole_number(t) || t.text.starts_with('-') || t.text.size() > 2) return std::nullopt;
  return static_cast<int>(t.value);
}

// A fraction spoken: how many of the part it counts, the part, where its
// words end and, in "6 years and a quarter", the unit written between.
struct Spoken {
  int count = 0;
  PartWord part;
  size_t end = 0;
  std::optional<size_t> unit;
  double value() const { return static_cast<double>(count) / part.parts; }
};

// The fraction spoken at `i`: a count and a part, "a half", "one third",
// "three quarters", "three-quarters"; a part written singular counts one,
// a part written plural more than one ("one halves" counts nothing).
std::optional<Spoken> spoken_fraction(std::span<const Token> tokens, size_t i, bool digits) {
  if (i >= tokens.size()) return std::nullopt;
  // Asked of every word: only a hyphened one ("three-fifths") is split.
  const bool hyphened = tokens[i].kind == TokenKind::Word && tokens[i].lower.find('-') != std::string::npos;
  const std::vector<std::string_view> dashed =
      hyphened ? ask_split_dashes(tokens[i].lower) : std::vector<std::string_view>();
  const bool one_word = dashed.size() == 2;
  const std::optional<int> count = one_word ? word_count(dashed[0]) : part_count(tokens[i], digits);
  const size_t part_at = one_word ? i : i + 1;
  if (!count || *count < 1 || part_at >= tokens.size() || tokens[part_at].kind != TokenKind::Word) return std::nullopt;
  std::optional<PartWord> part = ask_part_word(one_word ? dashed[1] : std::string_view(tokens[part_at].lower));
  if (!part || part->plural != (*count > 1)) return std::nullopt;
  return Spoken{*count, std::move(*part), part_at + 1, std::nullopt};
}

// Whether a spoken number ends at `k`: nothing follows it, or a mark, a
// unit where `unit` allows one, or a word that carries no value ("and",
// "at", "is"); but not "of", which takes a part of another value ("a third
// of 900"), nor a noun the part words count ("a third side").
bool spoken_number_ends(std::span<const Token> tokens, size_t k, bool unit) {
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return true;
  if (word_has_class(tokens[k].lower, WordClass::OfWhat)) return false;
  if (unit && ask_is_unit_word(tokens[k].text)) return true;
  return is_function_word(ask_normalize_word(tokens[k].lower));
}

// A part that names a unit as well ("a quarter" of a year) says the same
// after a value in one unit only where that unit is the whole the part is
// of: "6 years and a quarter" is 6.25 years either way, while "6 months and
// a quarter" may add a quarter of a month or of a year.
bool part_agrees_with_unit(const PartWord& part, const Token& unit) {
  const std::optional<UnitValue> as_unit = unit_name_lookup(part.singular);
  if (!as_unit) return true;
  const std::optional<UnitValue> whole = unit_name_lookup(unit.lower);
  return whole && whole->dim == as_unit->dim && whole->factor == as_unit->factor * part.parts;
}

// The part spoken after the whole number at `i`: "6 and a half", "6 and 3
// quarters" (and a unit after: "6 and a half years"), or, after a unit of
// the value, "6 years and a quarter".
std::optional<Spoken> spoken_part_after(std::span<const Token> tokens, size_t i) {
  if (word_of_class_at(tokens, i + 1, WordClass::ListJoin)) {
    std::optional<Spoken> part = spoken_fraction(tokens, i + 2, true);
    return part && spoken_number_ends(tokens, part->end, true) ? part : std::nullopt;
  }
  // The unit reader, the dearest test, only where "and" follows.
  if (!word_of_class_at(tokens, i + 2, WordClass::ListJoin) || !ask_is_unit_word(tokens[i + 1].text))
    return std::nullopt;
  std::optional<Spoken> part = spoken_fraction(tokens, i + 3, true);
  if (!part || !spoken_number_ends(tokens, part->end, false) || !part_agrees_with_unit(part->part, tokens[i + 1]))
    return std::nullopt;
  part->unit = i + 1;
  return part;
}

// The digits spoken after "point" at `i` ("five", "one four", "25"), and
// where they end.
std::pair<std::string, size_t> spoken_digits(std::span<const Token> tokens, size_t i) {
  std::string digits;
  size_t k = i;
  for (; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    const std::optional<int> digit =
        t.kind == TokenKind::Word ? ask_form_number(t.lower, WordClass::Digits) : std::nullopt;
    if (digit && *digit < 10) {
      digits += static_cast<char>('0' + *digit);
    } else if (whole_number(t) && !t.text.starts_with('-') && t.space_before) {
      digits += t.text;
    } else {
      break;
    }
  }
  return {digits, k};
}

Token number_token(std::string text, double value, uint8_t space_before) {
  std::string lower = text;
  return {std::move(lower), std::move(text), value, space_before, TokenKind::Number};
}

std::string shortest_text(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A spoken number read whole: its tokens as read, and where its words end.
struct SpokenNumber {
  std::vector<Token> read;
  size_t end = 0;
};

// "6 point five" as 6.5: a whole number and the digits spoken after it. A
// second point ("6 point 5 point 2") makes no number.
std::optional<SpokenNumber> spoken_decimal_at(std::span<const Token> tokens, size_t i) {
  if (!word_of_class_at(tokens, i + 1, WordClass::DecimalPoint)) return std::nullopt;
  const auto [digits, end] = spoken_digits(tokens, i + 2);
  const std::string text = tokens[i].text + "." + digits;
  double value = 0;
  if (digits.empty() || word_of_class_at(tokens, end, WordClass::DecimalPoint) || !decimal_text_to_double(text, value))
    return std::nullopt;
  return SpokenNumber{{number_token(text, value, tokens[i].space_before)}, end};
}

// "6 and a half" as 6.5 and "6 years and a quarter" as 6.25 years: a whole
// number and the part spoken after it.
std::optional<SpokenNumber> spoken_mixed_at(std::span<const Token> tokens, size_t i) {
  const std::optional<Spoken> part = spoken_part_after(tokens, i);
  if (!part) return std::nullopt;
  const Token& whole = tokens[i];
  const double value = whole.text.starts_with('-') ? whole.value - part->value() : whole.value + part->value();
  SpokenNumber spoken{{number_token(shortest_text(value), value, whole.space_before)}, part->end};
  if (part->unit) spoken.read.push_back(tokens[*part->unit]);
  return spoken;
}

// Whether the token at `i` may be an item of a list: it follows a comma
// or "and". The part spoken after such a number may be an item too: "legs
// 3, 4 and a half" may be 4.5, or 4 and a half.
bool list_item(std::span<const Token> tokens, size_t i) {
  return i > 0 && (is_one_char(tokens[i - 1], ',') || word_of_class(tokens[i - 1], WordClass::ListJoin));
}

// Whether the token at `i` follows a number, right after it or after "and":
// a part spoken there may be that number's part ("5 and two thirds").
bool after_number(std::span<const Token> tokens, size_t i) {
  if (i > 0 && tokens[i - 1].kind == TokenKind::Number) return true;
  return i > 1 && tokens[i - 2].kind == TokenKind::Number && word_of_class(tokens[i - 1], WordClass::ListJoin);
}

// The number a whole number and the words after it speak; none when they
// speak no part of it. A whole number that is part of a written value
// ("3/4", "2^3"), or of a spoken one no number was read from ("6 point 5
// point 2"), speaks none.
std::optional<SpokenNumber> spoken_number_at(std::span<const Token> tokens, size_t i) {
  if (!whole_number(tokens[i])) return std::nullopt;
  const bool part_of_value = i > 0 && (is_one_char(tokens[i - 1], '/') || is_one_char(tokens[i - 1], '^') ||
                                       word_of_class(tokens[i - 1], WordClass::DecimalPoint));
  if (part_of_value) return std::nullopt;
  if (std::optional<SpokenNumber> decimal = spoken_decimal_at(tokens, i)) return decimal;
  if (list_item(tokens, i)) return std::nullopt;
  return spoken_mixed_at(tokens, i);
}

// Whether a fraction written in place of the words from `i` to `end` keeps
// its bar as the spoken words have it: no sign before or after them binds
// closer than the bar ("5/two thirds", "2^two thirds", "two thirds^2").
bool bar_stays(std::span<const Token> tokens, size_t i, size_t end) {
  if (i > 0 && (is_one_char(tokens[i - 1], '/') || is_one_char(tokens[i - 1], '^'))) return false;
  if (end >= tokens.size() || tokens[end].kind != TokenKind::Symbol) return true;
  return tokens[end].text.size() == 1 &&
         std::string_view(",.;:?)+-*/=<>").find(tokens[end].text[0]) != std::string_view::npos;
}

// "two thirds", "one half", "three-fifths" spoken alone, with no number
// before it whose part it may be, read as the fraction a student writes:
// "2/3". A part that names a unit as well ("three quarters") may count
// periods as much as parts, and is left as written.
std::optional<SpokenNumber> spoken_fraction_at(std::span<const Token> tokens, size_t i) {
  const Token& t = tokens[i];
  if (t.kind != TokenKind::Word || after_number(tokens, i)) return std::nullopt;
  const std::optional<Spoken> part = spoken_fraction(tokens, i, false);
  if (!part || word_has_class(t.lower, WordClass::CountsOne) || !spoken_number_ends(tokens, part->end, true) ||
      unit_name_lookup(part->part.singular) || !bar_stays(tokens, i, part->end))
    return std::nullopt;
  const double count = part->count;
  const double parts = part->part.parts;
  return SpokenNumber{{number_token(std::to_string(part->count), count, t.space_before), symbol_token('/'),
                       number_token(std::to_string(part->part.parts), parts, 0)},
                      part->end};
}

}  // namespace

// Numbers spoken with their parts are read whole, never by the whole part
// alone: "6 years and a quarter" is 6.25 years, "6 point five" 6.5 and
// "two thirds" 2/3.
std::vector<Token> spoken_numbers_as_numbers(std::vector<Token> tokens) {
  // Few questions speak a number: the tokens are copied only for one that does.
  std::vector<Token> out;
  size_t kept = 0;  // the tokens before it are in `out`
  for (size_t i = 0; i < tokens.size();) {
    std::optional<SpokenNumber> spoken = spoken_number_at(tokens, i);
    if (!spoken) spoken = spoken_fraction_at(tokens, i);
    if (!spoken) {
      ++i;
      continue;
    }
    out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(kept),
               tokens.begin() + static_cast<std::ptrdiff_t>(i));
    for (Token& t : spoken->read) out.push_back(std::move(t));
    i = kept = spoken->end;
  }
  if (kept == 0) return tokens;
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(kept), tokens.end());
  return out;
}

}  // namespace qo
