// The sine and cosine on words, recomputed independently: a kept result
// must be the correctly rounded value of the exact reduced argument (which
// is what the reference series gives wherever the rounding is decided), it
// must be kept for nearly every argument, and it must be refused where a
// midpoint of two p-bit numbers lies within its error bound.
#include <gtest/gtest.h>

#include <gmp.h>

#include <cstdint>
#include <optional>

#include "mpf_cases.h"
#include "runtime/mpf_sin_cos_words.h"

namespace {

using mpf_cases::text_of;
using qo::ExactInt;
using qo::MpfNum;

// sin or cos of r·2^−w, negated when asked, correctly rounded to p bits.
MpfNum exact_sin_cos(const ExactInt& r, uint64_t w, bool cosine, bool negated, uint64_t p) {
  MpfNum argument(w + 64);
  mpfr_set_z_2exp(argument.get(), r.get_mpz_t(), -mpfr_exp_t(w), MPFR_RNDN);
  MpfNum out(p);
  if (cosine) {
    mpfr_cos(out.get(), argument.get(), MPFR_RNDN);
  } else {
    mpfr_sin(out.get(), argument.get(), MPFR_RNDN);
  }
  if (negated) mpfr_neg(out.get(), out.get(), MPFR_RNDN);
  return out;
}

// A random r below 2^(w − shrink) in magnitude, of either sign.
ExactInt random_argument(gmp_randstate_t state, uint64_t w, uint64_t shrink) {
  ExactInt r;
  mpz_urandomb(r.get_mpz_t(), state, mp_bitcnt_t(w - shrink));
  if (gmp_urandomb_ui(state, 1) != 0) mpz_neg(r.get_mpz_t(), r.get_mpz_t());
  return r;
}

TEST(WordsSinCos, KeepsOnlyTheCorrectlyRoundedValue) {
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 41);
  // Working widths as the kernels choose them (p + 64) and as a widened
  // reduction does (a multiple of 64).
  const uint64_t precisions[] = {53, 64, 103, 169, 200, 256, 300, 512, 575};
  for (const uint64_t p : precisions) {
    for (const uint64_t w : {p + 64, (p + 191) / 64 * 64}) {
      int kept = 0;
      int tried = 0;
      for (const uint64_t shrink : {1, 2, 5, 20, 40}) {
        for (int i = 0; i < 40; ++i) {
          const ExactInt r = random_argument(state, w, shrink);
          for (const bool cosine : {false, true}) {
            const bool negated = i % 2 == 1;
            const std::optional<MpfNum> got = qo::words_sin_cos(r, w, cosine, negated, p);
            ++tried;
            if (!got) continue;
            ++kept;
            const MpfNum expected = exact_sin_cos(r, w, cosine, negated, p);
            EXPECT_EQ(got->precision(), p);
            EXPECT_TRUE(mpfr_equal_p(got->get(), expected.get()))
                << (cosine ? "cos" : "sin") << " at " << p << " bits, w " << w << ", r " << r.get_str(16) << ": got "
                << text_of(*got) << ", expected " << text_of(expected);
          }
        }
      }
      EXPECT_GT(kept, tried * 9 / 10) << "at " << p << " bits, w " << w;
    }
  }
  gmp_randclear(state);
}

// r nearest to asin(m) or acos(m) at w bits for a midpoint m of two p-bit
// numbers: sin or cos of r·2^−w lies within about 2^−w of m.
ExactInt argument_of_midpoint(gmp_randstate_t state, uint64_t p, uint64_t w, bool cosine) {
  MpfNum m(p + 1);
  mpfr_urandomb(m.get(), state);
  // Into [0.25, 0.5) with its last bit set: halfway between p-bit numbers.
  mpfr_set_exp(m.get(), -1);
  mpfr_nextabove(m.get());
  mpz_t mantissa;
  mpz_init(mantissa);
  const mpfr_exp_t e = mpfr_get_z_2exp(mantissa, m.get());
  mpz_setbit(mantissa, 0);
  mpfr_set_z_2exp(m.get(), mantissa, e, MPFR_RNDN);
  mpz_clear(mantissa);
  MpfNum angle(w + 64);
  if (cosine) {
    mpfr_acos(angle.get(), m.get(), MPFR_RNDN);
  } else {
    mpfr_asin(angle.get(), m.get(), MPFR_RNDN);
  }
  mpfr_mul_2ui(angle.get(), angle.get(), w, MPFR_RNDN);
  ExactInt r;
  mpfr_get_z(r.get_mpz_t(), angle.get(), MPFR_RNDN);
  return r;
}

TEST(WordsSinCos, RefusesWhereAMidpointLiesWithinTheBound) {
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 43);
  for (const uint64_t p : {53, 169, 300}) {
    const uint64_t w = p + 64;
    for (const bool cosine : {false, true}) {
      for (int i = 0; i < 20; ++i) {
        const ExactInt r = argument_of_midpoint(state, p, w, cosine);
        EXPECT_FALSE(qo::words_sin_cos(r, w, cosine, false, p).has_value())
            << (cosine ? "cos" : "sin") << " at " << p << " bits, r " << r.get_str(16);
      }
    }
  }
  gmp_randclear(state);
}

TEST(WordsSinCos, DeclinesWhatItDoesNotServe) {
  struct Case {
    const char* what;
    ExactInt r;
    uint64_t w;
  };
  ExactInt one_at_233;
  mpz_setbit(one_at_233.get_mpz_t(), 233);
  ExactInt wide_half;
  mpz_setbit(wide_half.get_mpz_t(), 2000);
  const Case cases[] = {
      {"a zero argument", ExactInt(0), 233},
      {"an argument of 1", one_at_233, 233},
      {"a width beyond the words", wide_half, 2001},
  };
  for (const Case& c : cases) {
    for (const bool cosine : {false, true}) {
      EXPECT_FALSE(qo::words_sin_cos(c.r, c.w, cosine, false, 169).has_value()) << c.what;
    }
  }
}

}  // namespace
