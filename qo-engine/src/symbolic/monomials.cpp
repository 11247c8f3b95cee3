// Flat monomial tables and their coefficients (see monomials.h).
#include "symbolic/monomials.h"

#include <algorithm>
#include <bit>

namespace qo {

// Expects q in lowest terms, as the denominator is compared with 1. A fraction or a wider integer
// goes to big_, and small_ stays 0.
MonomialCoefficient::MonomialCoefficient(const ExactRational& q) {
  if (mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0 && mpz_fits_slong_p(q.get_num_mpz_t())) {
    small_ = mpz_get_si(q.get_num_mpz_t());
    return;
  }
  big_ = q;
}

// A result held in big_ is not moved back to 64 bits: 1/2 times 2 is 1, still stored as a
// rational.
MonomialCoefficient MonomialCoefficient::product(const MonomialCoefficient& a, const MonomialCoefficient& b) {
  int64_t small = 0;
  if (!a.big_ && !b.big_ && !__builtin_mul_overflow(a.small_, b.small_, &small)) return MonomialCoefficient(small);
  MonomialCoefficient out(0);
  out.big_ = a.rational() * b.rational();
  return out;
}

void MonomialCoefficient::add(const MonomialCoefficient& b) {
  if (!big_ && !b.big_ && !__builtin_add_overflow(small_, b.small_, &small_)) return;
  ExactRational sum = rational() + b.rational();
  small_ = 0;
  big_ = std::move(sum);
}

bool MonomialCoefficient::is_zero() const { return big_ ? sgn(*big_) == 0 : small_ == 0; }

ExactRational MonomialCoefficient::rational() const {
  if (big_) return *big_;
  return ExactRational(static_cast<long>(small_));
}

namespace {

uint64_t hash_of(std::span<const uint32_t> exponents) {
  uint64_t h = 0x9e3779b97f4a7c15u;
  for (uint32_t e : exponents) {
    h ^= e;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 32;
  }
  return h;
}

}  // namespace

// Linear probing. The mask needs a power-of-two index that is not empty, and the loop ends for a
// new monomial only because some slot is free. `exponents` must hold symbols_ entries, since the
// comparison takes its length from the stored term.
size_t MonomialTable::slot_of(std::span<const uint32_t> exponents) const {
  const size_t mask = index_.size() - 1;
  for (size_t slot = hash_of(exponents) & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = index_[slot];
    if (held == 0) return slot;
    std::span<const uint32_t> other = this->exponents(held - 1);
    if (std::equal(other.begin(), other.end(), exponents.begin())) return slot;
  }
}

// Terms are stored as term + 1 so that 0 can mean an empty slot. `slots` must be a power of two
// larger than the number of terms.
void MonomialTable::rebuild_index(size_t slots) {
  index_.assign(slots, 0);
  for (size_t term = 0; term < size(); ++term) index_[slot_of(exponents(term))] = uint32_t(term + 1);
}

void MonomialTable::reserve(size_t terms) {
  exponents_.reserve(terms * symbols_);
  coefficients_.reserve(terms);
  // Matches the growth test in add: for 10 terms, 22 rounds up to 32 slots, and the tenth add
  // needs only 20.
  rebuild_index(std::bit_ceil(std::max<size_t>(16, 2 * (terms + 1))));
}

void MonomialTable::add(std::span<const uint32_t> exponents, const MonomialCoefficient& c) {
  // At most half the slots in use keeps the probe sequences short.
  if (2 * (size() + 1) > index_.size()) rebuild_index(std::bit_ceil(std::max<size_t>(16, 4 * (size() + 1))));
  // Looked up after any growth, because a rebuild moves the slots. `exponents` must not point into
  // this table, whose storage may move in the insert below.
  const size_t slot = slot_of(exponents);
  if (index_[slot] != 0) {
    coefficients_[index_[slot] - 1].add(c);
    return;
  }
  exponents_.insert(exponents_.end(), exponents.begin(), exponents.end());
  coefficients_.push_back(c);
  // The coefficient is already appended, so size() is the new term's number plus one.
  index_[slot] = uint32_t(size());
}

void MonomialTable::drop_zeros() {
  size_t kept = 0;
  for (size_t term = 0; term < size(); ++term) {
    if (coefficients_[term].is_zero()) continue;
    // kept never passes term, so each move goes toward the front and overwrites only entries
    // already dropped or moved.
    if (kept != term) {
      std::copy_n(exponents_.begin() + std::ptrdiff_t(term * symbols_), symbols_,
                  exponents_.begin() + std::ptrdiff_t(kept * symbols_));
      coefficients_[kept] = std::move(coefficients_[term]);
    }
    ++kept;
  }
  if (kept == size()) return;
  exponents_.resize(kept * symbols_);
  coefficients_.erase(coefficients_.begin() + std::ptrdiff_t(kept), coefficients_.end());
  // Terms have changed position, so the old slots no longer name the right ones.
  rebuild_index(index_.size());
}

}  // namespace qo
