// Polynomials in symbols as flat tables of monomials: the expander's working
// form for products and powers of sums, turned into nodes once at the end.
//
// A table lays its terms' exponent vectors end to end, one entry per symbol
// of the expression being expanded, beside their coefficients, and finds a
// like term through an open-addressing index over those vectors: no term
// allocates a key of its own. A coefficient stays a 64-bit integer while
// the products and sums that make it fit, and becomes an exact rational
// from the first one that does not, so the usual integer expansions never
// touch GMP. The table knows nothing of nodes, budgets or the work meter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qo/runtime/value.h"

namespace qo {

class MonomialCoefficient {
 public:
  explicit MonomialCoefficient(int64_t n) : small_(n) {}
  // A rational that is an integer of 64 bits is held as one.
  explicit MonomialCoefficient(const ExactRational& q);

  static MonomialCoefficient product(const MonomialCoefficient& a, const MonomialCoefficient& b);
  void add(const MonomialCoefficient& b);
  bool is_zero() const;
  ExactRational rational() const;

 private:
  int64_t small_ = 0;
  std::optional<ExactRational> big_;  // engaged once the value left 64 bits
};

class MonomialTable {
 public:
  explicit MonomialTable(size_t symbols) : symbols_(symbols) {}

  size_t size() const { return coefficients_.size(); }
  size_t symbols() const { return symbols_; }
  std::span<const uint32_t> exponents(size_t term) const { return {exponents_.data() + term * symbols_, symbols_}; }
  const MonomialCoefficient& coefficient(size_t term) const { return coefficients_[term]; }

  // Room for `terms` terms without growing; for an empty table.
  void reserve(size_t terms);
  // Adds c times the monomial of `exponents`, merged into a like term when
  // the table holds one. A term whose coefficient cancels stays until
  // drop_zeros.
  void add(std::span<const uint32_t> exponents, const MonomialCoefficient& c);
  // Removes the terms whose coefficients are zero, keeping the others in
  // their order.
  void drop_zeros();

 private:
  // The index slot of `exponents`: the slot holding its term, or the empty
  // slot where it belongs.
  size_t slot_of(std::span<const uint32_t> exponents) const;
  void rebuild_index(size_t slots);

  size_t symbols_;
  std::vector<uint32_t> exponents_;
  std::vector<MonomialCoefficient> coefficients_;
  std::vector<uint32_t> index_;  // term + 1 per slot, 0 when empty; a power of two long
};

}  // namespace qo
