// The decimal scanner: each dialect is a row of features, and one walk
// over the text reads the sign, a word, the digit runs, the point, a
// denominator and the exponent as the row allows.
#include "base/decimal_text.h"

#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

struct Grammar {
  bool trim;         // white space around the number
  bool sign;         // a sign before the number
  bool words;        // "inf" and "nan"
  bool infinity;     // "infinity" as well
  bool underscores;  // one "_" between two digits
  bool point;        // a point and an exponent
  bool ratio;        // "p/q"
};

constexpr Grammar grammar_of(DecimalDialect dialect) {
  switch (dialect) {
    case DecimalDialect::Plain: return {false, true, false, false, false, true, false};
    case DecimalDialect::PythonFloat: return {true, true, true, true, true, true, false};
    case DecimalDialect::Standard: return {false, true, true, true, false, true, false};
    case DecimalDialect::PythonInt: return {true, true, false, false, true, false, false};
    case DecimalDialect::Fraction: return {true, true, false, false, false, true, true};
    case DecimalDialect::Mpf: return {false, true, true, false, false, true, false};
    case DecimalDialect::Expression: return {false, false, false, false, true, true, false};
  }
  return {};
}

// The digits from `at` on, moving `at` past them; an underscore belongs to
// the run only with a digit on each side.
std::string_view digit_run(std::string_view s, size_t& at, bool underscores) {
  size_t start = at;
  while (at < s.size()) {
    if (is_ascii_digit(s[at])) {
      ++at;
      continue;
    }
    bool joins = underscores && s[at] == '_' && at > start && at + 1 < s.size() && is_ascii_digit(s[at + 1]);
    if (!joins) break;
    ++at;
  }
  return s.substr(start, at - start);
}

bool is_sign(std::string_view s, size_t at) { return at < s.size() && (s[at] == '+' || s[at] == '-'); }

DecimalParts::Word word_of(std::string_view rest, const Grammar& g) {
  if (!g.words) return DecimalParts::Word::None;
  if (equals_ascii_nocase(rest, "inf")) return DecimalParts::Word::Infinity;
  if (g.infinity && equals_ascii_nocase(rest, "infinity")) return DecimalParts::Word::Infinity;
  if (equals_ascii_nocase(rest, "nan")) return DecimalParts::Word::NaN;
  return DecimalParts::Word::None;
}

// The "/q" of "p/q" after the whole digits; the text must end with it.
std::optional<DecimalParts> ratio_rest(std::string_view s, size_t at, DecimalParts parts) {
  if (parts.whole.empty()) return std::nullopt;
  ++at;
  parts.denominator = digit_run(s, at, false);
  if (parts.denominator.empty() || at != s.size()) return std::nullopt;
  return parts;
}

// The exponent after its "e": a sign and at least one digit.
bool read_exponent(std::string_view s, size_t& at, const Grammar& g, DecimalParts& parts) {
  size_t start = at;
  if (is_sign(s, at)) ++at;
  if (digit_run(s, at, g.underscores).empty()) return false;
  parts.exponent = s.substr(start, at - start);
  parts.has_exponent = true;
  return true;
}

}  // namespace

std::optional<DecimalParts> scan_decimal(std::string_view text, DecimalDialect dialect) {
  const Grammar g = grammar_of(dialect);
  DecimalParts parts;
  std::string_view s = g.trim ? text_trim(text) : text;
  parts.number = s;
  size_t at = 0;
  if (g.sign && is_sign(s, at)) parts.negative = s[at++] == '-';
  parts.word = word_of(s.substr(at), g);
  if (parts.word != DecimalParts::Word::None) return parts;
  parts.whole = digit_run(s, at, g.underscores);
  if (g.ratio && at < s.size() && s[at] == '/') return ratio_rest(s, at, parts);
  if (g.point && at < s.size() && s[at] == '.') {
    ++at;
    parts.has_point = true;
    parts.fraction = digit_run(s, at, g.underscores);
  }
  if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
  if (g.point && at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (!read_exponent(s, at, g, parts)) return std::nullopt;
  }
  if (at != s.size()) return std::nullopt;
  return parts;
}

std::string without_underscores(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '_') out.push_back(c);
  }
  return out;
}

}  // namespace qo
