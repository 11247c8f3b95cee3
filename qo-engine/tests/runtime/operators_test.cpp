// The arithmetic operators: the number ladder from 64-bit integers through
// exact integers, complex numbers, fractions and doubles; sequence
// repetition and concatenation; set difference; unary minus; work steps.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/operations.h"

namespace qo {
namespace {

// Takes decimal text, so that numbers beyond 64 bits can be written out.
Value big(const char* digits) { return value_from_int(ExactInt(digits, 10)); }
// The constructor does not reduce its arguments, and rational arithmetic expects lowest terms with
// a positive denominator; canonicalize sees to both, so frac(2, 4) is 1/2. d must not be 0.
Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}
Value str(const char* s) { return value_from_str(s); }
// Builds a List of Ints; ints({}) is the empty list.
Value ints(std::initializer_list<int64_t> xs) {
  std::vector<Value> items;
  for (int64_t x : xs) items.push_back(value_int(x));
  return value_list(std::move(items));
}

using BinaryOp = PyResult (*)(const Value&, const Value&);

// One operator call that must succeed. The label in what serves the failure messages and takes no
// part in the check.
struct Case {
  const char* what;
  BinaryOp op;
  Value a;
  Value b;
  Kind kind;
  const char* repr;
};

// Each result is checked by kind and by repr, so 2.0 and 2 differ.
TEST(Arithmetic, ResultsFollowTheNumberLadder) {
  // Integers move between Int and BigInt by size in both directions: INT64_MAX + 1 grows, and 2^64
  // - (2^64 - 1) shrinks back to the Int 1. A Fraction stays one even when whole, so 1/2 * 2 is
  // Fraction(1, 1), but turns into a Float or Complex beside one. Int division gives a Float even
  // for 6 / 3. A repeat count of zero or less gives an empty sequence, and empty text may be
  // repeated any number of times. Differences drop duplicates by equality and keep the first, so
  // [1, 1.0, True] - [] is {1}.
  const Case cases[] = {
      {"max + 1", value_add, value_int(INT64_MAX), value_int(1), Kind::BigInt, "9223372036854775808"},
      {"min - 1", value_sub, value_int(INT64_MIN), value_int(1), Kind::BigInt, "-9223372036854775809"},
      {"2^62 * 4", value_mul, value_int(int64_t(1) << 62), value_int(4), Kind::BigInt, "18446744073709551616"},
      {"big - big into range", value_sub, big("18446744073709551616"), big("18446744073709551615"), Kind::Int, "1"},
      {"big + int", value_add, big("-9223372036854775809"), value_int(1), Kind::Int, "-9223372036854775808"},
      {"True + True", value_add, value_bool(true), value_bool(true), Kind::Int, "2"},
      {"True * 2.5", value_mul, value_bool(true), value_float(2.5), Kind::Float, "2.5"},
      {"7 / 2", value_truediv, value_int(7), value_int(2), Kind::Float, "3.5"},
      {"6 / 3", value_truediv, value_int(6), value_int(3), Kind::Float, "2.0"},
      {"1.0 / nan", value_truediv, value_float(1.0), value_float(NAN), Kind::Float, "nan"},
      {"10^30 / 3", value_truediv, big("1000000000000000000000000000000"), value_int(3), Kind::Float,
       "3.333333333333333e+29"},
      {"(2^64+1) / 3", value_truediv, big("18446744073709551617"), value_int(3), Kind::Float, "6.148914691236517e+18"},
      {"1/3 + 1", value_add, frac(1, 3), value_int(1), Kind::Fraction, "Fraction(4, 3)"},
      {"1/3 + 0.5", value_add, frac(1, 3), value_float(0.5), Kind::Float, "0.8333333333333333"},
      {"1/2 * 2", value_mul, frac(1, 2), value_int(2), Kind::Fraction, "Fraction(1, 1)"},
      {"1 / (1/2)", value_truediv, value_int(1), frac(1, 2), Kind::Fraction, "Fraction(2, 1)"},
      {"(1/2) / big", value_truediv, frac(1, 2), big("18446744073709551616"), Kind::Fraction,
       "Fraction(1, 36893488147419103232)"},
      {"(1+1j) / 2j", value_truediv, value_complex(1, 1), value_complex(0, 2), Kind::Complex, "(0.5-0.5j)"},
      {"(1.5+2j) / (0.25-3j)", value_truediv, value_complex(1.5, 2), value_complex(0.25, -3), Kind::Complex,
       "(-0.6206896551724138+0.5517241379310345j)"},
      {"(1+2j) * (3-4j)", value_mul, value_complex(1, 2), value_complex(3, -4), Kind::Complex, "(11+2j)"},
      {"1/2 + 1j", value_add, frac(1, 2), value_complex(0, 1), Kind::Complex, "(0.5+1j)"},
      {"int - complex", value_sub, value_int(1), value_complex(1, 1), Kind::Complex, "-1j"},
      {"ab * 3", value_mul, str("ab"), value_int(3), Kind::Str, "'ababab'"},
      {"3 * ab", value_mul, value_int(3), str("ab"), Kind::Str, "'ababab'"},
      {"ab * 0", value_mul, str("ab"), value_int(0), Kind::Str, "''"},
      {"ab * -2", value_mul, str("ab"), value_int(-2), Kind::Str, "''"},
      {"[1, 2] * 2", value_mul, ints({1, 2}), value_int(2), Kind::List, "[1, 2, 1, 2]"},
      {"-1 * []", value_mul, value_int(-1), ints({1}), Kind::List, "[]"},
      {"empty text * huge", value_mul, str(""), value_int(INT64_MAX), Kind::Str, "''"},
      {"[1, 2] + [3]", value_add, ints({1, 2}), ints({3}), Kind::List, "[1, 2, 3]"},
      {"tuple + tuple", value_add, value_tuple({value_int(1)}), value_tuple({}), Kind::Tuple, "(1,)"},
      {"text + text", value_add, str("a"), str("é"), Kind::Str, "'aé'"},
      {"[1, 2, 2, 3] - [2]", value_sub, ints({1, 2, 2, 3}), ints({2}), Kind::Set, "{1, 3}"},
      {"set - list", value_sub, value_set_of({value_int(3), value_int(1)}), ints({2}), Kind::Set, "{3, 1}"},
      {"[1, 1.0, True] - []", value_sub, value_list({value_int(1), value_float(1.0), value_bool(true)}), ints({}),
       Kind::Set, "{1}"},
  };
  for (const Case& c : cases) {
    auto r = c.op(c.a, c.b);
    // Stops at the first refusal, since the checks below read the value.
    ASSERT_TRUE(r.has_value()) << c.what << ": " << error_debug_text(r.error());
    EXPECT_EQ(r->kind(), c.kind) << c.what;
    EXPECT_EQ(value_repr(*r), c.repr) << c.what;
  }
}

// Operators report failure through the result, and kind and message must both match.
TEST(Arithmetic, FailsWithTheErrorOfItsKind) {
  struct ErrorCase {
    const char* what;
    BinaryOp op;
    Value a;
    Value b;
    ScriptError error;
  };
  // These two kinds carry an empty message, so a text added to either would fail the rows that use
  // it.
  const ScriptError zero{ErrorKind::ZeroDivision, ""};
  const ScriptError overflow{ErrorKind::Overflow, ""};
  // A bool is a number in arithmetic, and False divides as 0, but it is no repeat count: "ab" *
  // True is a Type error. 2^1330, about 10^400, has no double, so dividing it even by 1 overflows.
  // The last two rows cover both ways a repetition can be too long: 2 × INT64_MAX does not fit in
  // 64 bits, while 2^40 items can be counted but are still refused.
  const ErrorCase cases[] = {
      {"1 / 0", value_truediv, value_int(1), value_int(0), zero},
      {"1.0 / 0.0", value_truediv, value_float(1), value_float(0.0), zero},
      {"1.0 / -0.0", value_truediv, value_float(1), value_float(-0.0), zero},
      {"big / 0", value_truediv, big("18446744073709551616"), value_bool(false), zero},
      {"fraction / 0", value_truediv, frac(1, 2), value_int(0), zero},
      {"(1+1j) / 0", value_truediv, value_complex(1, 1), value_int(0), zero},
      {"10^400 / 1", value_truediv, value_from_int(ExactInt(1) << 1330), value_int(1), overflow},
      {"huge big + float", value_add, value_from_int(ExactInt(1) << 1100), value_float(1), overflow},
      {"ab * True", value_mul, str("ab"), value_bool(true), {ErrorKind::Type, "unsupported operand for *"}},
      {"tuple * 2",
       value_mul,
       value_tuple({value_int(1)}),
       value_int(2),
       {ErrorKind::Type, "unsupported operand for *"}},
      {"[1] + (2,)", value_add, ints({1}), value_tuple({value_int(2)}), {ErrorKind::Type, "unsupported operand for +"}},
      {"text - text", value_sub, str("a"), str("a"), {ErrorKind::Type, "unsupported operand for -"}},
      {"None / 1", value_truediv, value_none(), value_int(1), {ErrorKind::Type, "unsupported operand for /"}},
      {"text * huge", value_mul, str("ab"), value_int(INT64_MAX), overflow},
      {"list * huge", value_mul, ints({1}), value_int(int64_t(1) << 40), overflow},
  };
  for (const ErrorCase& c : cases) {
    auto r = c.op(c.a, c.b);
    ASSERT_FALSE(r.has_value()) << c.what << " gave " << value_repr(*r);
    EXPECT_EQ(r.error(), c.error) << c.what;
  }
}

TEST(Arithmetic, ProductsBeyondTheIntegerLimitAreRefused) {
  // The limit is 4194304 bits, and 2^n has n + 1 bits. 2^2097152 × 2^2097151 = 2^4194303 has
  // exactly 4194304 and passes; half × half = 2^4194304 has one bit more and is refused. Moving
  // either exponent by one would miss the edge.
  Value half = value_from_int(ExactInt(1) << 2097152);
  auto fits = value_mul(half, value_from_int(ExactInt(1) << 2097151));
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(exact_bit_length(fits->big()), 4194304u);
  auto refused = value_mul(half, half);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "an integer beyond 64 bits");
}

TEST(Arithmetic, NewSequencesShareElementsButNotTheContainer) {
  Value inner = ints({1});
  Value outer = value_list({inner});
  auto doubled = value_add(outer, outer);
  ASSERT_TRUE(doubled.has_value());
  // The payload is compared by identity: concatenation makes a new list, but the second copy of
  // inner is the same object as the first operand's, so a change to inner would show in both
  // lists.
  EXPECT_NE(doubled->payload(), outer.payload());
  EXPECT_EQ(doubled->seq().items[1].payload(), inner.payload());
  // The operand was not extended in place, although it stands on both sides of the +.
  EXPECT_EQ(outer.seq().items.size(), 1u);
}

TEST(UnaryMinus, NegatesEveryNumberKind) {
  struct NegCase {
    Value a;
    Kind kind;
    const char* repr;
  };
  // The range of Int is not symmetric: -INT64_MIN is 2^63, one too many for 64 bits, so it becomes
  // a BigInt, while negating 2^63 comes back to an Int. Bools become Ints. Negating 0.0 must give
  // -0.0, which computing 0 - x would not.
  const NegCase cases[] = {
      {value_int(INT64_MIN), Kind::BigInt, "9223372036854775808"},
      {big("9223372036854775808"), Kind::Int, "-9223372036854775808"},
      {value_bool(true), Kind::Int, "-1"},
      {value_bool(false), Kind::Int, "0"},
      {value_float(0.0), Kind::Float, "-0.0"},
      {value_complex(1, -2), Kind::Complex, "(-1+2j)"},
      {frac(1, 2), Kind::Fraction, "Fraction(-1, 2)"},
  };
  for (const NegCase& c : cases) {
    auto r = value_neg(c.a);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->kind(), c.kind);
    EXPECT_EQ(value_repr(*r), c.repr);
  }
  EXPECT_EQ(value_neg(str("a")).error(), (ScriptError{ErrorKind::Type, "unsupported operand for unary -"}));
}

// The step limit and the exceeded flag outlive a test, so they are put back after each one, even
// when an assertion has ended it early; otherwise a low limit would make later tests fail. The
// step count is not reset, so the tests measure from its present value.
class WorkSteps : public ::testing::Test {
 protected:
  void TearDown() override {
    budget_set_limit(UINT64_MAX);
    budget_clear_exceeded();
  }
};

TEST_F(WorkSteps, EachOperatorCountsOnceAndAFractionWithAFloatTwice) {
  // The count at the start is unknown, so the checks below are differences from it.
  uint64_t s0 = budget_steps();
  EXPECT_TRUE(value_add(value_int(1), value_int(2)).has_value());
  EXPECT_FALSE(value_add(str("a"), value_int(1)).has_value());
  EXPECT_TRUE(value_truediv(value_int(1), value_int(2)).has_value());
  EXPECT_TRUE(value_neg(value_int(1)).has_value());
  // The four calls above, the refused one among them, raise the count by three. The test fixes
  // just this total, so it does not tell which call is free.
  EXPECT_EQ(budget_steps(), s0 + 3);
  EXPECT_TRUE(value_add(frac(1, 2), value_float(0.5)).has_value());
  // Still measured from s0: the single addition of a Fraction and a Float has taken two steps,
  // from 3 to 5.
  EXPECT_EQ(budget_steps(), s0 + 5);
}

TEST_F(WorkSteps, ALimitReachedStopsEvenIntAddition) {
  // With the limit at the present count no steps are left, so the very next one goes over it.
  budget_set_limit(budget_steps());
  auto r = value_add(value_int(1), value_int(2));
  ASSERT_FALSE(r.has_value());
  // Even 1 + 2, which needs no big numbers, must give this error instead of 3.
  EXPECT_EQ(r.error(), (ScriptError{ErrorKind::Unsupported, "work limit"}));
  // The flag remains set after the failed call; TearDown clears it.
  EXPECT_TRUE(budget_exceeded());
}

}  // namespace
}  // namespace qo
