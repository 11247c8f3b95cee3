// Substitution: every symbol a pair names is replaced, and the tree is
// rebuilt through the canonical constructors, so that the result is in the
// form any other construction of it would have.
#include "symbolic/substitute.h"

#include "symbolic/bridge.h"
#include "symbolic/canonical.h"
#include "symbolic/functions.h"

namespace qo {

namespace {

SymNode subs_rebuild(const SymNode& node, const SymSubstitution& pairs) {
  switch (node.kind()) {
    case SymKind::Symbol:
      for (const auto& [name, replacement] : pairs) {
        if (name == node.name()) return replacement;
      }
      return node;
    case SymKind::Add:
    case SymKind::Mul: {
      std::vector<SymNode> children;
      children.reserve(node.args().size());
      for (const SymNode& child : node.args()) children.push_back(subs_rebuild(child, pairs));
      return node.is(SymKind::Add) ? sym_add(std::move(children)) : sym_mul(std::move(children));
    }
    case SymKind::Pow: return sym_pow(subs_rebuild(node.base(), pairs), subs_rebuild(node.exponent(), pairs));
    case SymKind::Func: return sym_func(node.func(), subs_rebuild(node.arg(), pairs));
    default: return node;
  }
}

}  // namespace

SymNode sym_subs_map(const SymNode& node, const SymSubstitution& pairs) { return subs_rebuild(node, pairs); }

Result<SymSubstitution> sym_subs_dict(std::span<const DictEntry> entries) {
  SymSubstitution pairs;
  pairs.reserve(entries.size());
  for (const DictEntry& entry : entries) {
    Result<std::string> name = value_to_symbol_name(entry.first);
    if (!name) return std::unexpected(name.error());
    Result<SymNode> replacement = value_to_symnode(entry.second);
    if (!replacement) return std::unexpected(replacement.error());
    pairs.emplace_back(std::move(*name), std::move(*replacement));
  }
  return pairs;
}

}  // namespace qo
