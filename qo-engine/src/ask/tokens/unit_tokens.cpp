// Readers of the unit written after a number token, of the currency written
// around one and of list tokens.
//
// They turn question tokens into values and report nothing: a failure is
// "no value", and the caller decides what it means. The unit reader asks the
// engine's unit parser about ever longer texts and keeps the longest it
// accepts; the list reader tries strict JSON first and a lenient bracket
// reader second, and bounds depth and length so any text costs little.
//
// A sum of money is written with a point between its thousands where a
// comma opens its cents ("1.200,50 €"), so a point with three digits after
// it says no one amount: "1.200 €" is 1200 euros or 1.2. Three decimals of
// money are written only to be rounded ("round $2.675 to the nearest
// cent"), and there the point is a decimal one.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMaxUnitTokens = 7;
constexpr size_t kMaxListElements = 2000;
constexpr int kMaxLooseDepth = 3;

// Whether the token may be the i-th (1-based) token of a unit. The degree
// sign is a symbol token of its own, a unit alone ("30°") or the first
// token of one ("20 °C").
bool unit_token_allowed(const Token& token, size_t i) {
  if (i >= 2 && token.space_before) return false;
  if (token.kind == TokenKind::List) return false;
  if (token.kind == TokenKind::Symbol && token.text != "\u00b0" &&
      std::string_view("/^*()%-").find(token.text) == std::string_view::npos) {
    return false;
  }
  if (i == 1 && token.kind == TokenKind::Symbol) return token.text == "%" || token.text == "\u00b0";
  if (i == 1 && token.kind == TokenKind::Number) return false;
  return true;
}

bool ends_incomplete(std::string_view text) {
  return !text.empty() && std::string_view("(*-/^").find(text.back()) != std::string_view::npos;
}

bool is_float_char(char32_t c) {
  return is_ascii_digit(c) || c == U'+' || c == U'-' || c == U'.' || c == U'e' || c == U'E';
}

// The double of a decimal text (sign, digits with an optional point, or a
// point and digits, optional exponent); none when the value written is too
// large or too small for a double.
std::optional<double> read_finite_number(std::string_view text) {
  double value = 0;
  if (!decimal_text_to_double(text, value) || !std::isfinite(value)) return std::nullopt;
  if (value == 0 && decimal_text_is_nonzero(text)) return std::nullopt;
  return value;
}

void skip_white_space(std::u32string_view chars, size_t& pos) {
  while (pos < chars.size() && char_is_white_space(chars[pos])) ++pos;
}

bool is_currency_word(const Token& t) {
  return t.kind == TokenKind::Word && word_has_class(ask_normalize_word(t.lower), WordClass::Currency);
}

// A number with one point, a digit before it and exactly three after it:
// "1.200", "2.675".
bool three_digits_after_point(std::string_view text) {
  const size_t point = text.find('.');
  if (point == std::string_view::npos || point == 0 || !is_ascii_digit(text[point - 1])) return false;
  const std::string_view after = text.substr(point + 1);
  return after.size() == 3 && std::all_of(after.begin(), after.end(), [](char c) { return is_ascii_digit(c); });
}

// The words a rounding keeps a sum of money to its cents by: "to 2 decimal
// places", "to the nearest cent".
constexpr std::array<std::string_view, 2> kCentsKept = {"cent", "decimal"};

bool rounds_to_cents(std::span<const Token> tokens) {
  bool rounds = false;
  bool to_cents = false;
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Word) continue;
    rounds = rounds || word_has_class(t.lower, WordClass::Rounding);
    const std::string word = ask_normalize_word(t.lower);
    to_cents = to_cents || std::find(kCentsKept.begin(), kCentsKept.end(), word) != kCentsKept.end();
  }
  return rounds && to_cents;
}

// "6 kg m/s", "12 N s": units written apart multiply, where the second
// opens with no word the lexicon knows ("2 kg in 3 s" is no kilogram
// inch, nor "2 kg a day" a kilogram year) and the table reads the product.
UnitSpan times_unit_apart(std::span<const Token> tokens, size_t index, UnitSpan first) {
  const size_t end = index + first.tokens;
  if (end + 1 >= tokens.size()) return first;
  const Token& next = tokens[end + 1];
  if (next.kind != TokenKind::Word || !next.space_before || !lexicon_classes(next.lower).empty()) return first;
  const std::optional<UnitSpan> second = read_unit_after(tokens, end);
  if (!second) return first;
  // "m = 2 kg g = 9.8 m/s^2": a letter given a value opens another
  // assignment.
  const size_t after = end + second->tokens + 1;
  if (after < tokens.size() && is_one_char(tokens[after], '=')) return first;
  std::string text = first.text + "*" + second->text;
  auto unit = parse_quantity(text);
  if (!unit) return first;
  return UnitSpan{std::move(text), first.tokens + second->tokens, *unit};
}

}  // namespace

bool is_currency_sign(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "$" || token.text == "\u20ac" || token.text == "\u00a3" ||
                                             token.text == "\u00a2" || token.text == "\u00a5");
}

std::optional<std::string> money_point_unsaid(std::span<const Token> tokens, size_t position) {
  if (!three_digits_after_point(tokens[position].text)) return std::nullopt;
  const bool sign_before = position > 0 && is_currency_sign(tokens[position - 1]);
  const bool named_after = position + 1 < tokens.size() &&
                           (is_currency_sign(tokens[position + 1]) || is_currency_word(tokens[position + 1]));
  if ((!sign_before && !named_after) || rounds_to_cents(tokens)) return std::nullopt;
  return tokens_written(tokens, sign_before ? position - 1 : position, named_after ? position + 2 : position + 1);
}

std::optional<UnitSpan> read_unit_after(std::span<const Token> tokens, size_t index) {
  std::optional<UnitSpan> result;
  std::string text;
  for (size_t i = 1; i <= kMaxUnitTokens; ++i) {
    if (index + i >= tokens.size()) break;
    const Token& token = tokens[index + i];
    if (!unit_token_allowed(token, i)) break;
    text += token.text;
    if (ends_incomplete(text)) continue;
    auto unit = parse_quantity(text);
    if (unit) result = UnitSpan{text, i, *unit};
  }
  if (result) result = times_unit_apart(tokens, index, std::move(*result));
  return result;
}

UnitsAfter::UnitsAfter(std::span<const Token> tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    if (std::optional<UnitSpan> unit = read_unit_after(tokens, i)) {
      numbers_.push_back(i);
      units_.push_back(std::move(*unit));
    }
  }
}

const UnitSpan* UnitsAfter::at(size_t token) const {
  const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), token);
  if (found == numbers_.end() || *found != token) return nullptr;
  return &units_[static_cast<size_t>(found - numbers_.begin())];
}

bool dim_equal(const DimVector& a, const DimVector& b) { return a == b; }

bool dim_is_dimensionless(const DimVector& d) {
  for (const Rational64& e : d.exps) {
    if (e.num != 0 || e.den != 1) return false;
  }
  return true;
}

bool ask_list_item_valid(const Json& item, int depth) {
  if (item.is_number()) return read_finite_number(item.text()).has_value();
  if (!item.is_array() || depth + 1 > 2 || item.items().size() > kMaxListElements) return false;
  for (const Json& element : item.items()) {
    if (!ask_list_item_valid(element, depth + 1)) return false;
  }
  return true;
}

size_t ask_list_depth(const Json& value) {
  if (!value.is_array()) return 0;
  return value.items().empty() ? 1 : 1 + ask_list_depth(value.items().front());
}

std::optional<Json> ask_parse_list_loose(std::u32string_view chars, size_t& pos, int depth) {
  if (depth > kMaxLooseDepth || pos >= chars.size() || chars[pos] != U'[') return std::nullopt;
  ++pos;
  if (pos >= chars.size()) return std::nullopt;
  Json array = Json::array();
  while (true) {
    skip_white_space(chars, pos);
    if (pos >= chars.size()) return std::nullopt;
    if (chars[pos] == U']') {
      ++pos;
      return array;
    }
    if (chars[pos] == U'[') {
      auto nested = ask_parse_list_loose(chars, pos, depth + 1);
      if (!nested) return std::nullopt;
      array.push(std::move(*nested));
    } else {
      size_t start = pos;
      while (pos < chars.size() && is_float_char(chars[pos])) ++pos;
      auto number = read_finite_number(chars_to_text(chars.substr(start, pos - start)));
      if (!number) return std::nullopt;
      array.push(Json::number(*number));
    }
    if (array.items().size() > kMaxListElements) return std::nullopt;
    skip_white_space(chars, pos);
    if (pos >= chars.size()) return std::nullopt;
    if (chars[pos] == U',') {
      ++pos;
      if (pos >= chars.size()) return std::nullopt;
      continue;
    }
    if (chars[pos] != U']') return std::nullopt;
  }
}

std::optional<Json> ask_parse_list(std::string_view text) {
  std::string_view trimmed = text_trim(text);
  std::string source(text);
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')') {
    source = "[" + std::string(trimmed.substr(1, trimmed.size() - 2)) + "]";
  }
  // Both readers below take a list only where the text, trimmed, begins
  // with '[' (JSON skips less white space than the trim): most texts asked
  // whether they are lists ("5 kg", "x^2 + 1") are refused before either.
  if (!text_trim(source).starts_with('[')) return std::nullopt;
  std::optional<Json> value;
  if (auto strict = read_json_request(source)) {
    value = std::move(*strict);
  } else {
    std::u32string chars = text_to_chars(text_trim(source));
    size_t pos = 0;
    value = ask_parse_list_loose(chars, pos, 0);
    if (value && pos != chars.size()) return std::nullopt;
  }
  if (!value || !value->is_array() || value->items().size() > kMaxListElements) return std::nullopt;
  for (const Json& element : value->items()) {
    if (!ask_list_item_valid(element, 0)) return std::nullopt;
  }
  return value;
}

namespace {

bool unit_word(std::string_view text, std::string_view lower, WordClasses lower_classes) {
  if (unit_name_lookup(lower)) return true;
  // A unit symbol, prefixed or not, is no English word the reader knows
  // ("in", "am").
  return !lower_classes.has(kKnownClasses) && unit_atom(text);
}

}  // namespace

bool ask_is_unit_word(std::string_view text) {
  const std::string lower = text_lower(text);
  return unit_word(text, lower, lexicon_classes(lower));
}

bool ask_is_unit_word(const Token& word) { return unit_word(word.text, word.lower, lexicon_classes(word.lower)); }

bool ask_is_unit_word(const Token& word, WordClasses lower_classes) {
  return unit_word(word.text, word.lower, lower_classes);
}

}  // namespace qo
