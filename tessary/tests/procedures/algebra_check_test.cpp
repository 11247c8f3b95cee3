// The checks of the series, partial-fraction, linear-system and factoring
// procedures catch wrong answers: each wrapper is handed a result that
// differs from the true one and must give the residual its check defines
// (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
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
  const proc_cases::Checked cases[] = {
#include "check_cases/algebra_series.inc"
  };
  proc_cases::expect_residuals(tessary::infinite_geometric_series_check, cases);
}

TEST(PartialFractions, CheckMeasuresBothCoefficientsOfTheNumerator) {
  const proc_cases::Checked cases[] = {
#include "check_cases/algebra_partial_fractions.inc"
  };
  proc_cases::expect_residuals(tessary::partial_fractions_linear_check, cases);
}

TEST(LinearSystem, CheckTakesTheWorstEquation) {
  const proc_cases::Checked cases[] = {
#include "check_cases/algebra_linear_system.inc"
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
