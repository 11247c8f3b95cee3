// round(x) and round(x, n): a generated table of floats and fractions (the
// CPython results, and the runtime's division by a power of ten for n < 0),
// the kinds of the results, the bounds on n and every refusal with its
// exact message.
#include "qo/runtime/round.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "qo/base/num.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/operations.h"

namespace qo {
namespace {

// Checks value_round and rational_round_even against a generated table, hand-written cases and the
// C library's own printing. Table rows pass through table_value to become floats or fractions;
// hand-written rows go through expect_all, which compares the text of round_text. An empty ndigits
// means the one-argument call, which yields an integer for floats and fractions, while a given
// count keeps their kind.
enum class RoundKind { Float, Fraction };

struct TableCase {
  RoundKind kind;
  const char* value;
  std::optional<int64_t> ndigits;
  const char* expected;  // the repr of the result
};

const TableCase round_table[] = {
#include "round_table.inc"
};

Value table_value(const TableCase& c) {
  // The fraction is dereferenced unchecked, so a row of this kind must hold text that
  // rat_parse_fraction accepts.
  if (c.kind == RoundKind::Fraction) return value_from_rational(*rat_parse_fraction(c.value));
  double x = 0.0;
  EXPECT_TRUE(parse_float_text(c.value, x)) << c.value;
  return value_float(x);
}

// The type name leads the text so that a result of the wrong kind fails even where the number is
// right.
std::string round_text(const Value& x, std::optional<int64_t> ndigits) {
  auto r = value_round(x, ndigits);
  if (!r) return "error: " + error_debug_text(r.error());
  return std::string(value_type_name(*r)) + " " + value_repr(*r);
}

Value frac(long n, long d) {
  ExactRational q(n, d);
  // GMP expects rationals in lowest terms with a positive denominator, and building one from two
  // integers does not ensure that.
  q.canonicalize();
  return value_from_rational(q);
}

TEST(Round, AgreesWithTheGeneratedTable) {
  for (const TableCase& c : round_table) {
    auto r = value_round(table_value(c), c.ndigits);
    ASSERT_TRUE(r.has_value()) << c.value;
    // In the message, -999999 marks a row without ndigits.
    EXPECT_EQ(value_repr(*r), c.expected) << c.value << " to " << c.ndigits.value_or(-999999);
  }
}

struct Case {
  Value x;
  std::optional<int64_t> ndigits;
  const char* expected;  // type name and repr, or the error
};

void expect_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(round_text(c.x, c.ndigits), c.expected) << value_repr(c.x) << " to " << c.ndigits.value_or(-999999);
  }
}

TEST(Round, TiesGoToTheEvenNeighbour) {
  // Only exact ties go to the even side. 0.125 and 0.375 are exact in binary and give 0.12 and
  // 0.38, but 2.675 is stored slightly below its decimal text and gives 2.67 as the nearer value.
  // For negative counts 250 / 100 is 2.5, which goes to 2 and so to 200.
  expect_all({
      {value_float(2.5), std::nullopt, "int 2"},
      {value_float(3.5), std::nullopt, "int 4"},
      {value_float(-2.5), std::nullopt, "int -2"},
      {value_float(0.5), std::nullopt, "int 0"},
      {value_float(-0.5), std::nullopt, "int 0"},
      {value_float(2.675), 2, "float 2.67"},
      {value_float(0.125), 2, "float 0.12"},
      {value_float(0.375), 2, "float 0.38"},
      {value_float(123.5), -1, "float 120.0"},
      {value_float(250.0), -2, "float 200.0"},
      {value_float(350.0), -2, "float 400.0"},
      {frac(5, 2), std::nullopt, "int 2"},
      {frac(7, 2), std::nullopt, "int 4"},
      {frac(-5, 2), std::nullopt, "int -2"},
      {frac(1, 3), 2, "Fraction Fraction(33, 100)"},
      {frac(1, 2), 0, "Fraction Fraction(0, 1)"},
      {frac(1250, 1), -2, "Fraction Fraction(1200, 1)"},
  });
}

TEST(Round, KindsOfTheResult) {
  auto huge = value_round(value_float(1e300));
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(huge->is(Kind::BigInt));
  EXPECT_TRUE(value_eq(*huge, value_float(1e300)));
  // Infinities and NaN come back unchanged when a digit count is given; without one there is no
  // integer to return, and the call is refused.
  expect_all({
      {value_bool(true), std::nullopt, "int 1"},
      {value_bool(true), 0, "float 1.0"},
      {value_int(1234), -2, "int 1234"},
      {value_int(7), std::nullopt, "int 7"},
      {value_from_int(ExactInt(1) << 70), -5, "int 1180591620717411303424"},
      {value_float(INFINITY), 2, "float inf"},
      {value_float(NAN), 1, "float nan"},
      {value_float(-INFINITY), -3, "float -inf"},
      {frac(4, 1), 2, "Fraction Fraction(4, 1)"},
  });
}

TEST(Round, RefusalsCarryTheirMessages) {
  // The bound on digits holds in both directions. INT64_MIN is tried because its magnitude does
  // not fit in int64_t.
  expect_all({
      {value_float(INFINITY), std::nullopt, "error: Overflow"},
      {value_float(NAN), std::nullopt, "error: Value(\"cannot convert float NaN to integer\")"},
      {frac(1, 3), 10001, "error: Unsupported(\"round to beyond 10000 digits\")"},
      {frac(1, 3), -10001, "error: Unsupported(\"round to beyond 10000 digits\")"},
      {frac(1, 3), INT64_MIN, "error: Unsupported(\"round to beyond 10000 digits\")"},
      {value_from_str("2.5"), std::nullopt, "error: Type(\"a number is required\")"},
      {value_none(), 2, "error: Type(\"a number is required\")"},
      {value_complex(1, 2), 2, "error: Type(\"a number is required\")"},
  });
}

TEST(Round, FractionDigitBoundIsInclusive) {
  auto up = value_round(frac(1, 3), 10000);
  ASSERT_TRUE(up.has_value());
  // The numerator is 10000 threes, which shares no factor with ten, so the denominator stays 10 to
  // the 10000th and has 10001 digits.
  EXPECT_EQ(bigint_display_to_text(up->fraction().get_den()).size(), 10001u);
  auto down = value_round(frac(1, 3), -10000);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(sgn(down->fraction()), 0);
}

// Powers of ten beyond the double range round every finite value to a zero
// of its sign, and a rounding past the largest double is an overflow.
TEST(Round, ExtremeDigitCounts) {
  // The largest double is about 1.8e308. At -309 it is 0.18 units and becomes zero, while at -308
  // it is 1.8 units, rounds to 2, and 2e308 does not fit. The smallest double, about 4.94e-324, is
  // under half a unit at 323 decimals and survives at 324.
  expect_all({
      {value_float(1.5), -309, "float 0.0"},
      {value_float(-1.5), -400, "float -0.0"},
      {value_float(1.7976931348623157e308), -309, "float 0.0"},
      {value_float(-1e300), INT64_MIN, "float -0.0"},
      {value_float(1.7976931348623157e308), -308, "error: Overflow"},
      {value_float(0.1), INT64_MAX, "float 0.1"},
      {value_float(5e-324), 323, "float 0.0"},
      {value_float(5e-324), 324, "float 5e-324"},
  });
}

// Rounding to n decimals is the double nearest the correctly rounded
// fixed-point text: checked against glibc's printf and strtod, an
// independent printer and reader, over random values and decimal ties.
TEST(Round, AgreesWithPrintedTextReadBack) {
  // The seed is fixed, so a failure repeats with the same values.
  std::mt19937_64 rng(11);
  auto check = [](double x) {
    char text[512];
    for (int n = 0; n <= 25; ++n) {
      std::snprintf(text, sizeof text, "%.*f", n, x);
      double expected = std::strtod(text, nullptr);
      auto r = value_round(value_float(x), n);
      ASSERT_TRUE(r.has_value());
      // Comparing bits tells -0.0 from 0.0, which a floating-point comparison would treat as
      // equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(r->as_f64()), std::bit_cast<uint64_t>(expected))
          << float_repr(x) << " to " << n << " decimals";
    }
  };
  for (int i = 0; i < 20000; ++i) {
    // A 53-bit integer scaled by 2 to a power from -120 to 39 stays below 2 to the 92nd, so its
    // text with 25 decimals fits the buffer easily.
    double x = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 160) - 120);
    check(rng() % 2 == 0 ? x : -x);
  }
  // Small integers over powers of two have short decimal expansions and often hit exact ties: 5 /
  // 8 is 0.625, which goes to 0.62 at two decimals.
  for (int i = 0; i < 5000; ++i) check(std::ldexp(static_cast<double>(rng() % 2000000), -static_cast<int>(rng() % 24)));
}

TEST(Round, RationalRoundEven) {
  struct RatCase {
    long n;
    long d;
    long expected;
  };
  // The negative rows show that rounding goes to the nearest integer and not towards zero or down:
  // -5/3 gives -2 and -4/3 gives -1. The ties -5/2 and -7/2 go to the even -2 and -4.
  const RatCase cases[] = {{5, 2, 2}, {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4}, {-1, 2, 0}, {1, 3, 0},
                           {2, 3, 1}, {-2, 3, -1}, {-4, 3, -1}, {-5, 3, -2}, {9, 1, 9},  {0, 1, 0}};
  for (const RatCase& c : cases) {
    ExactRational r(c.n, c.d);
    r.canonicalize();
    EXPECT_EQ(rational_round_even(r), c.expected) << c.n << "/" << c.d;
  }
}

}  // namespace
}  // namespace qo
