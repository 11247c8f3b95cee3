// comb on every n up to 70 recomputed as n! / (k! (n-k)!) from exact
// products: the table of odd factorial parts must agree with it everywhere,
// and its results keep their kinds (an Int up to 2^63 - 1, then a BigInt).
#include <gtest/gtest.h>

#include "qo/runtime/math_module.h"
#include "qo/runtime/operations.h"

namespace qo {
namespace {

TEST(Comb, AgreesWithExactFactorialQuotients) {
  for (int64_t n = 0; n <= 70; ++n) {
    for (int64_t k = 0; k <= n + 1; ++k) {
      ExactInt expected = 0;
      if (k <= n) expected = int_range_product(1, n) / (int_range_product(1, k) * int_range_product(1, n - k));
      auto c = math_comb(value_int(n), value_int(k));
      ASSERT_TRUE(c.has_value()) << n << " " << k;
      EXPECT_EQ(c->kind(), mpz_fits_slong_p(expected.get_mpz_t()) ? Kind::Int : Kind::BigInt) << n << " " << k;
      EXPECT_TRUE(value_eq(*c, value_from_int(expected))) << n << " " << k;
    }
  }
}

}  // namespace
}  // namespace qo
