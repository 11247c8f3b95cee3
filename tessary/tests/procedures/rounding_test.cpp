// The rounding and scientific-notation capabilities end to end through the
// embedded pack: exact decimal answers and refusals.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Expected values: Python's fractions on the shortest decimal text of each
// input, halves away from zero.
TEST(Rounding, RoundsTheNumberAsWritten) {
  // The unit is a power of ten: 10^-n for decimal places, and for significant figures one set by
  // the first nonzero digit. 0.0045678 to 3 figures has the unit 0.00001, so 456.78 units become
  // 457. 9.96 to 2 figures has the unit 0.1, and 99.6 units become 100, which is 10.0. 2.675 and
  // 1.005 are ties only as decimal text, since their doubles lie slightly below, so working on the
  // binary value would give 2.67 and 1.0. A negative n rounds left of the point: at -9, 500000000
  // is exactly half a unit and goes up to 1000000000.
  const proc_cases::Solved cases[] = {
      {R"({"key": "round_significant_figures", "inputs": {"x": 0.0045678, "n": 3}})", "rounded=0.00457"},
      {R"({"key": "round_significant_figures", "inputs": {"x": 45678, "n": 2}})", "rounded=46000.0"},
      {R"({"key": "round_significant_figures", "inputs": {"x": -0.0045678, "n": 3}})", "rounded=-0.00457"},
      {R"({"key": "round_significant_figures", "inputs": {"x": 9.96, "n": 2}})", "rounded=10.0"},
      {R"({"key": "round_significant_figures", "inputs": {"x": 9.5, "n": 1}})", "rounded=10.0"},
      {R"({"key": "round_significant_figures", "inputs": {"x": 123.456, "n": 15}})", "rounded=123.456"},
      // Exactly 10^23 as written, although the double lies below it.
      {R"({"key": "round_significant_figures", "inputs": {"x": 1e23, "n": 2}})", "rounded=1e+23"},
      {R"({"key": "round_significant_figures", "inputs": {"x": 0.30000000000000004, "n": 15}})", "rounded=0.3"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 3.14159, "n": 2}})", "rounded=3.14"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 2.675, "n": 2}})", "rounded=2.68"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 1.005, "n": 2}})", "rounded=1.01"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 0.125, "n": 2}})", "rounded=0.13"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 1234.5, "n": -2}})", "rounded=1200.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 7.45, "n": 0}})", "rounded=7.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": -2.5, "n": 0}})", "rounded=-3.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": -0.4, "n": 0}})", "rounded=0.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 0, "n": 3}})", "rounded=0.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": -0.0, "n": 3}})", "rounded=0.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 123456789, "n": -9}})", "rounded=0.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 500000000, "n": -9}})", "rounded=1000000000.0"},
      {R"({"key": "round_decimal_places", "inputs": {"x": 2.5, "n": 12}})", "rounded=2.5"},
  };
  // Answers are spelled as floats even for whole inputs, and a zero carries no minus sign, whether
  // it comes from -0.4 or from -0.0.
  proc_cases::expect_solved(cases);
}

// Zero has no first nonzero digit to count figures from, so only the significant-figures
// capability refuses it; decimal places take their unit from n alone and round 0 to 0.0. The
// inputs 1e999 and -1e999 stand for the two infinities.
TEST(Rounding, RefusesZeroSignificantFiguresAndNumbersThatAreNotFinite) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "round_significant_figures", "inputs": {"x": 0, "n": 2}})",
       "Round to significant figures: 0 has no significant figures to round to."},
      {R"({"key": "round_significant_figures", "inputs": {"x": -0.0, "n": 2}})",
       "Round to significant figures: 0 has no significant figures to round to."},
      {R"({"key": "round_significant_figures", "inputs": {"x": 1e999, "n": 2}})",
       "Round to significant figures: x must be a finite number."},
      {R"({"key": "round_decimal_places", "inputs": {"x": -1e999, "n": 2}})",
       "Round to decimal places: x must be a finite number."},
  };
  proc_cases::expect_refused(cases);
  // Rounded beyond the largest double.
  const proc_cases::Refused overflow[] = {
      {R"({"key": "round_significant_figures", "inputs": {"x": 1.7976931348623157e308, "n": 1}})",
       "Round to significant figures: with these inputs, rounded comes out larger than the largest number this "
       "program can represent (about 1e308)."},
  };
  // The input is the largest finite double, so it passes the finite-number check. To one figure
  // its unit is 1e308, and 1.797… units become 2, giving 2e308, which no double can hold.
  proc_cases::expect_refused(overflow);
}

// The number equals mantissa × 10^exponent, with the mantissa's size at least 1 and below 10 and
// the sign kept on the mantissa. So 10 is 1.0 with exponent 1, not 10.0 with exponent 0, and
// 0.00072 is 7.2 with exponent -4.
TEST(ScientificNotation, WritesTheNumberAsWrittenWithALeadingDigit) {
  // The extremes need exact decimal work: 10^-324 underflows to 0 as a double, so 5e-324 could not
  // be divided by its own power of ten. Nothing is rounded away either: 0.30000000000000004 keeps
  // all 17 digits.
  const proc_cases::Solved cases[] = {
      {R"({"key": "scientific_notation", "inputs": {"x": 45600}})", "mantissa=4.56 exponent=4.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 0.00072}})", "mantissa=7.2 exponent=-4.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": -45600}})", "mantissa=-4.56 exponent=4.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 1}})", "mantissa=1.0 exponent=0.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 10}})", "mantissa=1.0 exponent=1.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 9.99}})", "mantissa=9.99 exponent=0.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 1e23}})", "mantissa=1.0 exponent=23.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 5e-324}})", "mantissa=5.0 exponent=-324.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 1.7976931348623157e308}})",
       "mantissa=1.7976931348623157 exponent=308.0"},
      {R"({"key": "scientific_notation", "inputs": {"x": 0.30000000000000004}})",
       "mantissa=3.0000000000000004 exponent=-1.0"},
  };
  proc_cases::expect_solved(cases);
}

// Zero has no nonzero digit to lead the mantissa, and -0.0 is refused with the same words as 0.
TEST(ScientificNotation, RefusesZeroAndNumbersThatAreNotFinite) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "scientific_notation", "inputs": {"x": 0}})",
       "Scientific notation: 0 has no scientific notation with a leading digit from 1 to 9."},
      {R"({"key": "scientific_notation", "inputs": {"x": -0.0}})",
       "Scientific notation: 0 has no scientific notation with a leading digit from 1 to 9."},
      {R"({"key": "scientific_notation", "inputs": {"x": 1e999}})", "Scientific notation: x must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
