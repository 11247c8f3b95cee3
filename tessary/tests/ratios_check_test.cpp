// The checks of the ratio, proportion and unit-rate procedures catch wrong
// answers: each wrapper is handed a result that differs from the true one
// and must report the residual its check defines (Python's arithmetic on
// the same terms), so that the runner withholds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "proc_check_cases.h"
#include "ratios.h"

namespace {

using proc_cases::str;

TEST(RatioSplit, CheckMeasuresTheSumAndTheCrossProducts) {
  auto shares = [](std::initializer_list<double> values) {
    std::vector<qo::DictEntry> entries;
    int i = 0;
    for (double v : values) entries.emplace_back(qo::value_from_str("part" + std::to_string(++i)), qo::value_float(v));
    return qo::value_dict(std::move(entries));
  };
  const qo::InputMap two{{"total", 120.0}, {"a", 3.0}, {"b", 5.0}};
  const qo::InputMap three{{"total", 100.0}, {"a", 1.0}, {"b", 2.0}, {"c", 4.0}};
  const proc_cases::Checked cases[] = {
      {"true shares", two, shares({45.0, 75.0}), 0.0},
      {"second share one too many", two, shares({45.0, 76.0}), 0.02142235754675946},
      {"sum right, proportions wrong", three, shares({20.0, 40.0, 40.0}), 0.5},
      {"third share missing", three, shares({20.0, 40.0}), 1.0},
      {"total missing", {{"a", 3.0}, {"b", 5.0}}, shares({45.0, 75.0}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::ratio_split_wrap, cases);
}

TEST(Proportion, CheckMeasuresTheCrossProducts) {
  const qo::InputMap inputs{{"p", 3.0}, {"q", 4.0}, {"r", 20.0}, {"position", std::string("second numerator")}};
  auto x = [](double value) { return qo::value_dict({{str("x"), qo::value_float(value)}}); };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, x(15.0), 0.0},
      {"16 for 15", inputs, x(16.0), 0.0625},
      {"answer missing", inputs, qo::value_dict({}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::proportion_solve_wrap, cases);
}

// The runner refuses a position outside the choices before the solve body
// runs; called directly, the body refuses it with the list's own words.
TEST(Proportion, UnknownPositionIsNotInTheList) {
  qo::PyResult solved = tessary::proportion_solve_solve(qo::value_float(3), qo::value_float(4), qo::value_float(20),
                                                        str("middle"));
  ASSERT_FALSE(solved.has_value());
  EXPECT_EQ(solved.error().kind, qo::ErrorKind::Value);
  EXPECT_EQ(solved.error().message, "'middle' is not in list");
}

}  // namespace
