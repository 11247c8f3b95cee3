// Number texts. Shortest round-trip digits come from std::to_chars, whose
// shortest and fixed-precision modes are exact (Ryu-style); decimal reading
// uses glibc's strtod under the "C" locale, which is correctly rounded, after
// our own grammar check so that nothing but plain decimal text reaches it.
#include "qo/base/num.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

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

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit;
// "5." and ".5" are accepted.
bool is_decimal_text(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

bool equals_ascii_nocase(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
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
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                           std::chars_format::scientific, static_cast<int>(digits - 1));
  return split_scientific(std::string_view(buf.data(), res.ptr - buf.data()), false);
}

namespace {

// Writes the shortest round-trip text of a finite non-zero x into `out` (at
// least 40 bytes) in the shared layout of repr and JSON: positional with a
// ".0" on whole values when plain_lo <= exponent <= plain_hi, otherwise
// mantissa, "e", sign and at least `min_exp_width` exponent digits. Built in
// a fixed buffer: these texts are written for every number of every answer.
size_t layout_shortest(double x, char* out, int plain_lo, int plain_hi, int min_exp_width) {
  char sci[40];
  auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
  char digits[24];
  int n = 0;
  const char* p = sci;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);

  size_t len = 0;
  if (x < 0) out[len++] = '-';
  if (exponent < plain_lo || exponent > plain_hi) {
    out[len++] = digits[0];
    if (n > 1) {
      out[len++] = '.';
      for (int i = 1; i < n; ++i) out[len++] = digits[i];
    }
    out[len++] = 'e';
    out[len++] = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    char exp_digits[8];
    auto er = std::to_chars(exp_digits, exp_digits + sizeof exp_digits, magnitude);
    for (int w = static_cast<int>(er.ptr - exp_digits); w < min_exp_width; ++w) out[len++] = '0';
    for (const char* q = exp_digits; q < er.ptr; ++q) out[len++] = *q;
    return len;
  }
  if (exponent < 0) {
    out[len++] = '0';
    out[len++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[len++] = '0';
    for (int i = 0; i < n; ++i) out[len++] = digits[i];
    return len;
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

std::string float_repr(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  char buf[48];
  return std::string(buf, layout_shortest(x, buf, -4, 15, 2));
}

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

}  // namespace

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
  // d[.ddd]e±XX: the first digit, the p - 1 after it, then an exponent of
  // at least two digits, already in the layout wanted.
  NumberText sci;
  char* buf = sci.reserve(p + 16);
  auto res = std::to_chars(buf, buf + p + 16, std::fabs(x), std::chars_format::scientific, static_cast<int>(p - 1));
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  char lead = text[0];
  std::string_view rest = e > 1 ? text.substr(2, e - 2) : std::string_view();
  auto strip_zeros = [](std::string_view t) {
    while (!t.empty() && t.back() == '0') t.remove_suffix(1);
    return t;
  };
  if (exponent < -4 || exponent >= static_cast<int>(p)) {
    out += lead;
    std::string_view kept = strip_zeros(rest);
    if (!kept.empty()) {
      out += '.';
      out += kept;
    }
    out += text.substr(e);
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
  print_rounded(x, precision, std::chars_format::fixed, out);
}

void exponent_text(double x, unsigned precision, NumberText& out) {
  print_rounded(x, precision, std::chars_format::scientific, out);
}

bool decimal_text_to_double(std::string_view text, double& out) {
  if (!is_decimal_text(text)) return false;
  std::string copy(text);
  out = strtod_l(copy.c_str(), nullptr, c_locale());
  return true;
}

bool parse_float_text(std::string_view text, double& out) {
  std::string_view s = text_trim(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (equals_ascii_nocase(s, "inf") || equals_ascii_nocase(s, "infinity")) {
    out = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (equals_ascii_nocase(s, "nan")) {
    out = std::nan("");
    return true;
  }
  if (s.empty() || s[0] == '_') return false;
  std::string plain;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '_') {
      plain.push_back(s[i]);
      continue;
    }
    if (i + 1 >= s.size() || !is_digit(s[i - 1]) || !is_digit(s[i + 1])) return false;
  }
  char first = plain[0];
  if (first == 'e' || first == 'E' || first == '+' || first == '-') return false;
  double value;
  if (!decimal_text_to_double(plain, value)) return false;
  out = negative ? -value : value;
  return true;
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
    if (!is_digit(text[i])) return false;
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

}  // namespace qo
