// The checks of the line procedures catch wrong answers, and the distance
// check the answers its squared norm cannot confirm: each is handed to the
// wrapper, which must report the residual its check defines (Python's
// arithmetic on the same terms).
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/lines.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(DistancePointToLine, CheckMeasuresThroughTheFoot) {
  const qo::InputMap inputs{{"x0", 1.0}, {"y0", 2.0}, {"a", 3.0}, {"b", 4.0}, {"c", -5.0}};
  auto distance = [](double d) { return qo::value_dict({{proc_cases::str("distance"), qo::value_float(d)}}); };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, distance(1.2), 0.0},
      {"1.3 for 1.2", inputs, distance(1.3), 0.07692307692307698},
      {"far point", {{"x0", 1e10}, {"y0", 1e10}, {"a", 1.0}, {"b", 1.0}, {"c", 1.0}}, distance(14142135624.438057),
       3.81469726575987e-06},
      {"huge norm", {{"x0", 1.0}, {"y0", 0.0}, {"a", 1e200}, {"b", 0.0}, {"c", 0.0}}, distance(1.0), 2.0},
      {"tiny norm", {{"x0", 1.0}, {"y0", 0.0}, {"a", 1e-200}, {"b", 0.0}, {"c", 0.0}}, distance(1.0), std::nan("")},
  };
  proc_cases::expect_residuals(tessary::distance_point_to_line_check, cases);
}

TEST(LineIntercepts, CheckPutsTheInterceptsBackIntoTheLine) {
  const qo::InputMap inputs{{"a", 2.0}, {"b", 3.0}, {"c", 12.0}};
  auto answer = [](double x, double y, double slope) {
    return qo::value_dict({{proc_cases::str("x_intercept"), qo::value_float(x)},
                           {proc_cases::str("y_intercept"), qo::value_float(y)},
                           {proc_cases::str("slope"), qo::value_float(slope)}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(6.0, 4.0, -0.6666666666666666), 0.0},
      {"x intercept 6.5", inputs, answer(6.5, 4.0, -0.6666666666666666), 0.08333333333333333},
  };
  proc_cases::expect_residuals(tessary::line_intercepts_check, cases);
}

}  // namespace
