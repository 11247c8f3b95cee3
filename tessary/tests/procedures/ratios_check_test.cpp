// The checks of the ratio, proportion and unit-rate procedures catch wrong
// answers: each wrapper is handed a result that differs from the true one
// and must report the residual its check defines (Python's arithmetic on
// the same terms), so that the runner withholds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/ratios.h"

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
  proc_cases::expect_residuals(tessary::ratio_split_check, cases);
}

TEST(Proportion, CheckMeasuresTheCrossProducts) {
  const qo::InputMap inputs{{"p", 3.0}, {"q", 4.0}, {"r", 20.0}, {"position", std::string("second numerator")}};
  auto x = [](double value) { return qo::value_dict({{str("x"), qo::value_float(value)}}); };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, x(15.0), 0.0},
      {"16 for 15", inputs, x(16.0), 0.0625},
      {"answer missing", inputs, qo::value_dict({}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::proportion_solve_check, cases);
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

TEST(UnitRate, CheckMeasuresEachRateAndTheVerdict) {
  const qo::InputMap two{{"n1", 12.0}, {"c1", 30.0}, {"n2", 20.0}, {"c2", 45.0}};
  auto offers = [](double rate1, double rate2, const char* better) {
    std::vector<qo::DictEntry> entries{{str("unit_rate_1"), qo::value_float(rate1)},
                                       {str("unit_rate_2"), qo::value_float(rate2)}};
    if (better) entries.emplace_back(str("better"), str(better));
    return qo::value_dict(std::move(entries));
  };
  const proc_cases::Checked cases[] = {
      {"true answer", two, offers(2.5, 2.25, "second"), 0.0},
      {"wrong verdict", two, offers(2.5, 2.25, "first"), 1.0},
      {"verdict missing", two, offers(2.5, 2.25, nullptr), 1.0},
      {"wrong second rate", two, offers(2.5, 2.3, "second"), 0.022222222222222223},
      {"second rate missing", two, qo::value_dict({{str("unit_rate_1"), qo::value_float(2.5)}}), 1.0},
      {"one offer, wrong rate", {{"n1", 6.0}, {"c1", 4.5}},
       qo::value_dict({{str("unit_rate_1"), qo::value_float(0.8)}}), 0.06666666666666682},
  };
  proc_cases::expect_residuals(tessary::unit_rate_compare_check, cases);
}

}  // namespace
