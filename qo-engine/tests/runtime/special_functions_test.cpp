// The exponential integral, zeta and the incomplete gamma function: values
// against mpmath (mpmath_tables.py), the switch from the series to the
// continued fraction, the special arguments and every refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "mpf_cases.h"
#include "runtime/special_functions.h"

namespace {

using namespace qo;
using mpf_cases::AtBits;
using mpf_cases::error_of;

// Checks mpf_e1, mpf_zeta and mpf_gammainc against reference values, then their special arguments
// and refusals. For mpf_e1 the working precision decides the kind of result, Float at 53 bits and
// Mpf at 301, so its tests set the precision through AtBits before calling. Results in doubles are
// compared exactly where the table allows it and within a few last-place units for zeta; the
// extended ones go through expect_mpf_near. A refusal is compared as a whole error, kind and
// message together.
TEST(E1, FloatsAtOrdinaryPrecisionMatchTheReference) {
  struct Case {
    double x;
    double expected;
  };
  // 19.9 and 20 sit on either side of the change of method. The result for 700, about 1.4e-307, is
  // close to the smallest normal double, so an intermediate factor that underflows would spoil it.
  const Case cases[] = {
      {0.001, 6.331539364136149},    {0.5, 0.5597735947761608},     {1, 0.21938393439552029},
      {1.5, 0.10001958240663265},    {2.75, 0.017978938215454408},  {10, 4.156968929685325e-06},
      {19.9, 1.092215649960176e-10}, {20, 9.835525290649882e-11},   {25, 5.348899755340217e-13},
      {50, 3.783264029550459e-24},   {700, 1.406518766234033e-307},
  };
  AtBits at(53);
  for (const Case& c : cases) {
    PyResult r = mpf_e1(value_float(c.x));
    ASSERT_TRUE(r && r->is(Kind::Float)) << c.x;
    EXPECT_EQ(r->as_f64(), c.expected) << c.x;
  }
}

// 19.9 is the last argument of the series, 20 the first of the continued
// fraction; both stay within one unit at 103 bits.
TEST(E1, MpfAtExtendedPrecision) {
  // Both columns are text because a double would round 0.001 or 19.9 to 53 bits before the call.
  // The references carry about 40 digits, more than the 31 or so that 103 bits can hold.
  struct Case {
    const char* x;
    const char* expected;
  };
  const Case cases[] = {
      {"0.001", "6.331539364136149332002786376386354045849"},
      {"1", "0.2193839343955202736771637754601216490310"},
      {"1.5", "0.1000195824066326519019093399116669782617"},
      {"19.9", "0.0000000001092215649960174348284857106520321905266"},
      {"20", "0.00000000009835525290649881690396987108894776074356"},
      {"37.5", "0.000000000000000001345164720542498374777051940652215922819"},
  };
  AtBits at(103);
  for (const Case& c : cases) {
    PyResult r = mpf_e1(mpf_cases::mpf_of(c.x));
    ASSERT_TRUE(r) << c.x;
    mpf_cases::expect_mpf_near(*r, c.expected, 103);
  }
}

TEST(E1, SpecialArgumentsAndRefusals) {
  {
    // The inner block ends this precision setting before the next one is made.
    AtBits at(53);
    EXPECT_EQ(mpf_e1(value_int(0))->as_f64(), INFINITY);
    EXPECT_EQ(mpf_e1(value_float(INFINITY))->as_f64(), 0.0);
    EXPECT_TRUE(std::isnan(mpf_e1(value_float(NAN))->as_f64()));
  }
  // One bit above the limit of 300. Zero and infinity still get an answer, as Mpf, because their
  // results need no computation; an ordinary argument such as 1 is refused.
  AtBits at(301);
  Value infinite = *mpf_e1(value_float(0.0));
  ASSERT_TRUE(infinite.is(Kind::Mpf));
  EXPECT_TRUE(mpfr_inf_p(value_mpf(infinite).get()));
  Value zero = *mpf_e1(value_float(INFINITY));
  ASSERT_TRUE(zero.is(Kind::Mpf));
  EXPECT_TRUE(mpfr_zero_p(value_mpf(zero).get()));
  // All of these run at 301 bits, yet -1 is refused for its sign, so that check must come before
  // the one on precision. A complex number is a type error even when its imaginary part is 0.
  const std::pair<Value, ScriptError> cases[] = {
      {value_int(1), error_of(ErrorKind::Unsupported, "mpmath.e1 above 300 bits")},
      {value_int(-1), error_of(ErrorKind::Unsupported, "mpmath.e1 of a negative argument (complex)")},
      {value_float(-INFINITY), error_of(ErrorKind::Unsupported, "mpmath.e1 of a negative argument (complex)")},
      {value_from_str("1"), error_of(ErrorKind::Type, "e1 of a non-number")},
      {value_complex(1, 0), error_of(ErrorKind::Type, "e1 of a non-number")},
  };
  for (const auto& [x, error] : cases) {
    PyResult r = mpf_e1(x);
    ASSERT_FALSE(r) << value_repr(x);
    EXPECT_EQ(r.error(), error) << value_repr(x);
  }
}

TEST(Zeta, EulerMaclaurinAgreesWithTheReference) {
  struct Case {
    double s;
    double expected;
  };
  // At 59.5 the exact value exceeds 1 by about 2^-59.5, far less than half the spacing of doubles
  // there, so it rounds to 1.0.
  const Case cases[] = {
      {1.5, 2.612375348685488},  {2, 1.6449340668482264}, {3, 1.2020569031595942},
      {4.5, 1.0547075107614543}, {10, 1.000994575127818}, {59.5, 1.0},
  };
  // The tolerance follows the size of the value: the gap to the next double is 2^-51 at 2.61 and
  // 2^-52 at 1.0, and four such gaps are allowed.
  for (const Case& c : cases) {
    PyResult r = mpf_zeta(c.s);
    ASSERT_TRUE(r && r->is(Kind::Float)) << c.s;
    // Ten correction terms in doubles: within a few units of the last place.
    EXPECT_NEAR(r->as_f64(), c.expected, 4 * (std::nextafter(c.expected, INFINITY) - c.expected)) << c.s;
  }
  // Past 60 only 2^-s and 3^-s remain beside 1.
  EXPECT_EQ(mpf_zeta(61)->as_f64(), (std::pow(2.0, -61.0) + 1.0) + std::pow(3.0, -61.0));
  EXPECT_TRUE(std::isnan(mpf_zeta(NAN)->as_f64()));
  // The pole at exactly 1 has its own error kind, so it must be told apart before the general
  // refusal of s <= 1.
  const std::pair<double, ScriptError> refused[] = {
      {1.0, error_of(ErrorKind::Value, "zeta(1) is a pole")},
      {0.5, error_of(ErrorKind::Unsupported, "mpmath.zeta for s <= 1")},
      {-2.0, error_of(ErrorKind::Unsupported, "mpmath.zeta for s <= 1")},
      {-INFINITY, error_of(ErrorKind::Unsupported, "mpmath.zeta for s <= 1")},
  };
  for (const auto& [s, error] : refused) {
    PyResult r = mpf_zeta(s);
    ASSERT_FALSE(r) << s;
    EXPECT_EQ(r.error(), error) << s;
  }
}

TEST(GammaInc, FullGammaOrOneWhenRegularized) {
  // The full gamma of 5 is 4! = 24; regularized, it is divided by itself and gives 1. The order
  // 0.5 gives the square root of pi.
  EXPECT_EQ(mpf_gammainc(5, false)->as_f64(), 24.0);
  EXPECT_EQ(mpf_gammainc(5, true)->as_f64(), 1.0);
  EXPECT_EQ(mpf_gammainc(0.5, false)->as_f64(), std::sqrt(M_PI));
  // NaN is refused with the orders <= 0, although NaN <= 0 is false, so the check cannot be that
  // comparison alone. At 300 the result would be 299!, beyond the range of a double, and the error
  // is Overflow without a message.
  const std::pair<double, ScriptError> refused[] = {
      {0.0, error_of(ErrorKind::Unsupported, "mpmath.gammainc of an order <= 0")},
      {-1.5, error_of(ErrorKind::Unsupported, "mpmath.gammainc of an order <= 0")},
      {NAN, error_of(ErrorKind::Unsupported, "mpmath.gammainc of an order <= 0")},
      {300.0, error_of(ErrorKind::Overflow)},
  };
  for (const auto& [a, error] : refused) {
    PyResult r = mpf_gammainc(a, false);
    ASSERT_FALSE(r) << a;
    EXPECT_EQ(r.error(), error) << a;
  }
}

}  // namespace
