// Normalisation, rewriting and tokens of typed formulas.
//
// Each step is the string method or the `re` substitution it is written
// as; the patterns go through the runtime's per-thread pattern cache, and
// the token pattern is kept per thread as well. The tokenizer walks byte
// offsets of the UTF-8 text and counts characters only for the excerpt of
// its failure message.
#include "helpers/formulatext.h"

#include <array>
#include <utility>

#include "helpers/helpers.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/runtime/re.h"

namespace tessary {

namespace {

// Typographic signs and their plain forms, replaced in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> plain_forms = {{
    {"\u2212", "-"},
    {"\u2013", "-"},
    {"\u00D7", "*"},
    {"\u00B7", "*"},
    {"\u00F7", " divided by "},
    {"\u03C0", "pi"},
    {"\u221A", "sqrt"},
    {"\u2264", "<="},
    {"\u2265", ">="},
    {"\u00B0", " degrees"},
}};

constexpr std::string_view space_run = "\\s+";
constexpr std::string_view root_of_number = "\\bsqrt\\s*(\\d+(?:\\.\\d+)?)";
constexpr std::string_view number_before_product = "(\\d)\\s*(?=[a-z(])";
constexpr std::string_view parenthesis_before_product = "\\)\\s*(?=[a-z0-9(])";
constexpr std::string_view token_pattern = "\\s*(?:(\\d+(?:\\.\\d+)?)|([a-z_]+)|(\\*\\*|[-+*/()]))";
constexpr size_t excerpt_length = 10;

bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// re.sub(pattern, repl, text) with every match replaced.
qo::Result<std::string> substitute(std::string_view pattern, std::string_view repl, std::string_view text) {
  PROC_TRY(compiled, qo::re_compile(pattern, 0));
  return qo::re_sub_text(compiled, repl, text);
}

const qo::PyResult& proc_formula_token_init() {
  static thread_local const qo::PyResult token = qo::re_compile(token_pattern, 0);
  return token;
}

// The first `n` characters of `text`.
std::string_view first_chars(std::string_view text, size_t n) {
  size_t end = 0;
  for (size_t seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (seen++ == n) break;
  }
  return text.substr(0, end);
}

qo::Fail unreadable_at(std::string_view rest) {
  return qo::error_value("cannot read the expression at " + qo::str_repr(first_chars(rest, excerpt_length)));
}

// The token of a match: its kind by the group that took part.
FormulaToken token_of(std::string_view s, std::span<const qo::ReSpan> groups) {
  static constexpr std::array<std::string_view, 3> kinds = {"num", "name", "op"};
  for (size_t g = 1; g <= kinds.size(); ++g) {
    if (groups[g].participated)
      return {kinds[g - 1], std::string(s.substr(groups[g].start, groups[g].end - groups[g].start))};
  }
  return {kinds.back(), {}};
}

}  // namespace

qo::Result<bool> proc_pattern_matches(const qo::PyResult& pattern, std::string_view text) {
  if (!pattern) return qo::Fail(pattern.error());
  std::vector<qo::ReSpan> spans;
  return qo::re_find_bytes(*pattern, qo::ReAnchor::Match, text, 0, spans);
}

qo::PyResult proc_normalize_formula_text(const qo::Value& text) {
  if (!text.is(qo::Kind::Str))
    return qo::error_other("'" + std::string(qo::value_type_name(text)) + "' object has no attribute 'strip'");
  // The pattern engine refuses broken text with an error meant for a
  // programmer; a user pasting it gets told what is wrong instead.
  if (!qo::utf8_valid(text.text())) return qo::error_value("cannot read the expression: the text is not valid UTF-8");
  std::string plain(qo::text_trim(text.text()));
  if (!is_ascii(plain)) {
    for (auto [sign, form] : plain_forms) plain = qo::text_replace(plain, sign, form);
  }
  PROC_TRY(collapsed, substitute(space_run, " ", plain));
  return qo::value_from_str(qo::text_trim(collapsed));
}

qo::Result<std::string> proc_rewrite_formula_text(const qo::Value& text, std::string_view product_name) {
  PROC_TRY(normal, proc_normalize_formula_text(text));
  std::string s = qo::text_lower(normal.text());
  s = qo::text_replace(s, "^", "**");
  s = qo::text_replace(s, "[", "(");
  s = qo::text_replace(s, "]", ")");
  s = qo::text_replace(s, " divided by ", "/");
  PROC_TRY(rooted, substitute(root_of_number, "sqrt(\\1)", s));
  PROC_TRY(numbers, substitute(number_before_product, "\\1*", rooted));
  PROC_TRY(products, substitute(parenthesis_before_product, ")*", numbers));
  if (product_name.empty()) return std::string(qo::text_trim(products));
  // The name is taken as it is written, not escaped.
  std::string name(product_name);
  PROC_TRY(named, substitute("\\b" + name + "\\s*(?=\\()", name + "*", products));
  return std::string(qo::text_trim(named));
}

qo::Result<std::vector<FormulaToken>> proc_formula_tokens(std::string_view rewritten) {
  const qo::PyResult& token = proc_formula_token_init();
  if (!token) return qo::Fail(token.error());
  std::vector<FormulaToken> tokens;
  std::vector<qo::ReSpan> spans;
  size_t pos = 0;
  while (pos < rewritten.size()) {
    PROC_TRY(found, qo::re_find_bytes(*token, qo::ReAnchor::Match, rewritten, pos, spans, !tokens.empty()));
    if (!found || spans[0].end == pos) return unreadable_at(rewritten.substr(pos));
    tokens.push_back(token_of(rewritten, spans));
    pos = spans[0].end;
    while (pos < rewritten.size() && rewritten[pos] == ' ') ++pos;
  }
  return tokens;
}

}  // namespace tessary
