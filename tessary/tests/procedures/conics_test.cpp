// The parabola, hyperbola and ellipse capabilities end to end through the
// embedded pack: worked values and refusals.
#include <gtest/gtest.h>

#include "shared/proc_run_cases.h"

namespace {

// Checks the foci and related measures of parabolas, hyperbolas and ellipses as printed text, for
// curves given by the coefficients of their standard equations. Each curve has a test of worked
// answers and one of refusals, built as tables of JSON requests and handed to the helpers in
// proc_cases. The tests share nothing and can run alone. The solved rows mix round cases that can
// be followed by hand with extreme sizes, where rounding or overflow would show.
TEST(ParabolaFocusDirectrix, GivesTheFocusAndDirectrixOfEitherAxis) {
  // An absent vertex is the origin, for the answer and for its check.
  const proc_cases::Solved cases[] = {
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 12}})",
       "p=3.0 focus_x=0.0 focus_y=3.0 directrix=-3.0 vertex_x=0.0 vertex_y=0.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "horizontal", "m": -8, "h": 3, "k": 1}})",
       "p=-2.0 focus_x=1.0 focus_y=1.0 directrix=5.0 vertex_x=3.0 vertex_y=1.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 0.5}})",
       "p=0.125 focus_x=0.0 focus_y=0.125 directrix=-0.125 vertex_x=0.0 vertex_y=0.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 0.3333333333333333}})",
       "p=0.08333333333333333 focus_x=0.0 focus_y=0.08333333333333333 directrix=-0.08333333333333333 vertex_x=0.0 "
       "vertex_y=0.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 4, "h": -2, "k": 5}})",
       "p=1.0 focus_x=-2.0 focus_y=6.0 directrix=4.0 vertex_x=-2.0 vertex_y=5.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 1e+300}})",
       "p=2.5e+299 focus_x=0.0 focus_y=2.5e+299 directrix=-2.5e+299 vertex_x=0.0 vertex_y=0.0"},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "horizontal", "m": 1e-10}})",
       "p=2.5e-11 focus_x=2.5e-11 focus_y=0.0 directrix=-2.5e-11 vertex_x=0.0 vertex_y=0.0"},
  };
  // The focal distance p is m / 4 and keeps the sign of m. For the horizontal parabola with m = -8
  // and vertex (3, 1), p is -2, so the focus is at x = 3 - 2 = 1 and the directrix at 3 + 2 = 5.
  // The directrix is a single number: an x for a horizontal axis, a y for a vertical one.
  proc_cases::expect_solved(cases);
}

// With m = 0 the focal distance would be 0 and the focus would fall on the directrix. A negative
// zero is refused in the same way, and a given vertex makes no difference.
TEST(ParabolaFocusDirectrix, RefusesAZeroCoefficient) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "vertical", "m": 0}})",
       "Focus and directrix of a parabola: m must not be 0 (no parabola)."},
      {R"({"key": "parabola_focus_directrix", "inputs": {"orientation": "horizontal", "m": -0.0, "h": 1}})",
       "Focus and directrix of a parabola: m must not be 0 (no parabola)."},
  };
  proc_cases::expect_refused(cases);
}

// A belongs to the axis through the foci in both orientations, even when it is smaller than B. The
// orientation decides along which coordinate the foci move, with f1 on the lower side, and which
// way the slope is taken: b / a when horizontal, a / b when vertical.
TEST(HyperbolaParameters, GivesTheAxesFociAndAsymptotesOfEitherOrientation) {
  // In the vertical row with A = 9 and B = 16, c is sqrt(9 + 16) = 5, the slope is 3 / 4, and the
  // foci lie at y = 2 - 5 = -3 and 2 + 5 = 7.
  const proc_cases::Solved cases[] = {
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 0, "k": 0, "A": 16, "B": 9, "orientation": "horizontal"}})",
       "a=4.0 b=3.0 c=5.0 eccentricity=1.25 asymptote_slope=0.75 f1x=-5.0 f1y=0.0 f2x=5.0 f2y=0.0"},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 0, "k": 0, "A": 17, "B": 9, "orientation": "horizontal"}})",
       "a=4.123105625617661 b=3.0 c=5.0990195135927845 eccentricity=1.2366938848016844 "
       "asymptote_slope=0.7276068751089989 f1x=-5.0990195135927845 f1y=0.0 f2x=5.0990195135927845 f2y=0.0"},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": -1, "k": 2, "A": 9, "B": 16, "orientation": "vertical"}})",
       "a=3.0 b=4.0 c=5.0 eccentricity=1.6666666666666667 asymptote_slope=0.75 f1x=-1.0 f1y=-3.0 f2x=-1.0 f2y=7.0"},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": -1, "k": 2, "A": 10, "B": 16, "orientation": "vertical"}})",
       R"(a=3.1622776601683795 b=4.0 c=5.0990195135927845 eccentricity=1.6124515496597098 asymptote_slope=0.7905694150420949 f1x=-1.0 f1y=-3.099019513592785 f2x=-1.0 f2y=7.0990195135927845)"},
      // Far from the origin, and with b/a at 1e8: the focal distances are
      // measured from the centre, so neither loses digits to the other.
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 1e9, "k": 0, "A": 1, "B": 1, "orientation": "horizontal"}})",
       "a=1.0 b=1.0 c=1.4142135623730951 eccentricity=1.4142135623730951 asymptote_slope=1.0 "
       "f1x=999999998.5857865 f1y=0.0 f2x=1000000001.4142135 f2y=0.0"},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 0, "k": 0, "A": 1, "B": 1e16, "orientation": "horizontal"}})",
       "a=1.0 b=100000000.0 c=100000000.0 eccentricity=100000000.0 asymptote_slope=100000000.0 "
       "f1x=-100000000.0 f1y=0.0 f2x=100000000.0 f2y=0.0"},
  };
  proc_cases::expect_solved(cases);
}

// One row breaks A and the other B, in different orientations, since each must be positive by
// itself: a and b are their square roots, and the eccentricity divides by a.
TEST(HyperbolaParameters, RefusesDenominatorsThatAreNotPositive) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 0, "k": 0, "A": 0, "B": 9, "orientation": "horizontal"}})",
       "Foci, eccentricity and asymptotes of a hyperbola: both denominators must be positive."},
      {R"({"key": "hyperbola_parameters", "inputs": {"h": 0, "k": 0, "A": 16, "B": -9, "orientation": "vertical"}})",
       "Foci, eccentricity and asymptotes of a hyperbola: both denominators must be positive."},
  };
  proc_cases::expect_refused(cases);
}

// Here A stays with x and B with y, and the larger one decides the orientation, so the request has
// no orientation of its own. a is the root of the larger denominator and c the root of the
// difference.
TEST(EllipseParameters, TakesTheLargerDenominatorAsTheMajorAxis) {
  // With A = 16 and B = 25 the axis is vertical, c is sqrt(25 - 16) = 3, and the foci lie at y =
  // -2 - 3 = -5 and -2 + 3 = 1.
  const proc_cases::Solved cases[] = {
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 25, "B": 9}})",
       "a=5.0 b=3.0 c=4.0 eccentricity=0.8 f1x=-4.0 f1y=0.0 f2x=4.0 f2y=0.0 orientation=\"horizontal\""},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 1, "k": -2, "A": 16, "B": 25}})",
       "a=5.0 b=4.0 c=3.0 eccentricity=0.6 f1x=1.0 f1y=-5.0 f2x=1.0 f2y=1.0 orientation=\"vertical\""},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 3, "k": 4, "A": 9, "B": 4}})",
       R"(a=3.0 b=2.0 c=2.23606797749979 eccentricity=0.7453559924999299 f1x=0.7639320225002103 f1y=4.0 f2x=5.23606797749979 f2y=4.0 orientation="horizontal")"},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 2, "B": 1}})",
       "a=1.4142135623730951 b=1.0 c=1.0 eccentricity=0.7071067811865475 f1x=-1.0 f1y=0.0 f2x=1.0 f2y=0.0 "
       "orientation=\"horizontal\""},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 1e+300, "B": 1}})",
       "a=1e+150 b=1.0 c=1e+150 eccentricity=1.0 f1x=-1e+150 f1y=0.0 f2x=1e+150 f2y=0.0 orientation=\"horizontal\""},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 1, "B": 1.0000000001}})",
       "a=1.00000000005 b=1.0 c=0.000010000000413701846 eccentricity=0.000010000000413201846 f1x=0.0 "
       "f1y=-0.000010000000413701846 f2x=0.0 f2y=0.000010000000413701846 orientation=\"vertical\""},
      // Foci within rounding of a centre this far out: each lies within
      // 1e-9 of its true place.
      {R"({"key": "ellipse_parameters", "inputs": {"h": 1e300, "k": 1e300, "A": 4, "B": 1}})",
       "a=2.0 b=1.0 c=1.7320508075688772 eccentricity=0.8660254037844386 f1x=1e+300 f1y=1e+300 f2x=1e+300 "
       "f2y=1e+300 orientation=\"horizontal\""},
  };
  // An eccentricity of 1.0 can appear although an ellipse stays below 1: with A = 1e300 and B = 1,
  // c rounds to a. For B = 1.0000000001 the digits of c beyond 0.00001 come from the double
  // nearest to B, whose excess over 1 is about 1.00000008e-10.
  proc_cases::expect_solved(cases);
}

// Equal denominators make c 0, so both foci fall on the centre and no axis is the major one. Only
// equality counts as a circle: the pair 1 and 1.0000000001 is answered above.
TEST(EllipseParameters, RefusesCirclesAndDenominatorsThatAreNotPositive) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 4, "B": 4}})",
       "Foci, axes and eccentricity of an ellipse: equal denominators give a circle (no distinct foci)."},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": -1, "B": 4}})",
       "Foci, axes and eccentricity of an ellipse: both denominators must be positive."},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": -0.0, "B": 4}})",
       "Foci, axes and eccentricity of an ellipse: both denominators must be positive."},
      {R"({"key": "ellipse_parameters", "inputs": {"h": 0, "k": 0, "A": 4, "B": 0}})",
       "Foci, axes and eccentricity of an ellipse: both denominators must be positive."},
  };
  // A negative zero counts as zero, so it gets the message about positive denominators, as 0 and
  // -1 do.
  proc_cases::expect_refused(cases);
}

}  // namespace
