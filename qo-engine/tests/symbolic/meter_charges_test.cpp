// The long loops of the symbolic layer against the work meter: expansion
// by monomial maps and by distribution, and the polynomial product, power,
// gcd and square-free decomposition. A stop from another thread ends the
// largest of each with the work-limit refusal, and each charges as it goes.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <string>

#include "meter_checks.h"
#include "symbolic/calculus.h"
#include "qo/symbolic/poly.h"
#include "qo/symbolic/sympify.h"

namespace qo {
namespace {

using meter_checks::error_of;
using meter_checks::Work;

Work expansion_of(const char* text) {
  const SymNode node = *sympify_text(text);
  return [node] { return error_of(sym_expand(node)); };
}

// A polynomial of the given degree with pseudo-random coefficients of
// about `bits` bits, none zero.
Poly wide_poly(size_t degree, unsigned long bits, unsigned long seed) {
  gmp_randclass random(gmp_randinit_default);
  random.seed(seed);
  PolyCoeffs coeffs;
  for (size_t i = 0; i <= degree; ++i) coeffs.emplace_back(mpz_class(random.get_z_bits(bits) + 1));
  return poly_new("x", std::move(coeffs));
}

Work product_of(size_t degree, unsigned long bits) {
  const Poly a = wide_poly(degree, bits, 1);
  const Poly b = wide_poly(degree, bits, 2);
  return [a, b] { return error_of(poly_mul(a, b.coeffs)); };
}

Work power_of(size_t degree, uint32_t n) {
  const Poly p = wide_poly(degree, 40, 3);
  return [p, n] { return error_of(poly_pow(p, n)); };
}

// Two polynomials sharing a factor: their gcd, or the square-free
// decomposition of their product.
struct SharedFactor {
  Poly a;
  Poly b;
};

SharedFactor shared_factor(size_t degree) {
  const Poly common = wide_poly(degree / 3, 64, 4);
  return {*poly_mul(wide_poly(degree, 64, 5), common.coeffs), *poly_mul(wide_poly(degree, 64, 6), common.coeffs)};
}

Work gcd_of(size_t degree) {
  const SharedFactor f = shared_factor(degree);
  return [f] { return error_of(poly_gcd(f.a, f.b)); };
}

Work square_free_of(size_t degree) {
  const SharedFactor f = shared_factor(degree);
  const Poly product = *poly_mul(f.a, f.b.coeffs);
  return [product] { return error_of(poly_sqf_list(product)); };
}

struct Loop {
  const char* what;
  Work largest;  // runs far longer than a stop takes to arrive
  Work small;    // finishes in a few milliseconds
};

std::vector<Loop> loops() {
  return {
      {"expansion by monomial maps", expansion_of("(x + y + z + t + 1)**19"), expansion_of("(x + y + z + 1)**8")},
      {"expansion by distribution", expansion_of("(sin(x) + cos(x) + exp(x) + y + 1)**64"),
       expansion_of("(sin(x) + cos(x) + y)**5")},
      {"polynomial product", product_of(2048, 1000), product_of(200, 100)},
      {"polynomial power", power_of(64, 64), power_of(8, 20)},
      {"polynomial gcd", gcd_of(1500), gcd_of(60)},
      {"square-free decomposition", square_free_of(600), square_free_of(30)},
  };
}

TEST(MeterCharges, AStopFromAnotherThreadEndsTheLargestLoopOfEachKind) {
  for (const Loop& loop : loops()) {
    EXPECT_EQ(meter_checks::stopped_from_another_thread(loop.largest), meter_checks::work_limit()) << loop.what;
  }
}

TEST(MeterCharges, EachLoopChargesAsItGoes) {
  for (const Loop& loop : loops()) {
    SCOPED_TRACE(loop.what);
    meter_checks::expect_charged_throughout(loop.small);
  }
}

}  // namespace
}  // namespace qo
