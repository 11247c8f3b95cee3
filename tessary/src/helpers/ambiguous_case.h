// The ambiguous case of the law of sines measured from the foot of the
// height: where the side a lies against the height b·sin A from the vertex
// C, and the one or two triangles that allows, in forms that keep their
// digits where a lies a hair above the height (an angle B near 90 degrees)
// and where a and b are nearly equal (a third angle C near 0).
//
// The sides are measured in a power of two near the longer, so that p =
// a·2^-e and q = b·2^-e are exact. With the height h = q·sin A and its
// reach w = sqrt(p² − h²) = p·|cos B|, the distance from its foot to B, the
// sides c of the triangles are the roots q·cos A ± w of the law of cosines
// and each third angle C is the angle between the sides CA and CB, from
// their cross and dot products. Every one of these is formed from terms of
// one sign, so nothing cancels but what the inputs themselves cancel, and
// the solve body and the check decide the number of triangles from the same
// doubles. The distance of a from the height, whose square root the reach
// magnifies, is formed from sin A at 256 bits (MPFR) where a lies so near
// the height that the rounding of sin A in doubles would show in B, and B
// is a right angle only where that distance lies within the rounding of
// its own terms, near the height only where a is the height in the reals
// (a = 5, b = 10, A = 30): a wider band would move B by the square root of
// its width. Where a term would leave the normal doubles (a sine of a tiny
// angle, sides too far apart) there is no measure, and the callers keep
// their own forms. Plain values and functions, no state.
#pragma once

#include <cstddef>
#include <optional>

#include "helpers/calc.h"

namespace tessary {

// Where a lies against the height: shorter (no triangle), within the
// rounding their difference carries (a right angle at B, the only
// candidate), or longer (two candidates, B acute and B obtuse).
enum class HeightFit { Shorter, Equal, Longer };

// One candidate triangle: its side c in the measure's unit, and its angle C
// in degrees (0 where the side is not positive).
struct SsaShape {
  double side;
  double angle;
};

struct AmbiguousCase {
  double unit;    // 2^-e, e kept within ±1000
  double p;       // a·unit, exact
  double q;       // b·unit, exact
  double height;  // q·sin A
  double reach;   // sqrt(p² − height²) where a is longer, else 0
  HeightFit fit;
  SsaShape acute;   // B below 90 degrees: c = q·cos A + reach
  SsaShape obtuse;  // B above 90 degrees: c = q·cos A − reach
};

// The measure of the case with the sides a and b and the angle A (in
// degrees, between 0 and 180), or none where one of its terms would leave
// the normal doubles. At a right angle at B both candidates are the one
// triangle with c = q·cos A and C = 90 − A, the third angle of B = 90.
qo::Result<std::optional<AmbiguousCase>> ambiguous_case(const qo::Value& a, const qo::Value& b, const qo::Value& A);

// Whether a candidate is a triangle: a positive side and a third angle
// above 1e-9 degrees.
bool ssa_kept(const SsaShape& shape);

// The number of triangles the measure allows.
size_t ssa_measured_count(const AmbiguousCase& m);

// How far an answer's angle B and side c lie from the measure: c from the
// root of its candidate (B below 90 degrees the acute one, else the obtuse
// one), relative to c, and a·cos B from ± the reach, relative to a. Near a
// right angle at B, where the law of sines hardly moves with B, the second
// sees B; where C is small beside the other angles, whose sum then fixes
// it only to the digits of 180, the first sees C through c, which the law
// of sines ties to it.
Calc ssa_foot_gap(const AmbiguousCase& m, const Calc& B, const Calc& c);

// How far cos B lies from ± sqrt((1 − s)(1 + s)), the cosine that sin B =
// s gives it (+ below 90 degrees, − from 90 on, and 0 where the fit finds a
// right angle), for a case with no measure (a sine of a tiny angle, sides
// far apart), where sin B = s is all the check has: near a right angle at B
// it sees B as the reach does. The check reads s as the solve body does, so
// a B1 from asin(s) misses it only by B1's own rounding.
Calc ssa_sine_foot_gap(double s, HeightFit fit, const Calc& B);

}  // namespace tessary
