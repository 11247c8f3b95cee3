// The checks of the conic-section procedures catch wrong answers: each
// wrapper is handed a result that differs from the true one and must report
// the residual its check defines (Python's arithmetic on the same terms).
// The orientation refusals that the runner's own choice check shadows are
// called on the solve bodies directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/conics.h"
#include "shared/proc_check_cases.h"

namespace {

using proc_cases::str;
using proc_cases::floats;
using proc_cases::expect_refusal;

qo::Value parabola(double p, double fx, double fy, double directrix, double vx, double vy) {
  return floats({{"p", p}, {"focus_x", fx}, {"focus_y", fy}, {"directrix", directrix}, {"vertex_x", vx},
                 {"vertex_y", vy}});
}

TEST(ParabolaFocusDirectrix, CheckTakesTheLargestFocalError) {
  const qo::InputMap vertical{{"orientation", std::string("vertical")}, {"m", 12.0}};
  const qo::InputMap horizontal{{"orientation", std::string("horizontal")}, {"m", -8.0}, {"h", 3.0}, {"k", 1.0}};
  const proc_cases::Checked cases[] = {
      {"vertex absent, read as the origin", vertical, parabola(3, 0, 3, -3, 0, 0), 1.4700884188140004e-16},
      {"focus one too high", vertical, parabola(3, 0, 4, -3, 0, 0), 0.3275996416695948},
      {"p off", vertical, parabola(3.5, 0, 3, -3, 0, 0), 0.16666666666666666},
      {"the vertical answer for a horizontal axis", horizontal, parabola(-2, 3, -1, 3, 3, 1), 3.5311288741492746},
      {"directrix missing", vertical, floats({{"p", 3.0}, {"focus_x", 0.0}, {"focus_y", 3.0}}), std::nan("")},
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
  const qo::InputMap inputs{{"h", 0.0}, {"k", 0.0}, {"A", 16.0}, {"B", 9.0}, {"orientation", std::string("horizontal")}};
  auto answer = [](double slope, double f2x) {
    return floats({{"a", 4.0}, {"b", 3.0}, {"c", 5.0}, {"eccentricity", 1.25}, {"asymptote_slope", slope},
                   {"f1x", -5.0}, {"f1y", 0.0}, {"f2x", f2x}, {"f2y", 0.0}});
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(0.75, 5.0), 8.881784197001252e-16},
      {"second focus off", inputs, answer(0.75, 6.0), 0.4033471087456926},
      {"slope of the vertical form", inputs, answer(4.0 / 3.0, 5.0), 0.43750000000000083},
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
  expect_refusal(tessary::hyperbola_parameters_solve(qo::value_float(INFINITY), qo::value_float(0),
                                                     qo::value_float(-1), qo::value_float(9), str("vertical")),
                 "h must be a finite number");
}

TEST(EllipseParameters, CheckAddsTheAxisTermsAndTheFocalSums) {
  const qo::InputMap inputs{{"h", 0.0}, {"k", 0.0}, {"A", 25.0}, {"B", 9.0}};
  auto answer = [](double c, double f1x, double f1y, double f2x, double f2y) {
    std::vector<qo::DictEntry> entries{{str("a"), qo::value_float(5.0)},   {str("b"), qo::value_float(3.0)},
                                       {str("c"), qo::value_float(c)},     {str("eccentricity"), qo::value_float(0.8)},
                                       {str("f1x"), qo::value_float(f1x)}, {str("f1y"), qo::value_float(f1y)},
                                       {str("f2x"), qo::value_float(f2x)}, {str("f2y"), qo::value_float(f2y)},
                                       {str("orientation"), str("horizontal")}};
    return qo::value_dict(std::move(entries));
  };
  const proc_cases::Checked cases[] = {
      {"true answer", inputs, answer(4, -4, 0, 4, 0), 3.552713678800501e-16},
      {"c off", inputs, answer(3, -4, 0, 4, 0), 0.5300000000000004},
      {"foci on the minor axis", inputs, answer(4, 0, -4, 0, 4), 1.0177028575427491},
  };
  proc_cases::expect_residuals(tessary::ellipse_parameters_check, cases);
}

}  // namespace
