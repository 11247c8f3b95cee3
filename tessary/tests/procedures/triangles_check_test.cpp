// The checks of the triangle procedures catch wrong answers: each wrapper is
// handed a result that differs from the true one and must report the
// residual its check defines (Python's arithmetic on the same terms).
// The tables' rows are written by gen_check_cases.py, which restates each
// check in Python.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "shared/proc_check_cases.h"
#include "procedures/triangles.h"

namespace {

TEST(RightTriangle, ChecksPythagorasTheAngleAndTheAngleSum) {
  const proc_cases::Checked leg_cases[] = {
#include "check_cases/triangles_right_legs.inc"
  };
  proc_cases::expect_residuals(tessary::right_triangle_legs_check, leg_cases);

  const proc_cases::Checked hypotenuse_cases[] = {
#include "check_cases/triangles_right_leg_hypotenuse.inc"
  };
  proc_cases::expect_residuals(tessary::right_triangle_leg_hypotenuse_check, hypotenuse_cases);

  const proc_cases::Checked angle_cases[] = {
#include "check_cases/triangles_right_angle_side.inc"
  };
  proc_cases::expect_residuals(tessary::right_triangle_angle_side_check, angle_cases);
}

TEST(LawOfSines, ChecksTheOtherLawAndTheNumberOfTriangles) {
  const proc_cases::Checked aas_cases[] = {
#include "check_cases/triangles_law_of_sines_aas.inc"
  };
  proc_cases::expect_residuals(tessary::law_of_sines_aas_check, aas_cases);

  const proc_cases::Checked ssa_cases[] = {
#include "check_cases/triangles_law_of_sines_ssa.inc"
  };
  proc_cases::expect_residuals(tessary::law_of_sines_ssa_check, ssa_cases);
}

TEST(TriangleFromSides, ChecksTheLawOfCosinesAndHeronsPlainForm) {
  const proc_cases::Checked cosine_cases[] = {
#include "check_cases/triangles_law_of_cosines_sss.inc"
  };
  proc_cases::expect_residuals(tessary::law_of_cosines_sss_check, cosine_cases);

  const proc_cases::Checked heron_cases[] = {
#include "check_cases/triangles_heron.inc"
  };
  proc_cases::expect_residuals(tessary::heron_area_semi_perimeter_check, heron_cases);

  const proc_cases::Checked sas_cases[] = {
#include "check_cases/triangles_law_of_cosines_sas.inc"
  };
  proc_cases::expect_residuals(tessary::law_of_cosines_sas_check, sas_cases);
}

TEST(TriangleHelpers, SineOfDegreesAndTheAngleOppositeASide) {
  const std::pair<double, double> sines[] = {
#include "check_cases/triangles_sine_of_degrees.inc"
  };
  for (const auto& [degrees, sine] : sines) {
    EXPECT_EQ(tessary::proc_sin_deg(qo::value_float(degrees))->as_f64(), sine) << degrees;
  }
  // Three equal huge sides: scaled before any sum, they give 60 degrees as
  // unit sides do.
  EXPECT_NEAR(tessary::law_of_cosines_sss_angle(qo::value_float(1e200), qo::value_float(1e200), qo::value_float(1e200))
                  ->as_f64(),
              60.0, 1e-12);
}

}  // namespace
