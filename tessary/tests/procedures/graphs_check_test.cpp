// The checks of the inverse-linear-function and graph-transformation
// procedures catch wrong answers, reading absent optional inputs with the
// dispatcher's defaults: each wrapper is handed a result that differs from
// the true one and must report the residual its check defines.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include "procedures/graphs.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(InverseLinearFunction, CheckMeasuresSlopeInterceptAndValue) {
  const proc_cases::Checked cases[] = {
#include "check_cases/graphs_inverse_linear.inc"
  };
  proc_cases::expect_residuals(tessary::inverse_linear_function_check, cases);
}

TEST(GraphTransformation, CheckMapsThePointBack) {
  const proc_cases::Checked cases[] = {
#include "check_cases/graphs_transformation.inc"
  };
  proc_cases::expect_residuals(tessary::graph_transformation_point_check, cases);
}

}  // namespace
