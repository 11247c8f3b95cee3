// The first half of reading a typed formula: the text as users type it
// (typographic signs, implicit products, "divided by") made plain, rewritten
// into explicit operators, and cut into tokens for the formula reader.
//
// The character classes are those of the script's regular expressions on
// text: white space, decimal digits and word characters of all scripts.
// The rewriting rules are fixed patterns, matched here directly. Nothing is
// kept between calls; every failure is a ScriptError value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qo/runtime/operations.h"

namespace tessary {

// One token of a formula: its kind ("num", "name" or "op") and the
// characters it covers. Reading past the last token gives the kind "end".
struct FormulaToken {
  std::string_view kind;
  std::string text;

  friend bool operator==(const FormulaToken&, const FormulaToken&) = default;
};

// White space and decimal digits as the script's patterns and its
// str.strip() see them.
bool char_is_script_space(char32_t c);
bool char_is_script_digit(char32_t c);
// Whether the text holds at least one character and only such digits and
// white space, the signs . + - * / ^ ( ) [ ] and, when `letters` is true,
// the lower-case ASCII letters: the gate a typed formula passes before it
// is read.
bool chars_form_formula(std::u32string_view chars, bool letters);

// Typographic minus, dashes, times, division, pi, root, comparison and
// degree signs made ASCII; white space runs made one space; ends trimmed.
// Letter case is kept. A value that is not a Str fails.
qo::PyResult proc_normalize_formula_text(const qo::Value& text);

// The normalised text lower-cased, with "**" for "^", parentheses for
// brackets, "/" for " divided by ", and a "*" made explicit in every
// implicit product: after a number or ")" before a letter or "(", and after
// `product_name` (none when empty) before "(". "sqrt 2" becomes "sqrt(2)".
qo::Result<std::string> proc_rewrite_formula_text(const qo::Value& text, std::string_view product_name);

// The tokens of a rewritten text; a character that begins no token fails
// with Value "cannot read the expression at {}", showing at most ten
// characters from there.
qo::Result<std::vector<FormulaToken>> proc_formula_tokens(std::string_view rewritten);

}  // namespace tessary
