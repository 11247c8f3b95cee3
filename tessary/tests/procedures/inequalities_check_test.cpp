// The checks of the inequality procedures catch wrong answers: each wrapper
// is handed a result that differs from the true one and must give the
// residual its check defines (Python's arithmetic on the same terms). Also
// the text of a solution set, which both procedures write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "procedures/inequalities.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

qo::Value points(const char* low_key, double low, const char* high_key, double high, const char* region,
                 const char* solution) {
  return qo::value_dict({{str(low_key), qo::value_float(low)},
                         {str(high_key), qo::value_float(high)},
                         {str("region"), str(region)},
                         {str("solution"), str(solution)}});
}

TEST(QuadraticInequality, CheckMeasuresTheRootsTheirSumOrderAndRegion) {
  const qo::InputMap upward{{"a", 1.0}, {"b", -5.0}, {"c", 6.0}, {"rel", std::string("<")}};
  const qo::InputMap downward{{"a", -1.0}, {"b", 0.0}, {"c", 4.0}, {"rel", std::string(">")}};
  auto roots = [](double r1, double r2, const char* region) { return points("r1", r1, "r2", r2, region, ""); };
  const proc_cases::Checked cases[] = {
      {"true roots", upward, roots(2.0, 3.0, "between"), 0.0},
      {"larger root off by 0.001", upward, roots(2.0, 3.001, "between"), 0.00023335443559503887},
      {"roots swapped", upward, roots(3.0, 2.0, "between"), 1.0},
      {"wrong region", upward, roots(2.0, 3.0, "outside"), 1.0},
      {"negative a, between", downward, roots(-2.0, 2.0, "between"), 0.0},
      {"negative a, wrong region", downward, roots(-2.0, 2.0, "outside"), 1.0},
      {"relation missing", {{"a", 1.0}, {"b", -5.0}, {"c", 6.0}}, roots(2.0, 3.0, "between"), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::quadratic_inequality_check, cases);
}

TEST(AbsLinearInequality, CheckMeasuresBothPointsTheirOrderAndRegion) {
  const qo::InputMap inputs{{"a", 2.0}, {"b", 3.0}, {"c", 7.0}, {"rel", std::string("<")}};
  auto bounds = [](double lower, double upper, const char* region) {
    return points("lower", lower, "upper", upper, region, "");
  };
  const proc_cases::Checked cases[] = {
      {"true points", inputs, bounds(-5.0, 2.0, "between"), 0.0},
      {"upper 2.5", inputs, bounds(-5.0, 2.5, "between"), 0.2857142857142857},
      {"both shifted by 1", inputs, bounds(-4.0, 3.0, "between"), 1.1428571428571428},
      {"points swapped", inputs, bounds(2.0, -5.0, "between"), 1.0},
      {"wrong region", inputs, bounds(-5.0, 2.0, "outside"), 1.0},
  };
  proc_cases::expect_residuals(tessary::abs_linear_inequality_check, cases);
}

// Expected texts from Python's format(v, ".10g").
TEST(SolutionSetText, SignsFollowTheRelationAndTheRegionPointsTenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double lo, hi;
    const char* rel;
    bool between;
    const char* text;
  };
  const Case cases[] = {
      {-5.0, 2.0, "<", true, "-5 < x < 2"},
      {-4.0 / 3.0, 2.0, ">=", false, "x <= -1.333333333 or x >= 2"},
      {-2.0, 2.0, ">", true, "-2 < x < 2"},
      {-2.0, 2.0, "<", false, "x < -2 or x > 2"},
      {2.0, 3.0, "<=", true, "2 <= x <= 3"},
      {-1e20, -1e20, "<", true, "-1e+20 < x < -1e+20"},
      {0.1 + 0.2, 2.5e10, "<=", true, "0.3 <= x <= 2.5e+10"},
      {0.00001, 0.0001, ">", false, "x < 1e-05 or x > 0.0001"},
      {-0.0, 1e9, ">=", false, "x <= -0 or x >= 1000000000"},
      {-inf, inf, "<", true, "-inf < x < inf"},
      // A relation outside the four choices reads as not strict.
      {-1.5, -0.25, "=", true, "-1.5 <= x <= -0.25"},
      {-1.5, -0.25, "=", false, "x <= -1.5 or x >= -0.25"},
  };
  for (const Case& c : cases) {
    qo::PyResult text = tessary::proc_solution_set_text(qo::value_float(c.lo), qo::value_float(c.hi),
                                                        qo::value_from_str(c.rel), qo::value_bool(c.between));
    ASSERT_TRUE(text.has_value()) << c.text;
    EXPECT_EQ(qo::value_str(*text), c.text);
  }
}

}  // namespace
