// The checks of the inverse-linear-function and graph-transformation
// procedures catch wrong answers, reading absent optional inputs with the
// dispatcher's defaults: each wrapper is handed a result that differs from
// the true one and must report the residual its check defines.
#include <gtest/gtest.h>

#include "procedures/graphs.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;
using proc_cases::floats;

TEST(InverseLinearFunction, CheckMeasuresSlopeInterceptAndValue) {
  const qo::InputMap plain{{"a", 3.0}, {"b", -6.0}};
  const qo::InputMap asked{{"a", 3.0}, {"b", -6.0}, {"y", 9.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", asked, floats({{"inv_slope", 1.0 / 3}, {"inv_intercept", 2.0}, {"value", 5.0}}), 0.0},
      {"slope 0.3", plain, floats({{"inv_slope", 0.3}, {"inv_intercept", 2.0}}), 0.10000000000000009},
      {"value 5.5", asked, floats({{"inv_slope", 1.0 / 3}, {"inv_intercept", 2.0}, {"value", 5.5}}),
       0.16666666666666666},
      {"value missing", asked, floats({{"inv_slope", 1.0 / 3}, {"inv_intercept", 2.0}}), 1.0},
  };
  proc_cases::expect_residuals(tessary::inverse_linear_function_check, cases);
}

TEST(GraphTransformation, CheckMapsThePointBack) {
  const qo::InputMap inputs{{"x0", 2.0}, {"y0", 5.0}, {"A", 3.0}, {"B", 2.0}, {"h", 1.0}, {"k", 4.0}};
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, floats({{"x_new", 2.0}, {"y_new", 19.0}}), 0.0},
      {"x off", inputs, floats({{"x_new", 2.5}, {"y_new", 19.0}}), 0.5},
      // Absent, A and B are 1 and h and k are 0 for the check too.
      {"identity", {{"x0", 3.0}, {"y0", 1.0}}, floats({{"x_new", 3.0}, {"y_new", 1.0}}), 0.0},
  };
  proc_cases::expect_residuals(tessary::graph_transformation_point_check, cases);
}

}  // namespace
