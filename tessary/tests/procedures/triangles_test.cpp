// Right triangles, the laws of sines and cosines and Heron's area end to end
// through the embedded pack: worked values and refusals.
#include <gtest/gtest.h>

#include <string>

#include "shared/proc_run_cases.h"

namespace {

TEST(RightTriangle, SolvesFromTheTwoLegs) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "right_triangle_legs", "inputs": {"a": 3, "b": 4}})",
       "c=5.0 A=36.86989764584402 B=53.13010235415598"},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 5, "b": 12}})",
       "c=13.0 A=22.619864948040426 B=67.38013505195957"},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 4, "b": 4}})", "c=5.656854249492381 A=45.0 B=45.0"},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 1e-12, "b": 1e-12}})",
       "c=1.414213562373095e-12 A=45.0 B=45.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(RightTriangle, SolvesFromALegAndTheHypotenuse) {
  // A is not snapped: asin(1/2) in degrees lies one unit above 30.
  const proc_cases::Solved cases[] = {
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 5, "c": 13}})",
       R"(b=12.0 A=22.619864948040426 B=67.38013505195957)"},
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 3, "c": 6}})",
       R"(b=5.196152422706632 A=29.999999999999996 B=60.00000000000001)"},
  };
  proc_cases::expect_solved(cases);
}

TEST(RightTriangle, SolvesFromAnAngleAndTheSideItNames) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 30, "side": 10, "which": "hypotenuse"}})",
       "opposite=4.999999999999999 adjacent=8.660254037844387 hypotenuse=10.0 B=60.0"},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 45, "side": 7, "which": "opposite"}})",
       R"(opposite=7.0 adjacent=7.000000000000002 hypotenuse=9.899494936611665 B=45.0)"},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 40, "side": 8, "which": "adjacent"}})",
       "opposite=6.712797049418239 adjacent=8.0 hypotenuse=10.443258314658229 B=50.0"},
  };
  proc_cases::expect_solved(cases);
}

TEST(RightTriangle, RefusesImpossibleMeasuresInTheirOrder) {
  const char* legs = "Right triangle from its two legs: the legs must be positive.";
  const char* leg =
      "Right triangle from a leg and the hypotenuse: the leg must be positive and shorter than the hypotenuse.";
  const char* acute =
      "Right triangle from an acute angle and a side: the acute angle must be between 0 and 90 degrees.";
  const proc_cases::Refused cases[] = {
      {R"({"key": "right_triangle_legs", "inputs": {"a": 0, "b": 12}})", legs},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 3, "b": -4}})", legs},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 1e999, "b": -4}})",
       "Right triangle from its two legs: a must be a finite number."},
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 7, "c": 5}})", leg},
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 5, "c": 5}})", leg},
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 0, "c": 5}})", leg},
      {R"({"key": "right_triangle_leg_hypotenuse", "inputs": {"a": 3, "c": 1e999}})",
       "Right triangle from a leg and the hypotenuse: c must be a finite number."},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 0, "side": 10, "which": "opposite"}})", acute},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 90, "side": 10, "which": "opposite"}})", acute},
      // The angle is tested before the side.
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 95, "side": -1, "which": "opposite"}})", acute},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 30, "side": 0, "which": "opposite"}})",
       "Right triangle from an acute angle and a side: the side must be positive."},
  };
  proc_cases::expect_refused(cases);
}

TEST(LawOfSines, SolvesFromTwoAnglesAndASide) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 40, "B": 60, "a": 10}})",
       R"(C=80.0 b=13.47296355333861 c=15.320888862379562)"},
      // sin 30° is 0.49999999999999994 in doubles.
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 30, "B": 90, "a": 5}})",
       R"(C=60.0 b=10.000000000000002 c=8.660254037844389)"},
  };
  proc_cases::expect_solved(cases);
}

TEST(LawOfSines, FindsOneOrTwoTrianglesInTheAmbiguousCase) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 40}})",
       "count=2.0 B1=53.46414901438847 C1=86.53585098561153 c1=12.42304969336998 B2=126.53585098561153 "
       "C2=13.464149014388468 c2=2.89783916900958"},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 7, "b": 10, "A": 40}})",
       R"(count=2.0 B1=66.67417652144135 C1=73.32582347855865 c1=10.432160304677993 B2=113.32582347855865 C2=26.674176521441353 c2=4.888728557701566)"},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 12, "b": 10, "A": 40}})",
       "count=1.0 B1=32.38843382457937 C1=107.61156617542062 c1=17.793677325155386"},
      // Isosceles: the obtuse candidate leaves no third angle.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 10, "b": 10, "A": 40}})",
       "count=1.0 B1=39.99999999999999 C1=100.0 c1=15.320888862379562"},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 10.0000000001, "b": 10.0000000002, "A": 40}})",
       R"(count=1.0 B1=40.00000000048077 C1=99.99999999951923 c1=15.32088886255544)"},
      // sin B two units below 1: within the band, a right angle.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 5, "b": 10, "A": 30}})",
       R"(count=1.0 B1=90.0 C1=60.0 c1=8.660254037844389)"},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 12, "b": 10, "A": 90}})",
       R"(count=1.0 B1=56.44269023807928 C1=33.55730976192072 c1=6.6332495807108005)"},
      // C a hair below 180 degrees, which its double rounds to 180: the
      // check still tells the obtuse C, whose triangle counts, from an acute
      // one that would not.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 1e-150, "A": 1e-150}})",
       R"(count=1.0 B1=1.25e-301 C1=180.0 c1=8.0)"},
      // The same with a far below b, whose ratio squared underflows.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1e20, "b": 1e200, "A": 1e-190}})",
       R"(count=1.0 B1=1e-10 C1=179.9999999999 c1=1e+200)"},
  };
  proc_cases::expect_solved(cases);
}

// Sides and angles near the ends of the doubles, where sin A / a in doubles
// underflows, overflows or keeps few digits, or sin A itself is subnormal:
// the answers that exist are shown. Their texts are written by
// gen_answer_texts.py, which restates the solve and holds each answer to
// mpmath.
TEST(LawOfSines, SolvesTheAmbiguousCaseAtTheEndsOfTheDoubles) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/triangles_ssa_extremes.inc"
  };
  proc_cases::expect_solved(cases);
}

// B near a right angle, or a third angle near 0 where a and b are nearly
// equal: B1 from asin of a sine near 1, and a third angle as the
// difference of rounded angles, would be shown with few of their digits
// right. Their texts are written by gen_answer_texts.py, which restates
// the solve and holds each answer to mpmath.
TEST(LawOfSines, SolvesTheAmbiguousCaseNearARightAngle) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/triangles_ssa_near_right.inc"
  };
  proc_cases::expect_solved(cases);
}

// a within 1e-13 of the height b sin A and A far from 90, at sides from
// 1e-200 to 1e250: the rounding of sin A in doubles is a large part of the
// gap a - b sin A, whose square root sets how far B lies from 90, and once
// moved B, the third angles and the sides by up to a few parts in 10^9
// (and took a one unit above the height b/2 of A = 30 for a right angle).
// The texts are written by gen_answer_texts.py, which restates the solve
// and holds each answer to mpmath within 1e-12 of each value.
TEST(LawOfSines, KeepsTheAmbiguousCaseWhereSinARoundsInTheGap) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/triangles_ssa_at_height.inc"
  };
  proc_cases::expect_solved(cases);
}

// B within a hair of 90 degrees where the doubles still tell a from the
// height b sin A: isosceles triangles with A = 90 - 10^-k at sides from
// 1e-150 to 1e150, a a hair either side of b, and inputs beside them that
// make no triangle. A band of 1e-12 around sin B = 1 once took each for a
// right angle at B: it showed C and c half their size, a triangle where a
// lies below the height, and refused the right triangle A = 90 with a one
// unit above b. The texts are written by gen_answer_texts.py, which
// restates the solve and holds each answer to mpmath within 1e-12 of each
// value and each refusal to mpmath finding no triangle.
TEST(LawOfSines, TakesBForARightAngleOnlyWithinTheRounding) {
  const proc_cases::Solved solved[] = {
#include "answer_texts/triangles_ssa_right_band.inc"
  };
  proc_cases::expect_solved(solved);
  const proc_cases::Refused refused[] = {
#include "answer_texts/triangles_ssa_right_band_refused.inc"
  };
  proc_cases::expect_refused(refused);
}

// Two angles and a side where a sine in doubles is subnormal or 0, or the
// quotient of the sines leaves the doubles although the sides fit: the
// answers are shown, with the digits the mathematics gives them. Their
// texts are written by gen_answer_texts.py, which restates the solve and
// holds each answer to mpmath.
TEST(LawOfSines, SolvesFromTwoAnglesAndASideAtTheEndsOfTheDoubles) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/triangles_aas_extremes.inc"
  };
  proc_cases::expect_solved(cases);
}

// A refusal that names an output below the doubles is true of it: B1
// below 1e-400 and a side c below the normal doubles, whose subnormal
// double would have lost its digits.
TEST(LawOfSines, RefusesAnAmbiguousCaseOnlyForAnOutputBeyondTheDoubles) {
  const std::string lead = "Law of sines, the ambiguous case (two sides and a non-included angle): with these inputs, ";
  const std::string tail =
      " comes out smaller than the smallest number this program can represent (about 1e-308): it "
      "is effectively zero.";
  const std::string b1 = lead + "B1" + tail;
  const std::string c1 = lead + "c1" + tail;
  const proc_cases::Refused cases[] = {
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1e100, "b": 1e-100, "A": 1e-230}})", b1.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1e308, "b": 1e-300, "A": 1e-9}})", b1.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1e-323, "b": 1e-323, "A": 89}})", c1.c_str()},
      // c1 is 5e-324 and 1e-310: subnormal, no longer shown.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 5e-324, "b": 5e-324, "A": 60}})", c1.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1e-310, "b": 1e-310, "A": 60}})", c1.c_str()},
  };
  proc_cases::expect_refused(cases);
}

TEST(LawOfSines, RefusesMeasuresThatMakeNoTriangle) {
  const char* angles =
      "Law of sines (two angles and a side): the two angles must be positive with a sum below 180 degrees.";
  const char* ssa = "Law of sines, the ambiguous case (two sides and a non-included angle): ";
  const std::string range = std::string(ssa) + "the sides must be positive and A between 0 and 180 degrees.";
  const std::string height = std::string(ssa) + "no triangle exists: side a is shorter than the height b*sin(A).";
  const std::string none = std::string(ssa) + "no triangle exists with these measurements.";
  const proc_cases::Refused cases[] = {
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 100, "B": 90, "a": 5}})", angles},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 90, "B": 90, "a": 5}})", angles},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 0, "B": 60, "a": 0}})", angles},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 40, "B": 60, "a": 0}})",
       "Law of sines (two angles and a side): the side must be positive."},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 40, "B": 1e999, "a": 0}})",
       "Law of sines (two angles and a side): B must be a finite number."},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 0, "b": 10, "A": 40}})", range.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": -1, "A": 40}})", range.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 180}})", range.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 3, "b": 10, "A": 40}})", height.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 120}})", height.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 10, "b": 10, "A": 90}})", none.c_str()},
      // B1 = 180 - A leaves no third angle; asin of the sine near 1 gave
      // B1 1e-9 short, and a triangle with C1 of 1e-9 was shown.
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 1, "b": 1, "A": 90.00011}})", none.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 9, "b": 10, "A": 120}})", none.c_str()},
  };
  proc_cases::expect_refused(cases);
}

TEST(TriangleFromSides, GivesTheAnglesAndTheArea) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 7, "b": 8, "c": 9}})",
       R"(A=48.189685104221404 B=58.411864494798834 C=73.39845040097977)"},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 3, "b": 4, "c": 5}})",
       R"(A=36.86989764584402 B=53.13010235415598 C=90.0)"},
      // The labels matter: the right angle moves to A.
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 5, "b": 4, "c": 3}})",
       R"(A=90.0 B=53.13010235415598 C=36.86989764584402)"},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1, "b": 1, "c": 1}})",
       R"(A=59.99999999999999 B=59.99999999999999 C=59.99999999999999)"},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1, "b": 1, "c": 1.9999999}})",
       R"(A=0.018118516438398555 B=0.018118516438398555 C=179.96376296712322)"},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1e-161, "b": 1e-161, "c": 1e-161}})",
       R"(A=59.99999999999999 B=59.99999999999999 C=59.99999999999999)"},
      {R"({"key": "heron_area", "inputs": {"a": 13, "b": 14, "c": 15}})", "area=84.0 s=21.0"},
      {R"({"key": "heron_area", "inputs": {"a": 15, "b": 13, "c": 14}})", "area=84.0 s=21.0"},
      {R"({"key": "heron_area", "inputs": {"a": 5, "b": 6, "c": 7}})", "area=14.696938456699069 s=9.0"},
      {R"({"key": "heron_area", "inputs": {"a": 1, "b": 1, "c": 1}})", "area=0.4330127018922193 s=1.5"},
      {R"({"key": "heron_area", "inputs": {"a": 1, "b": 1, "c": 1.9999999}})",
       "area=0.0003162277463449202 s=1.9999999499999999"},
      // Heron's product underflows; the area's term of the check is absolute.
      {R"({"key": "heron_area", "inputs": {"a": 1e-82, "b": 1e-82, "c": 1e-82}})",
       R"(area=4.3301270189221926e-165 s=1.5e-82)"},
  };
  proc_cases::expect_solved(cases);
}

TEST(TriangleFromSides, RefusesLengthsThatMakeNoTriangle) {
  const char* cosines =
      "Law of cosines (three sides): these lengths do not form a triangle (each side must be shorter "
      "than the sum of the other two).";
  const char* heron =
      "Area of a triangle from its three sides (Heron): these lengths do not form a triangle (each "
      "side must be shorter than the sum of the other two).";
  const proc_cases::Refused cases[] = {
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1, "b": 2, "c": 5}})", cosines},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1, "b": 2, "c": 3}})", cosines},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 0, "b": 4, "c": 5}})", cosines},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 5, "b": 3, "c": 1}})", cosines},
      {R"({"key": "heron_area", "inputs": {"a": -3, "b": 4, "c": 5}})", heron},
      {R"({"key": "heron_area", "inputs": {"a": 1, "b": 2, "c": 3}})", heron},
      {R"({"key": "heron_area", "inputs": {"a": 1, "b": 1e999, "c": -1e999}})",
       "Area of a triangle from its three sides (Heron): b must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

TEST(LawOfCosines, SolvesFromTwoSidesAndTheIncludedAngle) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 5, "c": 7, "A": 49}})",
       R"(a=5.298666621959198 B=45.41169386690557 C=85.58830613309442)"},
      // cos 90° is 6.1e-17, lost in the rounding of a².
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": 90}})",
       R"(a=5.0 B=36.86989764584403 C=53.13010235415597)"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 4, "c": 4, "A": 90}})",
       "a=5.65685424949238 B=45.00000000000001 C=44.99999999999999"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 2, "c": 3, "A": 120}})",
       R"(a=4.358898943540674 B=23.41322444637054 C=36.586775553629465)"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 1, "c": 1, "A": 179.9}})",
       R"(a=1.9999992384564989 B=0.04999999999999716 C=0.04999999999999716)"},
  };
  proc_cases::expect_solved(cases);
}

// Sides and angles where a sine, 2·sqrt(b)·sqrt(c), a² or an angle in
// radians would leave the normal doubles although the answer fits: shown
// with its digits. The texts are written by gen_answer_texts.py, which
// restates the solve and holds each answer to mpmath.
TEST(LawOfCosines, SolvesAtTheEndsOfTheDoubles) {
  const proc_cases::Solved cases[] = {
#include "answer_texts/triangles_sas_extremes.inc"
  };
  proc_cases::expect_solved(cases);
}

// Two angles and a side, or two sides and the angle between them, whose
// answer has a side or an angle below the normal doubles or past them: a
// subnormal double would show lost digits, 0 none, so each is refused in
// words, the output named. Once these were shown, B = 90 for the
// equilateral triangle of sides 5e-324 among them.
TEST(Triangles, OutputsBeyondTheNormalDoublesAreRefused) {
  const std::string aas = "Law of sines (two angles and a side): with these inputs, ";
  const std::string sas = "Law of cosines (two sides and the included angle): with these inputs, ";
  const std::string small =
      " comes out smaller than the smallest number this program can represent (about 1e-308): it is effectively "
      "zero.";
  const std::string large = " comes out larger than the largest number this program can represent (about 1e308).";
  const std::string aas_b_small = aas + "b" + small;
  const std::string aas_c_small = aas + "c" + small;
  const std::string aas_b_large = aas + "b" + large;
  const std::string sas_a_small = sas + "a" + small;
  const std::string sas_b_small = sas + "B" + small;
  const std::string sas_c_small = sas + "C" + small;
  const proc_cases::Refused cases[] = {
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 40, "B": 60, "a": 1e-310}})", aas_b_small.c_str()},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 3e-322, "B": 5e-324, "a": 1e-310}})", aas_b_small.c_str()},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 60, "B": 1e-200, "a": 1e-200}})", aas_b_small.c_str()},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 60, "B": 119.99999999999999, "a": 1e-300}})",
       aas_c_small.c_str()},
      // sin A is 0 in doubles: b is about 5e325.
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 1e-323, "B": 60, "a": 10}})", aas_b_large.c_str()},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 5e-324, "c": 5e-324, "A": 60}})", sas_a_small.c_str()},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 1, "c": 1, "A": 1e-310}})", sas_a_small.c_str()},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 5, "c": 7, "A": 1e-323}})", sas_b_small.c_str()},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 1e100, "c": 1e-200, "A": 1e-200}})", sas_c_small.c_str()},
  };
  proc_cases::expect_refused(cases);
}

TEST(LawOfCosines, RefusesSidesAndAnglesOutOfRange) {
  const char* range =
      "Law of cosines (two sides and the included angle): the sides must be positive and A between 0 "
      "and 180 degrees.";
  const proc_cases::Refused cases[] = {
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": 0}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": 180}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": 190}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": -30}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 0, "c": 4, "A": 50}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": -2, "A": 50}})", range},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 3, "c": 4, "A": 1e999}})",
       "Law of cosines (two sides and the included angle): A must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// A sine or a side that underflows is refused in words; a side a that the
// usual law of cosines rounds to 0 or below is computed as
// (b - c)² + 4bc sin²(A/2) instead, and sides whose squares would leave the
// doubles are scaled first.
TEST(Triangles, ValuesBeyondTheDoublesAreRefusedOrComputedAnotherWay) {
  const char* sine =
      ": the angle A is too small for this program: its sine comes out smaller than the smallest number it can "
      "represent (about 1e-308).";
  const std::string right = std::string("Right triangle from an acute angle and a side") + sine;
  const std::string ssa = std::string("Law of sines, the ambiguous case (two sides and a non-included angle)") + sine;
  const proc_cases::Refused refused[] = {
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 1e-323, "side": 10, "which": "opposite"}})",
       right.c_str()},
      {R"({"key": "law_of_sines_ssa", "inputs": {"a": 8, "b": 10, "A": 1e-323}})", ssa.c_str()},
      {R"({"key": "right_triangle_angle_side", "inputs": {"A": 1e-323, "side": 10, "which": "hypotenuse"}})",
       "Right triangle from an acute angle and a side: with these inputs, opposite comes out smaller than the "
       "smallest number this program can represent (about 1e-308): it is effectively zero."},
  };
  proc_cases::expect_refused(refused);
  const proc_cases::Solved solved[] = {
      // The exact values, from mpmath at 50 digits, rounded once.
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 1, "c": 1, "A": 1e-9}})",
       R"(a=1.7453292519943298e-11 B=89.9999999995 C=89.99999999949999)"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 0.01, "c": 0.010000000000000002, "A": 1e-9}})",
       R"(a=1.745329252080539e-13 B=89.99943052337578 C=90.00056947562422)"},
      {R"({"key": "law_of_cosines_sas", "inputs": {"b": 0.3, "c": 0.3000000000000002, "A": 1e-9}})",
       R"(a=5.235987760691158e-12 B=89.99757023470468 C=90.00242976429531)"},
      // Sides whose squares and products would underflow or overflow: the
      // angles come from sides scaled by a power of two.
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1e-162, "b": 1e-162, "c": 1e-162}})",
       R"(A=59.99999999999999 B=59.99999999999999 C=59.99999999999999)"},
      {R"({"key": "law_of_cosines_sss", "inputs": {"a": 1e200, "b": 1e200, "c": 1e200}})",
       "A=60.00000000000001 B=60.00000000000001 C=60.00000000000001"},
      {R"({"key": "heron_area", "inputs": {"a": 1e77, "b": 1e77, "c": 1e77}})",
       "area=4.3301270189221925e+153 s=1.5e+77"},
      {R"({"key": "right_triangle_legs", "inputs": {"a": 1e154, "b": 1e154}})",
       "c=1.414213562373095e+154 A=45.0 B=45.0"},
      {R"({"key": "law_of_sines_aas", "inputs": {"A": 40, "B": 60, "a": 1e155}})",
       "C=80.0 b=1.347296355333861e+155 c=1.5320888862379563e+155"},
      // A is 90 to the last bit; the check measures the legs by angles,
      // not by tan A.
      {R"({"key": "right_triangle_legs", "inputs": {"a": 1e10, "b": 1e-10}})",
       "c=10000000000.0 A=90.0 B=5.729577951308233e-19"},
  };
  proc_cases::expect_solved(solved);
}

}  // namespace
