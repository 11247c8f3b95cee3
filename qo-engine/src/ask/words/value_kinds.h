// The kind of quantity a value is, where its words say (value_kinds.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ask/tokens/tokens.h"

namespace qo {

// The kind of quantity a value is, where its words say. A percentage is a
// share of some whole and a sum of money ("$30", "30€") an amount, never
// an angle or a length itself; nor is a value in a unit of two bases ("8
// m/s", "8 metres per second").
enum class ValueKind : uint8_t { Unsaid, Angle, Length, Percentage, Money, CompoundUnit };

// The kind a normalised noun names: "angle", or a length ("side",
// "radius"), or none.
ValueKind noun_value_kind(std::string_view word);
// The kind an input's meaning names ("side b", "the included angle A"),
// and whether a value of one kind goes into an input of another: a number
// whose kind is unsaid goes anywhere, a percentage, a sum of money or a
// value in a unit of two bases only into an input of no kind.
ValueKind meaning_value_kind(std::span<const Token> meaning);
bool value_fits_kind(ValueKind value, ValueKind input);
// The kind as a message names it: "an angle", "a length", "a percentage".
std::string_view value_kind_name(ValueKind kind);
// Whether a currency sign is written against the number at `position`:
// "$30", "30€".
bool written_as_money(std::span<const Token> tokens, size_t position);

}  // namespace qo
