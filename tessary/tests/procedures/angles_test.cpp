// Angle measure and the exact unit-circle values end to end through the
// embedded pack: worked values and refusals.
#include <gtest/gtest.h>

#include <string>

#include "shared/proc_run_cases.h"

namespace {

// Pairs JSON requests, each naming a procedure by key and giving its inputs, with the text that
// must come back. A solved row expects the output fields in a fixed order; a refused row expects a
// whole sentence that opens with the procedure's title and a colon. The tables go to the helpers
// in proc_cases, and the tests share no state, so their order does not matter. Conversion between
// degrees and radians comes first, with its range limits, followed by sine, cosine and tangent at
// multiples of 30 and 45 degrees.
TEST(DegToRad, GivesRadiansAndTheExactMultipleOfPi) {
  // The multiple of pi is deg / 180 in lowest terms: 135 / 180 is 3/4, so pi_multiple is 0.75, the
  // text is "3pi/4" and radians is 0.75 times pi. A negative angle puts its sign in front of the
  // whole text, as in "-pi/6" for -30. For 33.3 the fraction is 333/1800, which reduces to 37/200;
  // the denominator stays small only because the typed decimal is used.
  const proc_cases::Solved cases[] = {
      {R"({"key": "deg_to_rad", "inputs": {"deg": 135}})",
       R"(radians=2.356194490192345 pi_multiple=0.75 exact="3pi/4")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 210}})",
       R"(radians=3.6651914291880923 pi_multiple=1.1666666666666667 exact="7pi/6")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 1}})",
       R"(radians=0.017453292519943295 pi_multiple=0.005555555555555556 exact="pi/180")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": -30}})",
       R"(radians=-0.5235987755982988 pi_multiple=-0.16666666666666666 exact="-pi/6")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": -135}})",
       R"(radians=-2.356194490192345 pi_multiple=-0.75 exact="-3pi/4")"},
      // A numerator of magnitude 1 and a denominator 1 are never written.
      {R"({"key": "deg_to_rad", "inputs": {"deg": 180}})", R"(radians=3.141592653589793 pi_multiple=1.0 exact="pi")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 360}})", R"(radians=6.283185307179586 pi_multiple=2.0 exact="2pi")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": -180}})",
       R"(radians=-3.141592653589793 pi_multiple=-1.0 exact="-pi")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 720}})", R"(radians=12.566370614359172 pi_multiple=4.0 exact="4pi")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 0}})", R"(radians=0.0 pi_multiple=0.0 exact="0")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": -0.0}})", R"(radians=0.0 pi_multiple=0.0 exact="0")"},
      // A denominator of 360 is still written, one of 720 is not.
      {R"({"key": "deg_to_rad", "inputs": {"deg": 0.5}})",
       R"(radians=0.008726646259971648 pi_multiple=0.002777777777777778 exact="pi/360")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 0.25}})",
       R"(radians=0.004363323129985824 pi_multiple=0.001388888888888889 exact="")"},
      // The text follows the decimal as typed, not the double's binary value.
      {R"({"key": "deg_to_rad", "inputs": {"deg": 33.3}})",
       R"(radians=0.5811946409141117 pi_multiple=0.185 exact="37pi/200")"},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 22.5}})",
       R"(radians=0.39269908169872414 pi_multiple=0.125 exact="pi/8")"},
  };
  // The numbers are given at full double precision, so a change in the order of the multiplication
  // and the division can show up here as a different last digit.
  proc_cases::expect_solved(cases);
}

// After the conversion the degrees are rounded to nine decimals, and the rounded value is kept
// only if it differs by a tiny share of the value itself, about 1e-11. This turns the conversion
// error of a round angle into a clean 150.0, but it also shortens angles that are not round: 1
// radian is 57.29577951308232 and comes back as 57.295779513.
TEST(RadToDeg, SnapsResultsAHairFromNineDecimals) {
  // Two rows show both sides of the limit. For 2.5 radians the rounding moves 143.2394487827 by
  // about 2.9e-10, a relative change of 2e-12, so the value is snapped. For 0.1 radians it moves
  // 5.729577951308232 by about 3.1e-10, nearly the same amount, but that is 5.4e-11 of the smaller
  // value, so all digits stay.
  const proc_cases::Solved cases[] = {
      {R"({"key": "rad_to_deg", "inputs": {"rad": 2.356194490192345}})", "degrees=135.0"},
      // 5pi/6 and -pi/6 as doubles land one unit in the last place off.
      {R"({"key": "rad_to_deg", "inputs": {"rad": 2.6179938779914944}})", "degrees=150.0"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": -0.5235987755982988}})", "degrees=-30.0"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 2.5}})", "degrees=143.239448783"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1}})", "degrees=57.295779513"},
      // Farther than 1e-11 from its nine-decimal rounding: not snapped.
      {R"({"key": "rad_to_deg", "inputs": {"rad": 0.1}})", "degrees=5.729577951308232"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": -0.0}})", "degrees=0.0"},
      // The snap is relative to the value: the conversion's error is still
      // cleared below one degree, and a small angle is not snapped onto 0
      // or onto a neighbouring ninth decimal.
      {R"({"key": "rad_to_deg", "inputs": {"rad": -0.008549703907739837}})", "degrees=-0.48986195"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1e-13}})", "degrees=5.729577951308232e-12"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1e-12}})", "degrees=5.729577951308232e-11"},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1.7453467e-11}})", "degrees=1.0000099969708583e-9"},
  };
  // The tiny angles would fail with an absolute tolerance of 1e-11: 5.73e-12 degrees would become
  // 0, and 1.00001e-9 would become 1e-9.
  proc_cases::expect_solved(cases);
}

// Two kinds of refusal are told apart. An input such as 1e999 lies beyond the doubles and is
// refused by the name of the input; a finite input whose result leaves the range is refused by the
// name of the output. A true zero is not an underflow: the conversions above answer it with 0.0.
TEST(AngleMeasure, RefusesAnglesThatAreNotFiniteAndConversionsBeyondTheDoubles) {
  // 1e307 radians would be about 5.7e308 degrees, past the largest double of about 1.8e308. At the
  // other end, 5e-324 degrees would be about 8.6e-326 radians. The same input in radians would be
  // about 2.8e-322 degrees, which is larger than the input but still below 1e-308, so it is
  // refused too.
  const proc_cases::Refused cases[] = {
      {R"({"key": "deg_to_rad", "inputs": {"deg": 1e999}})", "Degrees to radians: deg must be a finite number."},
      {R"({"key": "rad_to_deg", "inputs": {"rad": -1e999}})", "Radians to degrees: rad must be a finite number."},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1e307}})",
       "Radians to degrees: with these inputs, degrees comes out larger than the largest number this program can "
       "represent (about 1e308)."},
      {R"({"key": "deg_to_rad", "inputs": {"deg": 5e-324}})",
       "Degrees to radians: with these inputs, radians comes out smaller than the smallest number this program can "
       "represent (about 1e-308): it is effectively zero."},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 5e-324}})",
       "Radians to degrees: with these inputs, degrees comes out smaller than the smallest number this program can "
       "represent (about 1e-308): it is effectively zero."},
  };
  proc_cases::expect_refused(cases);
  // deg × pi overflows although the radians do not: the division comes
  // first there.
  const std::string exact_text = "exact=\"5" + std::string(306, '0') + "pi/9\"";
  // 1e308 / 180 reduces to 5e306 / 9, so the exact text has a 5 followed by 306 zeros as its
  // numerator.
  const std::string huge_degrees = "radians=1.7453292519943295e+306 pi_multiple=5.555555555555556e+305 " + exact_text;
  // The row takes a pointer from c_str(), so huge_degrees has to be a named string that outlives
  // the call below; a temporary would leave the pointer dangling.
  const proc_cases::Solved near_the_edge[] = {
      {R"({"key": "deg_to_rad", "inputs": {"deg": 1e308}})", huge_degrees.c_str()},
      {R"({"key": "rad_to_deg", "inputs": {"rad": 1e306}})", "degrees=5.729577951308232e+307"},
  };
  // The way back has the same trap: 1e306 times 180 is 1.8e308, just past the largest double,
  // while dividing by pi first keeps each step in range and gives 5.73e307.
  proc_cases::expect_solved(near_the_edge);
}

// The size of each value follows from the reference angle, the angle to the horizontal axis from 0
// to 90, and the sign from the quadrant. For 150 the reference is 30, so the sine is 1/2 and the
// cosine -sqrt(3)/2. Where the cosine is 0 the tangent has no value: the number is null and the
// text "undefined".
TEST(UnitCircle, GivesTheExactValuesWithTheQuadrantsSigns) {
  // Whole turns are taken off first: 405 becomes 45, -45 becomes 315, and 30000000 and 3000000000
  // both become 120. The raw strings with the ~ delimiter are needed where the text contains a
  // closing parenthesis followed by a quote, as in "-sqrt(3)", which would end a plain raw string
  // early.
  const proc_cases::Solved cases[] = {
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 150}})",
       R"~(sin=0.5 cos=-0.8660254037844386 tan=-0.5773502691896257 sin_exact="1/2" cos_exact="-sqrt(3)/2" )~"
       R"~(tan_exact="-sqrt(3)/3" reference_angle=30.0)~"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 225}})",
       R"~(sin=-0.7071067811865476 cos=-0.7071067811865476 tan=1.0 sin_exact="-sqrt(2)/2" cos_exact="-sqrt(2)/2" )~"
       R"(tan_exact="1" reference_angle=45.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 90}})",
       R"(sin=1.0 cos=0.0 tan=null sin_exact="1" cos_exact="0" tan_exact="undefined" reference_angle=90.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 270}})",
       R"(sin=-1.0 cos=0.0 tan=null sin_exact="-1" cos_exact="0" tan_exact="undefined" reference_angle=90.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": -90}})",
       R"(sin=-1.0 cos=0.0 tan=null sin_exact="-1" cos_exact="0" tan_exact="undefined" reference_angle=90.0)"},
      // A zero never takes a minus sign.
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 180}})",
       R"(sin=0.0 cos=-1.0 tan=0.0 sin_exact="0" cos_exact="-1" tan_exact="0" reference_angle=0.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": -0.0}})",
       R"(sin=0.0 cos=1.0 tan=0.0 sin_exact="0" cos_exact="1" tan_exact="0" reference_angle=0.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 360}})",
       R"(sin=0.0 cos=1.0 tan=0.0 sin_exact="0" cos_exact="1" tan_exact="0" reference_angle=0.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 120}})",
       R"~(sin=0.8660254037844386 cos=-0.5 tan=-1.7320508075688772 sin_exact="sqrt(3)/2" cos_exact="-1/2" )~"
       R"~(tan_exact="-sqrt(3)" reference_angle=60.0)~"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 300}})",
       R"~(sin=-0.8660254037844386 cos=0.5 tan=-1.7320508075688772 sin_exact="-sqrt(3)/2" cos_exact="1/2" )~"
       R"~(tan_exact="-sqrt(3)" reference_angle=60.0)~"},
      // Negative angles and angles past one turn; -45 is a multiple of 45
      // although its floor remainder by 30 is 15.
      {R"({"key": "unit_circle_exact", "inputs": {"deg": -30}})",
       R"~(sin=-0.5 cos=0.8660254037844386 tan=-0.5773502691896257 sin_exact="-1/2" cos_exact="sqrt(3)/2" )~"
       R"~(tan_exact="-sqrt(3)/3" reference_angle=30.0)~"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": -45}})",
       R"~(sin=-0.7071067811865476 cos=0.7071067811865476 tan=-1.0 sin_exact="-sqrt(2)/2" cos_exact="sqrt(2)/2" )~"
       R"(tan_exact="-1" reference_angle=45.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 405}})",
       R"~(sin=0.7071067811865476 cos=0.7071067811865476 tan=1.0 sin_exact="sqrt(2)/2" cos_exact="sqrt(2)/2" )~"
       R"(tan_exact="1" reference_angle=45.0)"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 30000000}})",
       R"~(sin=0.8660254037844386 cos=-0.5 tan=-1.7320508075688772 sin_exact="sqrt(3)/2" cos_exact="-1/2" )~"
       R"~(tan_exact="-sqrt(3)" reference_angle=60.0)~"},
      // Millions of turns: the check reduces the angle exactly before its
      // sine and cosine.
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 3000000000}})",
       R"~(sin=0.8660254037844386 cos=-0.5 tan=-1.7320508075688772 sin_exact="sqrt(3)/2" cos_exact="-1/2" )~"
       R"~(tan_exact="-sqrt(3)" reference_angle=60.0)~"},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 360000090}})",
       R"~(sin=1.0 cos=0.0 tan=null sin_exact="1" cos_exact="0" tan_exact="undefined" reference_angle=90.0)~"},
  };
  // A floating-point cosine of 270 degrees is about -1.8e-16, not 0, so the 0.0 expected at the
  // quarter turns rules out returning it unchanged.
  proc_cases::expect_solved(cases);
}

// An angle must leave no remainder by 30 or none by 45. Being large is no reason for refusal,
// since far larger angles than 15 are answered above, and neither is being negative.
TEST(UnitCircle, RefusesOtherAngles) {
  const char* multiples =
      "Exact trigonometric values on the unit circle: exact values are given for multiples of 30 or 45 degrees "
      "(pi/6 or pi/4).";
  // 15 leaves 15 by both divisors and 20 leaves 20, while 30.5 is half a degree past a multiple.
  // 1e20 is exact as a double and leaves 10 by both, so it fails on its remainder, not on its
  // size. The infinite input gets a message of its own.
  const proc_cases::Refused cases[] = {
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 15}})", multiples},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 20}})", multiples},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 30.5}})", multiples},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 1e20}})", multiples},
      {R"({"key": "unit_circle_exact", "inputs": {"deg": 1e999}})",
       "Exact trigonometric values on the unit circle: deg must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

}  // namespace
