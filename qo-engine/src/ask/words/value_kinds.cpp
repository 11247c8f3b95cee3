// The kind of quantity a value is, where its words say: an angle ("angle C
// = 70", "30°", "2 radians") or a length ("side b = 8", "5 cm"). A number
// goes only into an input of its kind, and an input's kind comes from its
// meaning ("the included angle A, degrees", "side b"), since the inputs of
// a pure-number model carry no unit: "angle C = 70" is never the side c of
// the law of cosines. A percentage ("30%", "A = 49%") is a share, so it
// goes into no angle or length: "convert 30% to radians" is no conversion of
// 0.3 degrees; nor does a sum of money ("convert $30 to radians"), nor a
// value in a unit of two bases: "a length of 8 metres per second" is a
// speed.
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/value_kinds.h"

namespace qo {

ValueKind noun_value_kind(std::string_view word) {
  if (word_has_class(word, WordClass::AngleNoun)) return ValueKind::Angle;
  return word_has_class(word, WordClass::LengthNoun) ? ValueKind::Length : ValueKind::Unsaid;
}

ValueKind meaning_value_kind(std::span<const Token> meaning) {
  for (const Token& t : meaning) {
    if (t.kind != TokenKind::Word) continue;
    const ValueKind kind = noun_value_kind(ask_normalize_word(ask_remove_apostrophes(t.lower)));
    if (kind != ValueKind::Unsaid) return kind;
  }
  return ValueKind::Unsaid;
}

bool value_fits_kind(ValueKind value, ValueKind input) {
  if (value == ValueKind::Percentage || value == ValueKind::Money || value == ValueKind::CompoundUnit)
    return input == ValueKind::Unsaid;
  return value == ValueKind::Unsaid || value == input;
}

std::string_view value_kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::Angle: return "an angle";
    case ValueKind::Length: return "a length";
    case ValueKind::Percentage: return "a percentage";
    case ValueKind::Money: return "a sum of money";
    case ValueKind::CompoundUnit: return "a quantity in a unit of two bases";
    case ValueKind::Unsaid: break;
  }
  return "a number";
}

bool written_as_money(std::span<const Token> tokens, size_t position) {
  const bool before = position > 0 && is_currency_sign(tokens[position - 1]) && !tokens[position].space_before;
  const bool after =
      position + 1 < tokens.size() && is_currency_sign(tokens[position + 1]) && !tokens[position + 1].space_before;
  return before || after;
}

}  // namespace qo
