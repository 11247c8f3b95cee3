// Normalisation, rewriting and tokens of typed formulas.
//
// The rewriting rules and the token pattern are small fixed regular
// languages, so each is matched by a direct scan of the code points that
// behaves as the pattern would under the script's `re` rules: greedy,
// leftmost, non-overlapping, look-ahead not consumed. Positions and lengths
// are code points, never bytes.
#include "helpers/formulatext.h"

#include <algorithm>
#include <optional>
#include <unicode/uchar.h>
#include <utility>

#include "helpers/helpers.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace tessary {

namespace {

using Chars = std::u32string;

// What a rule replaces: the end of the matched text and its replacement.
struct Replacement {
  size_t end;
  Chars text;
};

bool is_word_char(char32_t c) {
  if (c == U'_') return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool is_ascii_lower(char32_t c) { return c >= U'a' && c <= U'z'; }

// \b: a word character on exactly one side of position i.
bool word_boundary(const Chars& s, size_t i) {
  bool before = i > 0 && is_word_char(s[i - 1]);
  bool after = i < s.size() && is_word_char(s[i]);
  return before != after;
}

size_t skip_spaces(const Chars& s, size_t i) {
  while (i < s.size() && char_is_script_space(s[i])) ++i;
  return i;
}

size_t skip_digits(const Chars& s, size_t i) {
  while (i < s.size() && char_is_script_digit(s[i])) ++i;
  return i;
}

// \d+(?:\.\d+)? from i: its end, or i when no digit is there. A point not
// followed by a digit is left out.
size_t number_end(const Chars& s, size_t i) {
  size_t end = skip_digits(s, i);
  if (end == i) return i;
  if (end + 1 < s.size() && s[end] == U'.' && char_is_script_digit(s[end + 1])) return skip_digits(s, end + 1);
  return end;
}

Chars strip(const Chars& s) {
  size_t first = skip_spaces(s, 0);
  size_t last = s.size();
  while (last > first && char_is_script_space(s[last - 1])) --last;
  return s.substr(first, last - first);
}

Chars replace_all(const Chars& s, std::u32string_view from, std::u32string_view to) {
  Chars out;
  size_t i = 0;
  for (size_t found = s.find(from); found != Chars::npos; found = s.find(from, i)) {
    out.append(s, i, found - i);
    out.append(to);
    i = found + from.size();
  }
  out.append(s, i);
  return out;
}

// re.sub with count 0 of the rule that `match` decides at each position.
template <class Match>
Chars substitute(const Chars& s, Match match) {
  Chars out;
  size_t i = 0;
  while (i < s.size()) {
    std::optional<Replacement> r = match(s, i);
    if (!r) {
      out.push_back(s[i++]);
      continue;
    }
    out.append(r->text);
    i = r->end;
  }
  return out;
}

std::u32string_view plain_form(char32_t c) {
  switch (c) {
    case U'\u2212':
    case U'\u2013': return U"-";
    case U'\u00D7':
    case U'\u00B7': return U"*";
    case U'\u00F7': return U" divided by ";
    case U'\u03C0': return U"pi";
    case U'\u221A': return U"sqrt";
    case U'\u2264': return U"<=";
    case U'\u2265': return U">=";
    case U'\u00B0': return U" degrees";
    default: return {};
  }
}

// Every white space run becomes one space.
Chars collapse_spaces(const Chars& s) {
  Chars out;
  for (size_t i = 0; i < s.size();) {
    if (!char_is_script_space(s[i])) {
      out.push_back(s[i++]);
      continue;
    }
    out.push_back(U' ');
    i = skip_spaces(s, i);
  }
  return out;
}

Chars normalized_chars(std::string_view text) {
  Chars plain;
  for (char32_t c : strip(qo::text_to_chars(text))) {
    std::u32string_view form = plain_form(c);
    if (form.empty()) {
      plain.push_back(c);
    } else {
      plain.append(form);
    }
  }
  return strip(collapse_spaces(plain));
}

// \bsqrt\s*(\d+(?:\.\d+)?) -> sqrt(\1)
std::optional<Replacement> root_of_number(const Chars& s, size_t i) {
  static constexpr std::u32string_view word = U"sqrt";
  if (!word_boundary(s, i) || s.compare(i, word.size(), word) != 0) return std::nullopt;
  size_t start = skip_spaces(s, i + word.size());
  size_t end = number_end(s, start);
  if (end == start) return std::nullopt;
  return Replacement{end, Chars(word) + U"(" + s.substr(start, end - start) + U")"};
}

// (\d)\s*(?=[a-z(]) -> \1*
std::optional<Replacement> number_before_product(const Chars& s, size_t i) {
  if (!char_is_script_digit(s[i])) return std::nullopt;
  size_t next = skip_spaces(s, i + 1);
  if (next == s.size() || !(is_ascii_lower(s[next]) || s[next] == U'(')) return std::nullopt;
  return Replacement{next, Chars{s[i], U'*'}};
}

// \)\s*(?=[a-z0-9(]) -> )*
std::optional<Replacement> parenthesis_before_product(const Chars& s, size_t i) {
  if (s[i] != U')') return std::nullopt;
  size_t next = skip_spaces(s, i + 1);
  if (next == s.size()) return std::nullopt;
  char32_t c = s[next];
  if (!(is_ascii_lower(c) || (c >= U'0' && c <= U'9') || c == U'(')) return std::nullopt;
  return Replacement{next, U")*"};
}

// \b{name}\s*(?=\() -> {name}*, the name taken as it is written.
std::optional<Replacement> name_before_parenthesis(const Chars& s, size_t i, const Chars& name) {
  if (!word_boundary(s, i) || s.compare(i, name.size(), name) != 0) return std::nullopt;
  size_t next = skip_spaces(s, i + name.size());
  if (next == s.size() || s[next] != U'(') return std::nullopt;
  return Replacement{next, name + U"*"};
}

size_t name_end(const Chars& s, size_t i) {
  while (i < s.size() && (is_ascii_lower(s[i]) || s[i] == U'_')) ++i;
  return i;
}

size_t operator_end(const Chars& s, size_t i) {
  if (i == s.size()) return i;
  if (s[i] == U'*' && i + 1 < s.size() && s[i + 1] == U'*') return i + 2;
  return std::u32string_view(U"-+*/()").find(s[i]) == std::u32string_view::npos ? i : i + 1;
}

// One match of \s*(?:(\d+(?:\.\d+)?)|([a-z_]+)|(\*\*|[-+*/()])) at pos.
std::optional<std::pair<FormulaToken, size_t>> token_at(const Chars& s, size_t pos) {
  size_t start = skip_spaces(s, pos);
  auto token = [&](std::string_view kind, size_t end) {
    return std::pair{FormulaToken{kind, qo::chars_to_text(s.substr(start, end - start))}, end};
  };
  if (size_t end = number_end(s, start); end > start) return token("num", end);
  if (size_t end = name_end(s, start); end > start) return token("name", end);
  if (size_t end = operator_end(s, start); end > start) return token("op", end);
  return std::nullopt;
}

}  // namespace

bool char_is_script_space(char32_t c) { return qo::char_is_white_space(c) || (c >= 0x1C && c <= 0x1F); }

bool char_is_script_digit(char32_t c) { return qo::char_is_decimal_digit(c); }

bool chars_form_formula(std::u32string_view chars, bool letters) {
  auto admitted = [letters](char32_t c) {
    return char_is_script_digit(c) || char_is_script_space(c) || (letters && is_ascii_lower(c)) ||
           std::u32string_view(U".+-*/^()[]").find(c) != std::u32string_view::npos;
  };
  return !chars.empty() && std::ranges::all_of(chars, admitted);
}

qo::PyResult proc_normalize_formula_text(const qo::Value& text) {
  if (!text.is(qo::Kind::Str))
    return qo::error_other("'" + std::string(qo::value_type_name(text)) + "' object has no attribute 'strip'");
  return qo::value_from_str(qo::chars_to_text(normalized_chars(text.text())));
}

qo::Result<std::string> proc_rewrite_formula_text(const qo::Value& text, std::string_view product_name) {
  PROC_TRY(normal, proc_normalize_formula_text(text));
  Chars s = qo::text_to_chars(qo::text_lower(normal.text()));
  s = replace_all(s, U"^", U"**");
  s = replace_all(s, U"[", U"(");
  s = replace_all(s, U"]", U")");
  s = replace_all(s, U" divided by ", U"/");
  s = substitute(s, root_of_number);
  s = substitute(s, number_before_product);
  s = substitute(s, parenthesis_before_product);
  if (!product_name.empty()) {
    Chars name = qo::text_to_chars(product_name);
    s = substitute(s, [&](const Chars& t, size_t i) { return name_before_parenthesis(t, i, name); });
  }
  return qo::chars_to_text(strip(s));
}

qo::Result<std::vector<FormulaToken>> proc_formula_tokens(std::string_view rewritten) {
  static constexpr size_t excerpt_length = 10;
  Chars s = qo::text_to_chars(rewritten);
  std::vector<FormulaToken> tokens;
  size_t pos = 0;
  while (pos < s.size()) {
    auto found = token_at(s, pos);
    if (!found) {
      std::string excerpt = qo::chars_to_text(s.substr(pos, excerpt_length));
      return qo::error_value("cannot read the expression at " + qo::str_repr(excerpt));
    }
    tokens.push_back(std::move(found->first));
    pos = found->second;
    while (pos < s.size() && s[pos] == U' ') ++pos;
  }
  return tokens;
}

}  // namespace tessary
