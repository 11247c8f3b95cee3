// The arbitrary-precision float layer: the working precision and its
// setter, rounding to a precision, conversions from script values and from
// decimal text, mpf(), and the Mpf paths of the operators, conversions and
// comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "mpf_cases.h"
#include "qo/runtime/mpf.h"
#include "qo/base/json.h"
#include "qo/runtime/value_json.h"

namespace {

using namespace qo;
using mpf_cases::AtBits;
using mpf_cases::error_of;
using mpf_cases::mpf_of;

// A number of `bits` bits holding the integer m times 2^e.
MpfNum mpf_from_parts(uint64_t m, long e, uint64_t bits = 64) {
  // The default of 64 bits holds any uint64_t m exactly, so nothing is rounded here; a caller
  // asking for fewer bits than m needs gets the nearest value, ties to even.
  MpfNum x(bits);
  mpfr_set_ui_2exp(x.get(), m, e, MPFR_RNDN);
  return x;
}

TEST(MpfPrecision, StartsAt53OnEveryThreadAndSetDpsReturnsThePrevious) {
  // The lambda writes through a reference and the join comes before the read, so the check sees
  // the new thread's own starting precision, whatever earlier tests left on this one.
  uint64_t on_new_thread = 0;
  std::thread([&] { on_new_thread = mpf_precision(); }).join();
  EXPECT_EQ(on_new_thread, 53u);
  MpfPrecisionScope restore;
  // Pinned to 53 first, since the next call's return value is the precision in force before it,
  // and that must not depend on which test ran earlier.
  mpf_precision_restore(53);
  EXPECT_EQ(mpf_set_dps(value_int(30)), 53u);
  EXPECT_EQ(mpf_precision(), 103u);
  EXPECT_EQ(mpf_set_dps(value_int(15)), 103u);
  EXPECT_EQ(mpf_precision(), 53u);
}

TEST(MpfPrecision, DigitsBecomeBitsHalvesAwayFromZero) {
  struct Case {
    Value dps;
    uint64_t bits;
  };
  // The expected bits fit (dps + 1) · log2(10), rounded to nearest and never below 1: 30 gives 31
  // · 3.3219 = 102.98, so 103, and 16 gives 56.47, so 56. A float loses its fraction first: 2.9
  // counts as 2 and gives 9.97, so 10. -1 gives 0 and is raised to 1, as is NaN.
  const Case cases[] = {
      {value_int(30), 103},   {value_int(15), 53},
      {value_int(16), 56},    {value_int(0), 3},
      {value_int(-1), 1},     {value_int(-7), 1},
      {value_float(2.9), 10}, {value_bool(true), 7},
      {value_float(NAN), 1},  {value_int(1262610), 4194303},
  };
  // Each case overwrites the thread's precision. The scope puts the old one back even when an
  // ASSERT leaves the test early.
  MpfPrecisionScope restore;
  for (const Case& c : cases) {
    ASSERT_TRUE(mpf_set_dps(c.dps)) << value_repr(c.dps);
    EXPECT_EQ(mpf_precision(), c.bits) << value_repr(c.dps);
  }
}

// A precision MPFR could not allocate is refused where it is set, and the
// precision stays what it was; so is a dps that is not a number.
TEST(MpfPrecision, RefusedDigitsLeaveThePrecisionAlone) {
  // 1262611 is one digit more than the largest count accepted in the test above: 1262612 · 3.32193
  // is about 4194306 bits, past the limit of 4194304. Text is refused by its type, although "30"
  // would read as a number.
  const std::pair<Value, ScriptError> cases[] = {
      {value_from_str("30"), error_of(ErrorKind::Type, "a number is required")},
      {value_int(1262611), error_of(ErrorKind::Value, "mpf precision beyond 4194304 bits")},
      {value_float(1e300), error_of(ErrorKind::Value, "mpf precision beyond 4194304 bits")},
      {value_float(INFINITY), error_of(ErrorKind::Value, "mpf precision beyond 4194304 bits")},
  };
  // 103 differs from the starting 53, so a refusal that reset the precision to its default would
  // show up as well as one that stored the bad value.
  AtBits at(103);
  for (const auto& [dps, error] : cases) {
    auto r = mpf_set_dps(dps);
    ASSERT_FALSE(r) << value_repr(dps);
    EXPECT_EQ(r.error(), error) << value_repr(dps);
    EXPECT_EQ(mpf_precision(), 103u);
  }
}

TEST(MpfResult, FloatUpTo53BitsMpfFrom54) {
  // Held at 200 bits, well above both precisions below, so mpf_result has to round in each case
  // rather than pass the number through.
  MpfNum third(200);
  mpfr_set_ui(third.get(), 1, MPFR_RNDN);
  mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
  {
    // The inner block ends this precision before the next one is set, so the two scopes do not
    // overlap.
    AtBits at(53);
    Value v = mpf_result(third);
    ASSERT_TRUE(v.is(Kind::Float));
    EXPECT_EQ(v.as_f64(), 1.0 / 3.0);
  }
  AtBits at(54);
  Value v = mpf_result(third);
  ASSERT_TRUE(v.is(Kind::Mpf));
  EXPECT_EQ(value_mpf(v).precision(), 54u);
}

TEST(MpfRounding, TiesGoToEvenAndCarriesGrowTheExponent) {
  struct Case {
    uint64_t mantissa;
    uint64_t bits;
    uint64_t expected;
  };
  // With 3 bits kept, 9 lies midway between 8 (100) and 10 (101) in steps of 2 and goes to 8; 11
  // lies between 10 (101) and 12 (110) and goes to 12. 19 is in steps of 4, nearer 20 than 16. 15
  // is midway between 14 and 16, and the carry leaves a single bit.
  const Case cases[] = {
      {0b1001, 3, 0b1000},    // exactly half, kept part even: stays
      {0b1011, 3, 0b1100},    // exactly half, kept part odd: up
      {0b10011, 3, 0b10100},  // above half: up
      {0b1111, 3, 0b10000},   // all ones: a single top bit, one place higher
      {0b1101, 64, 0b1101},   // as many bits as it has: unchanged
  };
  for (const Case& c : cases) {
    MpfNum rounded = mpf_round_to_prec(mpf_from_parts(c.mantissa, 0), c.bits);
    EXPECT_EQ(mpfr_cmp_ui(rounded.get(), c.expected), 0) << c.mantissa;
  }
}

TEST(MpfRounding, ACarryPastTheLargestExponentIsAnInfinityOfTheSameSign) {
  for (int sign : {1, -1}) {
    MpfNum all_ones(8);
    // 255 · 2^(emax−8) is 0.11111111 in binary times 2^emax, so it already has the largest
    // exponent. Rounding eight ones to 4 bits carries to 2^emax, whose exponent in MPFR's
    // convention would be emax + 1.
    mpfr_set_ui_2exp(all_ones.get(), 255, mpfr_get_emax() - 8, MPFR_RNDN);
    if (sign < 0) mpfr_neg(all_ones.get(), all_ones.get(), MPFR_RNDN);
    MpfNum rounded = mpf_round_to_prec(all_ones, 4);
    EXPECT_TRUE(mpfr_inf_p(rounded.get()));
    EXPECT_EQ(mpfr_sgn(rounded.get()), sign);
  }
}

TEST(MpfFromValue, RealKindsConvertOthersDoNot) {
  AtBits at(103);
  MpfNum wide(192);
  mpfr_const_pi(wide.get(), MPFR_RNDN);
  // A value that is already an Mpf keeps its own 192 bits; it is not cut to the working 103.
  auto kept = mpf_from_value(value_from_mpf(wide));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->precision(), 192u);
  EXPECT_TRUE(mpfr_equal_p(kept->get(), wide.get()));

  // A rational has no binary form of its own, so it is rounded at the working precision. Equality
  // with MPFR's correctly rounded quotient demands one rounding to nearest, not a detour through a
  // double.
  auto third = mpf_from_value(value_from_rational(ExactRational(1, 3)));
  ASSERT_TRUE(third);
  MpfNum expected(103);
  mpfr_set_ui(expected.get(), 1, MPFR_RNDN);
  mpfr_div_ui(expected.get(), expected.get(), 3, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(third->get(), expected.get()));

  // The magnitude of the smallest int64_t, 2^63, does not fit in int64_t, so a conversion that
  // negated first would overflow. As a power of two it is exact at any precision.
  auto smallest = mpf_from_value(value_int(std::numeric_limits<int64_t>::min()));
  ASSERT_TRUE(smallest);
  EXPECT_EQ(mpfr_get_si(smallest->get(), MPFR_RNDN), std::numeric_limits<int64_t>::min());

  // The sign of a float's negative zero is dropped in the conversion.
  auto negative_zero = mpf_from_value(value_float(-0.0));
  ASSERT_TRUE(negative_zero);
  EXPECT_FALSE(mpfr_signbit(negative_zero->get()));

  // A complex number is refused even with a zero imaginary part, and text is refused here although
  // mpf_construct reads it.
  for (const Value& v : {value_complex(1, 0), value_from_str("1"), value_none(), value_list({})}) {
    EXPECT_FALSE(mpf_from_value(v)) << value_repr(v);
  }
}

TEST(MpfConstruct, ReadsDecimalTextAtTheWorkingPrecision) {
  AtBits at(103);
  // Blanks around the number are skipped. 2.5 is exact in binary, so the comparison needs no
  // tolerance.
  Value half = mpf_of("  2.5\t");
  ASSERT_TRUE(half.is(Kind::Mpf));
  EXPECT_EQ(mpfr_cmp_d(value_mpf(half).get(), 2.5), 0);
  // One tenth as a decimal, not the double nearest to it.
  Value tenth = mpf_of("0.1");
  EXPECT_FALSE(value_eq(tenth, value_float(0.1)));
  // Rounded back to 53 bits, the longer tenth lands on the same double as the literal, so the two
  // differ only below a double's last place.
  EXPECT_EQ(*value_to_float(tenth), 0.1);
  for (const char* text : {"inf", "-INF", "5.", ".5", "1e-5", "-1E+5"}) {
    EXPECT_TRUE(mpf_of(text).is(Kind::Mpf)) << text;
  }
  EXPECT_TRUE(mpfr_inf_p(value_mpf(mpf_of("-INF")).get()));
  auto from_int = mpf_construct(value_int(7));
  ASSERT_TRUE(from_int);
  EXPECT_EQ(value_repr(*from_int), "mpf('7.0')");
}

TEST(MpfConstruct, RefusesWhatIsNotANumber) {
  // Infinity is accepted as text, but "nan" is not, nor are the hexadecimal and underscore forms.
  // A value of the wrong kind is a Type error, bad text a Value error that quotes the text.
  const std::pair<Value, ScriptError> cases[] = {
      {value_from_str("nan"), error_of(ErrorKind::Value, "cannot create mpf from 'nan'")},
      {value_from_str("abc"), error_of(ErrorKind::Value, "cannot create mpf from 'abc'")},
      {value_from_str("0x10"), error_of(ErrorKind::Value, "cannot create mpf from '0x10'")},
      {value_from_str("1_0"), error_of(ErrorKind::Value, "cannot create mpf from '1_0'")},
      {value_from_str("."), error_of(ErrorKind::Value, "cannot create mpf from '.'")},
      {value_from_str("1e"), error_of(ErrorKind::Value, "cannot create mpf from '1e'")},
      {value_from_str(""), error_of(ErrorKind::Value, "cannot create mpf from ''")},
      {value_none(), error_of(ErrorKind::Type, "cannot create mpf from this value")},
      {value_complex(1, 2), error_of(ErrorKind::Type, "cannot create mpf from this value")},
      // Beyond MPFR's exponent range: an overflow, not an infinity.
      {value_from_str("1e9999999999"), error_of(ErrorKind::Overflow)},
  };
  AtBits at(103);
  for (const auto& [x, error] : cases) {
    auto r = mpf_construct(x);
    ASSERT_FALSE(r) << value_repr(x);
    EXPECT_EQ(r.error(), error) << value_repr(x);
  }
}

TEST(MpfValue, TextTruthJsonAndDoubles) {
  AtBits at(103);
  // The quotient carries 103 bits, yet the repr, the JSON and the complex conversion below show
  // the 16 digits of the nearest double: the further bits do not reach the text.
  Value third = *value_truediv(mpf_of("1"), value_int(3));
  EXPECT_EQ(value_repr(third), "mpf('0.3333333333333333')");
  EXPECT_EQ(value_str(third), "mpf('0.3333333333333333')");
  EXPECT_EQ(value_type_name(third), "mpf");
  EXPECT_EQ(json_write(value_to_json(third)), "0.3333333333333333");
  EXPECT_FALSE(value_truthy(mpf_of("0")));
  EXPECT_FALSE(value_truthy(mpf_of("-0")));
  EXPECT_TRUE(value_truthy(mpf_of("inf")));
  EXPECT_EQ(*value_to_complex(third), std::make_pair(1.0 / 3.0, 0.0));
  // A negative zero comes out as +0.0.
  EXPECT_FALSE(std::signbit(*value_to_float(mpf_of("-0"))));
}

// Near a tie between two doubles, where the words below the top one
// decide: 1 + 2^−53 ± what lies further down, at several widths and both
// signs, against MPFR's own rounding to a double.
TEST(MpfToDouble, TiesAndWhatLiesBelowThemRoundAsMpfrRounds) {
  struct Case {
    const char* what;
    long below;  // a further 2^below, or 0 for none
    int sign;    // of that further part
    uint64_t bits;
  };
  const Case cases[] = {
      {"an exact tie rounds to even", 0, 1, 200},           {"just above the tie in the top word", -60, 1, 200},
      {"just above the tie in a lower word", -150, 1, 200}, {"just below the tie in a lower word", -150, -1, 200},
      {"above the tie in the last word", -190, 1, 200},     {"a tie in a one-word number", 0, 1, 64},
      {"above the tie in the second word", -100, 1, 128},
  };
  // Each case runs with both parities and both signs. An exact tie goes down to 1 when odd is 0
  // and up to 1 + 2^−51 when odd is 1, so neither truncating nor always rounding up could pass.
  for (const Case& c : cases) {
    for (const int odd : {0, 1}) {
      for (const int sign : {1, -1}) {
        // 1 + odd·2^−52 + 2^−53: halfway between two doubles, the lower
        // even when odd is 0.
        MpfNum x(c.bits);
        mpfr_set_ui(x.get(), 1, MPFR_RNDN);
        // (2·odd + 1) · 2^−53 is odd·2^−52 + 2^−53 in one term, 3 · 2^−53 when odd is 1.
        mpfr_add(x.get(), x.get(), mpf_from_parts(uint64_t(odd) * 2 + 1, -53).get(), MPFR_RNDN);
        if (c.below != 0) {
          MpfNum further = mpf_from_parts(1, c.below);
          if (c.sign < 0) mpfr_neg(further.get(), further.get(), MPFR_RNDN);
          // The chosen widths hold the lowest bit, 2^−190 at 200 bits for instance, so this
          // addition is exact and the tie is really broken. With 2^−150 taken away and odd 1, the
          // result must drop to 1 + 2^−52, where the bare tie would go up.
          mpfr_add(x.get(), x.get(), further.get(), MPFR_RNDN);
        }
        // Negated last, so that c.sign keeps its meaning relative to the magnitude: above or below
        // the tie, not towards plus or minus infinity.
        if (sign < 0) mpfr_neg(x.get(), x.get(), MPFR_RNDN);
        EXPECT_EQ(mpf_to_f64(x), mpfr_get_d(x.get(), MPFR_RNDN)) << c.what << ", odd " << odd << ", sign " << sign;
      }
    }
  }
}

TEST(MpfArithmetic, ResultsFollowTheWorkingPrecision) {
  AtBits at(103);
  Value sum = *value_add(mpf_of("0.1"), value_int(1));
  mpf_cases::expect_mpf_near(sum, "1.1", 103);
  // One third is rounded to 103 bits before it is multiplied, so the product is checked to within
  // one unit in the last place rather than for equality with 1.
  Value product = *value_mul(value_from_rational(ExactRational(1, 3)), mpf_of("3"));
  mpf_cases::expect_mpf_near(product, "1", 103);
  Value difference = *value_sub(value_float(0.5), mpf_of("0.25"));
  mpf_cases::expect_mpf_near(difference, "0.25", 103);
  Value negated = *value_neg(mpf_of("2.5"));
  mpf_cases::expect_mpf_near(negated, "-2.5", 103);
  // An Mpf beside a Complex is met in doubles.
  Value mixed = *value_add(mpf_of("0.5"), value_complex(1, 1));
  ASSERT_TRUE(mixed.is(Kind::Complex));
  EXPECT_EQ(mixed.re(), 1.5);
  // Made at 103 bits, combined at 53: a Float.
  Value kept = mpf_of("0.1");
  // Changed in the middle of the test on purpose; the scope inside `at` still restores the
  // precision from before the test.
  mpf_precision_restore(53);
  Value at_53 = *value_add(kept, value_int(1));
  ASSERT_TRUE(at_53.is(Kind::Float));
  EXPECT_EQ(at_53.as_f64(), 1.1);
  // Negation rounds to the working precision too, so its result changes kind just as a sum does.
  EXPECT_TRUE(value_neg(kept)->is(Kind::Float));
}

TEST(MpfArithmetic, FailuresNameTheOperator) {
  AtBits at(103);
  const Value x = mpf_of("2");
  struct Case {
    PyResult result;
    ScriptError error;
  };
  // The results are computed while this table is built, so `at` and x must come first. 1e300000000
  // needs about 997 million bits of exponent and fits MPFR's default range of about 2^30, but its
  // square does not. A zero divisor is refused whether it is an int or a negative zero.
  const Case cases[] = {
      {value_add(x, value_from_str("a")), error_of(ErrorKind::Type, "unsupported operand type(s) for +")},
      {value_sub(value_none(), x), error_of(ErrorKind::Type, "unsupported operand type(s) for -")},
      {value_mul(x, value_list({})), error_of(ErrorKind::Type, "unsupported operand type(s) for *")},
      {value_truediv(x, value_from_str("a")), error_of(ErrorKind::Type, "unsupported operand type(s) for /")},
      {value_pow(x, value_none()), error_of(ErrorKind::Type, "unsupported operand type(s) for **")},
      {value_truediv(x, value_int(0)), error_of(ErrorKind::ZeroDivision)},
      {value_truediv(x, mpf_of("-0")), error_of(ErrorKind::ZeroDivision)},
      {value_mul(mpf_of("1e300000000"), mpf_of("1e300000000")), error_of(ErrorKind::Overflow)},
      {value_pow(mpf_of("10"), value_int(999999999)), error_of(ErrorKind::Overflow)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.result) << value_repr(*c.result);
    EXPECT_EQ(c.result.error(), c.error);
  }
  // Division by NaN is no failure: it succeeds and yields NaN.
  EXPECT_TRUE(std::isnan(*value_to_float(*value_truediv(x, value_float(NAN)))));
}

TEST(MpfPower, WholeExponentsSquareOthersNeedAPositiveBase) {
  struct Case {
    Value base;
    Value exponent;
    const char* expected;
  };
  AtBits at(103);
  const Case cases[] = {
      {mpf_of("2"), value_int(10), "1024"},
      {mpf_of("2"), value_int(-2), "0.25"},
      {mpf_of("-2"), value_int(3), "-8"},
      {mpf_of("-2"), mpf_of("-3"), "-0.125"},
      {value_int(2), mpf_of("0.5"), "1.414213562373095048801688724209698078570"},
      {mpf_of("0"), mpf_of("inf"), "0"},
      {mpf_of("0"), mpf_of("2.5"), "0"},
      {mpf_of("0"), value_int(0), "1"},
  };
  // A whole exponent given as an Mpf, as in (-2) ** -3, is accepted with a negative base. Where
  // the result is zero, expect_mpf_near asks for an exact match and skips the precision check.
  for (const Case& c : cases) mpf_cases::expect_mpf_near(*value_pow(c.base, c.exponent), c.expected, 103);
  // Zero to the power NaN is 0 here, unlike C's pow, which gives NaN.
  EXPECT_TRUE(value_eq(*value_pow(mpf_of("0"), value_float(NAN)), value_int(0)));

  // A zero base with a negative exponent, -inf included, is a division by zero. A negative base
  // with a fractional exponent would have a complex result, and is refused even when the base is
  // -inf.
  const std::pair<PyResult, ScriptError> refused[] = {
      {value_pow(mpf_of("0"), value_int(-1)), error_of(ErrorKind::ZeroDivision)},
      {value_pow(mpf_of("0"), mpf_of("-inf")), error_of(ErrorKind::ZeroDivision)},
      {value_pow(mpf_of("0"), mpf_of("-0.5")), error_of(ErrorKind::ZeroDivision)},
      {value_pow(mpf_of("-8"), value_float(1.0 / 3.0)),
       error_of(ErrorKind::Unsupported, "a complex power (mpc) of a negative mpf")},
      {value_pow(mpf_of("-inf"), mpf_of("0.5")),
       error_of(ErrorKind::Unsupported, "a complex power (mpc) of a negative mpf")},
  };
  for (const auto& [result, error] : refused) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), error);
  }
  // A Complex operand takes the complex power in doubles.
  Value z = *value_pow(mpf_of("2"), value_complex(2, 0));
  ASSERT_TRUE(z.is(Kind::Complex));
  EXPECT_EQ(z.re(), 4.0);
}

// < compares the arbitrary-precision values, <= their nearest doubles.
TEST(MpfOrder, LessComparesExactlyLessOrEqualInDoubles) {
  AtBits at(103);
  const Value decimal_tenth = mpf_of("0.1");
  const Value double_tenth = value_float(0.1);
  EXPECT_FALSE(value_eq(decimal_tenth, double_tenth));
  // The double 0.1 is slightly above one tenth, about 0.1000000000000000055, and at 103 bits the
  // decimal value stays below it.
  EXPECT_TRUE(*value_lt(decimal_tenth, double_tenth));
  // True although the left side is the larger: both round to the same double. So <= is not the
  // negation of a swapped <, and value_cmp sides with < in calling this pair Less.
  EXPECT_TRUE(*value_le(double_tenth, decimal_tenth));
  EXPECT_EQ(*value_cmp(decimal_tenth, double_tenth), Ordering::Less);
  EXPECT_TRUE(value_eq(mpf_of("1"), value_int(1)));
  EXPECT_TRUE(value_eq(value_int(1), mpf_of("1")));
  // Unlike an int, a Complex with no imaginary part does not equal an Mpf of the same value.
  EXPECT_FALSE(value_eq(mpf_of("1"), value_complex(1, 0)));
  // 2^70 is past int64_t, so this takes the big-integer path; a single significant bit keeps it
  // exact at 103 bits.
  Value big = value_from_int(ExactInt(1) << 70);
  EXPECT_EQ(*value_cmp(big, mpf_of("1180591620717411303424")), Ordering::Equal);
  EXPECT_TRUE(*value_le(big, mpf_of("1180591620717411303424")));
  // NaN and values that are not numbers: false for <, an error elsewhere.
  const Value nan = *value_truediv(mpf_of("0"), value_float(NAN));
  EXPECT_FALSE(*value_lt(nan, value_int(1)));
  EXPECT_FALSE(*value_lt(mpf_of("1"), value_from_str("a")));
  // value_cmp has to name an ordering, and neither NaN nor text has one, so both fail with the
  // same error.
  for (const auto& result : {value_cmp(mpf_of("1"), value_from_str("a")), value_cmp(nan, value_int(1))}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), error_of(ErrorKind::Unsupported, "nan or not a number"));
  }
  // Here <= parts from < once more: against text, < answers false while <= fails.
  auto le = value_le(mpf_of("1"), value_from_str("a"));
  ASSERT_FALSE(le);
  EXPECT_EQ(le.error(), error_of(ErrorKind::Unsupported, "nan or not a number"));
}

}  // namespace
