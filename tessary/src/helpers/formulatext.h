// The first half of reading a typed formula: the text as users type it
// (typographic signs, implicit products, "divided by") made plain, rewritten
// into explicit operators, and cut into tokens for the formula reader.
//
// The rewriting rules, the token pattern and the gates of allowed
// characters are fixed patterns of the runtime's `re` module, compiled once
// per thread; their classes (white space, digits, word characters) are
// those of Python's patterns on text. Nothing else is kept between calls;
// every failure is a ScriptError value.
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

// Whether `pattern` matches at the start of `text`: the gates that a typed
// formula passes before it is read. Errors of the search pass up.
qo::Result<bool> proc_pattern_matches(const qo::PyResult& pattern, std::string_view text);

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
