// The checks of the rational and radical equations catch wrong answers,
// with the residuals their checks define (Python's arithmetic on the same
// terms), and the exact sign that decides which radical roots are kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/equations.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

TEST(RationalEquation, CheckMeasuresTheClearedEquation) {
  const qo::InputMap inputs{{"a", 3.0}, {"b", 1.0}, {"c", 2.0}, {"d", -4.0}};
  auto x = [](double value) { return qo::value_dict({{str("x"), qo::value_float(value)}}); };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, x(14.0), 0.0},
      {"off by 0.5", inputs, x(14.5), 0.015873015873015872},
      {"an excluded value", inputs, x(4.0), 1.0},
      {"the other excluded value", inputs, x(-1.0), 1.0},
  };
  proc_cases::expect_residuals(tessary::rational_equation_check, cases);
}

TEST(RadicalEquation, CheckSubstitutesTheSolutionsAndCountsTheRoots) {
  const qo::InputMap inputs{{"a", 2.0}, {"b", 3.0}, {"c", 1.0}, {"d", 0.0}};
  auto roots = [](double count, std::vector<double> solutions, std::vector<double> extraneous) {
    return qo::value_dict({{str("count"), qo::value_float(count)},
                           {str("solutions"), qo::value_list_from_floats(solutions)},
                           {str("extraneous"), qo::value_list_from_floats(extraneous)}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, roots(1, {3}, {-1}), 0.0},
      {"count disagrees", inputs, roots(2, {3}, {-1}), 1.0},
      {"extraneous root left out", inputs, roots(1, {3}, {}), 1.0},
      {"solution off by 0.001", inputs, roots(1, {3.001}, {-1}), 0.00022215434292830605},
      {"extraneous root kept", inputs, roots(2, {-1, 3}, {}), 2.0},
      {"radicand negative", inputs, roots(1, {-2}, {-1}), 1.0},
      {"extraneous list missing", inputs,
       qo::value_dict({{str("count"), qo::value_float(1)},
                       {str("solutions"), qo::value_list_from_floats(std::vector<double>{3})}}),
       1.0},
  };
  proc_cases::expect_residuals(tessary::radical_equation_check, cases);
}

TEST(RadicalEquation, ExactSignOfARationalPlusAMultipleOfARoot) {
  struct Case {
    int64_t p, q, r;
    int64_t sign;
  };
  const Case cases[] = {
      {1, -1, 5, -1},  // 1 - sqrt 5: the root dominates
      {-3, 1, 5, -1},  // -3 + sqrt 5: the rational part dominates
      {2, -1, 4, 0},  {3, 0, 7, 1}, {-2, 0, 0, -1}, {0, 1, 2, 1}, {0, 0, 9, 0}, {-1, -1, 3, -1},
  };
  for (const Case& c : cases) {
    qo::PyResult sign =
        tessary::radical_equation_exact_sign(qo::value_int(c.p), qo::value_int(c.q), qo::value_int(c.r));
    ASSERT_TRUE(sign.has_value());
    EXPECT_EQ(qo::value_repr(*sign), std::to_string(c.sign)) << c.p << " + " << c.q << " sqrt " << c.r;
  }
  // Near cancellation: 7/5 - sqrt(r) with r a hair above 49/25 is negative.
  qo::Value p = qo::value_from_rational(qo::ExactRational(7, 5));
  qo::ExactRational r(qo::ExactInt("49000000000000000000000000000001"),
                      qo::ExactInt("25000000000000000000000000000000"));
  r.canonicalize();
  qo::PyResult sign = tessary::radical_equation_exact_sign(p, qo::value_int(-1), qo::value_from_rational(r));
  ASSERT_TRUE(sign.has_value());
  EXPECT_EQ(qo::value_repr(*sign), "-1");
}

}  // namespace
