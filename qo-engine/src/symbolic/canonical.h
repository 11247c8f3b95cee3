// The canonical builders of sums, products and powers, and the exact
// powers of rationals.
//
// `sym_add`, `sym_mul` and `sym_pow` are the only way the symbolic layer
// forms sums, products and powers with canonical children; division,
// negation, subtraction and square roots are expressed through them. None
// of them fails (but the metered sum, which the work meter may stop):
// undefined results are NaN, infinite ones ComplexInfinity,
// and powers that are not evaluated exactly stay Pow nodes. Exact powers
// larger than `sym_power_bit_budget` bits are left unevaluated, so no
// expression can make the builders compute an integer of unbounded size.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "qo/runtime/error.h"
#include "qo/symbolic/node.h"

namespace qo {

SymNode sym_add(std::vector<SymNode> terms);
// The same sum, its sorting charged to the thread's work meter as it goes:
// the work-limit refusal when the meter refuses. For the long sums of an
// expansion, which a stop must be able to end.
Result<SymNode> sym_add_metered(std::vector<SymNode> terms);
// The sum of canonical terms no two of which are like terms or numbers,
// which therefore only need sorting; the sort is charged as
// sym_add_metered charges its own.
Result<SymNode> sym_add_unlike_metered(std::vector<SymNode> terms);
SymNode sym_add2(SymNode a, SymNode b);
SymNode sym_sub2(SymNode a, SymNode b);
// c times t, keeping the order of a product t.
SymNode sym_scale(const ExactRational& c, SymNode t);

SymNode sym_mul(std::vector<SymNode> factors);
SymNode sym_mul2(SymNode a, SymNode b);
SymNode sym_div(SymNode a, SymNode b);
SymNode sym_neg(SymNode x);

SymNode sym_pow(SymNode base, SymNode exponent);
SymNode sym_sqrt(SymNode x);

// b**e exactly, radicals reduced (8**(1/2) is 2*2**(1/2)); nothing when
// the power is to stay unevaluated.
std::optional<SymNode> sym_pow_rational(const ExactRational& b, const ExactRational& e);
// (outside, inside) with n = outside**q * inside; n positive, q at least 2.
std::pair<ExactInt, ExactInt> int_extract_power(const ExactInt& n, uint32_t q);

// The largest exact power the builders evaluate, in bits of its numerator
// or denominator (estimated before computing). Beyond it a power of
// numbers stays a Pow node.
inline constexpr uint64_t sym_power_bit_budget = uint64_t(1) << 16;

}  // namespace qo
