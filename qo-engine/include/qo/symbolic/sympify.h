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
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "qo/symbolic/node.h"

namespace qo {

// A node, or the message of a refusal.
using SymRead = std::expected<SymNode, std::string>;

// The limits of a reading: characters of the text, and the size of its tree.
inline constexpr size_t sympify_max_chars = 300;
inline constexpr uint64_t sympify_max_tree_size = 159;

SymRead sympify_text(std::string_view text);

}  // namespace qo
