// The solve bodies of the rounding procedures refuse what the runner's
// bounds would stop first, and their checks catch wrong roundings: a
// result that is not a multiple of the unit, one too far from the number,
// or a tie rounded toward zero.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/proc_check_cases.h"
#include "procedures/rounding.h"

namespace {

using proc_cases::str;

TEST(Rounding, SolveBodiesRefuseTheirOwnRanges) {
  struct Case {
    qo::PyResult solved;
    const char* message;
  };
  const char* figures = "the number of significant figures must be between 1 and 15";
  const char* places = "the number of decimal places must be between -9 and 12";
  const Case cases[] = {
      // The zero is refused before the count of figures is looked at.
      {tessary::round_significant_figures_solve(qo::value_float(0.0), qo::value_int(20)),
       "0 has no significant figures to round to"},
      {tessary::round_significant_figures_solve(qo::value_float(1.5), qo::value_int(16)), figures},
      {tessary::round_significant_figures_solve(qo::value_float(1.5), qo::value_int(0)), figures},
      {tessary::round_decimal_places_solve(qo::value_float(1.5), qo::value_int(13)), places},
      {tessary::round_decimal_places_solve(qo::value_float(1.5), qo::value_int(-10)), places},
      {tessary::round_decimal_places_solve(qo::value_bool(true), qo::value_int(2)), "x must be a finite number"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.solved.has_value()) << c.message;
    EXPECT_EQ(c.solved.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(c.solved.error().message, c.message);
  }
}

TEST(Rounding, ChecksCatchWrongRoundings) {
  const proc_cases::Checked decimal_cases[] = {
#include "check_cases/rounding_decimal_places.inc"
  };
  proc_cases::expect_residuals(tessary::round_decimal_places_check, decimal_cases);
  // The unit comes from the input's leading digit: 0.1 for 9.96, although
  // the answer 10 has two digits before the point.
  const proc_cases::Checked significant_cases[] = {
#include "check_cases/rounding_significant_figures.inc"
  };
  proc_cases::expect_residuals(tessary::round_significant_figures_check, significant_cases);
}

TEST(Rounding, LeadingDigitExponentAndHalfAwayOnExactValues) {
  auto fraction = [](long n, long d) { return qo::value_from_rational(qo::ExactRational(n, d)); };
  struct Exponent {
    qo::Value v;
    int64_t e;
  };
  const Exponent exponents[] = {{fraction(1, 1), 0},       {fraction(999, 100), 0},  {fraction(1, 10), -1},
                                {fraction(-99, 1000), -2}, {qo::value_int(1000), 3}, {fraction(1, 3), -1}};
  for (const Exponent& c : exponents) {
    qo::PyResult e = tessary::proc_leading_digit_exponent(c.v);
    ASSERT_TRUE(e.has_value()) << qo::value_repr(c.v);
    EXPECT_TRUE(qo::value_eq(*e, qo::value_int(c.e))) << qo::value_repr(c.v) << " gives " << qo::value_repr(*e);
  }
  struct Half {
    qo::Value v;
    int64_t k;
    qo::Value expected;
  };
  const Half halves[] = {{fraction(5, 2), 0, qo::value_int(3)},
                         {fraction(-5, 2), 0, qo::value_int(-3)},
                         {fraction(-1, 4), 0, qo::value_int(0)},
                         {fraction(1250, 1), -2, qo::value_int(1300)},
                         {fraction(-1, 200), 2, fraction(-1, 100)}};
  for (const Half& c : halves) {
    qo::PyResult r = tessary::proc_round_half_away(c.v, qo::value_int(c.k));
    ASSERT_TRUE(r.has_value()) << qo::value_repr(c.v);
    EXPECT_TRUE(r->is(qo::Kind::Fraction)) << qo::value_repr(*r);
    EXPECT_TRUE(qo::value_eq(*r, c.expected)) << qo::value_repr(c.v) << " gives " << qo::value_repr(*r);
  }
}

TEST(ScientificNotation, CheckCatchesWrongMantissasAndExponents) {
  const proc_cases::Checked cases[] = {
#include "check_cases/rounding_scientific_notation.inc"
  };
  proc_cases::expect_residuals(tessary::scientific_notation_check, cases);
}

}  // namespace
