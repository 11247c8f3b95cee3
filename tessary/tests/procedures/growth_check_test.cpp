// The checks of the exponential-equation, doubling-time, growth and decay
// procedures catch wrong answers: each wrapper is handed a result that
// differs from the true one and must report the residual its check defines
// (Python's arithmetic on the same terms).
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/growth.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::one;
using proc_cases::str;

TEST(ExponentialEquation, CheckSubstitutesTheSolution) {
  const qo::InputMap inputs{{"a", 3.0}, {"b", 2.0}, {"c", 1.0}, {"d", 1.0}, {"k", 48.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, one("x", 3.0), 0.0},
      {"3.5 for 3", inputs, one("x", 3.5), 0.4142135623730952},
      {"answer missing", inputs, qo::value_dict({}), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::exponential_equation_general_check, cases);
}

TEST(DoublingTime, CheckGrowsThePeriodsAndRecomputesTheEstimate) {
  const qo::InputMap inputs{{"r", 7.0}};
  auto both = [](double periods, double estimate) {
    return qo::value_dict({{str("doubling_time"), qo::value_float(periods)},
                           {str("rule_of_70_estimate"), qo::value_float(estimate)}});
  };
  const proc_cases::Checked cases[] = {
      {"periods wrong", inputs, both(10.5, 10.0), 0.01741859316362704},
      {"estimate wrong", inputs, both(10.244768351058719, 11.0), 0.09090909090909136},
  };
  proc_cases::expect_residuals(tessary::doubling_time_percent_check, cases);
}

TEST(ContinuousGrowth, CheckRecomputesTheAmount) {
  const qo::InputMap inputs{{"n0", 500.0}, {"k", 0.03}, {"t", 10.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, one("amount", 674.9294037880015), 0.0},
      {"rounded answer", inputs, one("amount", 675.0), 0.0001045869807384642},
  };
  proc_cases::expect_residuals(tessary::continuous_growth_check, cases);
}

TEST(HalfLife, CheckAgainstTheLawAndBetweenTheOutputs) {
  const qo::InputMap inputs{{"n0", 80.0}, {"half_life", 5.0}, {"t", 15.0}};
  auto both = [](double remaining, double fraction) {
    return qo::value_dict(
        {{str("remaining"), qo::value_float(remaining)}, {str("fraction"), qo::value_float(fraction)}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, both(10.0, 0.125), 0.0},
      {"remaining 11", inputs, both(11.0, 0.125), 0.18181818181818182},
  };
  proc_cases::expect_residuals(tessary::half_life_remaining_check, cases);
}

}  // namespace
