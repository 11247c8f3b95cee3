// The frame the algebra and function procedures share: named inputs keep
// their order and the first unfit one is the one refused, numbers in
// messages read as Python's general format writes them, sorting is stable
// and a check whose result is no real number leaves the answer with a NaN
// residual.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <variant>

#include "helpers/frame.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/format.h"

namespace {

using tessary::proc_finite_inputs;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ProcFrame, NamedValuesKeepTheirOrder) {
  // "sum" comes before "a", so a container that sorted its keys would fail here.
  qo::Value named = tessary::proc_dict({{"sum", qo::value_float(9.0)}, {"a", qo::value_int(1)}});
  EXPECT_EQ(qo::value_repr(named), "{'sum': 9.0, 'a': 1}");
}

TEST(ProcFrame, FiniteInputsRefuseTheFirstUnfitValue) {
  struct Case {
    qo::Value a;
    qo::Value r;
    const char* refusal;  // nullptr: accepted
  };
  // In the third case both values are unfit, and the message must name a, the first. True and the
  // text "0.5" are refused although Python could turn either into a number.
  const Case cases[] = {
      {qo::value_float(6.0), qo::value_float(0.5), nullptr},
      {qo::value_int(6), qo::value_from_int(qo::ExactInt(1) << 100), nullptr},
      {qo::value_float(kNaN), qo::value_float(kInf), "a must be a finite number"},
      {qo::value_float(6.0), qo::value_float(-kInf), "r must be a finite number"},
      {qo::value_bool(true), qo::value_float(0.5), "a must be a finite number"},
      {qo::value_float(1.0), qo::value_from_str("0.5"), "r must be a finite number"},
  };
  for (const Case& c : cases) {
    qo::PyResult checked = proc_finite_inputs({{"a", c.a}, {"r", c.r}});
    // An accepted case stops here, as there is no error to read in a result that holds a value.
    if (c.refusal == nullptr) {
      EXPECT_TRUE(checked.has_value()) << qo::value_repr(c.a) << ", " << qo::value_repr(c.r);
      continue;
    }
    ASSERT_FALSE(checked.has_value()) << c.refusal;
    EXPECT_EQ(checked.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(checked.error().message, c.refusal);
  }
}

// Expected texts from Python's format().
TEST(ProcFrame, NumbersInMessagesUseTheGeneralFormat) {
  struct Case {
    qo::Value x;
    unsigned digits;
    const char* text;
  };
  // The exponent form starts once the decimal exponent reaches the number of digits: with ten
  // digits 1e10 becomes "1e+10", while 123456789, exponent 8, is written out. Small values switch
  // below 1e-4, so 1e-5 gives "1e-05". Trailing zeros are dropped, and fractions and integers are
  // formatted like floats.
  const Case cases[] = {
      {qo::value_float(-1.0), 6, "-1"},
      {qo::value_float(-0.1), 6, "-0.1"},
      {qo::value_float(-1234567.0), 6, "-1.23457e+06"},
      {qo::value_from_rational(qo::ExactRational(-7, 3)), 6, "-2.33333"},
      {qo::value_float(1e-5), 10, "1e-05"},
      {qo::value_float(1e10), 10, "1e+10"},
      {qo::value_float(12345678901.0), 10, "1.23456789e+10"},
      {qo::value_float(123456789.0), 10, "123456789"},
      {qo::value_float(1.0 / 3.0), 10, "0.3333333333"},
      {qo::value_float(2.0 / 3.0), 12, "0.666666666667"},
      {qo::value_float(-0.0), 10, "-0"},
      {qo::value_float(kInf), 10, "inf"},
      {qo::value_int(5), 10, "5"},
  };
  for (const Case& c : cases) {
    auto text = qo::value_format(c.x, "." + std::to_string(c.digits) + "g");
    ASSERT_TRUE(text.has_value()) << c.text;
    EXPECT_EQ(*text, c.text);
  }
  // None has no number format, so it must fail instead of giving a text such as "None".
  EXPECT_FALSE(qo::value_format(qo::value_none(), ".10g").has_value());
}

// The runtime's sorted(), sum() and int() on the values the procedures meet.
TEST(ProcFrame, SortedIsStableSumStartsAtZeroAndIntTruncatesFractions) {
  const qo::Value half = qo::value_from_rational(qo::ExactRational(1, 2));
  const qo::Value one_fraction = qo::value_from_rational(qo::ExactRational(1));
  // 1.0, 1 and Fraction(1, 1) are equal but print differently, so the repr below shows whether
  // they kept the order they had in the list.
  qo::PyResult sorted = qo::builtin_sorted(qo::value_list(
      {qo::value_float(1.0), half, qo::value_int(1), qo::value_float(-0.5), one_fraction, qo::value_int(0)}));
  ASSERT_TRUE(sorted.has_value());
  EXPECT_EQ(qo::value_repr(*sorted), "[-0.5, 0, Fraction(1, 2), 1.0, 1, Fraction(1, 1)]");
  // An integer and a text have no order between them, so sorting reports an error.
  EXPECT_FALSE(qo::builtin_sorted(qo::value_list({qo::value_int(1), qo::value_from_str("a")})).has_value());

  // The kind of the sum follows its terms: 1 + 1/2 stays the exact Fraction(3, 2), adding 0.25
  // makes it the float 1.75, and an empty list gives the integer 0.
  const qo::Value terms[] = {qo::value_int(1), half, qo::value_float(0.25)};
  EXPECT_EQ(qo::value_repr(*qo::builtin_sum(qo::value_list({terms[0], terms[1], terms[2]}))), "1.75");
  EXPECT_EQ(qo::value_repr(*qo::builtin_sum(qo::value_list({terms[0], terms[1]}))), "Fraction(3, 2)");
  EXPECT_EQ(qo::value_repr(*qo::builtin_sum(qo::value_list({}))), "0");

  // -7/2 must give -3, towards zero; rounding down would give -4.
  const std::pair<qo::ExactRational, int64_t> truncations[] = {
      {qo::ExactRational(7, 2), 3}, {qo::ExactRational(-7, 2), -3}, {qo::ExactRational(-6, 3), -2}};
  for (const auto& [q, whole] : truncations) {
    qo::PyResult truncated = qo::builtin_int(qo::value_from_rational(q));
    ASSERT_TRUE(truncated.has_value());
    EXPECT_TRUE(qo::value_eq(*truncated, qo::value_int(whole))) << qo::value_repr(*truncated);
    // In Python's terms 3 equals 3.0, so equality alone would not show that the result is an
    // integer.
    EXPECT_TRUE(truncated->is(qo::Kind::Int));
  }
}

// The check is passed as a plain function of two values, so the result it should return reaches it
// through this variable.
thread_local qo::PyResult fake_residual = qo::value_float(0.0);
qo::PyResult fake_check(const qo::Value&, const qo::Value&) { return fake_residual; }

TEST(ProcFrame, CheckResultThatIsNoRealNumberGivesNaN) {
  // A complex zero counts as no real number even though its imaginary part is 0, and None stands
  // for a check that gave no number.
  for (qo::PyResult check : {qo::PyResult(qo::value_complex(0.0, 0.0)), qo::PyResult(qo::value_none())}) {
    fake_residual = check;
    qo::NativeResult wrapped = tessary::proc_wrap(tessary::proc_dict({{"sum", qo::value_float(9.0)}}), {}, fake_check);
    // get_if gives a null pointer if the wrapping ended in something other than outputs, so the
    // assertion has to come before the residual is read.
    const auto* outputs = std::get_if<qo::NativeOutputs>(&wrapped);
    ASSERT_NE(outputs, nullptr);
    // NaN is not equal even to itself, so an equality test could never pass here.
    EXPECT_TRUE(std::isnan(outputs->residual));
  }
}

}  // namespace
