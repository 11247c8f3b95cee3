// Floor division, modulo, power and the two bit operations: Python's
// results and errors, the 64-bit edge that must not trap, and the size
// limits that refuse huge exact powers before computing them.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/operations.h"
#include "qo/runtime/divmod.h"

namespace qo {
namespace {

// Parses base-10 text so that a test can hold integers no C++ literal can. Every argument passed
// in these tests lies outside int64 range, such as 2^64 or -10^20, so the big-integer paths are
// exercised.
Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
// Builds an exact fraction; d must not be zero. A denominator of 1 is still a fraction operand: 2
// ** frac(-1, 1) is expected to give Fraction(1, 2), where 2 ** -2 with an integer exponent gives
// the float 0.25.
Value frac(long n, long d) {
  ExactRational q(n, d);
  // GMP does not reduce a rational built from two integers, yet its arithmetic and comparisons
  // require lowest terms and a positive denominator. frac(2, 4), for instance, has to become 1/2
  // before use.
  q.canonicalize();
  return value_from_rational(q);
}

using BinaryOp = PyResult (*)(const Value&, const Value&);

struct Case {
  // The label shown on failure. A leading minus belongs to the base and ^ means a power, so "-1 **
  // 2^40" stands for (-1) ** (2 to the 40th), which is 1; typed into Python as it reads, it would
  // mean something else.
  const char* what;
  BinaryOp op;
  Value a;
  Value b;
  // Checked apart from the text because Int and BigInt print alike. It pins that results within 64
  // bits come back as Int even from big operands, as with -10^20 % 7, and that 2 ** 64 becomes a
  // BigInt.
  Kind kind;
  // Comparing text rather than numbers tells -0.0 from 0.0, which compare equal, and lets a
  // rounded float be checked to its last printed digit.
  const char* repr;
};

// Expected texts are CPython's repr of the same operation.
TEST(FloorDivisionAndPower, FollowPython) {
  // Quotients round down and a remainder takes the divisor's sign: -7 // 2 is -4, so -7 % 2 is -7
  // + 8 = 1. The same holds for fractions: -7/2 divided by 2/3 is -5.25, which floors to -6,
  // leaving -7/2 + 4 = 1/2. With an infinite divisor, -5.0 floors to -1.0 and its remainder is
  // inf. Bases 0, 1 and -1 stay small at any exponent, so 0 ** 2^70 and -1 ** (2^70 + 1) must
  // succeed where 2 ** 2^70 is refused.
  const Case cases[] = {
      {"7 // 2", value_floordiv, value_int(7), value_int(2), Kind::Int, "3"},
      {"-7 // 2", value_floordiv, value_int(-7), value_int(2), Kind::Int, "-4"},
      {"7 // -2", value_floordiv, value_int(7), value_int(-2), Kind::Int, "-4"},
      {"-7 // -2", value_floordiv, value_int(-7), value_int(-2), Kind::Int, "3"},
      {"7 % -2", value_mod, value_int(7), value_int(-2), Kind::Int, "-1"},
      {"-7 % 2", value_mod, value_int(-7), value_int(2), Kind::Int, "1"},
      {"-2^63 // -1", value_floordiv, value_int(INT64_MIN), value_int(-1), Kind::BigInt, "9223372036854775808"},
      {"-2^63 % -1", value_mod, value_int(INT64_MIN), value_int(-1), Kind::Int, "0"},
      {"True // True", value_floordiv, value_bool(true), value_bool(true), Kind::Int, "1"},
      {"10^20 // 7", value_floordiv, big("100000000000000000000"), value_int(7), Kind::BigInt, "14285714285714285714"},
      {"-10^20 % 7", value_mod, big("-100000000000000000000"), value_int(7), Kind::Int, "5"},
      {"7.5 // 2", value_floordiv, value_float(7.5), value_int(2), Kind::Float, "3.0"},
      {"-7.5 % 2", value_mod, value_float(-7.5), value_int(2), Kind::Float, "0.5"},
      {"-0.0 // 1.0", value_floordiv, value_float(-0.0), value_float(1.0), Kind::Float, "-0.0"},
      {"1.0 % -1.0", value_mod, value_float(1.0), value_float(-1.0), Kind::Float, "-0.0"},
      {"5.0 % inf", value_mod, value_float(5.0), value_float(INFINITY), Kind::Float, "5.0"},
      {"-5.0 % inf", value_mod, value_float(-5.0), value_float(INFINITY), Kind::Float, "inf"},
      {"-5.0 // inf", value_floordiv, value_float(-5.0), value_float(INFINITY), Kind::Float, "-1.0"},
      {"7/2 // 1", value_floordiv, frac(7, 2), value_int(1), Kind::Int, "3"},
      {"7/2 % 1", value_mod, frac(7, 2), value_int(1), Kind::Fraction, "Fraction(1, 2)"},
      {"-7/2 % 2/3", value_mod, frac(-7, 2), frac(2, 3), Kind::Fraction, "Fraction(1, 2)"},
      {"7/2 // 0.5", value_floordiv, frac(7, 2), value_float(0.5), Kind::Float, "7.0"},
      {"2 ** 10", value_pow, value_int(2), value_int(10), Kind::Int, "1024"},
      {"2 ** 64", value_pow, value_int(2), value_int(64), Kind::BigInt, "18446744073709551616"},
      {"-3 ** 41", value_pow, value_int(-3), value_int(41), Kind::BigInt, "-36472996377170786403"},
      {"2 ** -2", value_pow, value_int(2), value_int(-2), Kind::Float, "0.25"},
      {"3 ** -1", value_pow, value_int(3), value_int(-1), Kind::Float, "0.3333333333333333"},
      {"0 ** 0", value_pow, value_int(0), value_int(0), Kind::Int, "1"},
      {"-1 ** 2^40", value_pow, value_int(-1), value_int(int64_t(1) << 40), Kind::Int, "1"},
      {"-1 ** 2^70+1", value_pow, value_int(-1), big("1180591620717411303425"), Kind::Int, "-1"},
      {"0 ** 2^70", value_pow, value_int(0), big("1180591620717411303424"), Kind::Int, "0"},
      {"2^64 ** 0", value_pow, big("18446744073709551616"), value_int(0), Kind::Int, "1"},
      {"2^64 ** -1", value_pow, big("18446744073709551616"), value_int(-1), Kind::Float, "5.421010862427522e-20"},
      {"2/3 ** -2", value_pow, frac(2, 3), value_int(-2), Kind::Fraction, "Fraction(9, 4)"},
      {"2 ** Fraction(-1)", value_pow, value_int(2), frac(-1, 1), Kind::Fraction, "Fraction(1, 2)"},
      {"2 ** Fraction(3)", value_pow, value_int(2), frac(3, 1), Kind::Int, "8"},
      {"1/4 ** 1/2", value_pow, frac(1, 4), frac(1, 2), Kind::Float, "0.5"},
      {"0.5 ** Fraction(2)", value_pow, value_float(0.5), frac(2, 1), Kind::Float, "0.25"},
      {"-8.0 ** (1/3)", value_pow, value_float(-8.0), value_float(1.0 / 3.0), Kind::Complex,
       "(1.0000000000000002+1.7320508075688772j)"},
      {"-2 ** 0.5", value_pow, value_int(-2), value_float(0.5), Kind::Complex, "(8.659560562354934e-17+1.4142135623730951j)"},
      {"-8.0 ** 3.0", value_pow, value_float(-8.0), value_float(3.0), Kind::Float, "-512.0"},
      {"1.5 ** 2.5", value_pow, value_float(1.5), value_float(2.5), Kind::Float, "2.7556759606310752"},
      {"nan ** 0", value_pow, value_float(NAN), value_int(0), Kind::Float, "1.0"},
      {"1.0 ** nan", value_pow, value_float(1.0), value_float(NAN), Kind::Float, "1.0"},
      {"inf ** 2", value_pow, value_float(INFINITY), value_int(2), Kind::Float, "inf"},
      {"-inf ** 0.5", value_pow, value_float(-INFINITY), value_float(0.5), Kind::Float, "inf"},
      {"-inf ** -2.5", value_pow, value_float(-INFINITY), value_float(-2.5), Kind::Float, "0.0"},
      {"-inf ** 3", value_pow, value_float(-INFINITY), value_int(3), Kind::Float, "-inf"},
      {"(1+1j) ** 2", value_pow, value_complex(1, 1), value_int(2), Kind::Complex, "2j"},
      {"(1+2j) ** -3", value_pow, value_complex(1, 2), value_int(-3), Kind::Complex, "(-0.08800000000000001+0.016j)"},
      {"(2+3j) ** 0.5", value_pow, value_complex(2, 3), value_float(0.5), Kind::Complex,
       "(1.6741492280355401+0.895977476129838j)"},
      {"(0.5+0.5j) ** (1+1j)", value_pow, value_complex(0.5, 0.5), value_complex(1, 1), Kind::Complex,
       "(0.29185037937930736+0.13697862691506055j)"},
      {"0j ** 0", value_pow, value_complex(0, 0), value_int(0), Kind::Complex, "(1+0j)"},
  };
  for (const Case& c : cases) {
    auto r = c.op(c.a, c.b);
    // Stops the whole test at the first failed operation, since the checks below read the result;
    // those use EXPECT, so one wrong answer does not hide the rest.
    ASSERT_TRUE(r.has_value()) << c.what << ": " << error_debug_text(r.error());
    EXPECT_EQ(r->kind(), c.kind) << c.what;
    EXPECT_EQ(value_repr(*r), c.repr) << c.what;
  }
}

TEST(FloorDivisionAndPower, FailWithTheErrorOfTheirKind) {
  struct ErrorCase {
    const char* what;
    BinaryOp op;
    Value a;
    Value b;
    ScriptError error;
  };
  const ScriptError zero{ErrorKind::ZeroDivision, ""};
  const ScriptError overflow{ErrorKind::Overflow, ""};
  // The refusal shared by the integer powers that would grow too large, including an integral
  // Fraction exponent such as 2 ** Fraction(2^70).
  const ScriptError beyond{ErrorKind::Unsupported, "an integer beyond 64 bits"};
  // A false bool divides as zero does, and so does -0.0. The limit on a fraction's exponent
  // applies to its magnitude, so both 100001 and -100001 are refused. Overflow is for results or
  // operands outside the double range: 1e200j squared would need 1e400, and 2^1100 cannot be
  // turned into a double for its reciprocal.
  const ErrorCase cases[] = {
      {"7 // 0", value_floordiv, value_int(7), value_int(0), zero},
      {"7 % 0", value_mod, value_int(7), value_bool(false), zero},
      {"5.0 % -0.0", value_mod, value_float(5.0), value_float(-0.0), zero},
      {"big // 0", value_floordiv, big("100000000000000000000"), value_int(0), zero},
      {"1/2 % 0", value_mod, frac(1, 2), value_int(0), zero},
      {"1j // 1", value_floordiv, value_complex(0, 1), value_int(1), {ErrorKind::Type, "unsupported operand for //"}},
      {"'a' % 1", value_mod, value_from_str("a"), value_int(1), {ErrorKind::Type, "unsupported operand for %"}},
      {"0 ** -1", value_pow, value_int(0), value_int(-1), zero},
      {"0.0 ** -1.0", value_pow, value_float(0.0), value_float(-1.0), zero},
      {"Fraction(0) ** -1", value_pow, frac(0, 1), value_int(-1), zero},
      {"0j ** (-1+0j)", value_pow, value_complex(0, 0), value_complex(-1, 0), zero},
      {"0j ** -1.5", value_pow, value_complex(0, 0), value_float(-1.5), zero},
      {"2 ** 2^32", value_pow, value_int(2), value_int(int64_t(1) << 32), beyond},
      {"2 ** 2^70", value_pow, value_int(2), big("1180591620717411303424"), beyond},
      {"2 ** 4194305", value_pow, value_int(2), value_int(4194305), beyond},
      {"10 ** 1398102", value_pow, value_int(10), value_int(1398102), beyond},
      {"1/2 ** 100001", value_pow, frac(1, 2), value_int(100001), {ErrorKind::Unsupported, "an exact power beyond 100000"}},
      {"1/2 ** -100001", value_pow, frac(1, 2), value_int(-100001), {ErrorKind::Unsupported, "an exact power beyond 100000"}},
      {"2 ** Fraction(2^70)", value_pow, value_int(2), value_from_rational(ExactRational(ExactInt(1) << 70)), beyond},
      {"10.0 ** 400", value_pow, value_float(10.0), value_int(400), overflow},
      {"1e200j ** 2", value_pow, value_complex(0, 1e200), value_int(2), overflow},
      {"huge big ** -1", value_pow, value_from_int(ExactInt(1) << 1100), value_int(-1), overflow},
      {"[] ** 2", value_pow, value_list({}), value_int(2), {ErrorKind::Type, "unsupported operand for **"}},
      {"'a' ** 1/2", value_pow, value_from_str("a"), frac(1, 2), {ErrorKind::Type, "unsupported operand for **"}},
  };
  for (const ErrorCase& c : cases) {
    auto r = c.op(c.a, c.b);
    // The streamed text is evaluated only when the assertion fails, which is when r holds a value,
    // so reading *r there is valid.
    ASSERT_FALSE(r.has_value()) << c.what << " gave " << value_repr(*r);
    EXPECT_EQ(r.error(), c.error) << c.what;
  }
}

// Probes the largest exponents still accepted; the error table above holds the next ones up,
// 4194305 for base 2 and 1398102 for base 10.
TEST(ExactPowers, StopAtTheIntegerLimitBeforeComputing) {
  auto widest = value_pow(value_int(2), value_int(4194304));
  ASSERT_TRUE(widest.has_value());
  // 2 ** 4194304 is a one followed by 4194304 zero bits, hence one bit more than the exponent.
  EXPECT_EQ(exact_bit_length(widest->big()), 4194305u);
  // The edge for base 10 fits counting 3 whole bits per factor: 3 · 1398101 = 4194303 is within
  // 4194304, while 3 · 1398102 = 4194306 is not. The true result has about 4.64 million bits, so
  // the limit is not one on the exact length of the answer.
  auto tens = value_pow(value_int(10), value_int(1398101));
  ASSERT_TRUE(tens.has_value());
  EXPECT_EQ(tens->kind(), Kind::BigInt);
  // A permitted exponent on a huge fraction would still need gigabytes.
  ExactRational huge(ExactInt(1) << 100000, ExactInt(3));
  // The numerator alone would be 2 to the 10^10, about 1.25 GB. The base needs no canonicalize, as
  // 3 shares no factor with a power of two.
  auto refused = rat_pow_checked(huge, 100000);
  ASSERT_FALSE(refused.has_value());
  // This message, not the one about an exact power beyond 100000, shows that the size of the
  // result caused the refusal: an exponent of exactly 100000 passes the exponent limit.
  EXPECT_EQ(refused.error().message, "an integer beyond 64 bits");
}

// Both operations take one operand, the other being fixed at 1, and follow two's complement for
// negatives: -3 ends in the bits 101, so its parity is 1 where C++ gives -3 % 2 as -1, and halving
// it floors -1.5 to -2.
TEST(BitOperations, TestParityAndHalveTowardNegativeInfinity) {
  struct BitCase {
    PyResult (*op)(const Value&);
    Value x;
    int64_t expected;
  };
  // The last two shifts start from big integers and land inside int64: 2^63 halves to 2^62, and
  // -2^64 halves to exactly INT64_MIN, so the result has to be narrowed to Int.
  const BitCase cases[] = {
      {value_and_one, value_int(5), 1},
      {value_and_one, value_int(-3), 1},
      {value_and_one, value_bool(true), 1},
      {value_and_one, value_from_int(ExactInt(1) << 70), 0},
      {value_and_one, value_from_int((ExactInt(1) << 70) + 1), 1},
      {value_rshift_one, value_int(7), 3},
      {value_rshift_one, value_int(-1), -1},
      {value_rshift_one, value_int(-3), -2},
      {value_rshift_one, value_bool(true), 0},
      {value_rshift_one, value_from_int(ExactInt(1) << 63), INT64_C(4611686018427387904)},
      {value_rshift_one, value_from_int(-(ExactInt(1) << 64)), INT64_MIN},
  };
  for (const BitCase& c : cases) {
    auto r = c.op(c.x);
    ASSERT_TRUE(r.has_value());
    // The kind is settled before as_i64 reads the number, and a BigInt result fails here even if
    // its value were right.
    ASSERT_EQ(r->kind(), Kind::Int) << value_repr(c.x);
    EXPECT_EQ(r->as_i64(), c.expected) << value_repr(c.x);
  }
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(value_and_one(value_float(1.0)).error(), (ScriptError{ErrorKind::Type, "unsupported operand for &"}));
  EXPECT_EQ(value_rshift_one(value_float(1.0)).error(), (ScriptError{ErrorKind::Type, "unsupported operand for >>"}));
}

// These operations must leave the step meter untouched, so a script's count does not depend on
// them.
TEST(FloorDivisionAndPower, CountNoWorkSteps) {
  uint64_t s0 = budget_steps();
  // Setting the limit to the count already reached leaves no allowance for further steps. The
  // count is read first because it need not be zero when this test starts.
  budget_set_limit(s0);
  // EXPECT rather than ASSERT matters from here on: an early return would skip the last line and
  // leave the tight limit in force for later tests.
  EXPECT_TRUE(value_floordiv(value_int(7), value_int(2)).has_value());
  EXPECT_TRUE(value_mod(value_int(7), value_int(2)).has_value());
  EXPECT_TRUE(value_pow(value_int(7), value_int(2)).has_value());
  // A complex power to a negative integer divides, but not through `/`.
  EXPECT_TRUE(value_pow(value_complex(1, 2), value_int(-3)).has_value());
  EXPECT_EQ(budget_steps(), s0);
  EXPECT_FALSE(budget_exceeded());
  // Lifts the limit again, since the meter outlives this test.
  budget_set_limit(UINT64_MAX);
}

}  // namespace
}  // namespace qo
