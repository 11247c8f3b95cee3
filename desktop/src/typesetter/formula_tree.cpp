// Validation of formula trees. Pure: it reads the tree and allocates only
// the text of the fault it reports.
#include "typesetter/formula_tree.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace desk {
namespace {

using Fault = std::optional<std::string>;
using Args = std::span<const qo::Json>;

// Also reports a known kind with the wrong number of arguments: a fraction with one gives "unknown
// node f with 1 arguments".
Fault unknown_node(std::string_view kind, size_t count) {
  return "unknown node " + std::string(kind) + " with " + std::to_string(count) + " arguments";
}

Fault text_fault(char kind) { return std::string(1, kind) + ": text"; }

// Recurses through typeset_validate and stops at the first fault, which keeps the reported fault
// the leftmost one.
Fault validate_children(Args nodes) {
  for (const qo::Json& node : nodes)
    if (Fault fault = typeset_validate(node)) return fault;
  return std::nullopt;
}

// Null stands for an absent argument here; elsewhere a null child is a fault.
Fault validate_optional(const qo::Json& node) {
  if (node.is_null()) return std::nullopt;
  return typeset_validate(node);
}

bool is_finite_number(const qo::Json& value) {
  double x = 0;
  return value.number_as_f64(x) && std::isfinite(x);
}

// Rows may be empty or differ in length. They are checked before the two delimiter texts, so a
// fault inside a cell is reported first; arguments after the third are not looked at.
Fault validate_matrix(Args args) {
  if (args.size() < 3) return unknown_node("m", args.size());
  if (!args[0].is_array()) return "m: rows";
  for (const qo::Json& row : args[0].items()) {
    if (!row.is_array()) return "m: row";
    if (Fault fault = validate_children(row.items())) return fault;
  }
  if (!args[1].is_string() || !args[2].is_string()) return "m: text";
  return std::nullopt;
}

// One-character kinds, by kind; `args` excludes the kind itself.
Fault validate_simple(char kind, Args args) {
  // Kinds tested with != take an exact count; the others set a minimum and ignore what follows.
  // Each count test comes before the first access to args.
  size_t n = args.size();
  switch (kind) {
    case 'L':
      if (n != 3) return unknown_node("L", n);
      if (!args[0].is_string()) return text_fault('L');
      if (Fault fault = validate_optional(args[1])) return fault;
      return validate_optional(args[2]);
    case '^':
    case '_':
      if (n != 2) return unknown_node(std::string_view(&kind, 1), n);
      return validate_children(args);
    case 'a':
      if (n != 2) return unknown_node("a", n);
      if (!args[0].is_string()) return text_fault('a');
      return typeset_validate(args[1]);
    case 'd':
      if (n != 3) return unknown_node("d", n);
      if (!args[0].is_string() || !args[1].is_string()) return text_fault('d');
      return typeset_validate(args[2]);
    case 'f':
      // A third argument (the bar flag) is layout's business.
      if (n < 2) return unknown_node("f", n);
      return validate_children(args.first(2));
    case 'g':
      if (n < 1 || !args[0].is_array()) return "g: row";
      return validate_children(args[0].items());
    case 'i':
    case 'k':
    case 'n':
    case 'o':
    case 'p':
    case 'r':
    case 't':
      if (n < 1 || !args[0].is_string()) return text_fault(kind);
      return std::nullopt;
    case 'q':
      if (n < 1) return unknown_node("q", n);
      // The second argument, the index, may be left out but not given as null, since it is checked
      // as an ordinary node.
      return validate_children(args.first(std::min<size_t>(n, 2)));
    case 's':
      if (n < 1 || !is_finite_number(args[0])) return "s: em";
      return std::nullopt;
    case 'm': return validate_matrix(args);
    default: return unknown_node(std::string_view(&kind, 1), n);
  }
}

}  // namespace

std::optional<std::string> typeset_validate(const FormulaNode& node) {
  // The order matters: the first element is read only once the node is known to be a non-empty
  // array.
  if (!node.is_array() || node.items().empty() || !node.items()[0].is_string())
    return "not a node: " + qo::json_write(node);
  const std::string& kind = node.items()[0].text();
  Args args = Args(node.items()).subspan(1);
  // With any other count "^_" falls through to the length test below and is reported as unknown.
  if (kind == "^_" && args.size() == 3) return validate_children(args);
  // This also catches an empty kind, so kind[0] exists below.
  if (kind.size() != 1) return unknown_node(kind, args.size());
  return validate_simple(kind[0], args);
}

}  // namespace desk
