// The fixed-point exponential, recomputed independently by MPFR's correctly
// rounded exp at 64 more bits: every result must lie within one unit in its
// last place, across precisions on both sides of each limb boundary, signs,
// tiny and large arguments, and the cases that fall back to MPFR.
#include <gtest/gtest.h>

#include <cmath>

#include "qo/runtime/mpf_elementary.h"

namespace {

using qo::MpfNum;

MpfNum number_of(const char* text, uint64_t bits) {
  MpfNum x(bits);
  mpfr_set_str(x.get(), text, 10, MPFR_RNDN);
  return x;
}

// |got − e^x| ≤ one unit in the last place of `got`, e^x taken 64 bits wider.
void expect_within_one_ulp(const MpfNum& got, const MpfNum& x, uint64_t p) {
  ASSERT_EQ(got.precision(), p);
  MpfNum reference(p + 64);
  mpfr_exp(reference.get(), x.get(), MPFR_RNDN);
  if (!mpfr_regular_p(reference.get())) {
    EXPECT_TRUE(mpfr_equal_p(got.get(), reference.get()) || (mpfr_nan_p(got.get()) && mpfr_nan_p(reference.get())));
    return;
  }
  MpfNum gap(2 * p + 128);
  mpfr_sub(gap.get(), got.get(), reference.get(), MPFR_RNDN);
  MpfNum ulp(64);
  mpfr_set_ui_2exp(ulp.get(), 1, mpfr_get_exp(got.get()) - long(p), MPFR_RNDN);
  EXPECT_LE(mpfr_cmpabs(gap.get(), ulp.get()), 0) << "p=" << p << " x=" << mpfr_get_d(x.get(), MPFR_RNDN);
}

TEST(MpfExp, WithinOneUnitAcrossPrecisionsAndArguments) {
  const char* arguments[] = {"1",   "-1",    "0.5",        "-0.6931471805599453094172321214581765680755",
                             "0.6931471805599453094172321214581765680755", "1e-30", "-1e-30", "123.456",
                             "-745.2", "999999.5", "-999999.5", "3.0000000000000000000000000000001"};
  const uint64_t precisions[] = {53, 64, 103, 150, 169, 200, 208, 209, 300, 512, 1024};
  for (uint64_t p : precisions) {
    for (const char* text : arguments) {
      MpfNum x = number_of(text, p + 20);
      expect_within_one_ulp(qo::mpf_exp(x, p), x, p);
    }
  }
}

TEST(MpfExp, SpecialValuesAndFallbacks) {
  for (uint64_t p : {uint64_t(103), uint64_t(1025)}) {
    MpfNum zero(p);
    EXPECT_EQ(mpfr_cmp_ui(qo::mpf_exp(zero, p).get(), 1), 0);
    MpfNum infinite(p);
    mpfr_set_inf(infinite.get(), -1);
    EXPECT_TRUE(mpfr_zero_p(qo::mpf_exp(infinite, p).get()));
    mpfr_set_inf(infinite.get(), 1);
    EXPECT_TRUE(mpfr_inf_p(qo::mpf_exp(infinite, p).get()));
    MpfNum nan(p);
    mpfr_set_nan(nan.get());
    EXPECT_TRUE(mpfr_nan_p(qo::mpf_exp(nan, p).get()));
    // Beyond 10^6 in size and above 1024 bits: MPFR's exp, still close.
    MpfNum large = number_of("1e7", 64);
    expect_within_one_ulp(qo::mpf_exp(large, p), large, p);
    MpfNum one = number_of("1", p);
    expect_within_one_ulp(qo::mpf_exp(one, p), one, p);
  }
}

TEST(MpfSinCos, CorrectlyRounded) {
  MpfNum x = number_of("1e16", 103);
  MpfNum s = qo::mpf_sin(x, 103);
  MpfNum reference(103);
  mpfr_sin(reference.get(), x.get(), MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(s.get(), reference.get()));
  MpfNum c = qo::mpf_cos(number_of("0", 103), 103);
  EXPECT_EQ(mpfr_cmp_ui(c.get(), 1), 0);
}

}  // namespace
