// Format specifications: Python's format(value, spec) for script values.
//
// This module owns the parsing of the mini-language, the integer layouts in
// every radix, the float layouts and the exact ".Nf" layout of fractions.
// Digits come from the number printers of num.h (shortest repr, significant
// digits, fixed and exponent, all correctly rounded) and from GMP; this file
// only arranges them. Texts are built in place in the result string, so a
// result that fits the short-string buffer costs no allocation.
#include "qo/base/ascii.h"
#include "qo/runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/round.h"

namespace qo {

namespace {

// ---------------------------------------------------------------------------
// Parsing

bool is_align(char32_t c) { return c == U'<' || c == U'>' || c == U'=' || c == U'^'; }

bool take(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// A run of decimal digits at `pos` (none reads as 0); nothing when the
// number does not fit 64 bits. The whole run is consumed either way.
std::optional<uint64_t> read_number(std::string_view s, size_t& pos) {
  uint64_t value = 0;
  // Nineteen digits always fit; only a longer run needs the checks.
  size_t end = std::min(s.size(), pos + 19);
  for (; pos < end && is_ascii_digit(s[pos]); ++pos) value = value * 10 + static_cast<uint64_t>(s[pos] - '0');
  bool overflow = false;
  for (; pos < s.size() && is_ascii_digit(s[pos]); ++pos) {
    auto digit = static_cast<uint64_t>(s[pos] - '0');
    overflow = overflow || __builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, digit, &value);
  }
  if (overflow) return std::nullopt;
  return value;
}

// The character at `at`, with `next` set past it; ASCII without a call.
char32_t char_at(std::string_view s, size_t at, size_t& next) {
  auto byte = static_cast<unsigned char>(s[at]);
  next = at;
  if (byte >= 0x80) return text_next_char(s, next);
  ++next;
  return byte;
}

// [[fill]align]: the fill may be any character, so it is read as one.
void read_fill_align(std::string_view s, size_t& pos, FormatSpec& spec) {
  if (s.empty()) return;
  size_t after_first = 0;
  char32_t first = char_at(s, 0, after_first);
  if (after_first < s.size()) {
    size_t after_second = after_first;
    char32_t second = char_at(s, after_first, after_second);
    if (is_align(second)) {
      spec.fill = first;
      spec.align = static_cast<char>(second);
      pos = after_second;
      return;
    }
  }
  if (is_align(first)) {
    spec.align = static_cast<char>(first);
    pos = after_first;
  }
}

}  // namespace

std::optional<FormatSpec> format_spec_parse(std::string_view s) {
  FormatSpec spec;
  size_t pos = 0;
  read_fill_align(s, pos, spec);
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-' || s[pos] == ' ')) spec.sign = s[pos++];
  take(s, pos, 'z');
  spec.alternate = take(s, pos, '#');
  spec.zero = take(s, pos, '0');
  auto width = read_number(s, pos);
  if (!width || *width > max_format_width) return std::nullopt;
  spec.width = *width;
  if (pos < s.size() && (s[pos] == ',' || s[pos] == '_')) spec.grouping = s[pos++];
  if (take(s, pos, '.')) {
    size_t start = pos;
    auto precision = read_number(s, pos);
    if (!precision || pos == start) return std::nullopt;
    spec.precision = *precision;
  }
  if (pos < s.size()) {
    spec.type = char_at(s, pos, pos);
    if (pos < s.size()) return std::nullopt;
  }
  // The zero flag pads with zeros between the sign and the digits, but only
  // where no alignment is given: "^020" centres between blanks.
  if (spec.zero && spec.align == 0) {
    spec.fill = U'0';
    spec.align = '=';
  }
  return spec;
}

// ---------------------------------------------------------------------------
// Padding and grouping

namespace {

void append_repeated(std::string& out, size_t n, char32_t c) {
  if (c < 0x80) {
    out.append(n, static_cast<char>(c));
    return;
  }
  for (size_t i = 0; i < n; ++i) append_utf8(out, c);
}

// Inserts `separator` every `every` digits, counted from the right, into
// the whole of `digits`.
void append_grouped(std::string& out, std::string_view digits, char separator, size_t every) {
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % every == 0) out += separator;
    out += digits[i];
  }
}

// `separator` every three digits of the run of digits that starts `text`.
void append_group_commas(std::string& out, std::string_view text, char separator) {
  size_t run = 0;
  while (run < text.size() && is_ascii_digit(text[run])) ++run;
  append_grouped(out, text.substr(0, run), separator, 3);
  out += text.substr(run);
}

}  // namespace

std::string text_repeat_char(size_t n, char32_t c) {
  std::string out;
  append_repeated(out, n, c);
  return out;
}

size_t digits_len_without_sign(std::string_view text) {
  size_t start = text.find_first_not_of('-');
  return start == std::string_view::npos ? 0 : text.size() - start;
}

std::string format_group_commas(std::string_view text, char separator) {
  std::string out;
  if (text.starts_with('-')) {
    out += '-';
    text.remove_prefix(1);
  }
  append_group_commas(out, text, separator);
  return out;
}

std::string format_align(const FormatSpec& spec, std::string_view sign, std::string_view prefix, std::string_view body,
                         char default_align) {
  size_t length = text_length(sign) + text_length(prefix) + text_length(body);
  std::string out;
  if (length >= spec.width) {
    out.reserve(sign.size() + prefix.size() + body.size());
    out.append(sign).append(prefix).append(body);
    return out;
  }
  size_t pad = spec.width - length;
  char align = spec.align != 0 ? spec.align : default_align;
  size_t before = align == '>' ? pad : align == '^' ? pad / 2 : 0;
  size_t between = align == '=' ? pad : 0;
  size_t after = pad - before - between;
  out.reserve(sign.size() + prefix.size() + body.size() + pad * (spec.fill < 0x80 ? 1 : 4));
  append_repeated(out, before, spec.fill);
  out.append(sign).append(prefix);
  append_repeated(out, between, spec.fill);
  out.append(body);
  append_repeated(out, after, spec.fill);
  return out;
}

// ---------------------------------------------------------------------------
// Integers

namespace {

// An integer to lay out: a 64-bit value, or an exact one when `big` is set.
struct IntOperand {
  int64_t small = 0;
  const ExactInt* big = nullptr;

  bool negative() const { return big != nullptr ? sgn(*big) < 0 : small < 0; }
};

struct IntRadix {
  int radix = 10;
  bool upper = false;
  const char* prefix = "";
};

std::optional<IntRadix> int_radix(char32_t type) {
  switch (type) {
    case 0:
    case U'd':
    case U'n': return IntRadix{};
    case U'b': return IntRadix{2, false, "0b"};
    case U'o': return IntRadix{8, false, "0o"};
    case U'x': return IntRadix{16, false, "0x"};
    case U'X': return IntRadix{16, true, "0X"};
    default: return std::nullopt;
  }
}

void to_upper_ascii(std::string& text) {
  for (char& c : text) {
    c = ascii_upper(c);
  }
}

// The digits of |n| in the radix; decimal digits obey the digit limit of
// integer-to-text conversion, other radixes have none.
Result<std::string> magnitude_digits(const IntOperand& n, const IntRadix& radix) {
  std::string digits;
  if (n.big != nullptr && radix.radix == 10) {
    auto text = bigint_to_text(*n.big);
    if (!text) return Fail(text.error());
    digits = text->substr(text->size() - digits_len_without_sign(*text));
  } else if (n.big != nullptr) {
    digits = ExactInt(abs(*n.big)).get_str(radix.radix);
  } else {
    uint64_t magnitude = n.small < 0 ? 0 - static_cast<uint64_t>(n.small) : static_cast<uint64_t>(n.small);
    char buf[72];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, radix.radix);
    digits.assign(buf, res.ptr);
  }
  if (radix.upper) to_upper_ascii(digits);
  return digits;
}

// The character of type 'c': a Unicode scalar value, else nothing.
std::optional<char32_t> scalar_of(const IntOperand& n) {
  if (n.big != nullptr || n.small < 0 || n.small > 0x10FFFF) return std::nullopt;
  if (n.small >= 0xD800 && n.small <= 0xDFFF) return std::nullopt;
  return static_cast<char32_t>(n.small);
}

Result<std::string> format_char(const IntOperand& n, const FormatSpec& spec) {
  auto c = scalar_of(n);
  if (!c) return error_value("%c arg not in range(0x110000)");
  std::string body;
  append_utf8(body, *c);
  return format_align(spec, "", "", body, '<');
}

std::optional<Result<std::string>> format_int_operand(const IntOperand& n, std::string_view text) {
  auto spec = format_spec_parse(text);
  if (!spec) return std::nullopt;
  if (spec->type == U'c') return format_char(n, *spec);
  auto radix = int_radix(spec->type);
  if (!radix) return std::nullopt;
  if (spec->precision) return error_value("Precision not allowed in integer format specifier");
  if (spec->grouping == ',' && radix->radix != 10) {
    return error_value(std::string("Cannot specify ',' with '") + static_cast<char>(spec->type) + "'.");
  }
  auto digits = magnitude_digits(n, *radix);
  if (!digits) return Fail(digits.error());
  std::string grouped;
  if (spec->grouping != 0) {
    append_grouped(grouped, *digits, spec->grouping, radix->radix == 10 ? 3 : 4);
  } else {
    grouped = std::move(*digits);
  }
  std::string_view sign = n.negative() ? "-" : spec->sign == '+' ? "+" : spec->sign == ' ' ? " " : "";
  std::string_view prefix = spec->alternate ? radix->prefix : "";
  return format_align(*spec, sign, prefix, grouped, '>');
}

// An integer through the integer layouts, or as a double through the float
// layouts when the specification is not an integer one.
Result<std::string> format_integer(const IntOperand& n, std::string_view spec) {
  if (auto laid_out = format_int_operand(n, spec)) return std::move(*laid_out);
  if (n.big == nullptr) return format_float(static_cast<double>(n.small), spec);
  double x = exact_int_to_f64(*n.big);
  if (std::isinf(x)) return error_overflow();
  return format_float(x, spec);
}

}  // namespace

std::optional<Result<std::string>> format_int(int64_t n, std::string_view spec) {
  return format_int_operand(IntOperand{n, nullptr}, spec);
}

std::optional<Result<std::string>> format_int(const ExactInt& n, std::string_view spec) {
  return format_int_operand(IntOperand{0, &n}, spec);
}

// ---------------------------------------------------------------------------
// Floats
//
// Every float layout prints the magnitude and puts the sign before it: "-"
// exactly when the sign bit is set and x is not a NaN (the printers never
// sign a NaN), else "+" or a space as the specification asks. So the sign
// is known before any digit is printed and the text is built once, in
// place, in the result.

namespace {

Fail precision_too_big() { return error_value("precision too big"); }

// What the float layouts read of a specification: the sign option, the
// grouping character, the precision and the type text. `bare_repr` marks a
// valid specification with none of the last four: it prints repr.
struct FloatLayout {
  char sign = '-';
  char group = 0;
  std::optional<uint64_t> precision;
  std::string_view type;
  bool bare_repr = false;
};

bool is_type_start(char c) { return c == '%' || is_ascii_letter(c); }

// The reading of a text that is not a valid specification: "+" then ","
// (only in that order), then a precision part up to the first "%" or ASCII
// letter, which counts only when it is "." (an optional "+") and digits. A
// precision too long for 64 bits reads as the largest, which every layout
// then refuses or clamps as too big.
FloatLayout float_layout_of_text(std::string_view s) {
  FloatLayout layout;
  size_t pos = 0;
  if (take(s, pos, '+')) layout.sign = '+';
  if (take(s, pos, ',')) layout.group = ',';
  size_t type_at = pos;
  while (type_at < s.size() && !is_type_start(s[type_at])) ++type_at;
  std::string_view part = s.substr(pos, type_at - pos);
  layout.type = s.substr(type_at);
  size_t at = 0;
  if (!take(part, at, '.')) return layout;
  take(part, at, '+');
  size_t start = at;
  auto precision = read_number(part, at);
  if (at == start || at != part.size()) return layout;
  layout.precision = precision.value_or(UINT64_MAX);
  return layout;
}

// A valid specification's sign, grouping, precision and type; its other
// options (z, #, an explicit "-") change nothing for floats. A type that is
// neither a letter nor "%" is read as the unparsed text would be: it ends
// the precision part, which then holds no precision, and the type is the
// empty one (so "<<<" prints 42 as "42").
FloatLayout float_layout_of_spec(const FormatSpec& spec, std::string_view type_text) {
  FloatLayout layout{spec.sign, spec.grouping, spec.precision, type_text, false};
  layout.bare_repr = spec.sign != '+' && spec.grouping == 0 && !spec.precision && spec.type == 0;
  if (!type_text.empty() && !is_type_start(type_text[0])) {
    layout.type = {};
    layout.precision.reset();
  }
  return layout;
}

// The shape most specifications have, [grouping][.precision][type] in
// ASCII with a letter or "%" for the type, read as the general parser would
// read it but without its work; false for any other text. (Filled in place:
// an optional layout copied out stalls on its byte-wise stores.)
bool float_layout_of_simple_spec(std::string_view s, FloatLayout& layout) {
  size_t pos = 0;
  if (pos < s.size() && (s[pos] == ',' || s[pos] == '_')) layout.group = s[pos++];
  if (take(s, pos, '.')) {
    size_t start = pos;
    uint64_t precision = 0;
    for (; pos < s.size() && pos - start < 18 && is_ascii_digit(s[pos]); ++pos) {
      precision = precision * 10 + static_cast<uint64_t>(s[pos] - '0');
    }
    if (pos == start) return false;
    layout.precision = precision;
  }
  if (pos + 1 == s.size() && is_type_start(s[pos])) {
    layout.type = s.substr(pos);
    return true;
  }
  return pos == s.size();
}

std::string_view float_sign(double x, char sign) {
  if (std::signbit(x) && !std::isnan(x)) return "-";
  if (sign == '+') return "+";
  if (sign == ' ') return " ";
  return "";
}

unsigned sig_digits(uint64_t precision) {
  // format_sig prints the same text for every count from 800 up.
  return static_cast<unsigned>(std::min<uint64_t>(precision, 1000));
}

// |x| (a magnitude or a NaN) in fixed point; `precision` is within bounds.
void append_fixed(std::string& out, double magnitude, uint64_t precision, char group) {
  if (!std::isfinite(magnitude)) {
    append_format_sig(out, magnitude, 6);
    return;
  }
  NumberText text;
  fixed_text(magnitude, static_cast<unsigned>(precision), text);
  if (group != 0) {
    append_group_commas(out, text.view(), group);
    return;
  }
  out += text.view();
}

void append_sig(std::string& out, double magnitude, uint64_t precision, char group) {
  if (group == 0) {
    append_format_sig(out, magnitude, sig_digits(precision));
    return;
  }
  append_group_commas(out, format_sig(magnitude, sig_digits(precision)), group);
}

Result<void> append_exponent_form(std::string& out, double magnitude, uint64_t precision) {
  if (!std::isfinite(magnitude)) {
    append_format_sig(out, magnitude, 6);
    return {};
  }
  if (precision > max_format_precision) return precision_too_big();
  NumberText text;
  exponent_text(magnitude, static_cast<unsigned>(precision), text);
  out += text.view();
  return {};
}

// The digits of |x| by the layout's type; the sign is the caller's.
Result<void> append_float_body(std::string& out, double magnitude, const FloatLayout& layout) {
  std::string_view type = layout.type;
  if (layout.bare_repr) {
    out += float_repr(magnitude);
    return {};
  }
  if (type.empty() || type == "g" || type == "G") {
    append_sig(out, magnitude, layout.precision.value_or(type.empty() ? 12 : 6), layout.group);
    return {};
  }
  if (type == "f" || type == "F" || type == "%") {
    uint64_t precision = layout.precision.value_or(6);
    double scaled = type == "%" ? magnitude * 100 : magnitude;
    if (std::isfinite(scaled) && precision > max_format_precision) return precision_too_big();
    append_fixed(out, scaled, precision, layout.group);
    if (type == "%") out += '%';
    return {};
  }
  if (type == "e" || type == "E") return append_exponent_form(out, magnitude, layout.precision.value_or(6));
  out += float_repr(magnitude);
  return {};
}

Result<std::string> format_float_layout(double x, const FloatLayout& layout, const FormatSpec* padding) {
  std::string_view sign = float_sign(x, layout.sign);
  double magnitude = std::fabs(x);
  std::string out;
  if (padding == nullptr || padding->width == 0) {
    out += sign;
    auto body = append_float_body(out, magnitude, layout);
    if (!body) return Fail(body.error());
    return out;
  }
  std::string body;
  auto laid_out = append_float_body(body, magnitude, layout);
  if (!laid_out) return Fail(laid_out.error());
  return format_align(*padding, sign, "", body, '>');
}

}  // namespace

std::string format_fixed(double x, uint64_t precision, char group) {
  std::string out(float_sign(x, '-'));
  append_fixed(out, std::fabs(x), std::min(precision, max_format_precision), group);
  return out;
}

Result<std::string> format_float(double x, std::string_view spec) {
  if (spec.empty()) return float_repr(x);
  FloatLayout simple;
  if (float_layout_of_simple_spec(spec, simple)) return format_float_layout(x, simple, nullptr);
  auto parsed = format_spec_parse(spec);
  if (!parsed) return format_float_layout(x, float_layout_of_text(spec), nullptr);
  std::string type_text;
  if (parsed->type != 0) append_utf8(type_text, parsed->type);
  return format_float_layout(x, float_layout_of_spec(*parsed, type_text), &*parsed);
}

// ---------------------------------------------------------------------------
// Fractions and the dispatch by kind

namespace {

// N of a specification "." [+] digits "f", the one shape laid out exactly;
// a number beyond 64 bits reads as the largest.
std::optional<uint64_t> exact_fixed_precision(std::string_view s) {
  if (s.size() < 3 || s.front() != '.' || s.back() != 'f') return std::nullopt;
  std::string_view digits = s.substr(1, s.size() - 2);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || !std::ranges::all_of(digits, is_ascii_digit)) return std::nullopt;
  size_t pos = 0;
  return read_number(digits, pos).value_or(UINT64_MAX);
}

// The exact decimal of q with `places` digits after the point, the last
// rounded half to even; a negative q that rounds to zero keeps its "-".
Result<std::string> fraction_fixed(const ExactRational& q, uint64_t places) {
  if (places > max_format_precision) return precision_too_big();
  ExactInt scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(places));
  ExactInt rounded = rational_round_even(q * scale);
  bool negative = sgn(rounded) < 0 || (sgn(rounded) == 0 && sgn(q) < 0);
  std::string digits = ExactInt(abs(rounded)).get_str(10);
  if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  out.append(digits, 0, digits.size() - places);
  if (places > 0) out.append(".").append(digits, digits.size() - places, places);
  return out;
}

Result<std::string> format_complex(double re, double im, std::string_view spec) {
  auto re_text = format_float(re, spec);
  if (!re_text) return re_text;
  auto im_text = format_float(im, spec);
  if (!im_text) return im_text;
  std::string out = std::move(*re_text);
  if (!im_text->starts_with('-')) out += '+';
  out += *im_text;
  out += 'j';
  return out;
}

Result<std::string> format_fraction(const Value& v, std::string_view spec) {
  if (spec.empty()) return value_str(v);
  if (auto places = exact_fixed_precision(spec)) return fraction_fixed(v.fraction(), *places);
  return format_float(fraction_to_f64(v.fraction()), spec);
}

Fail spec_not_for_value(std::string_view spec) {
  return error_unsupported("format spec " + std::string(spec) + " for this value");
}

}  // namespace

Result<std::string> value_format(const Value& v, std::string_view spec) {
  switch (v.kind()) {
    case Kind::Bool:
      if (spec.empty()) return std::string(v.as_bool() ? "True" : "False");
      return format_integer(IntOperand{v.as_bool() ? 1 : 0, nullptr}, spec);
    case Kind::Int: return format_integer(IntOperand{v.as_i64(), nullptr}, spec);
    case Kind::BigInt:
      if (spec.empty()) return bigint_to_text(v.big());
      return format_integer(IntOperand{0, &v.big()}, spec);
    case Kind::Float: return format_float(v.as_f64(), spec);
    case Kind::Complex:
      if (spec.empty()) return value_str(v);
      return format_complex(v.re(), v.im(), spec);
    case Kind::Fraction: return format_fraction(v, spec);
    case Kind::Str:
      if (spec.empty()) return v.text();
      return spec_not_for_value(spec);
    default:
      if (spec.empty()) return value_str(v);
      return spec_not_for_value(spec);
  }
}

}  // namespace qo
