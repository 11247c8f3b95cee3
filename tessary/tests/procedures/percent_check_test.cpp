// The checks of the percent procedures catch wrong answers: each wrapper is
// handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms), so
// the runner withholds it. A result missing an output fails outright.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/arithmetic.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;

struct Case {
  const char* label;
  proc_cases::Wrap wrap;
  qo::InputMap inputs;
  qo::Value result;
  double residual;  // NaN: the check cannot be computed
};

TEST(PercentCheck, WrongAnswersGiveTheirResiduals) {
  const qo::InputMap change_inputs{{"old", 80.0}, {"new", 100.0}};
  auto change = [](double percent, double difference, const char* direction) {
    return qo::value_dict({{str("percent_change"), qo::value_float(percent)},
                           {str("difference"), qo::value_float(difference)},
                           {str("direction"), str(direction)}});
  };
  const Case cases[] = {
      {"percent 16 of 12/80", tessary::what_percent_check, {{"part", 12.0}, {"whole", 80.0}},
       qo::value_dict({{str("percent"), qo::value_float(16.0)}}), 0.0625},
      {"whole 121 from 18 at 15%", tessary::percent_of_what_check, {{"part", 18.0}, {"p", 15.0}},
       qo::value_dict({{str("whole"), qo::value_float(121.0)}}), 0.008264462809917356},
      // Scaled by p × x alone: 50 / 1200, not 50 / 1250.
      {"result 12.5 for 15% of 80", tessary::percent_of_number_check, {{"p", 15.0}, {"x", 80.0}},
       qo::value_dict({{str("result"), qo::value_float(12.5)}}), 0.041666666666666664},
      {"wrong direction word", tessary::percent_change_check, change_inputs, change(25.0, 20.0, "decrease"), 1.0},
      {"wrong percent change", tessary::percent_change_check, change_inputs, change(26.0, 20.0, "increase"),
       0.038461538461538464},
      {"wrong difference", tessary::percent_change_check, change_inputs, change(25.0, 21.0, "increase"),
       0.047619047619047616},
      {"missing difference", tessary::percent_change_check, change_inputs,
       qo::value_dict({{str("percent_change"), qo::value_float(25.0)}}), std::nan("")},
      {"missing input", tessary::what_percent_check, {{"part", 12.0}},
       qo::value_dict({{str("percent"), qo::value_float(15.0)}}), std::nan("")},
  };
  for (const Case& c : cases) proc_cases::expect_residual(c.label, c.wrap(c.result, c.inputs), c.residual);
}

}  // namespace
