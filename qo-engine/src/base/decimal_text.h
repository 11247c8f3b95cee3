// The grammar of decimal number texts, one scanner for every reader of
// them: [sign] digits [. digits] [e [sign] digits], at least one digit
// before the exponent, and what each dialect adds to it or takes away.
//
// The scanner only splits a text into its parts; it converts nothing, so
// that each reader rounds, bounds and reports as its own rules say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qo {

enum class DecimalDialect : uint8_t {
  // The grammar alone: no white space, no underscore, no word.
  Plain,
  // Python's float() of a str: white space around, single underscores
  // between digits, "inf", "infinity" and "nan" in any case.
  PythonFloat,
  // The float of a request or pack text: Python's float() without white
  // space around the number and without underscores.
  Standard,
  // Python's int() of a str in base 10: white space around, single
  // underscores between digits, no point and no exponent.
  PythonInt,
  // Python's Fraction() of a str: white space around, and "p/q" of two
  // unsigned digit runs besides the decimal form.
  Fraction,
  // mpf() of a str once its white space is trimmed: the grammar alone, and
  // "inf" and "nan" in any case, with a sign.
  Mpf,
  // A number token of the expression reader: no sign (a sign there is an
  // operator), single underscores between digits.
  Expression,
};

struct DecimalParts {
  enum class Word : uint8_t { None, Infinity, NaN };

  // The number without the white space around it, sign and word included.
  std::string_view number;
  bool negative = false;
  Word word = Word::None;
  // The digit runs, underscores included where the dialect allows them.
  std::string_view whole;
  std::string_view fraction;     // after the point
  std::string_view exponent;     // its sign and digits
  std::string_view denominator;  // after the "/" of a Fraction's "p/q"
  bool has_point = false;
  bool has_exponent = false;
};

// The parts of `text` in `dialect`, or nothing when it is no number there.
std::optional<DecimalParts> scan_decimal(std::string_view text, DecimalDialect dialect);

// `text` without its underscores: the plain form a scanned run or number
// has for a conversion that knows no underscores.
std::string without_underscores(std::string_view text);

}  // namespace qo
