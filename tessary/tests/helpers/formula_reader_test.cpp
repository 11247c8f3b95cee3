// The exact formula reader: values, precedence, exactness, the size and
// exponent bounds and every refusal. The tables of values are written by
// gen_formula_values.py, which follows the same rules on Python's fractions
// and floats.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "helpers/formula.h"
#include "shared/formula_cases.h"

namespace {

using namespace tessary;

using formula_cases::shown;
using formula_cases::str;

// Feeds formula texts to the reader and compares the printed result, so one string comparison
// covers an exact fraction, a float and a refusal message alike. Most cases go through `read`,
// which binds x when a point is given; tests that need another kind of bound value build the
// binding themselves. The size, depth and work bounds are each probed with an input that has to be
// stopped, and random token sequences close the file. Apart from the work limit, which one test
// changes and puts back, the tests share no state.
qo::Value bind_x(qo::Value x) { return qo::value_dict({{str("x"), std::move(x)}}); }

// A formula without names, or one in x at a Float point.
std::string read(const std::string& text, std::optional<double> x = std::nullopt) {
  // With no point, both the bindings and the product name are none; with one, x is also the
  // product name, the name that may stand before "(" as a factor.
  if (!x) return shown(proc_read_formula(str(text), qo::value_none(), qo::value_none()));
  return shown(proc_read_formula(str(text), bind_x(qo::value_float(*x)), str("x")));
}

// The joint goes between pieces and not at the ends: ("10^64", 2, "*") gives "10^64*10^64", and n
// = 0 gives an empty text.
std::string repeated(const std::string& piece, int n, const std::string& joint) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? joint : "") + piece;
  return out;
}

TEST(FormulaReader, ValuesAreExactUntilARootLogarithmOrFractionalPowerIsInexact) {
  struct Case {
    const char* text;
    std::optional<double> x;
    const char* value;
  };
  // The included rows are initialisers of this local struct, so its field order and types have to
  // match what the generator writes.
  const Case cases[] = {
#include "formula_values_cases.inc"
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text, c.x), c.value) << c.text;
}

TEST(FormulaReader, PrecedenceAndSigns) {
  struct Case {
    const char* text;
    const char* value;
  };
  const Case cases[] = {
#include "formula_precedence_cases.inc"
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.value) << c.text;
}

TEST(FormulaReader, BoundValuesBecomeExact) {
  auto at = [](const char* text, qo::Value x) { return shown(proc_read_formula(str(text), bind_x(x), str("x"))); };
  EXPECT_EQ(at("x", qo::value_from_rational(qo::ExactRational(1, 3))), "Fraction(1, 3)");
  EXPECT_EQ(at("x", qo::value_int(2)), "Fraction(2, 1)");
  // A bound string is parsed as a number, with outer spaces and trailing zeros allowed: " -2.50 "
  // becomes -5/2.
  EXPECT_EQ(at("x", str(" -2.50 ")), "Fraction(-5, 2)");
  EXPECT_EQ(at("x", str("abc")), "Invalid literal for Fraction: 'abc'");
  // A float is taken by its decimal writing, not its binary value. The double nearest 1e-7 is not
  // exactly 1/10000000, yet that fraction is what comes out.
  EXPECT_EQ(at("x", qo::value_float(1e-7)), "Fraction(1, 10000000)");
  EXPECT_EQ(at("x", qo::value_float(INFINITY)), "Invalid literal for Fraction: 'inf'");
  EXPECT_EQ(at("x", qo::value_none()), "Type(\"argument should be a string or a Rational instance\")");
  // Without a product name x before "(" is a name followed by more text.
  EXPECT_EQ(shown(proc_read_formula(str("x(2)"), bind_x(qo::value_float(3)), qo::value_none())),
            "cannot read the expression (unexpected text at the end)");
}

TEST(FormulaReader, EveryRefusalHasItsMessage) {
  struct Case {
    const char* text;
    std::optional<double> x;
    const char* message;
  };
  // The first bad text is split after \xff because a hex escape takes every hex digit that
  // follows, so "\xff3" would be one escape. The exponent bound applies to the value: 129/2 is
  // 64.5 and is refused like 65. The last two rows overflow in different ways: a product that
  // passes the largest double (about 1.8e308) is reported as not finite, while a float power that
  // does so comes back as Overflow.
  const Case cases[] = {
      {"2 $ 3", {}, "cannot read the expression at '$ 3'"},
      {"2 + \xff"
       "3",
       {},
       "cannot read the expression: the text is not valid UTF-8"},
      {"x\xc3", 1.0, "cannot read the expression: the text is not valid UTF-8"},
      {"2+", {}, "cannot read the expression"},
      {"()", {}, "cannot read the expression"},
      {"", {}, "cannot read the expression"},
      {"sqrt()", {}, "cannot read the expression"},
      {"2 3", {}, "cannot read the expression (unexpected text at the end)"},
      {"x2", 1.0, "cannot read the expression (unexpected text at the end)"},
      {"2+3)", {}, "cannot read the expression (unexpected text at the end)"},
      {"sqrt(2", {}, "unbalanced parentheses"},
      {"(2+3", {}, "unbalanced parentheses"},
      {"sqrt x", 1.0, "a function needs parentheses"},
      {"ln 2", {}, "a function needs parentheses"},
      {"sqrt", {}, "a function needs parentheses"},
      {"pi*x", 1.0, "unknown name 'pi'"},
      {"e^x", 1.0, "unknown name 'e'"},
      {"y + 1", 1.0, "unknown name 'y'"},
      {"1/(x-3)", 3.0, "division by zero"},
      {"1/0.0", {}, "division by zero"},
      {"0^-1", {}, "division by zero (zero to a negative power)"},
      {"0^(-1/2)", {}, "division by zero (zero to a negative power)"},
      {"2^65", {}, "exponents are limited to 64 in size"},
      {"x^(129/2)", 4.0, "exponents are limited to 64 in size"},
      {"sqrt(2)^1000", {}, "exponents are limited to 64 in size"},
      {"(-8)^(1/3)", {}, "a non-integer power of a number that is not positive"},
      {"(-4)^(1/2)", {}, "a non-integer power of a number that is not positive"},
      {"0^0.3", {}, "a non-integer power of a number that is not positive"},
      {"sqrt(-1)", {}, "square root of a negative number"},
      {"ln(0)", {}, "logarithm of a number that is not positive"},
      {"ln(x)", -1.0, "logarithm of a number that is not positive"},
      {"sqrt(2)*10^64*10^64*10^64*10^64*10^64", {}, "the value is not finite"},
      {"(sqrt(2)*10^60)^64", {}, "Overflow"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text, c.x), c.message) << c.text;
}

TEST(FormulaReader, ExactNumbersAreLimitedTo400DigitsAfterEveryOperator) {
  // Seven factors of 10^57 make 10^399, a 1 with 399 zeros and so exactly 400 digits; one more
  // factor of 10 is refused. The exponent stays at 57 so that the bound of 64 on exponents does
  // not interfere. The reciprocals show that the denominator is held to the same limit.
  std::string ten_399 = repeated("10^57", 7, "*");
  EXPECT_EQ(read(ten_399), "Fraction(1" + std::string(399, '0') + ", 1)");
  EXPECT_EQ(read(ten_399 + "*10"), "the numbers become too large");
  EXPECT_EQ(read("1/(" + ten_399 + ")"), "Fraction(1, 1" + std::string(399, '0') + ")");
  EXPECT_EQ(read("1/(" + ten_399 + "*10)"), "the numbers become too large");
  EXPECT_EQ(read(repeated("10^64", 6, "*")), "Fraction(1" + std::string(384, '0') + ", 1)");
  EXPECT_EQ(read(repeated("10^64", 7, "*")), "the numbers become too large");
  // Nothing touches a long literal or bound value, so nothing refuses it.
  std::string nines(450, '9');
  EXPECT_EQ(read(nines), "Fraction(" + nines + ", 1)");
  // Adding zero leaves the value as it was, but the operator's result is measured, and 450 digits
  // are too many.
  EXPECT_EQ(read(nines + "+0"), "the numbers become too large");
  qo::Value big = qo::value_from_int(qo::ExactInt(nines, 10));
  EXPECT_EQ(shown(proc_read_formula(str("x"), bind_x(big), str("x"))), "Fraction(" + nines + ", 1)");
}

TEST(FormulaReader, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
  EXPECT_EQ(read(std::string(200, '(') + "1" + std::string(200, ')')), "Fraction(1, 1)");
  // An even number of minus signs leaves 1 positive.
  EXPECT_EQ(read(std::string(200, '-') + "1"), "Fraction(1, 1)");
  const std::string too_deep = "the expression is nested too deeply";
  EXPECT_EQ(read(std::string(100000, '(') + "1" + std::string(100000, ')')), too_deep);
  EXPECT_EQ(read(std::string(100000, '-') + "1"), too_deep);
  // A chain of powers counts as nesting as well, and the depth refusal comes before the exponent
  // bound is reported.
  EXPECT_EQ(read(repeated("2", 100000, "^")), too_deep);
}

TEST(FormulaReader, TheWorkLimitStopsALongComputation) {
  // The limit is a total, not an allowance, so the steps already spent are added; three more are
  // too few for these five additions.
  qo::budget_set_limit(qo::budget_steps() + 3);
  qo::PyResult r = proc_read_formula(str("1+1+1+1+1+1"), qo::value_none(), qo::value_none());
  // The budget outlives this test, so the limit and the exceeded mark are both reset before the
  // result is checked; otherwise later readings would be stopped too.
  qo::budget_set_limit(UINT64_MAX);
  qo::budget_clear_exceeded();
  EXPECT_EQ(shown(r), "Unsupported(\"work limit\")");
}

// Random token soups: the reader always answers, with a value or with a
// refusal, and refuses only with the errors its callers expect.
TEST(FormulaReader, RandomFormulasAreReadSafely) {
  // 64 and 65 lie on either side of the exponent bound, while "[", "]", "$" and "e" bring in
  // characters and names to refuse. With x at -1.5, sqrt(x), ln(x) and x^0.5 each reach a domain
  // refusal.
  const std::vector<std::string> pieces = {"1",  "2", "0", "0.5", "10", "x",  "(",    ")",    "^",
                                           "**", "*", "/", "+",   "-",  " ",  "sqrt", "abs",  "ln",
                                           "[",  "]", "$", "e",   "64", "65", "9",    "3.25", "\u00f7"};
  const std::vector<std::string> texts = formula_cases::random_texts(pieces, 12122026, 5000, 30);
  formula_cases::expect_read_safely(
      texts, [](const qo::Value& text) { return proc_read_formula(text, bind_x(qo::value_float(-1.5)), str("x")); });
}

}  // namespace
