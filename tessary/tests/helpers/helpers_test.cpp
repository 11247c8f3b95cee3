// The helpers every procedure shares: the finite-number check, the exact
// fraction of a decimal text, the relative residuals and the split of an
// exact value. Expected values were taken from Python's fractions and
// float arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "helpers/helpers.h"
#include "qo/runtime/round.h"

namespace {

using namespace tessary;

// Pins the shared helpers with small inputs and the exact text of each outcome. Results go through
// shown, so one string comparison covers the value, its type and, on failure, the kind of error.
// The helpers are called one at a time and share no state here, so the tests may run in any order.
qo::Value str(const char* text) { return qo::value_from_str(text); }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The outcome as one text: the repr of the value, or the error's debug text.
std::string shown(const qo::PyResult& result) {
  // The repr keeps types apart, 12.0 from 12 and Fraction(7, 1) from 7, and the debug text puts
  // the kind of error before its message.
  return result ? qo::value_repr(*result) : qo::error_debug_text(result.error());
}

TEST(Helpers, NumberInputNamesTheFirstEntryThatIsNotAFiniteNumber) {
  struct Case {
    qo::Value named;
    const char* result;
  };
  // Entries are tried in the order of the dict: with old as NaN and new as True, both are unfit
  // and old is named. Success gives None. Integers have no size limit here, as 2^100 passes, but a
  // bool, a fraction, or a complex number with no imaginary part is refused, finite or not.
  const Case cases[] = {
      {qo::value_dict({{str("part"), qo::value_float(12)}, {str("whole"), qo::value_float(80)}}), "None"},
      {qo::value_dict({{str("n"), qo::value_int(3)}, {str("m"), qo::value_from_int(qo::ExactInt(1) << 100)}}), "None"},
      {qo::value_dict({{str("part"), qo::value_float(12)}, {str("whole"), qo::value_float(kInf)}}),
       "Value(\"whole must be a finite number\")"},
      {qo::value_dict({{str("old"), qo::value_float(kNaN)}, {str("new"), qo::value_bool(true)}}),
       "Value(\"old must be a finite number\")"},
      {qo::value_dict({{str("flag"), qo::value_bool(false)}}), "Value(\"flag must be a finite number\")"},
      {qo::value_dict({{str("q"), qo::value_from_rational(qo::ExactRational(1, 2))}}),
       "Value(\"q must be a finite number\")"},
      {qo::value_dict({{str("x"), str("12")}}), "Value(\"x must be a finite number\")"},
      {qo::value_dict({{str("z"), qo::value_complex(1, 0)}}), "Value(\"z must be a finite number\")"},
      {qo::value_dict({{str("y"), qo::value_none()}}), "Value(\"y must be a finite number\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(proc_number_input(c.named)), c.result) << qo::value_repr(c.named);
}

TEST(Helpers, ExactFractionIsTheValueOfTheShortestDecimalText) {
  struct Case {
    qo::Value x;
    const char* result;
  };
  // The decimal text decides, not the binary value: 0.1 gives 1/10, although the double lies
  // slightly above it. Exponents in the text are read, so 1e-07 becomes 1/10000000. The sign of
  // -0.0 is lost, since a fraction has one zero. Infinity and NaN have texts that are no fraction,
  // and the error quotes them.
  const Case cases[] = {
      {qo::value_float(0.1), "Fraction(1, 10)"},
      {qo::value_float(1e-07), "Fraction(1, 10000000)"},
      {qo::value_float(2.5), "Fraction(5, 2)"},
      {qo::value_float(-0.75), "Fraction(-3, 4)"},
      {qo::value_float(1e16), "Fraction(10000000000000000, 1)"},
      {qo::value_float(-0.0), "Fraction(0, 1)"},
      {qo::value_int(7), "Fraction(7, 1)"},
      {qo::value_float(kInf), "Value(\"Invalid literal for Fraction: 'inf'\")"},
      {qo::value_float(kNaN), "Value(\"Invalid literal for Fraction: 'nan'\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(proc_exact_fraction(c.x)), c.result) << qo::value_repr(c.x);
}

TEST(Helpers, RelativeResidualScalesByTheLargerModulusAndOne) {
  struct Case {
    qo::Value a;
    qo::Value b;
    const char* result;
  };
  // The result is |a - b| / max(|a|, |b|, 1). For 100 and 101 that is 1/101 = 0.00990…; for 0 and
  // 1e-12 the floor of one keeps the tiny gap tiny instead of making it 1. For 3+4i and 0 the
  // modulus 5 is both gap and scale. An infinite operand leaves infinity over infinity, hence nan.
  const Case cases[] = {
      {qo::value_int(2), qo::value_int(2), "0.0"},
      {qo::value_int(0), qo::value_float(1e-12), "1e-12"},
      {qo::value_int(100), qo::value_int(101), "0.009900990099009901"},
      {qo::value_complex(3, 4), qo::value_int(0), "1.0"},
      {qo::value_from_rational(qo::ExactRational(1, 2)), qo::value_bool(true), "0.5"},
      {qo::value_float(kNaN), qo::value_float(1), "nan"},
      {qo::value_float(kInf), qo::value_float(1), "nan"},
      {str("1"), qo::value_int(1), "Type(\"unsupported operand for complex\")"},
      {qo::value_int(1), qo::value_none(), "Type(\"unsupported operand for complex\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(proc_relative_residual(c.a, c.b)), c.result) << qo::value_repr(c.a) << " " << qo::value_repr(c.b);
  }
}

// Against the target alone: a value far larger than its target is measured
// by the target's scale, not its own.
TEST(Helpers, RelativeGapScalesByTheTargetAlone) {
  // |200 - 100| / 100 = 1.0, where scaling by the larger of the two would give 0.5.
  EXPECT_EQ(shown(proc_relative_gap(qo::value_float(200), qo::value_float(100))), "1.0");
  EXPECT_EQ(shown(proc_relative_gap(qo::value_float(100), qo::value_float(200))), "0.5");
  // With a target of 0 the gap is divided by one, not by zero.
  EXPECT_EQ(shown(proc_relative_gap(qo::value_float(0.5), qo::value_float(0))), "0.5");
}

TEST(Helpers, ExactValuePartsSplitAFractionOnly) {
  EXPECT_EQ(shown(proc_exact_value_parts(qo::value_from_rational(qo::ExactRational(7, 2)))),
            "{'value': 3.5, 'numerator': 7.0, 'denominator': 2.0}");
  // The type decides, not the value: 0.25 equals 1/4 exactly but is a float, so it gets no
  // numerator or denominator.
  EXPECT_EQ(shown(proc_exact_value_parts(qo::value_float(0.25))), "{'value': 0.25}");
  EXPECT_EQ(shown(proc_exact_value_parts(qo::value_int(-4))), "{'value': -4.0}");
  // Past 2^53 the parts are rounded to doubles as the value is.
  const qo::ExactInt past_53 = (qo::ExactInt(1) << 53) + 1;
  // 2^53 + 1 lies midway between two doubles and goes to the even one, 9007199254740992. Its half,
  // 4503599627370496.5, is a tie as well and loses the .5. The numerator is odd, so the fraction
  // does not reduce and the denominator stays 2.
  EXPECT_EQ(shown(proc_exact_value_parts(qo::value_from_rational(qo::ExactRational(past_53, 2)))),
            "{'value': 4503599627370496.0, 'numerator': 9007199254740992.0, 'denominator': 2.0}");
}

// A whole number keeps every digit: a Float up to 2^53, the exact integer
// past it, however an Int and a Float compare.
TEST(Helpers, WholeOutputIsAFloatOnlyWhileTheDoubleHoldsIt) {
  // The shift needs a 64-bit operand; with a plain 32-bit int, shifting by 53 would be undefined.
  const int64_t two_53 = int64_t{1} << 53;
  struct Case {
    qo::Value n;
    const char* shown;
  };
  // The bound is on size, in both directions from zero. 2^53 + 2 would fit a double exactly and
  // still stays an integer.
  const Case cases[] = {
      {qo::value_int(two_53), "9007199254740992.0"},   {qo::value_int(-two_53), "-9007199254740992.0"},
      {qo::value_int(two_53 + 1), "9007199254740993"}, {qo::value_int(-two_53 - 1), "-9007199254740993"},
      {qo::value_int(two_53 + 2), "9007199254740994"}, {qo::value_int(12), "12.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(proc_whole_output(c.n)), c.shown);
}

// An exact result rounds once; one that underflows or lies past the doubles
// is refused in words.
TEST(Helpers, RoundExactRefusesWhatLeavesTheDoubles) {
  // 2^-1100 lies below the smallest positive double, 2^-1074, and 2^1100 above the largest, just
  // under 2^1024, so neither has a usable nearest double.
  const qo::Value tiny = qo::value_from_rational(qo::ExactRational(1, qo::ExactInt(1) << 1100));
  const qo::Value huge = qo::value_from_int(qo::ExactInt(1) << 1100);
  EXPECT_EQ(shown(proc_round_exact(qo::value_from_rational(qo::ExactRational(1, 3)), "x")), "0.3333333333333333");
  EXPECT_EQ(shown(proc_round_exact(tiny, "x")),
            "Value(\"with these inputs, x comes out smaller than the smallest number this program can represent "
            "(about 1e-308): it is effectively zero\")");
  EXPECT_EQ(shown(proc_round_exact(huge, "x")),
            "Value(\"with these inputs, x comes out larger than the largest number this program can represent "
            "(about 1e308)\")");
  // Zero itself is no underflow: only a result that is not zero but would round to it is refused.
  EXPECT_EQ(shown(proc_round_exact(qo::value_int(0), "x")), "0.0");
}

// p × q ÷ d with the product first, as written, unless only the product
// overflows.
TEST(Helpers, ProductOverDividesFirstOnlyWhereTheProductOverflows) {
  // 0.1 * 3 is 0.30000000000000004 in doubles, and dividing by 10 carries that error into the last
  // digits. The expected text therefore fixes the order of the two steps.
  EXPECT_EQ(shown(proc_product_over(qo::value_float(0.1), qo::value_float(3), qo::value_float(10))),
            "0.030000000000000006");
  // 1e308 * 80 would be infinite, but dividing first gives 1e306 * 80 = 8e+307.
  EXPECT_EQ(shown(proc_product_over(qo::value_float(1e308), qo::value_float(80), qo::value_float(100))), "8e+307");
  // The true result, 1e318, is past the doubles in either order, and it comes back as the value
  // inf, not as an error.
  EXPECT_EQ(shown(proc_product_over(qo::value_float(1e308), qo::value_float(1e10), qo::value_float(1))), "inf");
}

TEST(Helpers, SubscriptFindsAStrKeyOrFailsWithAKeyError) {
  // The second key is the integer 1, so that looking up the text "1" below shows that keys of
  // different types do not match.
  qo::Value dict = qo::value_dict({{str("part"), qo::value_float(12)}, {qo::value_int(1), str("one")}});
  EXPECT_EQ(shown(proc_subscript(dict, "part")), "12.0");
  EXPECT_EQ(shown(proc_subscript(dict, "whole")), "Key(\"'whole'\")");
  EXPECT_EQ(shown(proc_subscript(dict, "1")), "Key(\"'1'\")");
}

TEST(Helpers, NumeratorAndDenominatorOfIntsAndFractions) {
  const qo::Value seven_halves = qo::value_from_rational(qo::ExactRational(-7, 2));
  struct Case {
    qo::PyResult result;
    const char* shown;
  };
  // The sign belongs to the numerator, so the denominator of -7/2 is 2. An integer counts as a
  // fraction over 1, and the parts are integers, shown without ".0".
  const Case cases[] = {
      {proc_numerator(seven_halves), "-7"},
      {proc_denominator(seven_halves), "2"},
      {proc_numerator(qo::value_int(5)), "5"},
      {proc_denominator(qo::value_int(5)), "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.result), c.shown);
}

// round(x, n) rounds the double's exact binary value: 2.675 lies below the
// half, 0.125 is an exact tie and goes to the even digit.
TEST(Helpers, RoundTakesTheExactValueOfTheDouble) {
  struct Case {
    qo::PyResult result;
    const char* shown;
  };
  // 0.375 is an exact tie like 0.125 but goes up to 0.38, since 8 is the even digit. A float stays
  // a float even with no digits kept (-2.0), and a negative value that rounds away keeps its sign
  // as -0.0. Values too coarse for nine decimals, such as 1e22, come back unchanged, and an
  // integer stays an integer.
  const Case cases[] = {
      {qo::value_round(qo::value_float(2.675), 2), "2.67"},
      {qo::value_round(qo::value_float(0.125), 2), "0.12"},
      {qo::value_round(qo::value_float(0.375), 2), "0.38"},
      {qo::value_round(qo::value_float(-2.5), 0), "-2.0"},
      {qo::value_round(qo::value_float(143.23944878270578), 9), "143.239448783"},
      {qo::value_round(qo::value_float(-1e-13), 9), "-0.0"},
      {qo::value_round(qo::value_float(1e22), 9), "1e+22"},
      {qo::value_round(qo::value_float(kInf), 9), "inf"},
      {qo::value_round(qo::value_int(7), 9), "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.result), c.shown);
}

}  // namespace
