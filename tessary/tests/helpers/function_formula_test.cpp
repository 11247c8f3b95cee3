// The check through which a user's formula in x is tested and evaluated at
// a point: the allowed characters, the point, and the reader's refusals
// passed on. Expected values were computed with Python's fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/formula.h"
#include "shared/formula_cases.h"

namespace {

using namespace tessary;

// Puts formula texts and points through one check and compares the outcome as a string, whether it
// is a value or a refusal. A text that fails the first test gets the message below, whatever is
// wrong with it, and that test comes before the one on the point. Texts that pass may still be
// refused by the reader, whose own messages come through unchanged.
const char* const kFunctionMessage =
    "the function must be written with numbers, x, + - * / ^, parentheses, sqrt, abs or ln";

using formula_cases::shown;
using formula_cases::str;

// Both outcomes become one string: the repr of a value, which shows Fraction or float, or the bare
// message of an error.
std::string at(const qo::Value& text, const qo::Value& x) { return shown(proc_check_function_formula(text, x)); }

TEST(FunctionFormula, AFormulaInXIsEvaluatedExactlyAtThePoint) {
  struct Case {
    const char* text;
    qo::Value x;
    const char* value;
  };
  // A float point enters as an exact fraction, so −x(x – 1) at 0.5 is -1/2 * -1/2 = Fraction(1,
  // 4), with x before a parenthesis read as a product. In the last case the square root of 2 is
  // irrational, and the sum comes out as a float.
  const Case cases[] = {
      {"2x^2 - 3x + 1", qo::value_float(3), "Fraction(10, 1)"},
      {"x^2 - 1", qo::value_float(3), "Fraction(8, 1)"},
      {"x^2 + 1", qo::value_from_rational(qo::ExactRational(1)), "Fraction(2, 1)"},
      {"x", qo::value_from_rational(qo::ExactRational(1, 3)), "Fraction(1, 3)"},
      {"x + 1", qo::value_int(2), "Fraction(3, 1)"},
      {"2\u00b7x + 1", qo::value_float(1), "Fraction(3, 1)"},
      {"X + 1", qo::value_float(1), "Fraction(2, 1)"},
      {"[x+1]^2", qo::value_float(1), "Fraction(4, 1)"},
      {"x\u00f72", qo::value_float(4), "Fraction(2, 1)"},
      {"\u2212x(x \u2013 1)", qo::value_float(0.5), "Fraction(1, 4)"},
      {"\u0663x", qo::value_float(1), "Fraction(3, 1)"},
      // As gen_formula_values.py prints it.
      {"sqrt(x) + ln(1)", qo::value_float(2), "1.4142135623730951"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(str(c.text), c.x), c.value) << c.text;
}

TEST(FunctionFormula, TextsOutsideTheAlphabetAreRefusedWithOneMessage) {
  const char* const texts[] = {"x\u00b2 + 1", "f(x) = 2x", "1,5x", "{x}", "", "   ", "x \u2264 3", "2 $ x"};
  for (const char* text : texts) EXPECT_EQ(at(str(text), qo::value_float(1)), kFunctionMessage) << text;
  // A number or None in place of the text gets the same message, not the attribute error that
  // normalising such a value gives.
  EXPECT_EQ(at(qo::value_int(5), qo::value_float(1)), kFunctionMessage);
  EXPECT_EQ(at(qo::value_none(), qo::value_float(1)), kFunctionMessage);
  // The text is tested before the point.
  EXPECT_EQ(at(str("{x}"), qo::value_float(NAN)), kFunctionMessage);
}

TEST(FunctionFormula, APointThatIsNotAFiniteNumberIsRefused) {
  // True is refused although Python counts it as an integer, and the text "2" is not converted to
  // a number.
  const qo::Value points[] = {qo::value_float(INFINITY), qo::value_float(NAN), qo::value_bool(true), qo::value_none(),
                              str("2")};
  for (const qo::Value& x : points) EXPECT_EQ(at(str("x + 1"), x), "x must be a finite number") << qo::value_repr(x);
}

TEST(FunctionFormula, TheReadersRefusalsPassThrough) {
  struct Case {
    const char* text;
    double x;
    const char* message;
  };
  // Signs are spelled out before names are looked up, so π and ° are refused as 'pi' and
  // 'degrees'. The refusal of 1/x depends on the point: the same text is fine wherever x is not 0.
  const Case cases[] = {
      {"sin(x)", 1, "unknown name 'sin'"},
      {"\u03c0 x", 1, "unknown name 'pi'"},
      {"30\u00b0", 1, "unknown name 'degrees'"},
      {"1/x", 0, "division by zero"},
      {"x.5", 1, "cannot read the expression at '.5'"},
      {"sqrt(x", 1, "unbalanced parentheses"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(str(c.text), qo::value_float(c.x)), c.message) << c.text;
}

// Random typed texts: the check always answers with a value or a refusal.
TEST(FunctionFormula, RandomTextsAreCheckedSafely) {
  // Signs outside the alphabet, such as "=", "{" and "²", are mixed with permitted ones, so some
  // texts stop at the first test and others reach the reader.
  const std::vector<std::string> pieces = {"x",      "2",      "0.5", "^", "*",   "/", "+", "-",  "(",
                                           ")",      "[",      "]",   " ", "ln",  "e", "=", ",",  "\u00b2",
                                           "\u00b7", "\u2212", "X",   "{", "abs", "0", "9", "\t", "sqrt"};
  const std::vector<std::string> texts = formula_cases::random_texts(pieces, 5106, 3000, 20);
  // A negative point has no real square root or logarithm, so texts such as sqrt(x) and ln(x) must
  // also end in a value or a refusal.
  formula_cases::expect_read_safely(
      texts, [](const qo::Value& text) { return proc_check_function_formula(text, qo::value_float(-0.75)); });
}

}  // namespace
