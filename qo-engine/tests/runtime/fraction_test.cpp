// Fraction construction: the text grammar against Python's fractions module
// (with this runtime's refusals of underscores, non-ASCII digits and
// decimal scales beyond 100000), the integer limit on long digit strings,
// the one- and two-argument constructors, and a bounded fuzz of the reader
// whose decimal results are recomputed by the float reader.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "qo/base/num.h"
#include "qo/runtime/fraction.h"

namespace qo {
namespace {

std::string err(ErrorKind kind, const std::string& text = "") { return error_debug_text({kind, text}); }
std::string invalid(const std::string& text) {
  return err(ErrorKind::Value, "Invalid literal for Fraction: " + str_repr(text));
}
std::string parsed(std::string_view text) {
  auto q = rat_parse_fraction(text);
  if (!q) return error_debug_text(q.error());
  return value_repr(value_from_rational(*q));
}
std::string made(std::vector<Value> args) {
  auto r = rat_fraction_new(args);
  if (!r) return error_debug_text(r.error());
  return value_repr(*r);
}
ExactInt pow10(unsigned long e) {
  ExactInt n;
  mpz_ui_pow_ui(n.get_mpz_t(), 10, e);
  return n;
}

const std::string beyond_integer_limit = err(ErrorKind::Unsupported, "an integer beyond 64 bits");
const std::string beyond_scale = err(ErrorKind::Unsupported, "a decimal exponent beyond 100000");

struct TextCase {
  std::string text;
  std::string expected;
};

// Accepted texts generated with CPython's fractions module.
TEST(FractionText, ReadsRatiosAndDecimals) {
  const TextCase cases[] = {
      {"3/4", "Fraction(3, 4)"},
      {" -6/8 ", "Fraction(-3, 4)"},
      {"+0/5", "Fraction(0, 1)"},
      {"-0", "Fraction(0, 1)"},
      {"007/014", "Fraction(1, 2)"},
      {"12345678901234567890123/10", "Fraction(12345678901234567890123, 10)"},
      {"1.25", "Fraction(5, 4)"},
      {"-.5", "Fraction(-1, 2)"},
      {"5.", "Fraction(5, 1)"},
      {"1e3", "Fraction(1000, 1)"},
      {"1.5e-3", "Fraction(3, 2000)"},
      {"2E+2", "Fraction(200, 1)"},
      {"0.000", "Fraction(0, 1)"},
      {"1e-0", "Fraction(1, 1)"},
      {"1e0005", "Fraction(100000, 1)"},
      {"\u2003\t1.5\u3000\n", "Fraction(3, 2)"},
      {"1/0", err(ErrorKind::ZeroDivision)},
      {"-0/000", err(ErrorKind::ZeroDivision)},
  };
  for (const TextCase& c : cases) EXPECT_EQ(parsed(c.text), c.expected) << str_repr(c.text);
}

TEST(FractionText, RefusesTextOutsideTheGrammarWithItsRepr) {
  const std::string texts[] = {
      "1 / 2", "1/-2", "1/2/3", "/2", "2/", "1.5/2", " 1/x", "1e", "1e+", ".", "", " \t ", "1_000",
      "1.2.3", "1e2.5", "inf", "nan", "+-1", "--1", "- 1", "1e5e5", "e5", "\u0661\u0662", "it's 1",
      "1e99999999999999999999", "1e-99999999999999999999",
  };
  for (const std::string& t : texts) EXPECT_EQ(parsed(t), invalid(t)) << str_repr(t);
}

TEST(FractionText, DecimalScaleIsBoundedOnEitherSide) {
  auto top = rat_parse_fraction("1e100000");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->get_num(), pow10(100000));
  EXPECT_EQ(top->get_den(), 1);
  auto bottom = rat_parse_fraction("-1e-100000");
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->get_num(), -1);
  EXPECT_EQ(bottom->get_den(), pow10(100000));
  auto shifted = rat_parse_fraction("0.5e100001");
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->get_num(), 5 * pow10(100000));
  const std::string refused[] = {
      "1e100001", "1e-100001", "12.5e-100000", "1e9223372036854775807", "0.1e-9223372036854775808",
      // Fraction digits push the scale below the lowest 64-bit exponent.
      "0.00000000000000000001e-9223372036854775800",
  };
  for (const std::string& t : refused) EXPECT_EQ(parsed(t), beyond_scale) << t;
}

// Texts of millions of characters: each is refused (or read) without
// arithmetic on numbers beyond the integer limit.
TEST(FractionText, OverlongDigitStringsAreRefusedBeforeTheyAreRead) {
  EXPECT_EQ(parsed("1e" + std::string(10'000'000, '9')), invalid("1e" + std::string(10'000'000, '9')));
  EXPECT_EQ(parsed("1e" + std::string(10'000'000, '0') + "5"), "Fraction(100000, 1)");
  EXPECT_EQ(parsed("0." + std::string(10'000'000, '0') + "1"), beyond_scale);
  EXPECT_EQ(parsed("1" + std::string(10'000'000, '0')), beyond_integer_limit);
  EXPECT_EQ(parsed("1/" + std::string(10'000'000, '7')), beyond_integer_limit);
  EXPECT_EQ(parsed("1" + std::string(1'262'500, '0') + "e200"), beyond_integer_limit);
  // 10^1262611 has 4,194,303 bits and is read; 10^1262612 - 1 has 4,194,307.
  auto largest = rat_parse_fraction(std::string(5, '0') + "1" + std::string(1'262'611, '0'));
  ASSERT_TRUE(largest);
  EXPECT_EQ(exact_bit_length(largest->get_num()), 4194303u);
  EXPECT_EQ(parsed(std::string(1'262'612, '9') + ".5"), beyond_integer_limit);
}

struct NewCase {
  std::vector<Value> args;
  std::string expected;
};

// Generated with CPython's fractions module.
TEST(FractionNew, BuildsAFractionOfEveryAcceptedKind) {
  const std::string not_rational = err(ErrorKind::Type, "argument should be a string or a Rational instance");
  const std::string not_exact = err(ErrorKind::Type, "unsupported operand for Fraction");
  ExactRational half(1, 2);
  const NewCase cases[] = {
      {{value_float(0.1)}, "Fraction(3602879701896397, 36028797018963968)"},
      {{value_float(-2.5)}, "Fraction(-5, 2)"},
      {{value_float(-0.0)}, "Fraction(0, 1)"},
      {{value_float(1e300)}, "Fraction(" + value_str(*int_from_float(1e300)) + ", 1)"},
      {{value_float(NAN)}, err(ErrorKind::Value, "cannot convert NaN to integer ratio")},
      {{value_float(-INFINITY)}, err(ErrorKind::Overflow)},
      {{value_bool(true)}, "Fraction(1, 1)"},
      {{value_int(-7)}, "Fraction(-7, 1)"},
      {{value_from_int(pow10(30))}, "Fraction(1000000000000000000000000000000, 1)"},
      {{value_from_rational(half)}, "Fraction(1, 2)"},
      {{value_from_str(" 6/-4")}, invalid(" 6/-4")},
      {{value_from_str("-6/4")}, "Fraction(-3, 2)"},
      {{value_complex(1, 0)}, not_rational},
      {{value_none()}, not_rational},
      {{value_list({value_int(1)})}, not_rational},
      {{value_from_rational(half), value_int(3)}, "Fraction(1, 6)"},
      {{value_int(6), value_int(-4)}, "Fraction(-3, 2)"},
      {{value_from_int(pow10(30)), value_from_int(-pow10(28))}, "Fraction(-100, 1)"},
      {{value_bool(true), value_from_rational(half)}, "Fraction(2, 1)"},
      {{value_int(1), value_float(2.0)}, not_exact},
      {{value_float(1.0), value_int(2)}, not_exact},
      {{value_from_str("1"), value_int(2)}, not_exact},
      {{value_int(1), value_int(0)}, err(ErrorKind::ZeroDivision)},
      {{value_int(1), value_bool(false)}, err(ErrorKind::ZeroDivision)},
      {{}, err(ErrorKind::Type, "Fraction() missing an argument")},
  };
  for (const NewCase& c : cases) EXPECT_EQ(made(c.args), c.expected) << value_repr(value_tuple(c.args));
}

// Random texts, every other one over the grammar's own characters only and
// the rest with a few strangers too: the reader must return, with a reduced
// result or an error of the kinds it words; every decimal it accepts must
// round to the double that the float reader makes of the same text.
TEST(FractionText, FuzzedTextsReturnSoundResults) {
  const std::string alphabet[] = {"0", "1", "5", "9", "7", "3", ".", "e", "-", "+", "/", "E", " ",
                                  "_", "\t", "x", "\u00a0", "\u0661", "\xff", "\xe2\x80"};
  constexpr size_t grammar_letters = 10;
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> length(0, 24);
  int decimals = 0;
  for (int i = 0; i < 50000; ++i) {
    std::uniform_int_distribution<size_t> pick(0, (i % 2 == 0 ? grammar_letters : std::size(alphabet)) - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
    auto q = rat_parse_fraction(text);
    if (!q) {
      ErrorKind kind = q.error().kind;
      EXPECT_TRUE(kind == ErrorKind::Value || kind == ErrorKind::ZeroDivision || kind == ErrorKind::Unsupported)
          << str_repr(text);
      continue;
    }
    ExactInt common;
    mpz_gcd(common.get_mpz_t(), q->get_num_mpz_t(), q->get_den_mpz_t());
    EXPECT_EQ(common, 1) << str_repr(text);
    EXPECT_GT(sgn(q->get_den()), 0) << str_repr(text);
    if (text.find('/') != std::string::npos) continue;
    double x = 0.0;
    ASSERT_TRUE(parse_float_text(text, x)) << str_repr(text);
    EXPECT_EQ(fraction_to_f64(*q), x) << str_repr(text);
    ++decimals;
  }
  EXPECT_GT(decimals, 1000);
}

}  // namespace
}  // namespace qo
