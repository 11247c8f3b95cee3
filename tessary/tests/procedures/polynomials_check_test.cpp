// The polynomial helpers and the checks of the division and rational-root
// procedures: each wrapper is handed a wrong result and must give the
// residual its check defines (Python's arithmetic on the same terms), and
// the refusals that the pack's requests cannot reach are met by calling the
// solve bodies directly.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "procedures/polynomials.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

// NaN serves here in two roles: as a coefficient or r that has no exact value, and as the expected
// residual of a check that cannot be computed.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

qo::Value floats(std::initializer_list<double> xs) { return qo::value_list_from_floats(std::vector<double>(xs)); }
qo::Value texts(std::initializer_list<const char*> xs) {
  std::vector<qo::Value> items;
  for (const char* x : xs) items.push_back(str(x));
  return qo::value_list(std::move(items));
}

// The last item stays even when it is zero, so [0.0, 0.0] becomes [0.0] and not an empty list,
// while a list that starts empty stays empty. Zeros after the first nonzero item are coefficients
// and must survive: [0, 3, 0] gives [3, 0].
TEST(PolynomialHelpers, LeadingZerosGoWhileMoreThanOneItemIsLeft) {
  // An exact zero counts as a leading zero just as an int or a float does. NaN equals nothing,
  // zero included, so stripping stops at it and the 0 behind it is kept.
  const qo::Value zero_fraction = qo::value_from_rational(qo::ExactRational(0));
  struct Case {
    qo::Value in;
    const char* out;
  };
  const Case cases[] = {
      {floats({0.0, 0.0}), "[0.0]"},
      {qo::value_list({qo::value_int(0), qo::value_int(3), qo::value_int(0)}), "[3, 0]"},
      {qo::value_list({}), "[]"},
      {floats({-0.0, 2.5}), "[2.5]"},
      {qo::value_list({zero_fraction, qo::value_float(kNaN), qo::value_int(0)}), "[nan, 0]"},
  };
  for (const Case& c : cases) {
    // The text is taken before the call, so a strip that removed items from its argument in place
    // would differ in the last expectation.
    const std::string before = qo::value_repr(c.in);
    qo::PyResult stripped = tessary::proc_strip_leading_zeros(c.in);
    ASSERT_TRUE(stripped.has_value());
    EXPECT_EQ(qo::value_repr(*stripped), c.out);
    EXPECT_EQ(qo::value_repr(c.in), before) << "the argument is left as it was";
  }
}

TEST(PolynomialHelpers, ExactValuesAndDivisors) {
  // Coefficients run from the highest power down: 2x³ - 3x² - 11x + 6. At 1/2 the running values
  // are 2, -2, -12, 0, so 1/2 is a root; at 1 they are 2, -1, -12, -6.
  const qo::Value p = qo::value_list({qo::value_int(2), qo::value_int(-3), qo::value_int(-11), qo::value_int(6)});
  auto at = [&](int64_t num, int64_t den) {
    return qo::value_repr(*tessary::proc_poly_eval_exact(p, qo::value_from_rational(qo::ExactRational(num, den))));
  };
  EXPECT_EQ(at(1, 2), "Fraction(0, 1)");
  EXPECT_EQ(at(1, 1), "Fraction(-6, 1)");
  // The empty polynomial is zero everywhere, and the result is a Fraction even though the point is
  // a plain int.
  EXPECT_EQ(qo::value_repr(*tessary::proc_poly_eval_exact(qo::value_list({}), qo::value_int(3))), "Fraction(0, 1)");

  // Divisors are positive and ascending whatever the sign of n. Zero gives an empty list, and a
  // square lists its root once: 36 has a single 6.
  const std::pair<int64_t, const char*> divisors[] = {{6, "[1, 2, 3, 6]"}, {-6, "[1, 2, 3, 6]"},
                                                      {4, "[1, 2, 4]"},    {1, "[1]"},
                                                      {0, "[]"},           {36, "[1, 2, 3, 4, 6, 9, 12, 18, 36]"}};
  for (const auto& [n, listed] : divisors) {
    EXPECT_EQ(qo::value_repr(*tessary::rational_roots_divisors(qo::value_int(n))), listed) << n;
  }
}

// A coefficient without an exact value is refused before r, and r before
// the degree; a NaN coefficient of the rational roots fails in int().
TEST(PolynomialHelpers, NotANumberIsRefusedInItsTurn) {
  struct Case {
    qo::PyResult solved;
    const char* message;
  };
  // Most rows break two rules at once, so the message shows which test came first. In the long
  // division rows the NaN dividend wins over the zero divisor, and the infinite divisor fails its
  // conversion to a fraction before its degree of 0 is noticed.
  const Case cases[] = {
      {tessary::synthetic_division_solve(floats({1.0, kNaN}), qo::value_float(kNaN)),
       "Invalid literal for Fraction: 'nan'"},
      {tessary::synthetic_division_solve(floats({0.0, 5.0}), qo::value_float(kNaN)), "r must be a finite number"},
      {tessary::polynomial_long_division_solve(floats({kNaN, 1.0}), floats({0.0, 0.0})),
       "Invalid literal for Fraction: 'nan'"},
      {tessary::polynomial_long_division_solve(floats({1.0, 1.0}), floats({-std::numeric_limits<double>::infinity()})),
       "Invalid literal for Fraction: '-inf'"},
      {tessary::rational_roots_solve(floats({1.0, kNaN})), "cannot convert float NaN to integer"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.solved.has_value()) << c.message;
    EXPECT_EQ(c.solved.error().kind, qo::ErrorKind::Value);
    EXPECT_EQ(c.solved.error().message, c.message);
  }
}

TEST(SyntheticDivision, CheckRebuildsTheDividend) {
  // The include stands inside the initializer, so its rows must be comma-separated Checked values
  // with the label, inputs, result and residual in that order.
  const proc_cases::Checked cases[] = {
#include "check_cases/polynomials_synthetic_division.inc"
  };
  proc_cases::expect_residuals(tessary::synthetic_division_check, cases);
}

TEST(PolynomialLongDivision, CheckRebuildsTheDividendAndBoundsTheRemainder) {
  const proc_cases::Checked cases[] = {
#include "check_cases/polynomials_long_division.inc"
  };
  proc_cases::expect_residuals(tessary::polynomial_long_division_check, cases);
}

TEST(RationalRoots, CheckProvesTheListCompleteAndCorrect) {
  // The cubic is (x + 2)(2x - 1)(x - 3) and the square is (x - 1)(x + 1), so the complete lists
  // are -2, 1/2, 3 and -1, 1.
  const qo::InputMap cubic{{"coefficients", std::vector<double>{2, -3, -11, 6}}};
  const qo::InputMap square{{"coefficients", std::vector<double>{1, 0, -1}}};
  // Count, doubles and texts are passed separately so that a row can make one output disagree with
  // the other two.
  auto roots = [](double count, qo::Value values, qo::Value exact) {
    return qo::value_dict({{str("count"), qo::value_float(count)},
                           {str("roots"), std::move(values)},
                           {str("roots_exact"), std::move(exact)}});
  };
  // A wrong list gives 1, not a graded error. With the root 1 alone, x² - 1 still has the factor x
  // + 1, so the list is incomplete; (x - 1)³ with the same single root is complete, because the
  // factor must be divided out as often as it occurs before looking for what is left.
  const proc_cases::Checked cases[] = {
      {"true answer", cubic, roots(3, floats({-2, 0.5, 3}), texts({"-2", "1/2", "3"})), 0.0},
      {"count disagrees", cubic, roots(2, floats({-2, 0.5, 3}), texts({"-2", "1/2", "3"})), 1.0},
      {"fewer doubles than texts", cubic, roots(3, floats({-2, 0.5}), texts({"-2", "1/2", "3"})), 1.0},
      {"a root twice", square, roots(2, floats({1, 1}), texts({"1", "1"})), 1.0},
      {"a text that is no root", cubic, roots(3, floats({-2, 0.5, 4}), texts({"-2", "1/2", "4"})), 1.0},
      {"a double far from its text", cubic, roots(3, floats({-2, 0.5000001, 3}), texts({"-2", "1/2", "3"})), 1.0},
      {"a root left out", square, roots(1, floats({1}), texts({"1"})), 1.0},
      {"the zero root left out",
       {{"coefficients", std::vector<double>{1, -1, 0}}},
       roots(1, floats({1}), texts({"1"})),
       1.0},
      {"no rational root at all",
       {{"coefficients", std::vector<double>{1, 0, -2}}},
       roots(0, floats({}), texts({})),
       0.0},
      {"a repeated root divided out twice",
       {{"coefficients", std::vector<double>{1, -3, 3, -1}}},
       roots(1, floats({1}), texts({"1"})),
       0.0},
      {"a text that is no number", square, roots(1, floats({1}), texts({"one"})), kNaN},
  };
  proc_cases::expect_residuals(tessary::rational_roots_check, cases);
}

}  // namespace
