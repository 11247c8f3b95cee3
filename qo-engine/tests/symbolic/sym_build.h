// Short builders for the symbolic tests: numbers, symbols and the canonical
// builders under one-letter names, and the stored elements of a node as
// printed texts.
#pragma once

#include <string>
#include <vector>

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/print.h"

namespace qo::symtest {

inline SymNode n(long v) { return SymNode::integer(v); }
inline SymNode r(long num, unsigned long den) { return SymNode::number(rat_from_ints(num, den)); }
inline SymNode sym(const char* name) { return SymNode::symbol(name); }
inline SymNode pi() { return SymNode::pi(); }
inline SymNode E() { return SymNode::e(); }
inline SymNode zoo() { return SymNode::complex_infinity(); }
inline SymNode nan() { return SymNode::nan(); }
inline SymNode add(std::vector<SymNode> terms) { return sym_add(std::move(terms)); }
inline SymNode mul(std::vector<SymNode> factors) { return sym_mul(std::move(factors)); }
inline SymNode pw(SymNode b, SymNode e) { return sym_pow(std::move(b), std::move(e)); }
inline SymNode fn(FuncKind kind, SymNode x) { return sym_func(kind, std::move(x)); }

// The stored children of a sum or product, each printed.
inline std::vector<std::string> stored(const SymNode& x) {
  std::vector<std::string> texts;
  for (const SymNode& child : x.args()) texts.push_back(sym_print(child));
  return texts;
}

}  // namespace qo::symtest
