// The checks of the line procedures catch wrong answers, and the distance
// check the answers its squared norm cannot confirm: each is handed to the
// wrapper, which must report the residual its check defines (Python's
// arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/lines.h"
#include "shared/proc_check_cases.h"

namespace {

TEST(DistancePointToLine, CheckMeasuresThroughTheFoot) {
  const proc_cases::Checked cases[] = {
#include "check_cases/lines_distance.inc"
  };
  proc_cases::expect_residuals(tessary::distance_point_to_line_check, cases);
}

TEST(LineIntercepts, CheckPutsTheInterceptsBackIntoTheLine) {
  const proc_cases::Checked cases[] = {
#include "check_cases/lines_intercepts.inc"
  };
  proc_cases::expect_residuals(tessary::line_intercepts_check, cases);
}

}  // namespace
