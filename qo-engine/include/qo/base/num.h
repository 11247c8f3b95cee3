// Numbers as text: the shortest round-trip text of a double in its three
// layouts (Python's repr, JSON output, significant digits), the correctly
// rounded reading of decimal text, and Python's quoting of a string.
//
// None of these depend on the C locale or keep any state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qo {

// The shortest decimal digits that read back as |x| (x finite, non-zero):
// digits d1..dn without trailing zeros, and the decimal exponent of d1, so
// that |x| = d1.d2...dn × 10^exponent. Among equally short candidates, the
// one nearest the exact binary value.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};
ShortestDigits shortest_digits(double x);

// Python's repr of a float: "0.1", "1e+16", "1000000000000000.0", "1e-05",
// "5e-324", "-0.0", "nan", "inf", "-inf".
std::string float_repr(double x);
// float_repr's text kept in place, for the paths that print a float without
// allocating; the longest, "-2.2250738585072014e-308", has 24 characters.
struct FloatText {
  char data[32];
  size_t size = 0;
  std::string_view view() const { return {data, size}; }
};
FloatText float_repr_text(double x);

// The JSON layout of a finite double: -0.0 becomes 0.0; plain notation with
// ".0" on whole values when the exponent is -5..15 ("0.00001", "3.0"),
// otherwise "1e+16", "1.5e-6", "5e-324". Non-finite values give "null".
std::string json_float_text(double x);

// x with `digits` significant digits (0 counts as 1) in the layout of
// printf's "%g" without trailing zeros: "nan", "inf", "-inf", "0", "-0",
// "123456", "1e+06", "0.0001", "1.5e-07". Any count is served: every count
// of 800 or more gives the same text, the exact value of x.
std::string format_sig(double x, unsigned digits = 6);
// format_sig appended to `out`; allocates nothing beyond the growth of
// `out` for counts up to 64.
void append_format_sig(std::string& out, double x, unsigned digits);

// A number's text kept in place when it is short and on the heap only when
// it is long, so that the format and rounding paths print without
// allocating. Holds one text at a time.
class NumberText {
 public:
  NumberText() = default;
  NumberText(const NumberText&) = delete;
  NumberText& operator=(const NumberText&) = delete;

  // Room for `n` characters; the previous text is lost.
  char* reserve(size_t n);
  void set_size(size_t n) { size_ = n; }
  std::string_view view() const { return {data(), size_}; }

 private:
  const char* data() const { return heap_.empty() ? local_ : heap_.data(); }
  // Every double in fixed point with up to 64 decimals fits here.
  char local_[384];
  std::string heap_;
  size_t size_ = 0;
};

// round(|x|·10^k) for a finite x and 0 <= k <= 22, computed exactly in
// integers with an exact tie going to the even integer; nothing for another
// k or a result beyond 64 bits. The fast path of the fixed-point, rounding
// and significant-digit printers.
std::optional<uint64_t> decimal_scaled_round(double x, int k);

// x (finite) in fixed point with exactly `precision` digits after the point,
// correctly rounded from its exact binary value with an exact tie going to
// the even digit; "-" before a negative x, negative zero included ("-0.00").
void fixed_text(double x, unsigned precision, NumberText& out);
// x (finite) in exponent form with `precision` digits after the point:
// "1.234560e+02", "5e-07", "-0.000000e+00"; rounded as fixed_text.
void exponent_text(double x, unsigned precision, NumberText& out);

// Exact decimal expansion of |x| rounded to `digits` significant digits,
// ties to even: the digit string (exactly `digits` long, first digit
// non-zero) and the decimal exponent of its first digit after rounding.
// x must be finite and non-zero; digits is at least 1 (clamped to 65536).
ShortestDigits round_sig_digits(double x, unsigned digits);

// Reads a float text the way Python's float() reads a str: white space
// trimmed, one sign, "inf"/"infinity"/"nan" in any ASCII case, digits with
// single underscores between digits, an optional fraction and exponent.
// Correctly rounded; overflow gives ±infinity and underflow ±0. Returns
// false for any other text.
bool parse_float_text(std::string_view text, double& out);

// The standard reading of a float text: an optional sign, then decimal or
// exponent notation, or "inf", "infinity", "nan" in any case. Nothing else:
// no white space, no underscores, no second sign.
bool parse_standard_float(std::string_view text, double& out);

// Correctly rounded reading of a plain decimal number text ("-12.5e3",
// "5.", ".5"); nothing else is accepted. Overflow gives ±infinity.
bool decimal_text_to_double(std::string_view text, double& out);
// Whether a decimal number text has a digit other than 0 before its
// exponent: a zero that decimal_text_to_double gives for such a text
// ("0.000...1" with 400 zeros, "1e-400") is an underflow, not the value
// written.
bool decimal_text_is_nonzero(std::string_view text);

// A signed 64-bit integer from an optional "-" or "+" and ASCII digits only.
bool parse_i64_text(std::string_view text, int64_t& out, bool allow_plus = false);

// Python's repr of a str: quoted with ' (or " when the text has ' and no "),
// backslash escapes for \\, \t, \n, \r, the quote, other C0 controls and DEL.
std::string str_repr(std::string_view s);

// The decimal text of a 64-bit integer.
std::string i64_to_text(int64_t n);

// The decimal text of floor(x), x finite, exact at any size ("-100000000000000000000"
// for -1e20), as Python prints int(math.floor(x)): an order of magnitude
// read from a double can lie far beyond 64 bits.
std::string floor_text(double x);

// The power of ten 10^m as an answer's order of magnitude, m finite:
// "1e" and floor_text(m) while floor(m) has at most 15 digits, all of them
// significant; beyond, "10^(" and the shortest decimal of m ")", so that
// only the digits the double holds are shown ("10^(-3.010299956639812e+307)"
// rather than 308 digits of which 16 mean anything).
std::string power_of_ten_text(double m);

}  // namespace qo
