// Helpers the typesetter's files share: reading a node's kind and arguments
// without trusting its shape, the script style and the blank box.
#pragma once

#include <string_view>

#include "typesetter/formula_tree.h"

namespace desk {

// An array whose first element is a string.
bool is_formula_node(const FormulaNode& node);
// The kind of a node, or the empty text for a value that is not one.
std::string_view node_kind(const FormulaNode& node);
// Argument `index` (0 = the first after the kind), or nullptr past the end.
const FormulaNode* node_arg(const FormulaNode& node, size_t index);
// Argument `index` when it is a string, else the empty text.
std::string_view node_text(const FormulaNode& node, size_t index = 0);
// One script level down: max(0.71 × size, 0.5 × base size), never display.
FormulaStyle script_style(FormulaStyle style);
// An empty box of the given width: a gap that occupies no height.
FormulaBox blank_box(float width);

}  // namespace desk
