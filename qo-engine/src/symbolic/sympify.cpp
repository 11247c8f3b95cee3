// The reader's entry: the limits, the rewriting of everyday notation into
// Python syntax, and the checks between tokenizer, parser and builder.
//
// The rewriting is deliberately textual (it is what a person typing
// "2x^2 + sin²(x)" means), and each pass is bounded: the function-power
// rewrite runs at most four times, the others are single left-to-right
// passes. Every later stage is bounded by the 300-character limit.
#include "qo/base/ascii.h"
#include "qo/symbolic/sympify.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/runtime/re.h"
#include "symbolic/sympify_stages.h"

namespace qo {

namespace {

// Applied in this order, each to the result of the one before.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCharacterReplacements = {{
    {"^", "**"},
    {"\u2212", "-"},
    {"\u00b7", "*"},
    {"\u00d7", "*"},
    {"\u03c0", "pi"},
    {"\u00b2", "**2"},
    {"\u00b3", "**3"},
    {"\u03b8", "theta"},
    {"{", "("},
    {"[", "("},
    {"}", ")"},
    {"]", ")"},
}};

// Longest first, so that the alternation tries "arcsin" before "sin".
constexpr std::string_view kFunctionPowerPattern =
    "\\b(arcsin|arccos|arctan|sinh|cosh|tanh|asin|acos|atan|sqrt|sin|cos|tan|sec|csc|cot|exp|log|ln)"
    "\\s*\\*\\*\\s*(\\d+)\\s*\\(";
constexpr int kFunctionPowerRewrites = 4;

constexpr std::array<std::string_view, 19> kKeptFunctionNames = {
    "ln",   "sin",  "cos",  "tan",  "sec",  "csc",  "cot",    "exp",    "log",   "sinh",
    "cosh", "tanh", "asin", "acos", "atan", "sqrt", "arcsin", "arccos", "arctan"};

constexpr std::string_view kDigitBeforeLetter = "(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])";
constexpr std::string_view kParenBeforeOperand = "\\)\\s*([A-Za-z0-9(])";

[[noreturn]] void panic_fixed_pattern() {
  std::fputs("a fixed pattern\n", stderr);
  std::abort();
}

Value fixed_pattern(std::string_view pattern) {
  PyResult compiled = re_compile(pattern, 0);
  if (!compiled) panic_fixed_pattern();
  return std::move(*compiled);
}

bool is_variable_letter(char c) { return c == 'x' || c == 'y' || c == 'z' || c == 't' || c == 'e'; }
bool is_word_char(char c) { return is_ascii_letter(c) || c == '_'; }

std::string replace_word(std::string_view run, bool paren) {
  std::string out;
  bool single_variable = run == "x" || run == "y" || run == "z" || run == "t" || run == "e" || run == "pi";
  if (single_variable) {
    // Built, not assigned: GCC 12 at -O3 warns falsely (-Wrestrict) about an
    // overlapping copy inside string assignment from a view.
    out = std::string(run);
  } else if (std::find(kKeptFunctionNames.begin(), kKeptFunctionNames.end(), run) != kKeptFunctionNames.end()) {
    return std::string(run);
  } else if (std::all_of(run.begin(), run.end(), is_variable_letter)) {
    for (char c : run) {
      if (!out.empty()) out += '*';
      out += c;
    }
  } else {
    return std::string(run);
  }
  if (paren) out += '*';
  return out;
}

// The index just past the ")" that closes the "(" at `open`, or 0 when the
// text ends first.
size_t closing_paren_end(std::string_view text, size_t open) {
  int64_t depth = 0;
  for (size_t k = open; k < text.size(); ++k) {
    if (text[k] == '(') ++depth;
    if (text[k] == ')' && --depth == 0) return k + 1;
  }
  return 0;
}

std::unexpected<std::string> cannot_read(std::string_view text) {
  return std::unexpected("cannot read the expression " + str_repr(text));
}

// One expression, or a tuple of them (kept only as its size, for the
// complexity limit, and refused later as unsupported syntax).
SymAstPtr parse_whole(std::span<const SymToken> tokens) {
  SymParser parser(tokens);
  if (parser.peek().kind == SymTokenKind::TokEnd) return nullptr;
  SymAstPtr tree = parser.parse_expression();
  if (!tree) return nullptr;
  if (parser.at_op(",")) {
    uint64_t size = tree->size + 2;
    while (parser.at_op(",")) {
      parser.advance();
      if (parser.peek().kind == SymTokenKind::TokEnd) break;
      SymAstPtr item = parser.parse_expression();
      if (!item) return nullptr;
      size += item->size;
    }
    tree = std::make_unique<SymAst>();
    tree->kind = SymAstKind::AstUnsupported;
    tree->size = size;
  }
  if (parser.peek().kind != SymTokenKind::TokEnd) return nullptr;
  return tree;
}

}  // namespace

std::string rewrite_characters(std::string_view text) {
  std::string out(text);
  for (const auto& [from, to] : kCharacterReplacements) {
    if (out.find(from) != std::string::npos) out = text_replace(out, from, to);
  }
  return out;
}

std::string rewrite_function_powers(std::string_view text) {
  Value pattern = fixed_pattern(kFunctionPowerPattern);
  std::string current(text);
  std::vector<ReSpan> groups;
  for (int round = 0; round < kFunctionPowerRewrites; ++round) {
    Result<bool> found = re_find_bytes(pattern, ReAnchor::Search, current, 0, groups);
    if (!found || !*found) break;
    size_t open = groups[0].end - 1;
    size_t close_end = closing_paren_end(current, open);
    if (close_end == 0) break;
    std::string_view whole = current;
    std::string next;
    next += whole.substr(0, groups[0].start);
    next += '(';
    next += whole.substr(groups[1].start, groups[1].end - groups[1].start);
    next += whole.substr(open, close_end - open);
    next += ")**";
    next += whole.substr(groups[2].start, groups[2].end - groups[2].start);
    next += whole.substr(close_end);
    current = std::move(next);
  }
  return current;
}

std::string split_variable_words(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  size_t i = 0;
  while (i < text.size()) {
    if (!is_word_char(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && is_word_char(text[end])) ++end;
    bool paren = end < text.size() && text[end] == '(';
    out += replace_word(text.substr(i, end - i), paren);
    i = end;
  }
  return out;
}

std::string parse_math_rewrite(std::string_view pattern, std::string_view replacement, std::string_view text) {
  Value compiled = fixed_pattern(pattern);
  Result<std::string> replaced = re_sub_text(compiled, replacement, text, 0);
  if (!replaced) return std::string(text);
  return std::move(*replaced);
}

std::string sympify_rewrite(std::string_view trimmed_text) {
  std::string text = rewrite_characters(trimmed_text);
  text = rewrite_function_powers(text);
  text = split_variable_words(text);
  text = parse_math_rewrite(kDigitBeforeLetter, "\\1*\\2", text);
  return parse_math_rewrite(kParenBeforeOperand, ")*\\1", text);
}

bool sym_has_undefined(const SymNode& node) {
  switch (node.kind()) {
    case SymKind::ComplexInfinity:
    case SymKind::NaN: return true;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Func:
      for (const SymNode& child : node.args()) {
        if (sym_has_undefined(child)) return true;
      }
      return false;
    default: return false;
  }
}

SymRead sympify_text(std::string_view text) {
  std::string_view trimmed = text_trim(text);
  if (trimmed.empty() || text_length(text) > sympify_max_chars) {
    return std::unexpected(std::string("the expression is missing or too long"));
  }
  std::optional<std::vector<SymToken>> tokens = sym_tokenize(sympify_rewrite(trimmed));
  if (!tokens) return cannot_read(text);
  SymAstPtr tree = parse_whole(*tokens);
  if (!tree) return cannot_read(text);
  if (ast_size(*tree) > sympify_max_tree_size) return std::unexpected(std::string("the expression is too complex"));
  SymRead node = sym_from_ast(*tree, text);
  if (!node) return node;
  if (sym_has_undefined(*node)) return std::unexpected(std::string("the expression is undefined"));
  return node;
}

}  // namespace qo
