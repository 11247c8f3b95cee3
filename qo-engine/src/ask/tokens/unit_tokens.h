// A unit written after a number, the currency written around one and a
// list token, read from a question's tokens (unit_tokens.cpp): each reader
// gives a value or none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/tokens.h"
#include "ask/tokens/word_classes.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/units.h"

namespace qo {

// The unit written right after a number token.
struct UnitSpan {
  std::string text;   // the covered tokens as written, joined without spaces
  size_t tokens = 0;  // how many tokens after the number it covers (1 to 7)
  ParsedUnit unit;    // what the unit reader made of `text`
};

// The longest run of at most 7 tokens after the number at `index` that reads
// as a unit, or none.
std::optional<UnitSpan> read_unit_after(std::span<const Token> tokens, size_t index);
// The unit after each number token of a text: read once per question for
// the readers that each ask it of the same numbers. It keeps the units
// found, not one slot a token, as most tokens are no number.
class UnitsAfter {
 public:
  UnitsAfter() = default;
  explicit UnitsAfter(std::span<const Token> tokens);
  // The unit after the number at `token`; none for any other token.
  const UnitSpan* at(size_t token) const;

 private:
  std::vector<size_t> numbers_;  // the number tokens with a unit after them, in order
  std::vector<UnitSpan> units_;  // their units
};

// Whether the token is a currency sign: "$", "€", "£", "¢", "¥".
bool is_currency_sign(const Token& token);
// The sum of money at `position` as written, with its currency sign or
// word, where its one point has exactly three digits after it ("1.200 €",
// "€1.500", "1.200 euros"): the point may separate thousands, as it does
// where a comma writes the cents, or open the cents. None for any other
// number, and in a question that rounds to decimal places or cents ("round
// $2.675 to 2 decimal places"), which writes a decimal point.
std::optional<std::string> money_point_unsaid(std::span<const Token> tokens, size_t position);

// A list token's text ("[1, 2]", "(4, -5)", "[[1, 2], [3, 4]]") as a JSON
// array of numbers and arrays (at most three levels, 2000 elements each), or
// none for text that is not such a list.
std::optional<Json> ask_parse_list(std::string_view text);
// The lenient bracket reader behind ask_parse_list: reads a "[...]" at `pos`
// (advanced past it on success) with relaxed numbers and a trailing comma.
std::optional<Json> ask_parse_list_loose(std::u32string_view chars, size_t& pos, int depth);
bool ask_list_item_valid(const Json& item, int depth);
// How deep a list nests, counted along first elements: 0 for what is not an
// array, 1 for [] and [1, 2], 2 for [[1, 2], [3]] and [[]].
size_t ask_list_depth(const Json& value);

// Whether a word is a unit the unit table reads ("g", "km") or names one
// written out ("grams", "feet").
bool ask_is_unit_word(std::string_view text);
// The same of a word token, read from the lower case it holds.
bool ask_is_unit_word(const Token& word);
// The same, given the classes the lexicon gives the token's lower case.
bool ask_is_unit_word(const Token& word, WordClasses lower_classes);

bool dim_equal(const DimVector& a, const DimVector& b);
bool dim_is_dimensionless(const DimVector& d);

}  // namespace qo
