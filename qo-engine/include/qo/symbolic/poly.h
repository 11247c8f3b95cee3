// Dense univariate polynomials with exact rational coefficients: the
// payload of the script value kind Poly and every operation on it (sum,
// negation, product, power, derivative, antiderivative, monic form, long
// division, gcd, square-free decomposition).
//
// Coefficients are kept lowest degree first and never end in a zero, so
// the zero polynomial has none. A Poly built from an expression whose
// coefficients are not all rational keeps them as nodes in `sym_coeffs`
// (its `coeffs` is then empty); the operations here read `coeffs` only, and
// the runtime bridge never hands them such a polynomial. Nothing here
// rounds. Products, powers, divisions, gcds and square-free decompositions
// charge the thread's work meter as they go and fail with its refusal
// (Unsupported "work limit"); nothing else fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qo/symbolic/node.h"

namespace qo {

using PolyCoeffs = std::vector<ExactRational>;

struct Poly {
  PolyCoeffs coeffs;
  std::string gen;
  std::shared_ptr<const std::vector<SymNode>> sym_coeffs;

  bool is_zero() const { return coeffs.empty() && !sym_coeffs; }
};

// The polynomial in `gen` with these coefficients, trailing zeros removed.
Poly poly_new(std::string gen, PolyCoeffs coeffs);
// A polynomial whose coefficients are expressions, trailing zero numbers removed.
Poly poly_new_symbolic(std::string gen, std::vector<SymNode> coeffs);

Poly poly_add(const Poly& a, const PolyCoeffs& b);
Poly poly_neg(const Poly& p);
Result<Poly> poly_mul(const Poly& a, const PolyCoeffs& b);
Result<Poly> poly_pow(const Poly& p, uint32_t n);
Poly poly_diff(const Poly& p);
Poly poly_integrate(const Poly& p);
Poly poly_monic(const Poly& p);
// The coefficients from the highest degree down; [0] for the zero polynomial.
PolyCoeffs poly_all_coeffs(const PolyCoeffs& coeffs);
// (quotient, remainder) of a by a non-zero b, in a's generator.
Result<std::pair<Poly, Poly>> poly_divmod(const Poly& a, const PolyCoeffs& b);
// The monic greatest common divisor, in a's generator.
Result<Poly> poly_gcd(const Poly& a, const Poly& b);

struct SqfFactor {
  Poly factor;
  uint32_t multiplicity;
};
struct SqfList {
  ExactRational leading;
  std::vector<SqfFactor> factors;
};
// Yun's square-free decomposition: p = leading · Π factor**multiplicity,
// monic pairwise coprime factors by increasing multiplicity.
Result<SqfList> poly_sqf_list(const Poly& p);
Result<Poly> poly_sqf_part(const Poly& p);

}  // namespace qo
