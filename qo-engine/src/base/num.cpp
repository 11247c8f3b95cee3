// Number texts. Shortest round-trip digits come from std::to_chars, whose
// shortest and fixed-precision modes are exact (Ryu-style); decimal reading
// divides two exact doubles for a text of at most 15 digits and otherwise
// uses std::from_chars (glibc's strtod under the "C" locale past the
// doubles' range), all correctly rounded, after the decimal scanner's check
// so that nothing but plain decimal text reaches them.
#include "qo/base/num.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>

#include "base/decimal_text.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Splits the output of to_chars in scientific form ("d.ddde+XX") into the
// digit string and the exponent, dropping trailing zeros when asked.
ShortestDigits split_scientific(std::string_view sci, bool strip_zeros) {
  ShortestDigits out;
  size_t e = sci.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (sci[i] != '.') out.digits.push_back(sci[i]);
  }
  std::string_view exp = sci.substr(e + 1);
  if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), out.exponent);
  if (strip_zeros) {
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  }
  return out;
}

locale_t c_locale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

constexpr unsigned kMaxSigDigits = 65536;

}  // namespace

ShortestDigits shortest_digits(double x) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  return split_scientific(std::string_view(buf, res.ptr - buf), true);
}

ShortestDigits round_sig_digits(double x, unsigned digits) {
  if (digits == 0) digits = 1;
  if (digits > kMaxSigDigits) digits = kMaxSigDigits;
  std::string buf(digits + 32, '\0');
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific,
                           static_cast<int>(digits - 1));
  return split_scientific(std::string_view(buf.data(), res.ptr - buf.data()), false);
}

namespace {

// Writes the shortest round-trip text of a finite non-zero x into `out` (at
// least 32 bytes; the longest text has 24) in the shared layout of repr and
// JSON: positional with a ".0" on whole values when plain_lo <= exponent <=
// plain_hi, otherwise mantissa, "e", sign and at least `min_exp_width`
// exponent digits. Built in a fixed buffer: these texts are written for
// every number of every answer.
// A whole value below 2^53 is printed from its integer: every integer
// there is a double, so no other digit string of the same length rounds to
// it, and its shortest digits padded with zeros are the integer's own.
// Returns 0 when x is not such a value or its layout is not positional.
size_t layout_whole(double x, char* out, int plain_lo, int plain_hi) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  const double size = std::fabs(x);
  if (!(size >= 1 && size < kExactIntegers) || std::trunc(size) != size || plain_lo > 0) return 0;
  char digits[20];
  const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(size)).ptr;
  const size_t n = size_t(end - digits);
  if (int(n) - 1 > plain_hi) return 0;
  size_t len = 0;
  if (x < 0) out[len++] = '-';
  std::memcpy(out + len, digits, n);
  len += n;
  out[len++] = '.';
  out[len++] = '0';
  return len;
}

size_t layout_shortest(double x, char* out, int plain_lo, int plain_hi, int min_exp_width) {
  if (size_t whole = layout_whole(x, out, plain_lo, plain_hi)) return whole;
  // to_chars writes "d.ddde-XX": the first digit, the others between the
  // point and the "e", and an exponent of two or three digits.
  char sci[32];
  const char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific).ptr;
  const char* e = end[-4] == 'e' ? end - 4 : end - 5;
  int exponent = 0;
  for (const char* q = e + 2; q < end; ++q) exponent = exponent * 10 + (*q - '0');
  if (e[1] == '-') exponent = -exponent;
  char digits[24];
  digits[0] = sci[0];
  const int n = e > sci + 1 ? int(e - sci - 1) : 1;
  if (n > 1) std::memcpy(digits + 1, sci + 2, size_t(n - 1));

  size_t len = 0;
  if (x < 0) out[len++] = '-';
  if (exponent < plain_lo || exponent > plain_hi) {
    out[len++] = digits[0];
    if (n > 1) {
      out[len++] = '.';
      std::memcpy(out + len, digits + 1, size_t(n - 1));
      len += size_t(n - 1);
    }
    out[len++] = 'e';
    out[len++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    for (int w = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1; w < min_exp_width; ++w) out[len++] = '0';
    if (magnitude >= 100) out[len++] = char('0' + magnitude / 100);
    if (magnitude >= 10) out[len++] = char('0' + magnitude / 10 % 10);
    out[len++] = char('0' + magnitude % 10);
    return len;
  }
  if (exponent < 0) {
    out[len++] = '0';
    out[len++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[len++] = '0';
    std::memcpy(out + len, digits, size_t(n));
    return len + size_t(n);
  }
  for (int i = 0; i < n || i <= exponent; ++i) {
    if (i == exponent + 1) out[len++] = '.';
    out[len++] = i < n ? digits[i] : '0';
  }
  if (exponent + 1 >= n) {
    out[len++] = '.';
    out[len++] = '0';
  }
  return len;
}

}  // namespace

FloatText float_repr_text(double x) {
  FloatText text;
  auto word = [&text](std::string_view w) {
    text.size = w.copy(text.data, w.size());
    return text;
  };
  if (std::isnan(x)) return word("nan");
  if (std::isinf(x)) return word(x > 0 ? "inf" : "-inf");
  if (x == 0) return word(std::signbit(x) ? "-0.0" : "0.0");
  text.size = layout_shortest(x, text.data, -4, 15, 2);
  return text;
}

std::string float_repr(double x) { return std::string(float_repr_text(x).view()); }

std::string json_float_text(double x) {
  if (!std::isfinite(x)) return "null";
  x += 0.0;  // turns -0.0 into 0.0
  if (x == 0) return "0.0";
  char buf[48];
  return std::string(buf, layout_shortest(x, buf, -5, 15, 1));
}

namespace {

// Past this many significant digits no double has any digit left to round
// (the longest exact expansion, of a value near 2^-1022, has 767) and every
// decimal exponent is below the count, so a larger count prints the same.
constexpr unsigned kExactSigDigits = 800;

using u128 = unsigned __int128;

// 10^k for k = 0..22, the powers whose product with a 53-bit significand
// still fits 128 bits.
constexpr int kMaxScale = 22;
constexpr auto kPowersOfTen = [] {
  std::array<u128, kMaxScale + 1> powers{};
  u128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// 10^0 ... 10^22, every one exact as a double.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal digits of a double rounded to a count of them: digits d1...dn
// (d1 non-zero unless the value rounds to zero in fixed point) and the
// exponent of d1.
struct RoundedDigits {
  char digits[24];
  size_t size = 0;
  int exponent = 0;
};

// |x| = m·2^e with an integer m below 2^53, read from the bits (the
// significand of a subnormal keeps its leading zeros, which only makes m
// smaller).
struct BinaryParts {
  uint64_t m;
  int e;
};

BinaryParts binary_parts(double x) {
  auto bits = std::bit_cast<uint64_t>(x);
  auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (uint64_t{1} << 52), biased - 1075};
}

// The exponent frexp gives: |x| lies in [2^(e-1), 2^e).
int frexp_exponent(double x) {
  auto biased = static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF);
  if (biased != 0) return biased - 1022;
  int e = 0;
  std::frexp(x, &e);
  return e;
}

void set_digits(RoundedDigits& out, uint64_t q) {
  auto res = std::to_chars(out.digits, out.digits + sizeof out.digits, q);
  out.size = static_cast<size_t>(res.ptr - out.digits);
}

// p significant digits of |x| (finite, non-zero, p <= 17) by the exact
// scaling of decimal_scaled_round; nothing when the scale needed is out of
// its range. log10 |x| lies within 0.302 above (e - 1)·log10(2), so the
// exponent is E0 or E0 + 1; trying E0 + 1 first, a quotient above 10^(p-1)
// proves it (x >= 10^(E0+1)), anything else sends the try to E0, where a
// quotient of 10^p is the carry of a round up to the next power of ten.
bool sig_digits_exact(double x, unsigned p, RoundedDigits& out) {
  int binary_exponent = frexp_exponent(x);
  // floor((e - 1)·log10(2)) by a fixed-point product whose error (below
  // 1.3e-7 over the range of doubles) is far less than the distance of any
  // n·log10(2), 0 < |n| <= 1100, from an integer (at least 1.4e-4, at
  // n = 485); the right shift of a negative product floors it.
  auto e0 = static_cast<int>((int64_t{binary_exponent - 1} * 1292913986) >> 32);
  auto const lower = static_cast<uint64_t>(kPowersOfTen[p - 1]);
  // Where 10^(E0+1) is an exact double one comparison settles the exponent.
  int first_try = e0 + 1;
  if (first_try >= 0 && first_try <= kMaxScale && std::fabs(x) < kExactPowersOfTen[static_cast<size_t>(first_try)])
    first_try = e0;
  for (int e : {first_try, e0}) {
    int k = static_cast<int>(p) - 1 - e;
    auto q = decimal_scaled_round(x, k);
    if (!q) return false;
    if (e != e0 && *q <= lower) continue;
    if (*q < lower || *q > lower * 10) return false;
    if (*q == lower * 10) {
      set_digits(out, lower);
      out.exponent = e + 1;
      return true;
    }
    set_digits(out, *q);
    out.exponent = e;
    return true;
  }
  return false;
}

// p significant digits of |x| (finite, non-zero) from the correctly rounded
// exponent printer, into `scratch` when they do not fit `out`.
std::string_view sig_digits_printed(double x, unsigned p, int& exponent, NumberText& scratch) {
  char* buf = scratch.reserve(p + 16);
  auto res = std::to_chars(buf, buf + p + 16, std::fabs(x), std::chars_format::scientific, static_cast<int>(p - 1));
  // d[.ddd]e±XX: the point, when there is one, follows the first digit.
  size_t e = p == 1 ? 1 : p + 1;
  const char* exp_start = buf + e + 1;
  bool negative = *exp_start == '-';
  exponent = 0;
  for (const char* c = exp_start + 1; c < res.ptr; ++c) exponent = exponent * 10 + (*c - '0');
  if (negative) exponent = -exponent;
  // Close the gap the point leaves so the digits are contiguous.
  if (p > 1) buf[1] = buf[0];
  return std::string_view(p > 1 ? buf + 1 : buf, p);
}

std::string_view strip_zeros(std::string_view t) {
  while (!t.empty() && t.back() == '0') t.remove_suffix(1);
  return t;
}

void append_exponent(std::string& out, int exponent) {
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 10) out += '0';
  char buf[8];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
  out.append(buf, res.ptr);
}

// The %g layout of p significant digits with the exponent of the first.
void append_sig_layout(std::string& out, std::string_view digits, int exponent, unsigned p) {
  char lead = digits[0];
  std::string_view rest = digits.substr(1);
  if (exponent < -4 || exponent >= static_cast<int>(p)) {
    out += lead;
    std::string_view kept = strip_zeros(rest);
    if (!kept.empty()) {
      out += '.';
      out += kept;
    }
    append_exponent(out, exponent);
    return;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += lead;
    out += strip_zeros(rest);
    return;
  }
  // 0 <= exponent < p: the whole part is the lead and `exponent` digits of
  // the rest, which holds p - 1 digits before its zeros are stripped.
  auto whole = static_cast<size_t>(exponent);
  out += lead;
  out += rest.substr(0, whole);
  std::string_view fraction = strip_zeros(rest.substr(whole));
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
}

}  // namespace

std::optional<uint64_t> decimal_scaled_round(double x, int k) {
  if (k < 0 || k > kMaxScale) return std::nullopt;
  auto [m, e] = binary_parts(x);
  u128 n = u128{m} * kPowersOfTen[static_cast<size_t>(k)];
  if (e >= 0) {
    if (e >= 64 || (n >> (64 - e)) != 0) return std::nullopt;
    return static_cast<uint64_t>(n << e);
  }
  // n < 2^127, so a shift of 128 or more leaves less than a half.
  int s = -e;
  if (s >= 128) return 0;
  u128 q = n >> s;
  u128 rest = n & ((u128{1} << s) - 1);
  u128 half = u128{1} << (s - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  if ((q >> 64) != 0) return std::nullopt;
  return static_cast<uint64_t>(q);
}

void append_format_sig(std::string& out, double x, unsigned digits) {
  if (std::isnan(x)) {
    out += "nan";
    return;
  }
  if (std::signbit(x)) out += '-';
  if (std::isinf(x)) {
    out += "inf";
    return;
  }
  if (x == 0) {
    out += '0';
    return;
  }
  unsigned p = std::clamp(digits, 1u, kExactSigDigits);
  RoundedDigits exact;
  if (p <= 17 && sig_digits_exact(x, p, exact)) {
    append_sig_layout(out, std::string_view(exact.digits, exact.size), exact.exponent, p);
    return;
  }
  NumberText scratch;
  int exponent = 0;
  std::string_view printed = sig_digits_printed(x, p, exponent, scratch);
  append_sig_layout(out, printed, exponent, p);
}

std::string format_sig(double x, unsigned digits) {
  std::string out;
  append_format_sig(out, x, digits);
  return out;
}

char* NumberText::reserve(size_t n) {
  size_ = 0;
  if (n <= sizeof local_) {
    heap_.clear();
    return local_;
  }
  heap_.assign(n, '\0');
  return heap_.data();
}

namespace {

void print_rounded(double x, unsigned precision, std::chars_format layout, NumberText& out) {
  // A sign, 309 whole digits, the point and the exponent fit in 330.
  size_t room = size_t{precision} + 330;
  char* buf = out.reserve(room);
  auto res = std::to_chars(buf, buf + room, x, layout, static_cast<int>(precision));
  out.set_size(static_cast<size_t>(res.ptr - buf));
}

}  // namespace

void fixed_text(double x, unsigned precision, NumberText& out) {
  auto q = decimal_scaled_round(x, static_cast<int>(std::min(precision, 23u)));
  if (!q) {
    print_rounded(x, precision, std::chars_format::fixed, out);
    return;
  }
  // The digits of round(|x|·10^precision), at least precision + 1 of them,
  // with the point before the last `precision`.
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, *q);
  auto count = static_cast<size_t>(res.ptr - digits);
  size_t zeros = count < precision + 1 ? precision + 1 - count : 0;
  char* buf = out.reserve(count + zeros + 2);
  size_t len = 0;
  if (std::signbit(x)) buf[len++] = '-';
  for (size_t i = 0; i < zeros + count; ++i) {
    if (i == zeros + count - precision) buf[len++] = '.';
    buf[len++] = i < zeros ? '0' : digits[i - zeros];
  }
  out.set_size(len);
}

void exponent_text(double x, unsigned precision, NumberText& out) {
  print_rounded(x, precision, std::chars_format::scientific, out);
}

namespace {

// The double of a text of an optional sign, at most 15 digits and an
// optional point among them, and nothing else; nullopt for any other text.
// Such a text is a whole number below 2^53 over a power of ten up to 10^15,
// both exact in a double, so the one rounding of their quotient is the
// correct rounding of the text (Clinger's fast path). Most numbers of
// questions and packs have this shape.
std::optional<double> short_decimal_to_double(std::string_view text) {
  constexpr size_t kMaxDigits = 15;
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  uint64_t whole = 0;
  size_t digits = 0;
  size_t point = text.size();  // the position of the point, when there is one
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && point == text.size()) {
      point = i;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > kMaxDigits) return std::nullopt;
    whole = whole * 10 + static_cast<uint64_t>(c - '0');
  }
  if (digits == 0) return std::nullopt;
  const size_t fraction_digits = point == text.size() ? 0 : text.size() - point - 1;
  const double x = static_cast<double>(whole) / static_cast<double>(kPowersOfTen[fraction_digits]);
  return negative ? -x : x;
}

// The correctly rounded double of a text the decimal scanner accepted, with
// no underscore and no word left in it. std::from_chars rounds exactly as
// strtod does and needs no copy of the text; it takes no "+" and leaves a
// value beyond the doubles' range unset, where strtod gives the infinity or
// the signed zero this reading promises, so that case goes to strtod.
double scanned_decimal_to_double(std::string_view text) {
  if (std::optional<double> x = short_decimal_to_double(text)) return *x;
  std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
  double x = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
  if (error == std::errc() && end == digits.data() + digits.size()) return x;
  std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, c_locale());
}

}  // namespace

bool decimal_text_to_double(std::string_view text, double& out) {
  if (!scan_decimal(text, DecimalDialect::Plain)) return false;
  out = scanned_decimal_to_double(text);
  return true;
}

bool decimal_text_is_nonzero(std::string_view text) {
  for (const char c : text) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

namespace {

// The double of `text` read as a float in `dialect`; false when it is none.
bool float_of_text(std::string_view text, DecimalDialect dialect, double& out) {
  std::optional<DecimalParts> parts = scan_decimal(text, dialect);
  if (!parts) return false;
  switch (parts->word) {
    case DecimalParts::Word::Infinity: out = parts->negative ? -HUGE_VAL : HUGE_VAL; return true;
    case DecimalParts::Word::NaN: out = std::nan(""); return true;
    case DecimalParts::Word::None: break;
  }
  out = scanned_decimal_to_double(without_underscores(parts->number));
  return true;
}

}  // namespace

bool parse_float_text(std::string_view text, double& out) {
  return float_of_text(text, DecimalDialect::PythonFloat, out);
}

bool parse_standard_float(std::string_view text, double& out) {
  return float_of_text(text, DecimalDialect::Standard, out);
}

bool parse_i64_text(std::string_view text, int64_t& out, bool allow_plus) {
  if (allow_plus && !text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return false;
  }
  if (text.empty()) return false;
  size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (!is_ascii_digit(text[i])) return false;
  }
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::string str_repr(std::string_view s) {
  bool has_single = s.find('\'') != std::string_view::npos;
  bool has_double = s.find('"') != std::string_view::npos;
  char quote = has_single && !has_double ? '"' : '\'';
  static const char hex[] = "0123456789abcdef";
  std::string out(1, quote);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == quote) {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  out += quote;
  return out;
}

std::string i64_to_text(int64_t n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

std::string floor_text(double x) {
  NumberText text;
  fixed_text(std::floor(x) + 0.0, 0, text);
  return std::string(text.view());
}

std::string power_of_ten_text(double m) {
  if (std::fabs(std::floor(m)) < 1e15) return "1e" + floor_text(m);
  return "10^(" + float_repr(m) + ")";
}

}  // namespace qo
