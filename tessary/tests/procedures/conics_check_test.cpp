// The checks of the conic-section procedures catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
// The orientation refusals that the runner's own choice check shadows are
// called on the solve bodies directly.
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/conics.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::expect_refusal;
using proc_cases::floats;
using proc_cases::str;

TEST(ParabolaFocusDirectrix, CheckTakesTheLargestFocalError) {
  const proc_cases::Checked cases[] = {
#include "check_cases/conics_parabola.inc"
  };
  proc_cases::expect_residuals(tessary::parabola_focus_directrix_check, cases);
}

TEST(ParabolaFocusDirectrix, RefusesAZeroCoefficientBeforeAnUnknownOrientation) {
  auto solve = [](const char* orientation, double m) {
    return tessary::parabola_focus_directrix_solve(str(orientation), qo::value_float(m), qo::value_float(0),
                                                   qo::value_float(0));
  };
  expect_refusal(solve("diagonal", 0.0), "m must not be 0 (no parabola)");
  expect_refusal(solve("Vertical", 1.0), "orientation is vertical or horizontal");
  expect_refusal(tessary::parabola_focus_directrix_solve(str("vertical"), qo::value_bool(true), qo::value_float(0),
                                                         qo::value_float(0)),
                 "m must be a finite number");
  expect_refusal(tessary::parabola_focus_directrix_solve(str("vertical"), qo::value_float(1), qo::value_float(NAN),
                                                         qo::value_float(0)),
                 "h must be a finite number");
}

TEST(HyperbolaParameters, CheckAddsTheAxisTermsAndTheFocalDifferences) {
  const proc_cases::Checked cases[] = {
#include "check_cases/conics_hyperbola.inc"
  };
  proc_cases::expect_residuals(tessary::hyperbola_parameters_check, cases);
}

TEST(HyperbolaParameters, RefusesAnUnknownOrientationAfterTheDenominators) {
  auto solve = [](double A, const char* orientation) {
    return tessary::hyperbola_parameters_solve(qo::value_float(0), qo::value_float(0), qo::value_float(A),
                                               qo::value_float(9), str(orientation));
  };
  expect_refusal(solve(0.0, "diagonal"), "both denominators must be positive");
  expect_refusal(solve(16.0, "Horizontal"), "orientation is horizontal or vertical");
  expect_refusal(tessary::hyperbola_parameters_solve(qo::value_float(INFINITY), qo::value_float(0), qo::value_float(-1),
                                                     qo::value_float(9), str("vertical")),
                 "h must be a finite number");
}

TEST(EllipseParameters, CheckAddsTheAxisTermsAndTheFocalSums) {
  const proc_cases::Checked cases[] = {
#include "check_cases/conics_ellipse.inc"
  };
  proc_cases::expect_residuals(tessary::ellipse_parameters_check, cases);
}

}  // namespace
