// The exponential and the logarithm on words, recomputed independently:
// the logarithm must be MPFR's own to the last bit and the exponential the
// reference series' (fixed_exp), over arguments drawn across precisions and
// exponents, near 1, at exact powers of two and at the special values.
// mpmath's own values are in mpf_elementary_cases.inc.
#include <gtest/gtest.h>

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mpf_cases.h"
#include "runtime/mpf_elementary.h"
#include "runtime/mpf_exp_log.h"

namespace {

using mpf_cases::text_of;
using qo::MpfNum;

bool same_number(const MpfNum& a, const MpfNum& b) {
  if (mpfr_nan_p(a.get()) || mpfr_nan_p(b.get())) return mpfr_nan_p(a.get()) && mpfr_nan_p(b.get());
  return mpfr_equal_p(a.get(), b.get()) && mpfr_signbit(a.get()) == mpfr_signbit(b.get());
}

const uint64_t precisions[] = {2, 53, 64, 103, 136, 169, 170, 200, 256, 300, 512, 1000, 1024, 1025};

// Arguments of every kind the kernels meet: random mantissas of p bits and
// of other widths at exponents from tiny to huge, values a few units from
// 1 on either side, and exact powers of two.
std::vector<MpfNum> arguments_at(uint64_t p, gmp_randstate_t state) {
  std::vector<MpfNum> out;
  const long exponents[] = {-1000000, -3000, -200, -60, -20, -3, -1, 0, 1, 2, 5, 10, 19, 60, 1000, 1000000};
  for (const long e : exponents) {
    for (const uint64_t bits : {p, p + 77, uint64_t(3)}) {
      MpfNum x(bits);
      mpfr_urandomb(x.get(), state);
      mpfr_mul_2si(x.get(), x.get(), e, MPFR_RNDN);
      out.push_back(x);
    }
  }
  for (const int units : {1, 2, 3, 1000}) {
    MpfNum above(p);
    MpfNum below(p);
    mpfr_set_ui(above.get(), 1, MPFR_RNDN);
    mpfr_set_ui(below.get(), 1, MPFR_RNDN);
    for (int u = 0; u < units; ++u) {
      mpfr_nextabove(above.get());
      mpfr_nextbelow(below.get());
    }
    out.push_back(above);
    out.push_back(below);
  }
  for (const long e : {-1000000L, -1075L, -1L, 1L, 64L, 1000000L}) {
    MpfNum power(p);
    mpfr_set_ui_2exp(power.get(), 1, e, MPFR_RNDN);
    out.push_back(power);
  }
  return out;
}

TEST(MpfLog, IsMpfrsOwnToTheLastBit) {
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 36);
  for (const uint64_t p : precisions) {
    for (const MpfNum& x : arguments_at(p, state)) {
      MpfNum magnitude(x);
      mpfr_abs(magnitude.get(), magnitude.get(), MPFR_RNDN);
      MpfNum expected(p);
      mpfr_log(expected.get(), magnitude.get(), MPFR_RNDN);
      const MpfNum got = qo::mpf_log(magnitude, p).value();
      EXPECT_EQ(got.precision(), p);
      EXPECT_TRUE(same_number(got, expected))
          << "log at " << p << " bits of " << text_of(magnitude) << ": got " << text_of(got);
    }
  }
  gmp_randclear(state);
}

TEST(MpfExp, IsTheReferenceSeriesToTheLastBit) {
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 37);
  for (const uint64_t p : precisions) {
    for (MpfNum& x : arguments_at(p, state)) {
      for (int sign = 0; sign < 2; ++sign) {
        mpfr_neg(x.get(), x.get(), MPFR_RNDN);
        const double d = mpfr_get_d(x.get(), MPFR_RNDN);
        const MpfNum got = qo::mpf_exp(x, p).value();
        EXPECT_EQ(got.precision(), p);
        std::optional<MpfNum> expected;
        if (mpfr_regular_p(x.get()) && std::fabs(d) < 1e6) expected = qo::fixed_exp(x, d, p);
        if (!expected) {
          expected.emplace(p);
          mpfr_exp(expected->get(), x.get(), MPFR_RNDN);
        }
        EXPECT_TRUE(same_number(got, *expected))
            << "exp at " << p << " bits of " << text_of(x) << ": got " << text_of(got);
      }
    }
  }
  gmp_randclear(state);
}

TEST(MpfLog, SpecialValuesAsMpfrGivesThem) {
  for (const uint64_t p : {uint64_t(103), uint64_t(1025)}) {
    MpfNum x(p);
    EXPECT_TRUE(mpfr_inf_p(qo::mpf_log(x, p)->get()) && mpfr_sgn(qo::mpf_log(x, p)->get()) < 0);
    mpfr_set_si(x.get(), -2, MPFR_RNDN);
    EXPECT_TRUE(mpfr_nan_p(qo::mpf_log(x, p)->get()));
    mpfr_set_inf(x.get(), 1);
    EXPECT_TRUE(mpfr_inf_p(qo::mpf_log(x, p)->get()));
    mpfr_set_nan(x.get());
    EXPECT_TRUE(mpfr_nan_p(qo::mpf_log(x, p)->get()));
    mpfr_set_ui(x.get(), 1, MPFR_RNDN);
    const MpfNum zero = qo::mpf_log(x, p).value();
    EXPECT_TRUE(mpfr_zero_p(zero.get()) && !mpfr_signbit(zero.get()));
  }
}

}  // namespace
