// Format specifications: Python's format(value, spec) for script values.
//
// The mini-language [[fill]align][sign][z][#][0][width][grouping]
// [.precision][type] lays out integers exactly in any radix, floats through
// the shortest-repr, significant-digit, fixed and exponent printers, and
// fractions of the shape ".Nf" exactly in decimal. An invalid specification
// is never reported as such: an integer then takes the float path and a
// float reads what it can of the text. Nothing here keeps state; a result
// that fits a short string is built without allocating.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qo/runtime/value.h"

namespace qo {

// The widest padding a specification may ask for, in characters.
inline constexpr uint64_t max_format_width = 1048576;
// The most digits after the point that the fixed and exponent layouts, and
// the exact fraction layout, print; a larger precision fails with Value
// "precision too big".
inline constexpr uint64_t max_format_precision = 65535;

struct FormatSpec {
  char32_t fill = U' ';
  char align = 0;          // '<', '>', '=', '^', or 0 for the formatter's default
  char sign = '-';         // '+', '-' or ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0' before the width
  uint64_t width = 0;      // 0: none
  char grouping = 0;       // ',', '_' or 0
  std::optional<uint64_t> precision;
  char32_t type = 0;  // the presentation type; 0 when there is none
};

// The parsed specification, or nothing when the text is not one. A zero
// flag without an alignment makes the fill "0" and the alignment '='; under
// an explicit alignment it changes nothing.
std::optional<FormatSpec> format_spec_parse(std::string_view spec);

// format(v, spec).
Result<std::string> value_format(const Value& v, std::string_view spec);

// Integer presentation (types none, d, n, b, o, x, X, c). Nothing when the
// specification is invalid or its type is not an integer type: the caller
// then formats the value as a float.
std::optional<Result<std::string>> format_int(int64_t n, std::string_view spec);
std::optional<Result<std::string>> format_int(const ExactInt& n, std::string_view spec);

// Float presentation; fails only for a fixed or exponent precision above
// max_format_precision.
Result<std::string> format_float(double x, std::string_view spec);

// x with exactly `precision` digits after the point (at most
// max_format_precision), correctly rounded, ties to the even digit; "-"
// before negative values, -0.0 included. `group` (',' or '_', or 0 for
// none) is inserted every three digits of the whole part. NaN and the
// infinities print as "nan", "inf", "-inf".
std::string format_fixed(double x, uint64_t precision, char group);

// `separator` inserted every three digits, from the right, into the run of
// decimal digits at the start of `text` (after a leading "-").
std::string format_group_commas(std::string_view text, char separator = ',');

// sign + prefix + body padded to the specification's width with its fill,
// at its alignment or `default_align`; the width counts characters.
std::string format_align(const FormatSpec& spec, std::string_view sign, std::string_view prefix, std::string_view body,
                         char default_align);

// n copies of the character c.
std::string text_repeat_char(size_t n, char32_t c);

// The byte length of `text` after its leading "-" characters: the digit
// count of a printed integer.
size_t digits_len_without_sign(std::string_view text);

}  // namespace qo
