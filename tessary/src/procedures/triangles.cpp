// Right triangles, the laws of sines and cosines and Heron's area.
//
// Angles are degrees at every interface; a sine or cosine of degrees is
// taken after an exact reduction, so an angle near 180 keeps its digits. An
// angle from sides comes from atan2 or from Kahan's formula for the angle
// opposite a side, never from an arc cosine, which loses the digits of a
// small angle; a third angle from the angle sum is computed exactly and
// rounded once. In the ambiguous case a side a that cannot be told from
// the height b·sin A, one within the rounding of their difference,
// makes a right angle at B; near a right angle at B, and where a and b are
// nearly equal (a third angle near 0), the angles come from the
// case measured from the foot of the height (helpers/ambiguous_case.h)
// instead of from the arc sine of a sine near 1 and differences of
// rounded angles, and the check measures c and a·cos B against the same
// measure, or where there is none cos B against the cosine that sin B
// gives it. The oblique triangles form their sides and angles, and the checks
// their laws of sines and cosines, on Scaled numbers (helpers/scaled.h)
// wherever a sine, a product or a quotient would leave the normal doubles,
// and in plain doubles, as before, everywhere else: sides near the ends of
// the doubles and the tiniest angles keep their digits, and a side or an
// angle that itself lies below the normal doubles is refused in words
// rather than shown with the digits a subnormal double has lost. Each
// check recomputes the answer through a relation the solve body did not use
// (the laws of sines and cosines, Pythagoras) in forms whose terms do not
// cancel: the law of cosines as x² = (y − z)² + 4yz·sin²(X/2), each term
// measured against what it compares. The terms are summed, so one bad
// output is enough to withhold the answer.
#include "procedures/triangles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "helpers/ambiguous_case.h"
#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "helpers/scaled.h"
#include "helpers/triangle_laws.h"
#include "qo/runtime/builtins.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

Calc sin_deg(const Calc& x) { return calc_sin_deg(x); }
Calc cos_deg(const Calc& x) { return calc_cos_deg(x); }

// |sum − total| / total: how far the angles miss their sum.
Calc angle_sum_gap(const Calc& sum, int total) { return calc_abs(sum - total) / total; }

// total − x − y, exact and rounded once: a third angle keeps its digits
// when it is small beside the other two.
qo::PyResult angle_rest(int total, const qo::Value& x, const qo::Value& y) {
  PROC_TRY(exact_x, proc_exact_binary(x));
  PROC_TRY(exact_y, proc_exact_binary(y));
  return calc_float((Calc(total) - exact_x) - exact_y).result();
}

// The angle in degrees opposite the side c of a triangle whose other sides
// are a and b, by Kahan's formula: with a >= b, mu = c − (a − b) when
// b >= c, else b − (a − c), and the angle is 2·atan(sqrt(((a − b) + c)·mu /
// ((a + (b + c))·((a − c) + b)))). Every difference there is of sides
// within a factor two of each other or of a difference with a side, so
// none cancels, and a needle-thin triangle keeps the digits of its small
// angles. The sides are first scaled by a power of two, exactly, so that no
// sum overflows.
double opposite_angle(double c, double a, double b) {
  if (a < b) std::swap(a, b);
  const int e = std::clamp(std::ilogb(std::max(a, c)), -1000, 1000);
  a = std::ldexp(a, -e);
  b = std::ldexp(b, -e);
  c = std::ldexp(c, -e);
  const double mu = b >= c ? c - (a - b) : b - (a - c);
  const double ratio = (((a - b) + c) * mu) / ((a + (b + c)) * ((a - c) + b));
  return (2 * std::atan(std::sqrt(ratio))) * 57.29577951308232;
}

qo::PyResult opposite_angle_of(const qo::Value& c, const qo::Value& a, const qo::Value& b) {
  PROC_TRY(x, qo::value_to_float(c));
  PROC_TRY(y, qo::value_to_float(a));
  PROC_TRY(z, qo::value_to_float(b));
  return qo::value_float(opposite_angle(x, y, z));
}

// How far the sides x and y are from the legs h·cos t and h·sin t of a
// right triangle with the hypotenuse h and the angle t between x and h,
// relative to h.
Calc legs_gap(const Calc& h, const Calc& t, const Calc& x, const Calc& y) {
  return (calc_abs(h * cos_deg(t) - x) + calc_abs(h * sin_deg(t) - y)) / h;
}

// |(x/h)² + (y/h)² − 1|: Pythagoras relative to the hypotenuse.
Calc pythagoras_gap(const Calc& h, const Calc& x, const Calc& y) {
  return calc_abs((calc_pow(x / h, 2) + calc_pow(y / h, 2)) - 1);
}

// The refusal of an angle A whose sine underflows to zero: the laws of
// sines divide by it, and no side can be computed from it.
qo::Result<std::optional<std::string>> vanishing_sine_refusal(const qo::Value& A) {
  PROC_TRY(sine, sin_deg(A).result());
  if (!proc_is_zero(sine)) return std::optional<std::string>();
  return std::optional<std::string>(
      "the angle A is too small for this program: its sine comes out smaller than the smallest number it can "
      "represent (about 1e-308)");
}

// Whether any value is at most 0, tested in order.
qo::Result<bool> any_not_positive(std::initializer_list<qo::Value> values) {
  for (const qo::Value& v : values) {
    PROC_TRY(flat, qo::value_le(v, qo::value_int(0)));
    if (flat) return true;
  }
  return false;
}

// The two oblique procedures that take two sides and the angle A refuse the
// same inputs with the same message; an error of the tests passes through.
qo::Result<std::optional<std::string>> two_sides_and_angle_refusal(std::initializer_list<qo::Value> sides,
                                                                   const qo::Value& A) {
  PROC_TRY(flat, any_not_positive(sides));
  PROC_TRY(open, flat ? qo::Result<bool>(false) : calc_within(0, Bound::Open, A, Bound::Open, 180));
  if (open) return std::optional<std::string>();
  return std::optional<std::string>("the sides must be positive and A between 0 and 180 degrees");
}

// An outputs Dict of Str keys over values already computed.
qo::Value outputs_dict(std::vector<std::pair<std::string, qo::Value>> entries) {
  std::vector<qo::DictEntry> dict;
  for (auto& [key, value] : entries) dict.emplace_back(proc_str(key), std::move(value));
  return qo::value_dict(std::move(dict));
}

// ---------------------------------------------------------------------------
// Right triangles

struct RightSides {
  qo::Value opposite;
  qo::Value adjacent;
  qo::Value hypotenuse;
};

// The three sides from the angle A in degrees and the side named by which,
// the given side kept as it is and the other two in the order they follow.
qo::Result<RightSides> right_triangle_sides(const Calc& A, const qo::Value& side, const qo::Value& which) {
  Calc sine = sin_deg(A);
  Calc cosine = cos_deg(A);
  if (qo::value_eq(which, proc_str("hypotenuse"))) {
    PROC_TRY(opposite, (side * sine).result());
    PROC_TRY(adjacent, (side * cosine).result());
    return RightSides{opposite, adjacent, side};
  }
  if (qo::value_eq(which, proc_str("opposite"))) {
    PROC_TRY(hypotenuse, (side / sine).result());
    PROC_TRY(adjacent, (side * (cosine / sine)).result());
    return RightSides{side, adjacent, hypotenuse};
  }
  PROC_TRY(hypotenuse, (side / cosine).result());
  PROC_TRY(opposite, (side * (sine / cosine)).result());
  return RightSides{opposite, side, hypotenuse};
}

// ---------------------------------------------------------------------------
// The law of sines

// A triangle of the ambiguous case: the angle B, the angle C and the side c.
struct SsaTriangle {
  qo::Value B;
  qo::Value C;
  qo::Value c;
};

// sin B = b·sin A / a, as b·(sin A / a) in doubles wherever sin A, the
// quotient and the product are normal doubles (or the product overflows:
// then no triangle exists). Elsewhere sin A / a would underflow, lose its
// digits below the normal doubles or overflow although sin B may be of
// any size, or sin A has lost its own digits there: the same steps on
// Scaled numbers keep them.
qo::Result<Scaled> ssa_sine_of_b(const qo::Value& a, const qo::Value& b, const qo::Value& A) {
  Calc sine = sin_deg(A);
  PROC_TRY(ratio, (sine / a).result());
  PROC_TRY(s, (b * Calc(ratio)).result());
  PROC_TRY(exact_sine, scaled_sin_deg(A));
  const double product = s.as_f64();
  if (scaled_is_normal(exact_sine) && std::isnormal(ratio.as_f64()) && (std::isnormal(product) || std::isinf(product)))
    return scaled_of(product);
  PROC_TRY(x, qo::value_to_float(a));
  PROC_TRY(y, qo::value_to_float(b));
  return scaled_of(y) * (exact_sine / scaled_of(x));
}

// Where a lies against the height: as the measure has it where there is
// one, else from sin B (on Scaled numbers where its doubles would leave the
// normal range): past 1 by more than its rounding no triangle, within it a
// right angle. s carries a few units of rounding in its last place (the
// sine, a quotient and a product), which 2^-49, sixteen units, bounds; a
// wider band would take B for 90 degrees as far as the square root of its
// width from it. The solve body and the check both decide it here, from
// the same inputs, so they never disagree on it.
qo::Result<HeightFit> ssa_fit(Scaled sine_b, const std::optional<AmbiguousCase>& measure) {
  if (measure) return measure->fit;
  constexpr double kRounding = 0x1p-49;
  const double s = scaled_value(sine_b);
  PROC_TRY(shorter, calc_lt(Calc(1) + kRounding, s));
  if (shorter) return HeightFit::Shorter;
  PROC_TRY(right, calc_le(Calc(1) - kRounding, s));
  return right ? HeightFit::Equal : HeightFit::Longer;
}

// The plain B1 from sin B, a right angle where a equals the height. Below
// the normal doubles asin is the identity and degrees a product, so both
// act on the mantissa and the power of two is put back once: B1 keeps its
// digits, and only a B1 that is itself below the normal doubles comes out
// so.
qo::PyResult ssa_first_angle(Scaled sine_b, HeightFit fit) {
  const double s = scaled_value(sine_b);
  if (!std::isnormal(s)) {
    PROC_TRY(m, calc_math(qo::MathFn::Degrees, sine_b.mantissa).result());
    return qo::value_float(std::ldexp(m.as_f64(), sine_b.exponent));
  }
  if (fit == HeightFit::Equal) return qo::value_float(90.0);
  return calc_math(qo::MathFn::Degrees, calc_math(qo::MathFn::Asin, s)).result();
}

// Whether the plain B1, degrees(asin(s)), may be too coarse for the angles
// shown. s carries about three units in its last place (the rounded sin A,
// a quotient and a product), which asin multiplies by tan B = height /
// reach, and asin and degrees add about two of B1's own; that error falls
// whole on C1 = 180 − A − B1 and C2 = B1 − A. Where it may exceed 1e-12 of
// B1 or of the third angle of a triangle shown, every angle comes from the
// measure instead; elsewhere the plain angles stay as they were.
bool plain_angles_coarse(const AmbiguousCase& m, double first) {
  constexpr double kUnit = 0x1p-53;
  const double error = ((3 * kUnit) * (m.height / m.reach)) * 57.29577951308232 + (2 * kUnit) * first;
  double smallest = first;
  for (const SsaShape& shape : {m.acute, m.obtuse}) {
    if (ssa_kept(shape)) smallest = std::min(smallest, shape.angle);
  }
  return error > 1e-12 * smallest;
}

// "B1", "C1", … for the triangle numbered i from 1.
std::string numbered(const char* name, int64_t i) { return name + std::to_string(i); }

// A candidate B with its third angle C, and whether it is a triangle.
struct SsaCandidate {
  qo::Value B;
  qo::Value C;
  bool kept;
};

// B1 and, unless it is a right angle, 180 − B1, each with C from the angle
// sum, acute B first. A candidate is a triangle where C is above 1e-9, as
// the measure decides it where there is one, so that the check, which
// counts the triangles from the same measure, agrees with the solve body
// to the last bit.
qo::Result<std::vector<SsaCandidate>> ssa_plain_candidates(const qo::Value& A, const qo::Value& first,
                                                           const std::optional<AmbiguousCase>& measure) {
  std::vector<qo::Value> angles{first};
  if (!qo::value_eq(first, qo::value_float(90.0))) {
    PROC_TRY(second, (180.0 - Calc(first)).result());
    angles.push_back(std::move(second));
  }
  std::vector<SsaCandidate> candidates;
  for (size_t i = 0; i < angles.size(); ++i) {
    // The obtuse B is 180 − B1, rounded near 180: its third angle is
    // B1 − A, taken from B1 itself.
    PROC_TRY(C, i == 0 ? angle_rest(180, A, angles[i]) : angle_rest(0, A, qo::value_float(-first.as_f64())));
    if (measure) {
      candidates.push_back({angles[i], C, ssa_kept(i == 0 ? measure->acute : measure->obtuse)});
      continue;
    }
    PROC_TRY(open, calc_lt(1e-9, C));
    candidates.push_back({angles[i], C, open});
  }
  return candidates;
}

// B1 from the measure, atan2(height, reach), whose distance from 90 degrees
// is the reach itself, where a is longer than the height and the plain
// angles may be too coarse; none elsewhere, where the plain angles stay as
// they were. It is decided before any asin: where the reach is tiny, sin B
// rounds to 1 or even past it although a is known to be longer.
qo::Result<std::optional<qo::Value>> ssa_measured_first_angle(const std::optional<AmbiguousCase>& measure) {
  if (!measure || measure->fit != HeightFit::Longer) return std::optional<qo::Value>();
  PROC_TRY(first, calc_atan2_degrees(measure->height, measure->reach).result());
  if (!plain_angles_coarse(*measure, first.as_f64())) return std::optional<qo::Value>();
  return std::optional<qo::Value>(std::move(first));
}

// The candidates from the measure: B1 as ssa_measured_first_angle gives it,
// and each C from its triangle's sides, none of them a difference of nearly
// equal angles.
qo::Result<std::vector<SsaCandidate>> ssa_measured_candidates(const AmbiguousCase& m, const qo::Value& first) {
  PROC_TRY(second, (180.0 - Calc(first)).result());
  return std::vector<SsaCandidate>{{first, qo::value_float(m.acute.angle), ssa_kept(m.acute)},
                                   {second, qo::value_float(m.obtuse.angle), ssa_kept(m.obtuse)}};
}

// The triangles of the candidates kept, with c by the law of sines. A side
// c that sides near the smallest doubles take below the normal doubles is
// refused as effectively zero rather than shown with the digits a
// subnormal double has lost.
qo::Result<std::vector<SsaTriangle>> ssa_triangles(const qo::Value& a, const qo::Value& A,
                                                   const std::vector<SsaCandidate>& candidates) {
  std::vector<SsaTriangle> triangles;
  for (const SsaCandidate& candidate : candidates) {
    if (!candidate.kept) continue;
    const auto number = static_cast<int64_t>(triangles.size()) + 1;
    PROC_TRY(c, side_by_sines(a, A, angle_for_sine(candidate.C, Calc(A) + candidate.B), numbered("c", number)));
    triangles.push_back({candidate.B, candidate.C, std::move(c)});
  }
  return triangles;
}

// 1 when the count is not 1 or 2 or the B keys do not match it.
qo::Result<bool> ssa_malformed(const qo::Value& outputs, const qo::Value& count, int64_t& n) {
  PROC_TRY(whole, qo::builtin_int(count));
  if (!qo::value_eq(whole, count)) return true;
  if (!qo::value_eq(whole, qo::value_int(1)) && !qo::value_eq(whole, qo::value_int(2))) return true;
  n = whole.as_i64();
  for (int64_t i = 1; i <= n; ++i) {
    PROC_TRY(present, qo::value_contains(outputs, proc_str(numbered("B", i))));
    if (!present) return true;
  }
  return qo::value_contains(outputs, proc_str(numbered("B", n + 1)));
}

// t·sin A / p with p = a / longer, the sine of the angle C that a root t
// of ssa_root_count gives, on Scaled numbers: for a sine of A below the
// normal doubles, whose double has lost digits, and a ratio p that may
// lie there too.
Calc scaled_sine_of_c(const Calc& t, const Calc& a, const Calc& longer, Scaled sine_a) {
  PROC_TRY(root, calc_float(t).result());
  PROC_TRY(side, calc_float(a).result());
  PROC_TRY(unit, calc_float(longer).result());
  const Scaled p = scaled_of(side.as_f64()) / scaled_of(unit.as_f64());
  return scaled_value((scaled_of(root.as_f64()) * sine_a) / p);
}

// The number of triangles the law of cosines allows, where the case has no
// measure (a sine of a tiny angle, sides far apart): the positive roots of
// t² − 2 q cos A·t + (q² − p²) = 0, the law read as a quadratic in t = c / L
// with p = a / L and q = b / L, L the larger of a and b, so that the count
// does not depend on the size of the triangle and no ratio of the sides
// leaves the doubles. The roots are q cos A ± sqrt(p − q sin A)·sqrt(p +
// q sin A), factors that do not cancel, each rooted alone so that a p far
// below q leaves no product to underflow; they are taken as one where the
// fit finds a right angle at B, as the solve body does, and as none where
// it finds a shorter than the height. A root counts when it is positive
// and the angle C it gives exceeds 1e-9 degrees: asin(t·sin A / p) (formed
// on Scaled numbers where sin A is subnormal), or 180 degrees less that
// where C is obtuse. C is obtuse where t² > p² + q², and with t = q cos A
// + w, w = ±sqrt(…), the difference t² − p² − q² is 2q(w·cos A −
// q·sin²A): its two terms are compared instead, since where C lies a hair
// below 180 degrees t² and p² + q² agree in every digit of a double while
// those terms stay far apart.
qo::Result<size_t> ssa_root_count(const Calc& a, const Calc& b, const Calc& A, HeightFit fit) {
  if (fit == HeightFit::Shorter) return 0;
  const bool touching = fit == HeightFit::Equal;
  Calc longer = calc_max({a, b});
  Calc p = a / longer;
  Calc q = b / longer;
  Calc sine = sin_deg(A);
  PROC_TRY(exact_sine, scaled_sin_deg(A));
  Calc cosine = cos_deg(A);
  // Where p or sin A is subnormal the gap keeps few digits, and it may even
  // come out below 0 for an a the fit finds longer than the height.
  Calc gap = calc_max({p - q * sine, 0.0});
  Calc spread = touching ? Calc(0.0) : calc_math(qo::MathFn::Sqrt, gap) * calc_math(qo::MathFn::Sqrt, p + q * sine);
  // Each root t with its w·cos A.
  std::vector<std::pair<Calc, Calc>> roots{{q * cosine + spread, spread * cosine}};
  if (!touching) roots.emplace_back(q * cosine - spread, (-spread) * cosine);
  size_t count = 0;
  for (const auto& [t, lean] : roots) {
    PROC_TRY(positive, calc_lt(0, t));
    if (!positive) continue;
    PROC_TRY(obtuse, calc_lt((q * sine) * sine, lean));
    if (obtuse) {
      ++count;
      continue;
    }
    Calc sine_c = scaled_is_normal(exact_sine) ? (t * sine) / p : scaled_sine_of_c(t, a, longer, exact_sine);
    PROC_TRY(open, calc_lt(1e-9, calc_math(qo::MathFn::Degrees, calc_math(qo::MathFn::Asin, calc_min({1.0, sine_c})))));
    if (open) ++count;
  }
  return count;
}

// The three values largest first.
qo::Result<std::vector<qo::Value>> descending(std::vector<qo::Value> values) {
  for (size_t i = 1; i < values.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      PROC_TRY(above, qo::value_lt(values[j - 1], values[j]));
      if (!above) break;
      std::swap(values[j - 1], values[j]);
    }
  }
  return values;
}

}  // namespace

qo::PyResult right_triangle_legs_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(inputs, "b");
  Calc c = calc_item(outputs, "c");
  Calc A = calc_item(outputs, "A");
  Calc B = calc_item(outputs, "B");
  Calc e1 = pythagoras_gap(c, a, b);
  Calc e2 = legs_gap(c, A, b, a) + legs_gap(c, B, a, b);
  Calc e3 = angle_sum_gap(A + B, 90);
  return ((e1 + e2) + e3).result();
}

qo::PyResult right_triangle_leg_hypotenuse_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc c = calc_item(inputs, "c");
  Calc b = calc_item(outputs, "b");
  Calc A = calc_item(outputs, "A");
  Calc B = calc_item(outputs, "B");
  // b² = (c − a)(c + a) as b / (c − a) = (c + a) / b: both sides at least
  // 1, and c − a exact where a is close to c.
  Calc e1 = calc_rel(b / (c - a), (c + a) / b);
  Calc e2 = legs_gap(c, A, b, a) + legs_gap(c, B, a, b);
  Calc e3 = angle_sum_gap(A + B, 90);
  return ((e1 + e2) + e3).result();
}

qo::PyResult right_triangle_angle_side_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc A = calc_item(inputs, "A");
  PROC_TRY(opp, calc_item(outputs, "opposite").result());
  PROC_TRY(adj, calc_item(outputs, "adjacent").result());
  PROC_TRY(hyp, calc_item(outputs, "hypotenuse").result());
  PROC_TRY(which, calc_item(inputs, "which").result());
  qo::Value sides = outputs_dict({{"hypotenuse", hyp}, {"opposite", opp}, {"adjacent", adj}});
  PROC_TRY(given, qo::value_getitem(sides, which));
  Calc e1 = pythagoras_gap(hyp, opp, adj);
  Calc e2 = legs_gap(hyp, A, adj, opp);
  PROC_TRY(side, calc_item(inputs, "side").result());
  Calc e3 = proc_relative_residual(given, side);
  Calc e4 = angle_sum_gap(calc_item(outputs, "B") + A, 90);
  return (((e1 + e2) + e3) + e4).result();
}

qo::PyResult law_of_cosines_sss_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(inputs, "b");
  Calc c = calc_item(inputs, "c");
  Calc A = calc_item(outputs, "A");
  Calc B = calc_item(outputs, "B");
  Calc C = calc_item(outputs, "C");
  Calc t1 = cosines_gap(a, b, c, A) + cosines_gap(b, a, c, B);
  Calc t2 = cosines_gap(c, a, b, C);
  Calc t3 = angle_sum_gap((A + B) + C, 180);
  return ((t1 + t2) + t3).result();
}

qo::PyResult heron_area_semi_perimeter_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(s, (((calc_item(inputs, "a") + calc_item(inputs, "b")) + calc_item(inputs, "c")) / 2).result());
  return heron_area_check(inputs, outputs, s);
}

qo::PyResult law_of_cosines_sas_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc b = calc_item(inputs, "b");
  Calc c = calc_item(inputs, "c");
  Calc A = calc_item(inputs, "A");
  Calc a = calc_item(outputs, "a");
  Calc B = calc_item(outputs, "B");
  Calc C = calc_item(outputs, "C");
  Calc t1 = cosines_gap(a, b, c, A);
  Calc t2 = sines_gap(a, A, b, angle_for_sine(B, A + C)) + sines_gap(a, A, c, angle_for_sine(C, A + B));
  Calc t3 = angle_sum_gap((A + B) + C, 180);
  return ((t1 + t2) + t3).result();
}

qo::PyResult proc_sin_deg(const qo::Value& x) { return sin_deg(x).result(); }

qo::PyResult right_triangle_legs_solve(qo::Value a, qo::Value b) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  PROC_TRY(flat, any_not_positive({a, b}));
  if (flat) return qo::error_value("the legs must be positive");
  PROC_TRY(A, calc_atan2_degrees(a, b).result());
  PROC_TRY(c, calc_hypot(a, b).result());
  PROC_TRY(B, calc_atan2_degrees(b, a).result());
  return outputs_dict({{"c", c}, {"A", A}, {"B", B}});
}

qo::PyResult right_triangle_leg_hypotenuse_solve(qo::Value a, qo::Value c) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"c", c}})));
  PROC_TRY(shorter, calc_within(0, Bound::Open, a, Bound::Open, c));
  if (!shorter) return qo::error_value("the leg must be positive and shorter than the hypotenuse");
  PROC_TRY(b, calc_math(qo::MathFn::Sqrt, (Calc(c) - a) * (Calc(c) + a)).result());
  PROC_TRY(A, calc_atan2_degrees(a, b).result());
  PROC_TRY(B, calc_atan2_degrees(b, a).result());
  return outputs_dict({{"b", b}, {"A", A}, {"B", B}});
}

qo::PyResult right_triangle_angle_side_solve(qo::Value A, qo::Value side, qo::Value which) {
  PROC_CHECK(proc_number_input(calc_dict({{"A", A}, {"side", side}})));
  PROC_TRY(acute, calc_within(0, Bound::Open, A, Bound::Open, 90));
  if (!acute) return qo::error_value("the acute angle must be between 0 and 90 degrees");
  PROC_TRY(flat, any_not_positive({side}));
  if (flat) return qo::error_value("the side must be positive");
  if (!qo::value_eq(which, proc_str("hypotenuse"))) {
    PROC_TRY(vanishing, vanishing_sine_refusal(A));
    if (vanishing) return qo::error_value(*vanishing);
  }
  PROC_TRY(sides, right_triangle_sides(A, side, which));
  PROC_CHECK(proc_refuse_underflow(sides.opposite, side, "opposite"));
  PROC_CHECK(proc_refuse_underflow(sides.adjacent, side, "adjacent"));
  PROC_TRY(B, (90.0 - Calc(A)).result());
  return outputs_dict(
      {{"opposite", sides.opposite}, {"adjacent", sides.adjacent}, {"hypotenuse", sides.hypotenuse}, {"B", B}});
}

qo::PyResult law_of_sines_aas_solve(qo::Value A, qo::Value B, qo::Value a) {
  PROC_CHECK(proc_number_input(calc_dict({{"A", A}, {"B", B}, {"a", a}})));
  // The sum is compared with 180 exactly: A + B in doubles may round to 180
  // although a sliver of an angle is left for C.
  PROC_TRY(flat, any_not_positive({A, B}));
  PROC_TRY(C, angle_rest(180, A, B));
  PROC_TRY(too_wide, flat ? qo::Result<bool>(true) : calc_le(C, 0));
  if (too_wide) return qo::error_value("the two angles must be positive with a sum below 180 degrees");
  PROC_TRY(no_side, any_not_positive({a}));
  if (no_side) return qo::error_value("the side must be positive");
  PROC_TRY(b, side_by_sines(a, A, B, "b"));
  PROC_TRY(c, side_by_sines(a, A, angle_for_sine(C, Calc(A) + B), "c"));
  return outputs_dict({{"C", C}, {"b", b}, {"c", c}});
}

qo::PyResult law_of_sines_aas_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc A = calc_item(inputs, "A");
  Calc B = calc_item(inputs, "B");
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(outputs, "b");
  Calc c = calc_item(outputs, "c");
  Calc C = calc_item(outputs, "C");
  // The law of sines for both computed sides and the angle sum fix the
  // triangle; the law of cosines would need b − c beyond the precision of
  // the rounded sides where a and A are small.
  Calc e1 = angle_sum_gap((A + B) + C, 180);
  Calc e2 = sines_gap(a, A, b, B) + sines_gap(a, A, c, angle_for_sine(C, A + B));
  return (e1 + e2).result();
}

qo::PyResult law_of_sines_ssa_solve(qo::Value a, qo::Value b, qo::Value A) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}, {"A", A}})));
  PROC_TRY(refusal, two_sides_and_angle_refusal({a, b}, A));
  if (refusal) return qo::error_value(*refusal);
  PROC_TRY(vanishing, vanishing_sine_refusal(A));
  if (vanishing) return qo::error_value(*vanishing);
  PROC_TRY(sine_b, ssa_sine_of_b(a, b, A));
  PROC_TRY(measure, ambiguous_case(a, b, A));
  PROC_TRY(fit, ssa_fit(sine_b, measure));
  if (fit == HeightFit::Shorter)
    return qo::error_value("no triangle exists: side a is shorter than the height b*sin(A)");
  PROC_TRY(measured, ssa_measured_first_angle(measure));
  PROC_TRY(first, measured ? qo::PyResult(*measured) : ssa_first_angle(sine_b, fit));
  PROC_CHECK(proc_refuse_underflow(first, b, "B1"));
  PROC_TRY(candidates, measured ? ssa_measured_candidates(*measure, first) : ssa_plain_candidates(A, first, measure));
  PROC_TRY(triangles, ssa_triangles(a, A, candidates));
  if (triangles.empty()) return qo::error_value("no triangle exists with these measurements");
  std::vector<std::pair<std::string, qo::Value>> entries{
      {"count", qo::value_float(static_cast<double>(triangles.size()))}};
  for (size_t i = 0; i < triangles.size(); ++i) {
    const int64_t number = static_cast<int64_t>(i) + 1;
    entries.emplace_back(numbered("B", number), triangles[i].B);
    entries.emplace_back(numbered("C", number), triangles[i].C);
    entries.emplace_back(numbered("c", number), triangles[i].c);
  }
  return outputs_dict(std::move(entries));
}

qo::PyResult law_of_sines_ssa_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(inputs, "b");
  Calc A = calc_item(inputs, "A");
  PROC_TRY(count, calc_item(outputs, "count").result());
  int64_t n = 0;
  PROC_TRY(malformed, ssa_malformed(outputs, count, n));
  if (malformed) return qo::value_float(1.0);
  PROC_TRY(side_a, a.result());
  PROC_TRY(side_b, b.result());
  PROC_TRY(angle_a, A.result());
  PROC_TRY(measure, ambiguous_case(side_a, side_b, angle_a));
  PROC_TRY(sine_b, ssa_sine_of_b(side_a, side_b, angle_a));
  PROC_TRY(fit, ssa_fit(sine_b, measure));
  Calc err = 0.0;
  for (int64_t i = 1; i <= n; ++i) {
    Calc B = calc_item(outputs, numbered("B", i));
    Calc C = calc_item(outputs, numbered("C", i));
    Calc c = calc_item(outputs, numbered("c", i));
    err = err + angle_sum_gap((A + B) + C, 180);
    err = err + (sines_gap(a, A, b, angle_for_sine(B, A + C)) + sines_gap(a, A, c, angle_for_sine(C, A + B)));
    err = err + (measure ? ssa_foot_gap(*measure, B, c) : ssa_sine_foot_gap(scaled_value(sine_b), fit, B));
  }
  PROC_TRY(roots, measure ? qo::Result<size_t>(ssa_measured_count(*measure)) : ssa_root_count(a, b, A, fit));
  return (err + qo::value_bool(roots != static_cast<size_t>(n))).result();
}

const char* const kNotATriangle =
    "these lengths do not form a triangle (each side must be shorter than the sum of the other two)";

qo::PyResult proc_triangle_sides(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}, {"c", c}})));
  PROC_TRY(flat, calc_le(calc_min({a, b, c}), 0));
  bool broken = flat;
  for (const auto& [x, y, z] : {std::tuple{a, b, c}, std::tuple{a, c, b}, std::tuple{b, c, a}}) {
    if (broken) break;
    PROC_TRY(too_long, calc_le(Calc(x) + y, z));
    broken = too_long;
  }
  if (broken) return qo::error_value(kNotATriangle);
  return qo::value_none();
}

qo::PyResult law_of_cosines_sss_angle(const qo::Value& x, const qo::Value& y, const qo::Value& z) {
  return opposite_angle_of(x, y, z);
}

qo::PyResult law_of_cosines_sss_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_triangle_sides(a, b, c));
  PROC_TRY(A, law_of_cosines_sss_angle(a, b, c));
  PROC_TRY(B, law_of_cosines_sss_angle(b, a, c));
  PROC_TRY(C, law_of_cosines_sss_angle(c, a, b));
  return outputs_dict({{"A", A}, {"B", B}, {"C", C}});
}

qo::PyResult heron_area_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_triangle_sides(a, b, c));
  PROC_TRY(s, (((Calc(a) + b) + c) / 2).result());
  PROC_TRY(sides, descending({a, b, c}));
  // The sides scaled by a power of two near the longest, exactly, so that
  // the product of four sums neither overflows nor underflows; the area is
  // scaled back by the same power twice.
  Calc scale = unit_scale(sides[0]);
  const Calc x = sides[0] * scale;
  const Calc y = sides[1] * scale;
  const Calc z = sides[2] * scale;
  Calc p = (x + (y + z)) * (z - (x - y));
  p = p * (z + (x - y));
  p = p * (x + (y - z));
  PROC_TRY(area, (((0.25 * calc_math(qo::MathFn::Sqrt, p)) / scale) / scale).result());
  return outputs_dict({{"area", area}, {"s", s}});
}

// 16·area² against (a + b + c)(−a + b + c)(a − b + c)(a + b − c), formed
// exactly from the sides' doubles, so that the differences of a thin
// triangle lose nothing: relative to the exact product.
qo::PyResult heron_area_check(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& semi_perimeter) {
  std::vector<Calc> sides;
  for (std::string_view name : {"a", "b", "c"}) {
    PROC_TRY(side, proc_subscript(inputs, name));
    sides.emplace_back(proc_exact_binary(side));
  }
  const Calc& a = sides[0];
  const Calc& b = sides[1];
  const Calc& c = sides[2];
  PROC_TRY(q, ((((a + b) + c) * ((b + c) - a)) * ((a + c) - b) * ((a + b) - c)).result());
  PROC_TRY(degenerate, calc_le(q, 0));
  if (degenerate) return qo::value_float(1.0);
  PROC_TRY(area, proc_subscript(outputs, "area"));
  Calc exact_area = proc_exact_binary(area);
  Calc t1 = calc_float(calc_abs(16 * (exact_area * exact_area) - q) / q);
  PROC_TRY(reported, calc_item(outputs, "s").result());
  return (t1 + proc_relative_residual(reported, semi_perimeter)).result();
}

qo::PyResult law_of_cosines_sas_solve(qo::Value b, qo::Value c, qo::Value A) {
  PROC_CHECK(proc_number_input(calc_dict({{"b", b}, {"c", c}, {"A", A}})));
  PROC_TRY(refusal, two_sides_and_angle_refusal({b, c}, A));
  if (refusal) return qo::error_value(*refusal);
  PROC_TRY(a, sas_third_side(b, c, A));
  PROC_TRY(b_shorter, calc_le(b, c));
  if (b_shorter) {
    PROC_TRY(B, smaller_angle(b, c, A, "B"));
    PROC_TRY(C, angle_rest(180, A, B));
    return outputs_dict({{"a", a}, {"B", B}, {"C", C}});
  }
  PROC_TRY(C, smaller_angle(c, b, A, "C"));
  PROC_TRY(B, angle_rest(180, A, C));
  return outputs_dict({{"a", a}, {"B", B}, {"C", C}});
}

}  // namespace tessary
