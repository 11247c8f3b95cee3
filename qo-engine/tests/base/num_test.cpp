// Number texts against values generated with CPython's repr() and "%.Ng".
#include "qo/base/num.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <cstdio>

namespace qo {
namespace {

// Shared by the two tables below; the second field is the expected text of whichever printer the
// table tests.
struct ReprCase {
  double x;
  const char* repr;
};

TEST(FloatRepr, MatchesPythonRepr) {
  const ReprCase cases[] = {
      {0x1.999999999999ap-4, "0.1"},
      {0x1.1c37937e08000p+53, "1e+16"},
      {0x1.c6bf526340000p+49, "1000000000000000.0"},
      {0x1.a36e2eb1c432dp-14, "0.0001"},
      {0x1.4f8b588e368f1p-17, "1e-05"},
      {0x1.5555555555555p-2, "0.3333333333333333"},
      {0x0.0000000000001p-1022, "5e-324"},
      {0x1.fffffffffffffp+1023, "1.7976931348623157e+308"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {0x1.edccccccccccdp+6, "123.45"},
      {-0x1.6dc186ef9f45cp+333, "-2.5e+100"},
      {0x1.421f5f40d8376p-23, "1.5e-07"},
      {0x1.0000000000000p-1022, "2.2250738585072014e-308"},
      {0x1.0000000000000p+53, "9007199254740992.0"},
      {0x1.3333333333334p-2, "0.30000000000000004"},
      {0x1.0f0cf064dd592p+73, "1e+22"},
      {0x1.52d02c7e14af6p+76, "1e+23"},
      {100.0, "100.0"},
      {-1.0, "-1.0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
      {-std::nan(""), "nan"},
  };
  // The digits are the fewest that read back to the same double. Plain layout runs from 0.0001 to
  // below 1e16; outside it the exponent has a sign and at least two digits, as in 1e-05. Zero
  // keeps its sign, NaN does not.
  for (const auto& c : cases) EXPECT_EQ(float_repr(c.x), c.repr) << c.repr;
}

TEST(JsonFloatText, PlainBetweenMinusFiveAndFifteen) {
  const ReprCase cases[] = {
      {0.0, "0.0"},
      {-0.0, "0.0"},
      {3.0, "3.0"},
      {1e15, "1000000000000000.0"},
      {0.25, "0.25"},
      {0.00001, "0.00001"},
      {1e-6, "1e-6"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {5e-324, "5e-324"},
      {-2.5, "-2.5"},
      {1e30, "1e+30"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  // The layout differs from float_repr in small ways: 0.00001 is still plain, the exponent is not
  // padded (1e-6), negative zero loses its sign, and values that are not finite become null.
  for (const auto& c : cases) EXPECT_EQ(json_float_text(c.x), c.repr) << c.repr;
}

struct SigCase {
  double x;
  unsigned digits;
  const char* text;
};

TEST(FormatSig, MatchesPrintfGeneralLayout) {
  const SigCase cases[] = {
      {0x1.3fffff29406b3p+3, 6, "10"},  // 9.9999996 rounds up a decade
      {123456.0, 6, "123456"},
      {1234567.0, 6, "1.23457e+06"},
      {0x1.a36e2eb1c432dp-14, 6, "0.0001"},
      {0x1.4f8b588e368f1p-17, 6, "1e-05"},
      {0x1.5555555555555p-2, 6, "0.333333"},
      {2.5, 6, "2.5"},
      {0x1.693d8e8943f16p+332, 6, "1.23457e+100"},
      {0.5, 0, "0.5"},
      {0x1.421f5f40d8376p-23, 6, "1.5e-07"},
      {999999.5, 6, "1e+06"},              // rounding reaches the exponent form
      {0.96, 1, "1"},
      {0.375, 2, "0.38"},                  // an exact tie rounds up to the even digit
      {12.5, 2, "12"},
      {0x1.5666666666666p+1, 3, "2.67"},  // 2.675 is below the tie in binary
      {0.125, 2, "0.12"},                 // an exact tie goes to even
      {1e16, 17, "10000000000000000"},
      {5e-324, 3, "4.94e-324"},
      {0x1.81cd6c8b43958p+13, 20, "12345.677999999999884"},
      {0.0, 6, "0"},
      {-0.0, 6, "-0"},
      {-2.5, 6, "-2.5"},
      {std::nan(""), 6, "nan"},
      {std::numeric_limits<double>::infinity(), 6, "inf"},
      {-std::numeric_limits<double>::infinity(), 6, "-inf"},
  };
  // With X as the decimal exponent after rounding, the plain form is used when X is at least -4
  // and less than the digit count. At 6 digits 123456 has X = 5 and stays plain, while 1234567 has
  // X = 6 and becomes 1.23457e+06. A count of 0 acts as 1.
  for (const auto& c : cases) EXPECT_EQ(format_sig(c.x, c.digits), c.text) << c.text;
}

// The exact value of the double nearest 0.1 has 55 significant digits, so the clamp must not fall
// below that.
TEST(FormatSig, HugeDigitCountIsClampedNotOverrun) {
  // At the clamp the text is the exact binary value, trailing zeros removed.
  EXPECT_EQ(format_sig(0.1, 4000000000u), "0.1000000000000000055511151231257827021181583404541015625");
}

// The exact integer path of the significant-digit and fixed printers
// against glibc's printf, an independent correctly rounded printer: random
// significands across the exponents that path serves and beyond, exact
// binary ties, and the neighbours of powers of ten.
TEST(NumberPrinters, AgreeWithPrintfAcrossTheExactRange) {
  // A failed ASSERT returns from this lambda only, so the loops below go on with their next value.
  auto check = [](double x) {
    // The largest inputs are below 2^122, which is 37 digits; with a sign, a point and 25 decimals
    // the text takes at most 64 characters.
    char expected[512];
    for (int p = 1; p <= 17; ++p) {
      std::snprintf(expected, sizeof expected, "%.*g", p, x);
      ASSERT_EQ(format_sig(x, static_cast<unsigned>(p)), expected) << p << " digits of " << float_repr(x);
    }
    for (int p = 0; p <= 25; ++p) {
      std::snprintf(expected, sizeof expected, "%.*f", p, x);
      NumberText text;
      fixed_text(x, static_cast<unsigned>(p), text);
      ASSERT_EQ(text.view(), expected) << p << " decimals of " << float_repr(x);
    }
  };
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // The shift leaves 53 bits, which a double holds exactly, so the cast does not round.
    double significand = static_cast<double>(rng() >> 11);
    int exponent = static_cast<int>(rng() % 200) - 130;
    double x = std::ldexp(significand, exponent);
    check(rng() % 2 == 0 ? x : -x);
  }
  // For example, 5 / 2^3 is 0.625, exactly halfway between 0.62 and 0.63; with two decimals it
  // must print as 0.62, the even choice.
  for (int i = 0; i < 5000; ++i) {
    // n / 2^j: exact in binary, and for j >= 1 an exact decimal tie at j
    // decimals.
    check(std::ldexp(static_cast<double>(rng() % 2000000), -static_cast<int>(rng() % 24)));
  }
  // Just below a power of ten, rounding to few digits carries into the next decade, while enough
  // digits must still show the nines. Any error in pow does no harm, since both printers receive
  // the same double.
  for (int k = -25; k <= 25; ++k) {
    double power = std::pow(10.0, k);
    check(power);
    check(std::nextafter(power, 0.0));
    check(std::nextafter(power, INFINITY));
    check(power * 9.5);
    check(power * 0.95);
  }
}

// The result is the magnitude of x times 10^p, rounded with ties to even, so -3.5 gives 4 and
// 0.125 with p = 2 goes from 12.5 to 12. It must fit 64 unsigned bits: 10^19 does and 10^20 does
// not. A result too large or a negative p gives no value, but one too small gives 0.
TEST(NumberPrinters, DecimalScaledRoundBounds) {
  EXPECT_EQ(decimal_scaled_round(2.5, 0), 2u);
  EXPECT_EQ(decimal_scaled_round(-3.5, 0), 4u);
  EXPECT_EQ(decimal_scaled_round(0.125, 2), 12u);
  EXPECT_EQ(decimal_scaled_round(5e-324, 22), 0u);
  EXPECT_EQ(decimal_scaled_round(1.0, 19), 10000000000000000000u);
  EXPECT_FALSE(decimal_scaled_round(1.0, 20).has_value());
  EXPECT_FALSE(decimal_scaled_round(1.0, 23).has_value());
  EXPECT_FALSE(decimal_scaled_round(1.0, -1).has_value());
  EXPECT_FALSE(decimal_scaled_round(1e300, 0).has_value());
}

// The value counts only when ok is true.
struct ParseCase {
  const char* text;
  bool ok;
  double value;
};

TEST(ParseFloatText, ReadsLikePythonFloat) {
  const double inf = std::numeric_limits<double>::infinity();
  const ParseCase cases[] = {
      {"1.5", true, 1.5},
      {"  +2.5\n", true, 2.5},
      {"-0", true, -0.0},
      {"5.", true, 5.0},
      {".5", true, 0.5},
      {"1_000.25", true, 1000.25},
      {"1e400", true, inf},
      {"-1e400", true, -inf},
      {"1e-400", true, 0.0},
      {"4.9406564584124654e-324", true, 5e-324},
      {"2.4703282292062328e-324", true, 5e-324},  // just above half the smallest subnormal
      {"2.4703282292062327e-324", true, 0.0},     // just below it
      {"9007199254740993", true, 9007199254740992.0},  // tie to even
      {"Infinity", true, inf},
      {"-iNF", true, -inf},
      {"\u00a01\u2003", true, 1.0},  // Unicode white space is trimmed
      {"", false, 0},
      {"+", false, 0},
      {"_1", false, 0},
      {"1_", false, 0},
      {"1__0", false, 0},
      {"1._5", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1.2.3", false, 0},
      {"0x10", false, 0},
      {"++1", false, 0},
      {"nan1", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects 12345, so a parse that reports success without storing a result fails the
    // comparison below.
    double v = 12345;
    ASSERT_EQ(parse_float_text(c.text, v), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(v, c.value) << c.text;
    // Negative zero equals positive zero, so the sign needs its own check.
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
  }
  // NaN is unequal to itself and cannot go through the table's comparison.
  double v;
  ASSERT_TRUE(parse_float_text("-nan", v));
  EXPECT_TRUE(std::isnan(v));
}

// Every finite double: its repr and its 17 significant digits read back to
// the same bits; random damaged texts are refused or read without harm.
TEST(FloatText, ReadsBackAndSurvivesRandomText) {
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 100000; ++i) {
    // Random bits reach every exponent, subnormals included, where random values from a range
    // would cluster near its top.
    double x = std::bit_cast<double>(rng());
    if (!std::isfinite(x)) continue;
    double back = 0;
    ASSERT_TRUE(parse_float_text(float_repr(x), back)) << float_repr(x);
    // Comparing bits also catches a lost sign of zero.
    EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(x)) << float_repr(x);
    ASSERT_TRUE(parse_float_text(format_sig(x, 17), back)) << format_sig(x, 17);
    EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(x)) << format_sig(x, 17);
  }
  const char alphabet[] = "0123456789._eE+- \tinfa\xc2\xa0\xff";
  for (int i = 0; i < 100000; ++i) {
    std::string text(rng() % 12, ' ');
    // C2 followed by A0 is a no-break space, which the parser trims; either byte alone is
    // ill-formed UTF-8.
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    double v = 0;
    (void)parse_float_text(text, v);  // only has to return, under the sanitizers too
  }
}

TEST(ParseI64Text, RangeAndSyntax) {
  int64_t n;
  EXPECT_TRUE(parse_i64_text("-9223372036854775808", n));
  // The magnitude of the minimum, 2^63, does not fit a positive int64_t, so reading the digits
  // first and negating afterwards would overflow.
  EXPECT_EQ(n, std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(parse_i64_text("9223372036854775808", n));
  EXPECT_FALSE(parse_i64_text("+3", n));
  // The third argument admits one leading plus sign, which is refused by default; a second sign is
  // still an error.
  EXPECT_TRUE(parse_i64_text("+3", n, true));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(parse_i64_text("+-3", n, true));
  EXPECT_FALSE(parse_i64_text("-", n));
  EXPECT_FALSE(parse_i64_text("3.0", n));
  EXPECT_FALSE(parse_i64_text("", n));
}

TEST(StrRepr, QuotesAndEscapesLikePython) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"abc", "'abc'"},
      {"it's", "\"it's\""},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"a\tb\nc\rd", "'a\\tb\\nc\\rd'"},
      {"\x01\x7f", "'\\x01\\x7f'"},
      {"back\\slash", "'back\\\\slash'"},
      {"caf\u00e9", "'caf\u00e9'"},
      {"", "''"},
  };
  // Single quotes are the default. Double quotes are used only when the text has a single quote
  // and no double one; with both present, single quotes return and the inner ones are escaped.
  for (const auto& c : cases) EXPECT_EQ(str_repr(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qo
