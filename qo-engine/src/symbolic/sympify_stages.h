// The stages of the expression reader (qo/symbolic/sympify.h) between the
// text and the node: the rewriting of everyday notation, the evaluation of
// the parsed tree, and the check for undefined results. The reader runs
// them in this order; its tests call each on its own.
#pragma once

#include <string>
#include <string_view>

#include "qo/symbolic/sympify.h"
#include "symbolic/expr_parser.h"

namespace qo {

// The tree as an expression; `text` is the whole text read, for messages.
SymRead sym_from_ast(const SymAst& node, std::string_view text);

// The rewriting stages, in the order the reader applies them.
std::string rewrite_characters(std::string_view text);
// sin**2(x) into (sin(x))**2, at most four times.
std::string rewrite_function_powers(std::string_view text);
// xy into x*y, and x( into x*(.
std::string split_variable_words(std::string_view text);
// Every match of a fixed Python pattern replaced by a template; the text
// unchanged when the substitution fails.
std::string parse_math_rewrite(std::string_view pattern, std::string_view replacement, std::string_view text);
// All stages of rewriting: the text the tokenizer receives.
std::string sympify_rewrite(std::string_view trimmed_text);

// True when the node is or holds ComplexInfinity or NaN.
bool sym_has_undefined(const SymNode& node);

}  // namespace qo
