// The checks of the series, partial-fraction, linear-system and factoring
// procedures catch wrong answers: each wrapper is handed a result that
// differs from the true one and must give the residual its check defines
// (Python's arithmetic on the same terms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "procedures/algebra.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

qo::Value numbers(std::initializer_list<std::pair<const char*, double>> named) {
  std::vector<qo::DictEntry> entries;
  for (const auto& [key, value] : named) entries.emplace_back(str(key), qo::value_float(value));
  return qo::value_dict(std::move(entries));
}

TEST(InfiniteGeometricSeries, CheckMeasuresTheSumTimesOneMinusR) {
  const qo::InputMap example{{"a", 6.0}, {"r", 0.333333}};
  const proc_cases::Checked cases[] = {
      {"true sum", example, numbers({{"sum", 8.99999550000225}}), 0.0},
      {"the sum for r = 1/3", example, numbers({{"sum", 9.0}}), 5.00000000069889e-07},
      {"small a scaled by 1", {{"a", 0.5}, {"r", 0.5}}, numbers({{"sum", 1.1}}), 0.050000000000000044},
      {"sum missing", example, qo::value_dict({}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::infinite_geometric_series_check, cases);
}

TEST(PartialFractions, CheckMeasuresBothCoefficientsOfTheNumerator) {
  const qo::InputMap example{{"p", 5.0}, {"q", 1.0}, {"r1", 1.0}, {"r2", -2.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", example, numbers({{"A", 2.0}, {"B", 3.0}}), 0.0},
      {"A and B swapped", example, numbers({{"A", 3.0}, {"B", 2.0}}), 0.5},
      {"A off by 0.001", example, numbers({{"A", 2.001}, {"B", 3.0}}), 0.0006997501249373654},
  };
  proc_cases::expect_residuals(tessary::partial_fractions_linear_check, cases);
}

TEST(LinearSystem, CheckTakesTheWorstEquation) {
  const qo::InputMap example{
      {"augmented", std::vector<std::vector<double>>{{1, 1, 1, 6}, {2, -1, 1, 3}, {1, 2, -1, 2}}}};
  const proc_cases::Checked cases[] = {
      {"true answer", example, numbers({{"x", 1}, {"y", 2}, {"z", 3}}), 0.0},
      {"z off by 0.001", example, numbers({{"x", 1}, {"y", 2}, {"z", 3.001}}), 9.9990000999889e-05},
      {"x and y swapped", example, numbers({{"x", 2}, {"y", 1}, {"z", 3}}), 0.2727272727272727},
      {"z missing", example, numbers({{"x", 1}, {"y", 2}}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::linear_system_3x3_check, cases);
}

TEST(FactorQuadratic, CheckExpandsPrimitiveFactorsInOrder) {
  const qo::InputMap example{{"a", int64_t{6}}, {"b", int64_t{5}}, {"c", int64_t{-6}}};
  auto factors = [](double g, double p, double q, double r, double s) {
    return numbers({{"g", g}, {"p", p}, {"q", q}, {"r", r}, {"s", s}});
  };
  const proc_cases::Checked cases[] = {
      {"true factors", example, factors(1, 2, 3, 3, -2), 0.0},
      {"factors in the wrong order", example, factors(1, 3, -2, 2, 3), 1.0},
      {"a constant that is not whole", example, factors(1, 2, 3, 3, -2.5), 1.0},
      {"a negative x-coefficient", example, factors(1, -2, -3, 3, -2), 1.0},
      {"a factor that is not primitive", example, factors(1, 4, 6, 3, -2), 1.0},
      {"the common factor wrong", example, factors(2, 2, 3, 3, -2), 1.0},
      {"a wrong constant", example, factors(1, 2, 3, 3, -1), 0.5},
      {"factors missing", example, numbers({{"g", 1}}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::factor_quadratic_integer_check, cases);
}

TEST(FactorQuadratic, FactorTextLeavesOutOnesAndZeros) {
  const std::pair<std::pair<int64_t, int64_t>, const char*> cases[] = {
      {{2, 3}, "2x + 3"}, {{3, -2}, "3x - 2"}, {{1, 1}, "x + 1"}, {{1, 0}, "x"}, {{12, -1}, "12x - 1"}};
  for (const auto& [mn, text] : cases) {
    qo::PyResult written =
        tessary::factor_quadratic_integer_factor_text(qo::value_int(mn.first), qo::value_int(mn.second));
    ASSERT_TRUE(written.has_value()) << text;
    EXPECT_EQ(qo::value_str(*written), text);
  }
}

// A NaN entry has no exact value: the elimination refuses it with the
// Fraction reader's message.
TEST(LinearSystem, EntryWithoutAnExactValueIsRefused) {
  qo::Value row = qo::value_list_from_floats(std::vector<double>{1, 1, 1, std::nan("")});
  qo::Value good = qo::value_list_from_floats(std::vector<double>{1, 2, 3, 4});
  qo::PyResult solved = tessary::linear_system_3x3_solve(qo::value_list({good, row, good}));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, "Invalid literal for Fraction: 'nan'");
}

}  // namespace
