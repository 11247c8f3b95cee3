// The ambiguous case from the foot of the height, in doubles of sides
// scaled by a power of two, and near the height the distance of a from it
// in MPFR numbers of their own precision.
#include "helpers/ambiguous_case.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>

#include "helpers/helpers.h"
#include "helpers/scaled.h"
#include "helpers/triangle_laws.h"
#include "qo/runtime/mpf.h"

namespace tessary {

namespace {

// How far a lies beyond the height, and the rounding that distance may
// carry: both in the measure's unit.
struct HeightGap {
  double value;
  double noise;
};

qo::Result<double> float_of(const Calc& x) {
  PROC_TRY(value, calc_float(x).result());
  return value.as_f64();
}

// p − q·sin A, by how much a exceeds the height, and the most its rounding
// can put into it. The gap, times p + q·sin A, is the square of the reach,
// (p − q)(p + q) + (q·cos A)². For sides within a factor two of each other
// it is formed as (p − q) + 2q·sin²((90 − A)/2), since 1 − sin A = 2·sin²(45
// − A/2): p − q is exact there and 90 − A exact for A from 45 degrees on,
// so the other term keeps its digits where a nearly right A gives a height
// close to a, even where sin A itself rounds to 1. Further apart, p −
// q·sin A cancels only where sin A is small, and then no more than its own
// rounding. Either way each term carries a few units of rounding in its
// last place (the sine's reduction and conversion, two or three products),
// under ten in all: 2^-49 of the larger term, sixteen units, bounds what
// the rounding can leave in the gap, and no more.
qo::Result<HeightGap> rounded_height_gap(double p, double q, double sine, double A) {
  constexpr double kRounding = 0x1p-49;
  if (p < q / 2 || q < p / 2) return HeightGap{p - q * sine, kRounding * std::max(p, q * sine)};
  PROC_TRY(half, float_of(calc_sin_deg((90.0 - A) / 2)));
  const double difference = p - q;
  const double lean = ((2 * q) * half) * half;
  return HeightGap{difference + lean, kRounding * std::max(std::fabs(difference), lean)};
}

// Bits of the exact gap. Its steps differ from the reals by a few units of
// 2^-256 of the height, while a and b carry 53 bits each: short of the
// angles whose sine is rational, where the gap may be exactly 0, a pair of
// doubles comes within 2^-106 or so of the height only by a coincidence of
// their digits, so the gap keeps over a hundred bits beyond its double.
constexpr mpfr_prec_t kExactBits = 256;

// p − q·sin A from sin A at 256 bits, the degrees turned into radians with
// MPFR's π, rounded once to a double, with a band of 2^-248 of the height
// for its rounding. The angle is folded to at most 90 degrees (180 − A is
// exact there), so that the radians' rounding moves sin A by no more than
// its own relative size. The precision is the numbers' own: the thread's
// working precision is not touched. sin 30° and sin 90°, where the exact
// gap may be 0, come out within a few units of 2^-256 of it, inside the
// band (a = 5, b = 10, A = 30 keeps its right angle at B).
HeightGap exact_height_gap(double p, double q, double sine, double A) {
  const double folded = A > 90 ? 180 - A : A;
  qo::MpfNum angle(kExactBits);
  qo::MpfNum gap(kExactBits);
  qo::mpf_detail::note_mpfr_cache();
  mpfr_const_pi(angle.get(), MPFR_RNDN);
  mpfr_mul_d(angle.get(), angle.get(), folded, MPFR_RNDN);
  mpfr_div_ui(angle.get(), angle.get(), 180, MPFR_RNDN);
  mpfr_sin(gap.get(), angle.get(), MPFR_RNDN);
  mpfr_mul_d(gap.get(), gap.get(), q, MPFR_RNDN);
  mpfr_d_sub(gap.get(), p, gap.get(), MPFR_RNDN);
  return HeightGap{qo::mpf_to_f64(gap), 0x1p-248 * std::max(p, q * sine)};
}

// The gap, formed exactly where the rounded one lies within 2^30 of its
// rounding, a within at most about 2e-6 of the height. There the rounding
// of sin A, which the square root of the gap magnifies in the reach, moves
// B near 90 degrees, and the third angles and sides with it: up to a few
// parts in 10^9 where a lies within 1e-14 of the height and A is far from
// 90. Further out it moves B by at most sqrt(2^-49 / 2^31) radians, about
// 1e-12 with the whole band of rounding and a few parts in 10^13 with the
// rounding the steps leave, and the doubles keep their speed.
qo::Result<HeightGap> height_gap(double p, double q, double sine, double A) {
  constexpr double kExactReach = 0x1p30;
  PROC_TRY(rounded, rounded_height_gap(p, q, sine, A));
  if (std::fabs(rounded.value) > kExactReach * rounded.noise) return rounded;
  return exact_height_gap(p, q, sine, A);
}

// A right angle at B only where the gap lies within its rounding, where
// neither the doubles nor, near the height, 256 bits can tell a from the
// height. The band is that narrow because (90 − B)² in radians is about
// twice the gap over p: a band of 1e-12 of p once set B to 90 for B as far
// as 8e-5 degrees from it, and took all of a third angle near 0 with it (a
// = b = 1, A = 89.99999 gave C = 1e-5 for 2e-5), although the gap was known
// to far more digits; the band of the rounded gap, 2^-49 of its terms,
// still took a = 19.000000000000004, b = 38, A = 30, one unit above the
// height, for a right angle, where B lies 1.1e-6 degrees either side of 90.
HeightFit fit_of(HeightGap gap) {
  if (gap.value < -gap.noise) return HeightFit::Shorter;
  if (gap.value <= gap.noise) return HeightFit::Equal;
  return HeightFit::Longer;
}

// The angle C between the sides CA and CB, whose cross product is
// height·side and whose dot product is `dot`, in degrees; 0 for a side
// that is not positive, which gives no triangle.
qo::Result<double> third_angle(double height, double side, double dot) {
  if (!(side > 0)) return 0.0;
  return float_of(calc_atan2_degrees(height * side, dot));
}

// Both candidates where a is longer than the height. With the run q·cos A
// from A to the foot of the height, the sides are run ± reach; where run
// and ±reach differ in sign that would cancel, and the side is written as
// the quotient of the difference of squares, (p − q)(p + q) / (reach −
// run) or (q − p)(q + p) / (run + reach), none of whose factors cancels
// (p − q is exact where p and q are close). The dot product of CA and CB
// is height² ∓ reach·run.
qo::Result<AmbiguousCase> longer_case(AmbiguousCase m, double cosine) {
  const double run = m.q * cosine;
  const double p = m.p;
  const double q = m.q;
  const double acute_side = cosine >= 0 ? run + m.reach : ((p - q) * (p + q)) / (m.reach - run);
  const double obtuse_side = cosine > 0 ? ((q - p) * (q + p)) / (run + m.reach) : run - m.reach;
  const double square = m.height * m.height;
  PROC_TRY(acute_angle, third_angle(m.height, acute_side, square - m.reach * run));
  PROC_TRY(obtuse_angle, third_angle(m.height, obtuse_side, square + m.reach * run));
  m.acute = {acute_side, acute_angle};
  m.obtuse = {obtuse_side, obtuse_angle};
  return m;
}

// |p·cos B ∓ reach| / p, the reach taken with the sign of cos B on its
// candidate: + below 90 degrees, − from 90 on.
qo::Result<double> reach_gap(const Calc& B, bool obtuse, double p, double reach) {
  PROC_TRY(cosine, float_of(calc_cos_deg(B)));
  return std::fabs(p * cosine - (obtuse ? -reach : reach)) / p;
}

// Whether every cross product of a positive side is a normal double: below
// them the angle C would keep few digits.
bool crosses_normal(const AmbiguousCase& m) {
  for (const SsaShape& shape : {m.acute, m.obtuse}) {
    if (shape.side > 0 && !std::isnormal(m.height * shape.side)) return false;
  }
  return true;
}

}  // namespace

qo::Result<std::optional<AmbiguousCase>> ambiguous_case(const qo::Value& a, const qo::Value& b, const qo::Value& A) {
  PROC_TRY(unit, float_of(unit_scale(calc_max({a, b}))));
  PROC_TRY(p, float_of(a * Calc(unit)));
  PROC_TRY(q, float_of(b * Calc(unit)));
  PROC_TRY(angle, float_of(A));
  PROC_TRY(sine, float_of(calc_sin_deg(angle)));
  PROC_TRY(cosine, float_of(calc_cos_deg(angle)));
  const double height = q * sine;
  if (!std::isnormal(p) || !std::isnormal(q) || !std::isnormal(sine) || !std::isnormal(height * height)) {
    return std::optional<AmbiguousCase>();
  }
  PROC_TRY(gap, height_gap(p, q, sine, angle));
  AmbiguousCase m{unit, p, q, height, 0.0, fit_of(gap), {0.0, 0.0}, {0.0, 0.0}};
  if (m.fit == HeightFit::Shorter) return std::optional<AmbiguousCase>(m);
  if (m.fit == HeightFit::Equal) {
    m.acute = {q * cosine, 90.0 - angle};
    m.obtuse = m.acute;
    return std::optional<AmbiguousCase>(m);
  }
  // Each factor rooted alone, so that a product of small ones does not
  // underflow.
  m.reach = std::sqrt(gap.value) * std::sqrt(p + height);
  if (!std::isnormal(m.reach)) return std::optional<AmbiguousCase>();
  PROC_TRY(longer, longer_case(m, cosine));
  if (!crosses_normal(longer)) return std::optional<AmbiguousCase>();
  return std::optional<AmbiguousCase>(longer);
}

bool ssa_kept(const SsaShape& shape) { return shape.side > 0 && shape.angle > 1e-9; }

size_t ssa_measured_count(const AmbiguousCase& m) {
  if (m.fit == HeightFit::Shorter) return 0;
  const size_t first = ssa_kept(m.acute) ? 1 : 0;
  if (m.fit == HeightFit::Equal) return first;
  return first + (ssa_kept(m.obtuse) ? 1 : 0);
}

Calc ssa_foot_gap(const AmbiguousCase& m, const Calc& B, const Calc& c) {
  PROC_TRY(obtuse, calc_le(90, B));
  PROC_TRY(lean, reach_gap(B, obtuse, m.p, m.reach));
  PROC_TRY(side, scaled_of_calc(c));
  const SsaShape& root = obtuse ? m.obtuse : m.acute;
  const bool positive = root.side > 0 && side.mantissa > 0;
  const double side_gap = positive ? scaled_relative_gap(side * scaled_of(m.unit), scaled_of(root.side)) : 1.0;
  return side_gap + lean;
}

Calc ssa_sine_foot_gap(double s, HeightFit fit, const Calc& B) {
  PROC_TRY(obtuse, calc_le(90, B));
  const double reach = fit == HeightFit::Longer ? std::sqrt((1 - s) * (1 + s)) : 0.0;
  PROC_TRY(lean, reach_gap(B, obtuse, 1.0, reach));
  return lean;
}

}  // namespace tessary
