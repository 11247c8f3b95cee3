// The builtins on single values: len, abs, int, float, min and max, the
// identity test, the number attributes and the call of a function value,
// each kind's row and each failure text.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "base/decimal_text_cases.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/mpf.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

// One row: a single argument and the text that outcome() must give for it. A value is expected as
// its repr and a failure as the text of err(), so both sorts of row fit in one table and compare
// as plain strings.
struct Case {
  Value x;
  std::string expected;
};

// Any builtin of the signature PyResult(const Value&) can be driven by a table. EXPECT_EQ rather
// than ASSERT_EQ lets the remaining rows run after a mismatch, and the streamed call, such as
// abs(-3), tells which row failed.
void expect_cases(PyResult (*builtin)(const Value&), const char* name, const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(outcome(builtin(c.x)), c.expected) << name << "(" << value_repr(c.x) << ")";
}

// These names live in the namespace, so inside it nan means this constant and hides a C function
// nan that <cmath> may declare at global scope.
const double inf = HUGE_VAL;
const double nan = std::nan("");

// Text is measured in code points, not bytes: "héllo" takes 6 bytes in UTF-8 but has length 5. A
// dict counts its keys, so two pairs give 2. Numbers and None are refused with the same Type
// error.
TEST(Len, CountsCodePointsAndItems) {
  expect_cases(builtin_len, "len",
               {
                   {str("héllo"), "5"},
                   {str(""), "0"},
                   {ints({1, 2}), "2"},
                   {tuple({value_int(1)}), "1"},
                   {dict({{str("a"), value_int(1)}, {str("b"), value_int(2)}}), "2"},
                   {set({value_int(1)}), "1"},
                   {value_int(5), err(ErrorKind::Type, "object has no len()")},
                   {value_none(), err(ErrorKind::Type, "object has no len()")},
               });
}

// A complex argument is the exception that yields a Float: 3+4i gives 5.0. An infinite part
// outweighs a nan in the other. The extreme rows rule out a plain sqrt(re*re + im*im): the squares
// of 3e-320 and 4e-320 underflow to zero, and those of 1e308 overflow although the modulus
// 1.414e308 fits. At 1.5e308 the modulus itself, about 2.12e308, exceeds the largest double and
// becomes an Overflow error.
TEST(Abs, KeepsTheKindOfItsNumber) {
  expect_cases(builtin_abs, "abs",
               {
                   {value_bool(true), "1"},
                   {value_int(-3), "3"},
                   {value_int(INT64_MIN), "9223372036854775808"},
                   {big("-1180591620717411303424"), "1180591620717411303424"},
                   {value_float(-0.0), "0.0"},
                   {value_float(-inf), "inf"},
                   {value_float(nan), "nan"},
                   {frac(-3, 4), "Fraction(3, 4)"},
                   {value_complex(3, 4), "5.0"},
                   {value_complex(inf, nan), "inf"},
                   {value_complex(nan, -inf), "inf"},
                   {value_complex(nan, 1), "nan"},
                   {value_complex(1e308, 1e308), "1.4142135623730951e+308"},
                   {value_complex(1.5e308, 1.5e308), err(ErrorKind::Overflow)},
                   {value_complex(3e-320, 4e-320), "5e-320"},
                   {str("1"), err(ErrorKind::Type, "unsupported operand for abs")},
                   {value_none(), err(ErrorKind::Type, "unsupported operand for abs")},
               });
  // The repr of an integer doesn't show its kind, so the kind is checked apart. The magnitude of
  // INT64_MIN is 2^63, one more than INT64_MAX, and must widen to BigInt; a bool must come back as
  // an Int.
  EXPECT_TRUE(builtin_abs(value_int(INT64_MIN))->is(Kind::BigInt));
  EXPECT_TRUE(builtin_abs(value_bool(false))->is(Kind::Int));
}

// The negative rows separate truncation from floor: -7/2 is -3.5 and must give -3, where floor
// would give -4. NaN and infinity fail with different error kinds, and a complex number is refused
// even when its imaginary part is zero.
TEST(Int, TruncatesNumbersTowardZero) {
  expect_cases(builtin_int, "int",
               {
                   {value_bool(true), "1"},
                   {value_float(2.9), "2"},
                   {value_float(-2.9), "-2"},
                   {value_float(1e20), "100000000000000000000"},
                   {value_float(-0.5), "0"},
                   {value_float(nan), err(ErrorKind::Value, "cannot convert float NaN to integer")},
                   {value_float(-inf), err(ErrorKind::Overflow)},
                   {frac(-7, 2), "-3"},
                   {frac(7, 2), "3"},
                   {value_complex(1, 0), err(ErrorKind::Type, "unsupported operand for int")},
                   {ints({}), err(ErrorKind::Type, "unsupported operand for int")},
                   {value_none(), err(ErrorKind::Type, "unsupported operand for int")},
               });
  // 1e20 lies beyond the int64 range, which ends near 9.22e18, so the result has to be a BigInt.
  EXPECT_TRUE(builtin_int(value_float(1e20))->is(Kind::BigInt));
}

// Surrounding whitespace is dropped, including the ideographic space U+3000, and leading zeros are
// accepted. An underscore must stand between two digits, so "1_000" reads but "_1", "1_" and
// "1__0" don't. One sign at most is allowed, and a base prefix is no part of a base ten text.
TEST(Int, ReadsBaseTenTexts) {
  // Rows append the repr of the text as it was passed in, before trimming: " 12 a" is quoted with
  // its leading space.
  const std::string invalid = "invalid literal for int() with base 10: ";
  expect_cases(builtin_int, "int",
               {
                   {str(" -1_000 "), "-1000"},
                   {str("+7"), "7"},
                   {str("007"), "7"},
                   {str("\u3000\t42\n"), "42"},
                   {str("99999999999999999999"), "99999999999999999999"},
                   {str("1__0"), err(ErrorKind::Value, invalid + "'1__0'")},
                   {str("_1"), err(ErrorKind::Value, invalid + "'_1'")},
                   {str("1_"), err(ErrorKind::Value, invalid + "'1_'")},
                   {str("-"), err(ErrorKind::Value, invalid + "'-'")},
                   {str(""), err(ErrorKind::Value, invalid + "''")},
                   {str(" "), err(ErrorKind::Value, invalid + "' '")},
                   {str("+-1"), err(ErrorKind::Value, invalid + "'+-1'")},
                   {str("1.5"), err(ErrorKind::Value, invalid + "'1.5'")},
                   {str("0x10"), err(ErrorKind::Value, invalid + "'0x10'")},
                   {str("٣"), err(ErrorKind::Value, invalid + "'٣'")},
                   {str(" 12 a"), err(ErrorKind::Value, invalid + "' 12 a'")},
               });
}

// int() of the texts every decimal reader is held to, as Python reads them.
TEST(Int, ReadsTheSharedDecimalTextsAsPythonDoes) {
  for (const test::DecimalTextCase& c : test::decimal_text_cases) {
    PyResult n = builtin_int(str(c.text));
    // The shared table marks a rejected text with the word "refused" in place of a message, so the
    // error is mapped to that word before comparing.
    std::string got = n ? value_repr(*n) : "refused";
    EXPECT_EQ(got, c.as_int) << "int('" << c.text << "')";
    if (!n) {
      // With the message dropped, the kind is still checked: a text refused for another reason,
      // such as a Type error, would otherwise pass.
      EXPECT_EQ(n.error().kind, ErrorKind::Value) << c.text;
    }
  }
}

// The limit is inclusive: 4300 digits are read and 4301 are refused. The sign isn't counted, since
// "-" followed by 4301 digits is reported as 4301.
TEST(Int, ReadsAtMost4300Digits) {
  std::string digits(4300, '7');
  auto read = builtin_int(str(digits));
  ASSERT_TRUE(read);
  EXPECT_EQ(exact_bit_length(read->big()), 14284u);  // int("7" * 4300).bit_length()
  EXPECT_EQ(outcome(builtin_int(str("-" + digits + "1"))),
            err(ErrorKind::Value,
                "Exceeds the limit (4300 digits) for integer string conversion: value has 4301 digits; use "
                "sys.set_int_max_str_digits() to increase the limit"));
}

// An Mpf keeps its digits through abs, which is exact, and comes back as a
// Float at double precision; int() reads it through a double.
TEST(AbsInt, ArbitraryPrecision) {
  {
    MpfPrecisionScope scope;
    ASSERT_TRUE(mpf_set_dps(value_int(30)));
    Value x = *mpf_construct(str("-1.333333333333333333333333333333"));
    auto magnitude = builtin_abs(x);
    ASSERT_TRUE(magnitude && magnitude->is(Kind::Mpf));
    // Thirty decimal digits need about 30 × 3.32 = 99.7 bits, so 103 bits hold them with a few to
    // spare.
    EXPECT_EQ(value_mpf(*magnitude).precision(), 103u);
    // Comparing with the exact negation shows that abs flips the sign without rounding a digit.
    EXPECT_TRUE(value_eq(*magnitude, *value_neg(x)));
    EXPECT_EQ(outcome(builtin_int(x)), "-1");
    Value minus_inf = *mpf_construct(str("-inf"));
    EXPECT_EQ(outcome(builtin_abs(minus_inf)), "mpf('inf')");
    EXPECT_EQ(outcome(builtin_int(minus_inf)), err(ErrorKind::Overflow));
    // The same x now gives a Float: the kind of the result follows the precision in force at the
    // call, not the one x was built with.
    mpf_precision_restore(53);
    EXPECT_EQ(outcome(builtin_abs(x)), "1.3333333333333333");
  }
}

TEST(Float, ConvertsNumbersAndReadsTexts) {
  expect_cases(builtin_float, "float",
               {
                   {value_bool(true), "1.0"},
                   {value_int(3), "3.0"},
                   {frac(1, 3), "0.3333333333333333"},
                   {big("1180591620717411303424"), "1.1805916207174113e+21"},
                   {str(" 1_0.5 "), "10.5"},
                   {str("-Infinity"), "-inf"},
                   {str("nAn"), "nan"},
                   {str(".5"), "0.5"},
                   {str("1e400"), "inf"},
                   {str("1__0"), err(ErrorKind::Value, "could not convert string to float: '1__0'")},
                   {str(""), err(ErrorKind::Value, "could not convert string to float: ''")},
                   {value_complex(1, 0), err(ErrorKind::Type, "a number is required")},
                   {value_none(), err(ErrorKind::Type, "a number is required")},
               });
  // The number has 401 digits, within the 4300 that int() reads, but is far beyond the largest
  // double. Converting the integer is an Overflow error, whereas the text "1e400" above reads as
  // inf.
  std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(outcome(builtin_float(builtin_int(str(huge)).value())), err(ErrorKind::Overflow));
}

// Equal values of different kinds show which one was kept: max(1, 1.0) gives 1 and min(1.0, 1)
// gives 1.0. Comparisons with nan are false, so whichever argument comes first stays.
TEST(MinMax, FirstOfTheEqualWinsAndEachComparisonCounts) {
  // A single entry in args is the iterable to search, hence the error for a lone 5; two or more
  // entries are compared with each other.
  struct MinMaxCase {
    std::vector<Value> args;
    bool is_max;
    std::string expected;
  };
  const std::string empty = err(ErrorKind::Value, "min() arg is an empty sequence");
  const MinMaxCase cases[] = {
      {{value_int(1), value_float(1.0)}, true, "1"},
      {{value_float(1.0), value_int(1)}, false, "1.0"},
      {{ints({3, 9, 2, 9})}, true, "9"},
      {{ints({3, 9, 2})}, false, "2"},
      {{str("bca")}, true, "'c'"},
      {{ints({})}, true, empty},
      {{ints({})}, false, empty},
      {{value_int(5)}, false, err(ErrorKind::Type, "object is not iterable")},
      {{value_int(1), str("a")}, true, err(ErrorKind::Type, "'<' not supported")},
      {{value_float(nan), value_float(1.0)}, true, "nan"},
      {{value_float(1.0), value_float(nan)}, true, "1.0"},
  };
  for (const MinMaxCase& c : cases) {
    EXPECT_EQ(outcome(builtin_min_max(c.args, c.is_max)), c.expected) << value_repr(c.args[0]);
  }
  // Five items take four comparisons, each costing one budget step. The difference is taken
  // because the counter already holds the steps of earlier work.
  uint64_t before = budget_steps();
  ASSERT_TRUE(builtin_max({ints({4, 1, 7, 7, 2})}));
  EXPECT_EQ(budget_steps() - before, 4u);
}

TEST(MinMax, StopsAtTheWorkLimit) {
  // Two more steps are allowed where four are needed, so the search is cut off midway and reports
  // the work limit instead of a partial minimum.
  budget_set_limit(budget_steps() + 2);
  EXPECT_EQ(outcome(builtin_min({ints({4, 1, 7, 7, 2})})), err(ErrorKind::Unsupported, "work limit"));
  // The budget outlives this test, so both the limit and the exceeded mark are reset; otherwise
  // later tests in the same process could start out over their limit.
  budget_set_limit(UINT64_MAX);
  budget_clear_exceeded();
}

TEST(Is, SharesPayloadsOrSmallInts) {
  Value xs = ints({1});
  Value text = str("a");
  Value f = value_float(1.5);
  EXPECT_TRUE(value_is(value_none(), value_none()));
  EXPECT_TRUE(value_is(value_bool(true), value_bool(true)));
  // As in CPython, integers from -5 to 256 are identical whenever they are equal. Both ends are
  // tested with their outer neighbours, -6 and 257, which are not.
  EXPECT_TRUE(value_is(value_int(256), value_int(256)));
  EXPECT_TRUE(value_is(value_int(-5), value_int(-5)));
  EXPECT_FALSE(value_is(value_int(257), value_int(257)));
  EXPECT_FALSE(value_is(value_int(-6), value_int(-6)));
  EXPECT_FALSE(value_is(value_int(1), value_bool(true)));
  // Copying a Value shares its list, so the copy is identical, while a second list with equal
  // items is not.
  EXPECT_TRUE(value_is(xs, Value(xs)));
  EXPECT_FALSE(value_is(xs, ints({1})));
  EXPECT_TRUE(value_is(text, Value(text)));
  // A Float isn't identical even to itself, as it is neither a small integer nor a holder of a
  // shared payload.
  EXPECT_FALSE(value_is(f, f));
  EXPECT_FALSE(value_is(big("1180591620717411303424"), big("1180591620717411303424")));
}

TEST(Attributes, ReadTheNumberParts) {
  // Builds the expected refusal for one attribute name, which the message quotes.
  auto no = [](const char* name) {
    return err(ErrorKind::Type, std::string("object has no attribute '") + name + "'");
  };
  expect_cases(attr_real, "real",
               {
                   {value_bool(true), "1"},
                   {value_int(-2), "-2"},
                   {value_float(2.5), "2.5"},
                   {value_complex(1, 2), "1.0"},
                   {big("1180591620717411303424"), "1180591620717411303424"},
                   {frac(1, 2), no("real")},
                   {str("a"), no("real")},
               });
  expect_cases(attr_imag, "imag",
               {
                   {value_bool(true), "0"},
                   {value_int(-2), "0"},
                   {value_float(2.5), "0.0"},
                   {value_complex(1, 2), "2.0"},
                   {frac(1, 2), no("imag")},
                   {value_none(), no("imag")},
               });
  // Fractions are reduced with the sign on the numerator: -6/4 becomes -3/2, so the numerator is
  // -3 here and the denominator 2 below. Integers and bools act as fractions over 1.
  expect_cases(attr_numerator, "numerator",
               {
                   {value_bool(true), "1"},
                   {value_int(-2), "-2"},
                   {frac(-6, 4), "-3"},
                   {value_float(2.5), no("numerator")},
                   {value_complex(1, 2), no("numerator")},
               });
  expect_cases(attr_denominator, "denominator",
               {
                   {value_bool(false), "1"},
                   {value_int(-2), "1"},
                   {frac(-6, 4), "2"},
                   {value_float(2.5), no("denominator")},
               });
  EXPECT_TRUE(attr_real(value_bool(true))->is(Kind::Int));
}

TEST(Call, OnlyFunctionsAreCallable) {
  // The callable receives its arguments as a span and reads args[0] unchecked, so it must be
  // called with at least one.
  Value twice = value_function([](std::span<const Value> args) { return value_mul(args[0], value_int(2)); });
  Value seven = value_int(7);
  // The span views seven directly without copying it, so the variable has to outlive the call.
  EXPECT_EQ(outcome(value_call(twice, std::span<const Value>(&seven, 1))), "14");
  EXPECT_EQ(outcome(value_call(seven, {})), err(ErrorKind::Type, "object is not callable"));
}

}  // namespace
}  // namespace qo
