// The product of two runs of limbs: the short runs multiplied inline must
// give GMP's product limb for limb, on runs that carry in every column (all
// ones), on single top bits, and on seeded random runs; a square, a run
// that is both factors, too.
#include <gtest/gtest.h>

#include <gmp.h>

#include <vector>

#include "runtime/limb_product.h"

namespace {

using Limbs = std::vector<mp_limb_t>;

Limbs gmp_product(const Limbs& a, const Limbs& b) {
  Limbs out(a.size() + b.size());
  if (a.size() >= b.size()) {
    mpn_mul(out.data(), a.data(), mp_size_t(a.size()), b.data(), mp_size_t(b.size()));
  } else {
    mpn_mul(out.data(), b.data(), mp_size_t(b.size()), a.data(), mp_size_t(a.size()));
  }
  return out;
}

Limbs product_of(const Limbs& a, const Limbs& b) {
  Limbs out(a.size() + b.size());
  qo::limb_product(out.data(), a.data(), a.size(), b.data(), b.size());
  return out;
}

// A run of n limbs from the generator, top limb nonzero.
Limbs random_limbs(gmp_randstate_t state, size_t n) {
  Limbs out(n);
  mpz_t z;
  mpz_init(z);
  for (mp_limb_t& limb : out) {
    mpz_urandomb(z, state, GMP_NUMB_BITS);
    limb = mpz_getlimbn(z, 0);
  }
  mpz_clear(z);
  out.back() |= mp_limb_t(1) << (GMP_NUMB_BITS - 1);
  return out;
}

TEST(LimbProduct, ShortRunsGiveGmpsProduct) {
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 20261213);
  for (size_t an = 1; an <= 5; ++an) {
    for (size_t bn = 1; bn <= 5; ++bn) {
      std::vector<std::pair<Limbs, Limbs>> factors = {
          {Limbs(an, ~mp_limb_t(0)), Limbs(bn, ~mp_limb_t(0))},
          {Limbs(an, 0), Limbs(bn, 0)},
      };
      factors[1].first.back() = factors[1].second.back() = mp_limb_t(1) << (GMP_NUMB_BITS - 1);
      for (int k = 0; k < 200; ++k) factors.emplace_back(random_limbs(state, an), random_limbs(state, bn));
      for (const auto& [a, b] : factors) EXPECT_EQ(product_of(a, b), gmp_product(a, b)) << an << "x" << bn;
    }
  }
  for (size_t n = 1; n <= 5; ++n) {
    const Limbs a = random_limbs(state, n);
    Limbs square(2 * n);
    qo::limb_product(square.data(), a.data(), n, a.data(), n);
    EXPECT_EQ(square, gmp_product(a, a)) << n;
  }
  gmp_randclear(state);
}

}  // namespace
