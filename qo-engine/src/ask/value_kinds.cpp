// The kind of quantity a value is, where its words say: an angle ("angle C
// = 70", "30°", "2 radians") or a length ("side b = 8", "5 cm"). A number
// goes only into an input of its kind, and an input's kind comes from its
// meaning ("the included angle A, degrees", "side b"), since the inputs of
// a pure-number model carry no unit: "angle C = 70" is never the side c of
// the law of cosines.
#include <algorithm>
#include <array>

#include "ask/procreader.h"

namespace qo {

namespace {

constexpr auto kLengthNouns =
    std::to_array<std::string_view>({"side", "leg", "hypotenuse", "length", "distance", "radius", "diameter", "width",
                                     "height", "perimeter", "axis", "magnitude"});

ValueKind noun_kind(const std::string& word) {
  if (word == "angle") return ValueKind::Angle;
  return word_in_table(kLengthNouns, word) ? ValueKind::Length : ValueKind::Unsaid;
}

std::string normalized(const Token& t) { return ask_normalize_word(ask_remove_apostrophes(t.lower)); }

bool is_letter(const Token& t) { return t.kind == TokenKind::Word && t.text.size() == 1; }

// The kind the unit or the unit words after a number measure: an angle or a
// length alone ("m/s" is a speed).
ValueKind unit_kind(const StatedNumber& n) {
  const auto& of = n.scales.of;
  if (std::count_if(of.begin(), of.end(), [](double scale) { return scale != 0; }) != 1) {
    return n.angle_unit.empty() ? ValueKind::Unsaid : ValueKind::Angle;
  }
  if (of[kAngleBase] != 0) return ValueKind::Angle;
  return of[kLengthBase] != 0 ? ValueKind::Length : ValueKind::Unsaid;
}

}  // namespace

ValueKind meaning_value_kind(std::span<const Token> meaning) {
  for (const Token& t : meaning) {
    if (t.kind != TokenKind::Word) continue;
    const ValueKind kind = noun_kind(normalized(t));
    if (kind != ValueKind::Unsaid) return kind;
  }
  return ValueKind::Unsaid;
}

ValueKind stated_value_kind(std::span<const Token> tokens, const StatedNumber& n) {
  if (const ValueKind kind = unit_kind(n); kind != ValueKind::Unsaid) return kind;
  // The noun that names it, before the joining words and the letter that
  // name it: "angle C = 70", "side b is 8", "the angle at B is 40", "the
  // hypotenuse is 10"; never a noun of another clause ("angle C if a = 4").
  static constexpr std::string_view kJoins[] = {"=", ":", "is", "was", "equals", "measures"};
  auto is_join = [](const Token& t) {
    return std::find(std::begin(kJoins), std::end(kJoins), t.lower) != std::end(kJoins);
  };
  size_t i = n.position;
  while (i > 0 && is_join(tokens[i - 1])) --i;
  if (i > 0 && is_letter(tokens[i - 1])) {
    --i;
    if (i > 0 && (tokens[i - 1].lower == "at" || tokens[i - 1].lower == "of")) --i;
  }
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return ValueKind::Unsaid;
  return noun_kind(normalized(tokens[i - 1]));
}

bool value_fits_kind(ValueKind value, ValueKind input) { return value == ValueKind::Unsaid || value == input; }

}  // namespace qo
