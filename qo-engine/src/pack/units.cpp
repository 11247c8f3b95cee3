// Unit texts: normalising, tokens, the grammar of products, quotients,
// powers and parentheses, the 49-row table with SI prefixes; and the names
// of units written out in words.
#include "qo/base/ascii.h"
#include "qo/pack/units.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <unordered_map>

#include "base/typed_marks.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// One unit symbol with its dimension exponents, the factor that turns a number in that unit into
// base units, and whether prefixed_atom may put a prefix before it. Symbols are compared exactly,
// case included, which is what keeps 'cal' (4.184) apart from 'Cal' (4184).
struct UnitRow {
  std::string_view symbol;
  UnitInfo info;
};

// Exponents in the order mass, length, time, current, temperature, amount,
// luminous intensity, plane angle.
const UnitRow kUnitTable[] = {
    {"m", {{0, 1, 0, 0, 0, 0, 0, 0}, 1, true}},
    {"s", {{0, 0, 1, 0, 0, 0, 0, 0}, 1, true}},
    {"A", {{0, 0, 0, 1, 0, 0, 0, 0}, 1, true}},
    {"K", {{0, 0, 0, 0, 1, 0, 0, 0}, 1, true}},
    {"mol", {{0, 0, 0, 0, 0, 1, 0, 0}, 1, true}},
    {"cd", {{0, 0, 0, 0, 0, 0, 1, 0}, 1, false}},
    {"rad", {{0, 0, 0, 0, 0, 0, 0, 1}, 1, true}},
    {"kg", {{1, 0, 0, 0, 0, 0, 0, 0}, 1, false}},
    {"g", {{1, 0, 0, 0, 0, 0, 0, 0}, 0.001, true}},
    {"t", {{1, 0, 0, 0, 0, 0, 0, 0}, 1000, false}},
    {"N", {{1, 1, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"J", {{1, 2, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"W", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"Pa", {{1, -1, -2, 0, 0, 0, 0, 0}, 1, true}},
    {"Hz", {{0, 0, -1, 0, 0, 0, 0, 0}, 1, true}},
    {"C", {{0, 0, 1, 1, 0, 0, 0, 0}, 1, true}},
    {"V", {{1, 2, -3, -1, 0, 0, 0, 0}, 1, true}},
    {"\u03A9", {{1, 2, -3, -2, 0, 0, 0, 0}, 1, true}},
    {"ohm", {{1, 2, -3, -2, 0, 0, 0, 0}, 1, true}},
    {"F", {{-1, -2, 4, 2, 0, 0, 0, 0}, 1, true}},
    {"H", {{1, 2, -2, -2, 0, 0, 0, 0}, 1, true}},
    {"S", {{-1, -2, 3, 2, 0, 0, 0, 0}, 1, true}},
    {"mho", {{-1, -2, 3, 2, 0, 0, 0, 0}, 1, false}},
    {"T", {{1, 0, -2, -1, 0, 0, 0, 0}, 1, true}},
    {"Wb", {{1, 2, -2, -1, 0, 0, 0, 0}, 1, true}},
    {"VA", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"var", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"VAr", {{1, 2, -3, 0, 0, 0, 0, 0}, 1, true}},
    {"L", {{0, 3, 0, 0, 0, 0, 0, 0}, 0.001, true}},
    {"%", {{0, 0, 0, 0, 0, 0, 0, 0}, 0.01, false}},
    {"min", {{0, 0, 1, 0, 0, 0, 0, 0}, 60, false}},
    {"h", {{0, 0, 1, 0, 0, 0, 0, 0}, 3600, false}},
    {"hr", {{0, 0, 1, 0, 0, 0, 0, 0}, 3600, false}},
    {"day", {{0, 0, 1, 0, 0, 0, 0, 0}, 86400, false}},
    {"yr", {{0, 0, 1, 0, 0, 0, 0, 0}, 31557600, false}},
    {"ft", {{0, 1, 0, 0, 0, 0, 0, 0}, 0.3048, false}},
    {"yd", {{0, 1, 0, 0, 0, 0, 0, 0}, 0.9144, false}},
    {"mi", {{0, 1, 0, 0, 0, 0, 0, 0}, 1609.344, false}},
    {"mph", {{0, 1, -1, 0, 0, 0, 0, 0}, 0.44704, false}},
    {"eV", {{1, 2, -2, 0, 0, 0, 0, 0}, 1.602176634e-19, true}},
    {"Wh", {{1, 2, -2, 0, 0, 0, 0, 0}, 3600, true}},
    {"Nm", {{1, 2, -2, 0, 0, 0, 0, 0}, 1, false}},
    {"cal", {{1, 2, -2, 0, 0, 0, 0, 0}, 4.184, true}},
    {"Cal", {{1, 2, -2, 0, 0, 0, 0, 0}, 4184, false}},
    {"hp", {{1, 2, -3, 0, 0, 0, 0, 0}, 745.6998715822702, false}},
    {"atm", {{1, -1, -2, 0, 0, 0, 0, 0}, 101325, false}},
    {"bar", {{1, -1, -2, 0, 0, 0, 0, 0}, 100000, true}},
    {"mmHg", {{1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415, false}},
    {"rpm", {{0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977, false}},
};

// Units written out in words, each a multiple of a unit text this file
// reads, so that no factor is written twice: its singular, its plural and
// the shortenings written for it, a unit text and the multiple of it. The
// inch and the pound, which the table has no symbol for, are the metre and
// the kilogram by the multiples that define them.
struct UnitName {
  // Rows with fewer than five names leave the rest as empty views. Both readers of the table have
  // to pass over those, or an empty word would count as a name.
  std::array<std::string_view, 5> names;
  // Must be a text that parse_quantity reads; otherwise units_by_name stores no unit for the names
  // of the row.
  std::string_view unit;
  // The named unit is times / per of `unit`. A month is 1/12 of a 'yr': 31557600 * 1 / 12 =
  // 2629800 seconds.
  double times = 1;
  double per = 1;
};

// Shared by the pound and the ounce; the ounce row divides it by 16, giving 0.028349523125 kg.
constexpr double kPoundKg = 0.45359237;

// Where two rows hold the same name, the earlier row wins in both lookups, so row order matters
// once a name is repeated.
const UnitName kUnitNames[] = {
    {{"second", "seconds", "sec", "secs"}, "s"},
    {{"minute", "minutes", "min", "mins"}, "min"},
    {{"hour", "hours", "hr", "hrs"}, "h"},
    {{"day", "days"}, "day"},
    {{"week", "weeks"}, "day", 7},
    {{"fortnight", "fortnights"}, "day", 14},
    {{"month", "months"}, "yr", 1, 12},
    {{"quarter", "quarters"}, "yr", 1, 4},
    {{"year", "years", "yr", "yrs"}, "yr"},
    {{"decade", "decades"}, "yr", 10},
    {{"century", "centuries"}, "yr", 100},
    {{"degree", "degrees", "deg", "degs"}, "deg"},
    {{"radian", "radians", "rad", "rads"}, "rad"},
    {{"millimetre", "millimetres", "millimeter", "millimeters"}, "mm"},
    {{"centimetre", "centimetres", "centimeter", "centimeters", "cms"}, "cm"},
    {{"metre", "metres", "meter", "meters"}, "m"},
    {{"kilometre", "kilometres", "kilometer", "kilometers"}, "km"},
    {{"inch", "inches"}, "m", 0.0254},
    {{"foot", "feet"}, "ft"},
    {{"yard", "yards"}, "yd"},
    {{"mile", "miles"}, "mi"},
    {{"milligram", "milligrams"}, "mg"},
    {{"gram", "grams"}, "g"},
    {{"kilogram", "kilograms", "kgs"}, "kg"},
    {{"tonne", "tonnes"}, "t"},
    {{"pound", "pounds", "lb", "lbs"}, "kg", kPoundKg},
    {{"ounce", "ounces", "oz"}, "kg", kPoundKg, 16},
    {{"litre", "litres", "liter", "liters"}, "L"},
    {{"millilitre", "millilitres", "milliliter", "milliliters"}, "mL"},
    {{"newton", "newtons"}, "N"},
    {{"kilonewton", "kilonewtons"}, "kN"},
    {{"joule", "joules"}, "J"},
    {{"kilojoule", "kilojoules"}, "kJ"},
    {{"watt", "watts"}, "W"},
    {{"kilowatt", "kilowatts"}, "kW"},
    {{"volt", "volts"}, "V"},
    {{"ampere", "amperes", "amp", "amps"}, "A"},
    {{"milliampere", "milliamperes", "milliamp", "milliamps"}, "mA"},
    {{"ohms"}, "ohm"},
    {{"pascal", "pascals"}, "Pa"},
    {{"kilopascal", "kilopascals"}, "kPa"},
    {{"hertz"}, "Hz"},
    {{"coulomb", "coulombs"}, "C"},
};

// One character that may stand before a prefixable symbol, and the multiple it makes.
struct Prefix {
  char32_t letter;
  double factor;
};

// The micro prefix has three spellings: 'u', the micro sign and the Greek letter mu, which look
// alike but are different characters. No letter is listed twice, so prefixed_atom can stop at the
// first match.
const Prefix kPrefixes[] = {
    {U'G', 1e9},       {U'M', 1e6},       {U'k', 1000}, {U'c', 0.01},  {U'm', 0.001}, {U'u', 1e-6},
    {U'\u00B5', 1e-6}, {U'\u03BC', 1e-6}, {U'n', 1e-9}, {U'p', 1e-12}, {U'f', 1e-15},
};

// Counted in characters after normalising, not in bytes; a text of exactly 60 is still read. It
// also bounds how deeply nested parentheses can make UnitParser recurse.
constexpr size_t kMaxUnitChars = 60;
// The position of plane angle in the exponent order of kUnitTable. It must move with that order.
constexpr size_t kAngleDim = 7;
// Added after the factor when going to base units: 20 degC is 20 * 1 + 273.15 = 293.15 K.
constexpr double kCelsiusOffset = 273.15;

// The factor is passed apart from the row so that a prefix can scale it. The offset is left as
// UnitValue sets it, since table rows carry none.
UnitValue unit_from_info(const UnitInfo& info, double factor) {
  UnitValue unit;
  for (size_t i = 0; i < kDimCount; ++i) unit.dim.exps[i] = Rational64{info.exps[i], 1};
  unit.factor = factor;
  return unit;
}

// A unit of the first power in a single dimension. It is the one place where an offset is given to
// a unit.
UnitValue base_unit(size_t dim, double factor, double offset) {
  UnitValue unit;
  unit.dim.exps[dim] = Rational64{1, 1};
  unit.factor = factor;
  unit.offset = offset;
  return unit;
}

// The atoms known beside the table: degrees ("°" or "deg"), revolutions,
// degrees Celsius ("°C" or "degC"; "℃" is folded to "°C").
std::optional<UnitValue> special_atom(std::string_view name) {
  // The angle factors are pi/180 and 2*pi, because the radian is the base unit of the angle
  // dimension.
  if (name == "\u00B0" || name == "deg") return base_unit(kAngleDim, 0.017453292519943295, 0);
  if (name == "rev") return base_unit(kAngleDim, 6.283185307179586, 0);
  if (name == "\u00B0C" || name == "degC") return base_unit(kTemperatureDim, 1, kCelsiusOffset);
  return std::nullopt;
}

// Splits off the first character as a prefix and looks up the rest in the table: 'mg' is 0.001 *
// 0.001 = 1e-6 kg. The rest must be a plain table symbol, so prefixes do not stack ('kkm') and the
// special atoms take none ('kdeg').
std::optional<UnitValue> prefixed_atom(const std::u32string& name) {
  // A single character leaves no unit after the prefix.
  if (name.size() < 2) return std::nullopt;
  for (const auto& prefix : kPrefixes) {
    if (prefix.letter != name[0]) continue;
    auto info = unit_lookup(chars_to_text(name.substr(1)));
    // Refuses symbols such as 'min' or 'kg' after a prefix, so 'kkg' is not a unit.
    if (!info || !info->prefixable) return std::nullopt;
    return unit_from_info(*info, prefix.factor * info->factor);
  }
  return std::nullopt;
}

// ---- exact exponent arithmetic ----------------------------------------------

std::optional<Rational64> rational_add(Rational64 a, Rational64 b, int sign) {
  // Cross-multiplication in 128 bits, so products of 64-bit parts do not overflow before they are
  // reduced: 1/2 + 1/3 gives 5 over 6. With sign -1 the second fraction is subtracted.
  __int128 p = static_cast<__int128>(a.num) * b.den + sign * static_cast<__int128>(b.num) * a.den;
  return rational_reduce(p, static_cast<__int128>(a.den) * b.den);
}

// Multiplying units adds their exponents (sign 1) and dividing subtracts them (sign -1): for 'm/s'
// the time exponent is 0 - 1 = -1. One exponent that cannot be formed fails the whole vector.
std::optional<DimVector> dims_combine(const DimVector& a, const DimVector& b, int sign) {
  DimVector out;
  for (size_t i = 0; i < kDimCount; ++i) {
    auto sum = rational_add(a.exps[i], b.exps[i], sign);
    if (!sum) return std::nullopt;
    out.exps[i] = *sum;
  }
  return out;
}

// ---- tokens --------------------------------------------------------------------

bool is_name_char(char32_t c) {
  // Digits are not among these, so a name ends before a digit. '%' is missing because token_end
  // makes it a token by itself.
  return is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03BC' || c == U'\u03A9';
}

// Whether "1" at this position is a token of its own ('1/s'), not the start
// of a number or a name ('10/s', '1.5', '1m').
bool lone_one_ends_at(const std::u32string& chars, size_t next) {
  if (next >= chars.size()) return true;
  char32_t c = chars[next];
  if (c < 0x80) return !(is_ascii_alnum(c) || c == U'.' || c == U'_');
  return !(char_is_alphabetic(c) || char_is_numeric(c));
}

// Returns `at` unchanged when no digit stands there; the callers compare the two to find missing
// digits.
size_t skip_digits(const std::u32string& chars, size_t at) {
  while (at < chars.size() && is_ascii_digit(chars[at])) ++at;
  return at;
}

size_t skip_spaces(const std::u32string& chars, size_t at) {
  while (at < chars.size() && char_is_white_space(chars[at])) ++at;
  return at;
}

// The end of an exponent token that starts with "^" at `at`, or 0 when none.
size_t exponent_end(const std::u32string& chars, size_t at) {
  // `at` is the '^' itself. Zero can mean "none" because a real end lies beyond `at`.
  size_t i = at + 1;
  if (i < chars.size() && chars[i] == U'(') {
    // The parenthesised form takes an optional minus, digits and an optional '/digits', with
    // spaces around the parts: '^(-1/2)' or '^( 1 / 2 )'. A decimal such as '^(0.5)' fails at the
    // closing parenthesis test below.
    i = skip_spaces(chars, i + 1);
    if (i < chars.size() && chars[i] == U'-') ++i;
    size_t digits = skip_digits(chars, i);
    if (digits == i) return 0;
    i = skip_spaces(chars, digits);
    if (i < chars.size() && chars[i] == U'/') {
      i = skip_spaces(chars, i + 1);
      digits = skip_digits(chars, i);
      if (digits == i) return 0;
      i = skip_spaces(chars, digits);
    }
    return i < chars.size() && chars[i] == U')' ? i + 1 : 0;
  }
  // Without parentheses a slash is not part of the exponent. 'm^1/2' gives 'm', '^1' and '/', and
  // then fails, as a bare '2' starts no token.
  if (i < chars.size() && chars[i] == U'-') ++i;
  size_t digits = skip_digits(chars, i);
  if (digits == i) return 0;
  // The point is taken only when a digit follows it, so 'm^0.5' is one exponent, while the point
  // of 'm^2.' is left over and fails the text.
  if (digits + 1 < chars.size() && chars[digits] == U'.' && is_ascii_digit(chars[digits + 1]))
    digits = skip_digits(chars, digits + 1);
  return digits;
}

// The end of the token at `at`, or 0 when no token starts there.
size_t token_end(const std::u32string& chars, size_t at) {
  char32_t c = chars[at];
  if (c == U'(' || c == U')' || c == U'*' || c == U'/' || c == U'%') return at + 1;
  // This is the one digit that can start a token; any other digit outside an exponent makes the
  // text no unit.
  if (c == U'1' && lone_one_ends_at(chars, at + 1)) return at + 1;
  if (c == U'^') return exponent_end(chars, at);
  if (!is_name_char(c)) return 0;
  size_t end = at + 1;
  while (end < chars.size() && is_name_char(chars[end])) ++end;
  // A name is the longest run of name characters and is looked up whole: 'kWh' is one token, never
  // 'k', 'W', 'h'.
  return end;
}

// Cuts the whole text into tokens, dropping the white space between them. One character that
// starts no token fails everything, so nothing is skipped silently.
std::optional<std::vector<std::u32string>> unit_tokens(const std::u32string& chars) {
  std::vector<std::u32string> tokens;
  size_t at = skip_spaces(chars, 0);
  while (at < chars.size()) {
    size_t end = token_end(chars, at);
    if (end == 0) return std::nullopt;
    tokens.push_back(chars.substr(at, end - at));
    at = skip_spaces(chars, end);
  }
  return tokens;
}

// Typed forms are folded before '**' becomes '^', so the tokeniser needs to know one power sign
// only. Decoding comes last because tokens are cut by character, not by byte.
std::u32string normalise(std::string_view text) {
  return text_to_chars(text_trim(text_replace(fold_typed_text(text), "**", "^")));
}

// ---- grammar ---------------------------------------------------------------------

using UnitRead = std::expected<UnitValue, std::string>;

// A recursive-descent reader over the tokens: unit_expr joins atoms with '*' and '/', unit_atom
// adds a power, and bare_atom reads a name, '1' or a parenthesised unit_expr. All of them advance
// pos_ and stop at the first error. An instance reads one text, once, and caller_text must outlive
// it because only a view is kept.
class UnitParser {
 public:
  UnitParser(std::vector<std::u32string> tokens, std::string_view caller_text)
      : tokens_(std::move(tokens)), caller_text_(caller_text) {}

  UnitRead read_whole() {
    auto unit = unit_expr();
    if (!unit) return unit;
    // Tokens left over mean the text is not one unit: 'm)' or two names side by side with no
    // operator between them.
    if (pos_ != tokens_.size()) return not_a_unit();
    return unit;
  }

 private:
  std::unexpected<std::string> not_a_unit() const {
    // Quotes the text as the caller gave it, not its normalised form.
    return std::unexpected("not a unit: " + std::string(caller_text_));
  }
  bool next_is(std::u32string_view token) const { return pos_ < tokens_.size() && tokens_[pos_] == token; }

  UnitRead unit_expr() {
    auto left = unit_atom();
    if (!left) return left;
    // Operators have equal rank and group from the left: 'm/s/s' is metres per second squared, and
    // 'J/kg*K' is (J/kg)*K. A product below the line needs parentheses, 'J/(kg*K)'.
    while (next_is(U"*") || next_is(U"/")) {
      int sign = tokens_[pos_] == U"*" ? 1 : -1;
      ++pos_;
      auto right = unit_atom();
      if (!right) return right;
      // A zero point has no meaning inside a product, so 'J/degC' is refused rather than read with
      // its 273.15 dropped.
      if (left->offset != 0 || right->offset != 0)
        return std::unexpected("an offset unit cannot be combined with another unit");
      auto dim = dims_combine(left->dim, right->dim, sign);
      if (!dim) return not_a_unit();
      left->dim = *dim;
      left->factor = sign > 0 ? left->factor * right->factor : left->factor / right->factor;
    }
    return left;
  }

  UnitRead bare_atom() {
    // Reached when the text ends where a unit is due, as in 'm/'.
    if (pos_ >= tokens_.size()) return not_a_unit();
    const std::u32string& token = tokens_[pos_++];
    // The default UnitValue is the neutral start that lets '1/s' be read as a quotient.
    if (token == U"1") return UnitValue{};
    if (token == U"(") {
      auto inner = unit_expr();
      if (!inner) return inner;
      if (!next_is(U")")) return std::unexpected("unbalanced parenthesis");
      ++pos_;
      return inner;
    }
    char32_t first = token[0];
    // An operator or closing parenthesis where a unit should stand, as in '*m' or '()'.
    if (first == U')' || first == U'*' || first == U'/' || first == U'^') return not_a_unit();
    std::string name = chars_to_text(token);
    // The order settles clashes: whole symbols come before prefixed ones, so 'min' is the minute,
    // 'ft' the foot and not a femtotonne, and 'cd' the candela.
    if (auto info = unit_lookup(name)) return unit_from_info(*info, info->factor);
    if (auto special = special_atom(name)) return *special;
    if (auto prefixed = prefixed_atom(token)) return *prefixed;
    return std::unexpected("unknown unit: " + name);
  }

  UnitRead unit_atom() {
    auto atom = bare_atom();
    // The power binds to the atom just before it, so 'm/s^2' squares only the second. One power is
    // taken per atom; in 'm^2^3' the '^3' stays unread and the text is refused.
    if (!atom || pos_ >= tokens_.size() || tokens_[pos_][0] != U'^') return atom;
    auto power = exponent_value(tokens_[pos_++]);
    if (!power) return not_a_unit();
    if (atom->offset != 0) return std::unexpected("an offset unit cannot be raised to a power");
    auto dim = dims_times_rational(atom->dim, power->num, power->den);
    if (!dim) return not_a_unit();
    atom->dim = *dim;
    // The factor is raised along with the dimensions: 'km^2' is 1000^2 = 1e6 square metres, and
    // 'cm^(1/2)' has the factor 0.01^0.5 = 0.1.
    atom->factor = std::pow(atom->factor, static_cast<double>(power->num) / static_cast<double>(power->den));
    return atom;
  }

  static std::optional<Rational64> exponent_value(const std::u32string& token) {
    // Drops the '^'; the parentheses and spaces that exponent_end let through go next, so '^( -1 /
    // 2 )' reaches parse_rational as '-1/2'.
    std::u32string body = token.substr(1);
    auto strip = [](char32_t c) { return c == U' ' || c == U'(' || c == U')'; };
    while (!body.empty() && strip(body.front())) body.erase(0, 1);
    while (!body.empty() && strip(body.back())) body.pop_back();
    std::erase(body, U' ');
    return parse_rational(chars_to_text(body));
  }

  std::vector<std::u32string> tokens_;
  std::string_view caller_text_;
  size_t pos_ = 0;
};

}  // namespace

// Whether the text is a single unit symbol, with or without a prefix. Products, powers and
// written-out names are not looked for here.
bool unit_atom(std::string_view text) {
  // Must come before the prefix shortcut: 'ohm' and 'rev' open with letters that are no prefix.
  if (unit_lookup(text) || special_atom(text)) return true;
  // The question reader asks this of every word it does not know: one that
  // opens with an ASCII letter no prefix is ("ball", "resistor") is no
  // prefixed unit, and is not decoded to be compared letter by letter.
  const auto prefix_letter = [&](const Prefix& prefix) { return prefix.letter == static_cast<char32_t>(text[0]); };
  // Only ASCII first bytes can be judged this way. The micro signs take more than one byte in
  // UTF-8, so their first byte alone does not show which letter it is.
  if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80 &&
      std::none_of(std::begin(kPrefixes), std::end(kPrefixes), prefix_letter))
    return false;
  return prefixed_atom(text_to_chars(text)).has_value();
}

namespace {

// The first byte and the length of each key of a table of texts: a text
// whose pair no key has is no key, and is told so without a look at the
// table. The question reader asks of nearly every word whether it is a
// unit's symbol or name, and nearly none is.
class KeyShapes {
 public:
  // The key must not be empty, because shape reads its first byte.
  void add(std::string_view key) { shapes_.set(shape(key)); }
  // True may be wrong and false may not: another text can share a key's first byte and length, so
  // a true answer still needs the table.
  bool may_hold(std::string_view text) const { return !text.empty() && shapes_.test(shape(text)); }

 private:
  static constexpr size_t kLengths = 16;  // the lengths told apart; longer ones share the last
  static size_t shape(std::string_view text) {
    // One bit for each pair: 'm' is 109 * 16 + 1 = 1745. The highest index is 255 * 16 + 15 =
    // 4095, the last bit of the set.
    return static_cast<unsigned char>(text[0]) * kLengths + std::min(text.size(), kLengths - 1);
  }
  std::bitset<256 * kLengths> shapes_;
};

}  // namespace

// Looks for a bare table symbol, without prefixes or the special atoms. The shapes are built from
// the table on the first call, so a new row needs no change here.
std::optional<UnitInfo> unit_lookup(std::string_view symbol) {
  static const KeyShapes symbols = [] {
    KeyShapes shapes;
    for (const auto& row : kUnitTable) shapes.add(row.symbol);
    return shapes;
  }();
  if (!symbols.may_hold(symbol)) return std::nullopt;
  for (const auto& row : kUnitTable) {
    if (row.symbol == symbol) return row.info;
  }
  return std::nullopt;
}

namespace {

// The unit each name of kUnitNames names, read once: the question reader
// asks of nearly every word whether it names a unit.
const std::unordered_map<std::string_view, std::optional<UnitValue>>& units_by_name() {
  // The keys are views of the literals in kUnitNames, which last as long as the program.
  static const auto units = [] {
    std::unordered_map<std::string_view, std::optional<UnitValue>> by_name;
    for (const UnitName& row : kUnitNames) {
      std::optional<UnitValue> unit;
      // parse_quantity must not come to depend on units_by_name: it runs here while this static is
      // still being set up, and entering that set-up again is undefined behaviour.
      if (auto parsed = parse_quantity(row.unit)) {
        unit = *parsed;
        // A fortnight becomes 86400 * 14 / 1 = 1209600 seconds. Only the factor is scaled, which
        // suffices because no row builds on a unit with an offset.
        unit->factor = unit->factor * row.times / row.per;
      }
      for (std::string_view name : row.names) {
        if (!name.empty()) by_name.emplace(name, unit);  // the first row to name it keeps it
      }
    }
    return by_name;
  }();
  return units;
}

}  // namespace

// Matches the name exactly, lower case as the table has it. An empty result means either an
// unknown name or a row whose unit text could not be read.
std::optional<UnitValue> unit_name_lookup(std::string_view name) {
  static const KeyShapes names = [] {
    KeyShapes shapes;
    for (const auto& [key, unit] : units_by_name()) shapes.add(key);
    return shapes;
  }();
  if (!names.may_hold(name)) return std::nullopt;
  const auto& units = units_by_name();
  const auto found = units.find(name);
  return found == units.end() ? std::nullopt : found->second;
}

// The unit text that a name is a plain synonym of: 'hours' gives 'h'. Names that are a multiple,
// such as 'weeks' or 'inches', give none, since the text alone would lose the multiple.
std::optional<std::string_view> unit_name_text(std::string_view name) {
  // Without this an empty name would match the unused slot of the first row and come back as 's'.
  if (name.empty()) return std::nullopt;
  for (const UnitName& row : kUnitNames) {
    if (std::find(row.names.begin(), row.names.end(), name) == row.names.end()) continue;
    // Ends the search instead of moving on, which agrees with the rule that the first row holding
    // a name owns it.
    if (row.times != 1 || row.per != 1) return std::nullopt;
    return row.unit;
  }
  return std::nullopt;
}

// Raises a unit's dimensions to the power p/q: a length exponent of 2 times 1/2 is 2/2, reduced to
// 1. It fails as a whole when one exponent cannot be reduced.
std::optional<DimVector> dims_times_rational(const DimVector& dims, int64_t p, int64_t q) {
  DimVector out;
  for (size_t i = 0; i < kDimCount; ++i) {
    auto product =
        rational_reduce(static_cast<__int128>(dims.exps[i].num) * p, static_cast<__int128>(dims.exps[i].den) * q);
    if (!product) return std::nullopt;
    out.exps[i] = *product;
  }
  return out;
}

// Reads a unit text alone and takes no number before it: '3 m' fails at the '3'. The error is a
// message, either for the whole text or for the part that failed.
std::expected<UnitValue, std::string> parse_quantity(std::string_view text) {
  std::u32string chars = normalise(text);
  // Checked after normalising, so a text of spaces alone counts as empty, and before any parsing
  // work.
  if (chars.empty() || chars.size() > kMaxUnitChars) return std::unexpected("empty or oversized unit");
  auto tokens = unit_tokens(chars);
  if (!tokens) return std::unexpected("not a unit: " + std::string(text));
  return UnitParser(std::move(*tokens), text).read_whole();
}

namespace {

// The length of the number that opens `chars` at `at`: a sign, digits with an
// optional fraction (or a point and digits), an optional exponent with digits.
size_t leading_number_end(const std::u32string& chars, size_t at) {
  size_t i = at;
  if (i < chars.size() && (chars[i] == U'+' || chars[i] == U'-')) ++i;
  size_t int_end = skip_digits(chars, i);
  size_t end = int_end;
  if (int_end > i) {
    // A point after digits needs no digits behind it, so '5.' is a number; a point that opens the
    // number does ('.5', but not '.').
    if (end < chars.size() && chars[end] == U'.') end = skip_digits(chars, end + 1);
  } else {
    if (i >= chars.size() || chars[i] != U'.') return 0;
    end = skip_digits(chars, i + 1);
    if (end == i + 1) return 0;
  }
  if (end < chars.size() && (chars[end] == U'e' || chars[end] == U'E')) {
    size_t e = end + 1;
    if (e < chars.size() && (chars[e] == U'+' || chars[e] == U'-')) ++e;
    size_t exponent_digits = skip_digits(chars, e);
    if (exponent_digits > e) end = exponent_digits;  // '5eV' keeps its 'eV'
  }
  // This is an index into `chars`, not a count from `at`. Zero is free to mean "no number", as a
  // number takes up at least one character.
  return end;
}

// Splits '3 km' into 3 and 'km'. The unit is passed on unchecked, so '1/2 m' comes out as 1 with
// the unit '/2 m' and is refused only when that unit is parsed.
std::optional<QuantityText> quantity_from_text(const std::string& text, std::string_view kind_unit) {
  std::u32string chars = text_to_chars(text);
  size_t start = skip_spaces(chars, 0);
  if (start == chars.size()) return std::nullopt;
  size_t end = leading_number_end(chars, start);
  if (end == 0) return std::nullopt;
  QuantityText out;
  const std::string number = chars_to_text(chars.substr(start, end - start));
  if (!decimal_text_to_double(number, out.number)) return std::nullopt;
  // A number too small for a double is no quantity: as 0 it is not the one written.
  if (out.number == 0 && decimal_text_is_nonzero(number)) return std::nullopt;
  out.unit = std::string(text_trim(chars_to_text(chars.substr(end))));
  // A bare number is taken to be in the unit of its kind.
  if (out.unit.empty()) out.unit = std::string(kind_unit);
  return out;
}

}  // namespace

// Whole and real numbers take the kind's unit, text is split into number and unit, and whatever
// else the value holds gives nothing. Reals pass through unchanged, infinities and NaN included,
// so finiteness is for the caller to check.
std::optional<QuantityText> quantity_from_input(const InputValue& value, std::string_view kind_unit) {
  if (const auto* whole = std::get_if<int64_t>(&value))
    return QuantityText{static_cast<double>(*whole), std::string(kind_unit)};
  if (const auto* x = std::get_if<double>(&value)) return QuantityText{*x, std::string(kind_unit)};
  if (const auto* text = std::get_if<std::string>(&value)) return quantity_from_text(*text, kind_unit);
  return std::nullopt;
}

std::optional<double> value_in_unit(double base_value, const DimVector& dim, std::string_view unit, bool difference) {
  // A unit's name written out ("inches") is read where no unit text is.
  std::optional<UnitValue> read;
  if (std::expected<UnitValue, std::string> text = parse_quantity(unit)) {
    read = *text;
  } else {
    read = unit_name_lookup(unit);
  }
  // The zero test matters because a factor can underflow: 'pm^30' would be 1e-360, which a double
  // holds as 0.
  if (!read || read->dim != dim || read->factor == 0) return std::nullopt;
  const double value = (base_value - (difference ? 0 : read->offset)) / read->factor;
  // Dividing by a very small factor can overflow, and an infinity is not passed on as a value.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Goes through base units: 72 'km/h' becomes 72 * (1000 / 3600) = 20 in 'm/s'. The same
// `difference` flag must serve both steps, or an offset would be added without being taken off
// again.
std::optional<double> value_from_unit_in_unit(double value, std::string_view from, const DimVector& dim,
                                              std::string_view to, bool difference) {
  double base = value;
  // An empty `from` means the value is already in base units.
  if (!from.empty()) {
    // Only unit texts are read here; a written-out name is accepted for `to` alone, through
    // value_in_unit.
    const std::expected<UnitValue, std::string> written = parse_quantity(from);
    if (!written || written->dim != dim) return std::nullopt;
    base = value * written->factor + (difference ? 0 : written->offset);
  }
  return value_in_unit(base, dim, to, difference);
}

}  // namespace qo
