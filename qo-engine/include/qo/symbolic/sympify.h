// The reader of expression text: everyday notation (2x^2 + 3x, sin²(x),
// exp(-x)/2) or Python expression syntax into one canonical expression.
//
// The text is rewritten into Python syntax, cut into tokens, parsed, and
// the tree is evaluated with the canonical builders over a fixed vocabulary
// (pi, e, x, y, z, t and nineteen function names). A refusal is a plain
// lower-case message that quotes the user's text as its Python repr; the
// caller chooses the error kind. The reader keeps no state of its own; the
// fixed patterns come from the thread's cache of compiled patterns.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "qo/symbolic/expr_parser.h"
#include "qo/symbolic/node.h"

namespace qo {

// A node, or the message of a refusal.
using SymRead = std::expected<SymNode, std::string>;

// The limits of a reading: characters of the text, and the size of its tree.
inline constexpr size_t sympify_max_chars = 300;
inline constexpr uint64_t sympify_max_tree_size = 159;

SymRead sympify_text(std::string_view text);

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
