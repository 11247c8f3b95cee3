// The text of symbolic expressions, in the notation of Python expressions:
// "**" for powers, "*" between factors, one "/" part for the denominator,
// sqrt(...) for square roots. It is the str and repr of a SymExpr value and,
// through poly_to_sym, of a Poly value. The printer only reads nodes; the
// order among terms of equal degree and the order of factors are the
// canonical order the builders keep.
#pragma once

#include <string>
#include <vector>

#include "qo/symbolic/node.h"

namespace qo {

std::string sym_print(const SymNode& x);
// The text of each factor, an Add factor wrapped in "({})", appended to out.
void sym_fmt_factors(std::span<const SymNode> factors, std::vector<std::string>& out);
// The terms of a sum in print order (a stable sort by sym_term_print_before).
void sym_terms_sort(std::vector<SymNode>& terms);

}  // namespace qo
