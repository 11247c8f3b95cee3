// Shared pieces of the arbitrary-precision tests: running at a chosen
// working precision, making Mpf values from decimal text, and comparing an
// Mpf with a reference value to within one unit in its last place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "qo/runtime/mpf.h"

namespace mpf_cases {

// Sets the working precision for one test and restores the old one after.
class AtBits {
 public:
  explicit AtBits(uint64_t bits) { qo::mpf_precision_restore(bits); }

 private:
  qo::MpfPrecisionScope scope_;
};

// The Mpf of a decimal text at the working precision.
inline qo::Value mpf_of(const char* text) {
  auto v = qo::mpf_construct(qo::value_from_str(text));
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : qo::Value();
}

// The exact binary value of `x` in hexadecimal, for a failure message that
// shows every bit.
inline std::string text_of(const qo::MpfNum& x) {
  char* text = nullptr;
  mpfr_asprintf(&text, "%Ra", x.get());
  std::string out(text);
  mpfr_free_str(text);
  return out;
}

inline qo::ScriptError error_of(qo::ErrorKind kind, std::string message = "") { return {kind, std::move(message)}; }

// `v` is an Mpf within one unit in the last place of the decimal
// `expected`, rounded to `bits` bits (a zero keeps the precision it was
// computed at).
inline void expect_mpf_near(const qo::Value& v, const char* expected, uint64_t bits) {
  ASSERT_TRUE(v.is(qo::Kind::Mpf)) << qo::value_repr(v) << " for " << expected;
  const qo::MpfNum& x = qo::value_mpf(v);
  if (mpfr_regular_p(x.get())) {
    EXPECT_EQ(x.precision(), bits) << expected;
  }
  qo::MpfNum reference = qo::mpf_parse_decimal(expected, 600);
  qo::MpfNum gap(600);
  mpfr_sub(gap.get(), x.get(), reference.get(), MPFR_RNDN);
  if (!mpfr_regular_p(x.get())) {
    EXPECT_TRUE(mpfr_zero_p(gap.get())) << expected << " got " << mpfr_get_d(x.get(), MPFR_RNDN);
    return;
  }
  qo::MpfNum ulp(64);
  // A zero has no exponent of its own (MPFR gives a sentinel near LONG_MIN):
  // measure its ulp at the expected value's scale instead.
  const qo::MpfNum& scale = mpfr_regular_p(x.get()) ? x : reference;
  const long exponent = mpfr_regular_p(scale.get()) ? long(mpfr_get_exp(scale.get())) : 0;
  mpfr_set_ui_2exp(ulp.get(), 1, exponent - long(bits), MPFR_RNDN);
  EXPECT_LE(mpfr_cmpabs(gap.get(), ulp.get()), 0) << expected << " got " << mpfr_get_d(x.get(), MPFR_RNDN);
}

}  // namespace mpf_cases
