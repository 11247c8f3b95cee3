// The laws of sines and cosines on doubles, or on Scaled numbers where the
// doubles would leave their normal range on the way.
#include "helpers/triangle_laws.h"

#include <algorithm>
#include <cmath>

#include "helpers/helpers.h"
#include "helpers/scaled.h"

namespace tessary {

namespace {

// Keeps the divisor in sines_gap's plain doubles above zero; its Scaled branch divides without a
// floor.
constexpr double kSmallestNormal = 2.2250738585072014e-308;

}  // namespace

qo::PyResult smaller_angle(const qo::Value& p, const qo::Value& q, const qo::Value& A, std::string_view symbol) {
  PROC_TRY(sine, scaled_sin_deg(A));
  PROC_TRY(half, scaled_sin_half_deg(A));
  PROC_TRY(shorter, scaled_of_calc(p));
  PROC_TRY(gap, (Calc(q) - p).result());
  // With p = 3, q = 4 and A = 90, rise is 3, half squared is 0.5, so lean is 3 and run is 1 + 3 =
  // 4: atan2(3, 4) is about 36.87 degrees.
  const Scaled rise = shorter * sine;
  const Scaled twice = scaled_of(2.0) * shorter;
  const Scaled lean = (twice * half) * half;
  const Scaled run = scaled_of(gap.as_f64()) + lean;
  // The Scaled steps double as a probe for the plain ones, so twice * half is listed too: the
  // plain formula also passes through it. The gap is not listed, since it is rightly 0 when p
  // equals q.
  if (scaled_all_normal({sine, half, rise, twice, twice * half, lean, rise / run})) {
    Calc h = calc_sin_deg(Calc(A) / 2);
    return calc_atan2_degrees(p * calc_sin_deg(A), (Calc(q) - p) + ((2 * Calc(p)) * h) * h).result();
  }
  PROC_TRY(angle, scaled_atan2_degrees(rise, run));
  if (!scaled_is_normal(angle)) return qo::error_value(proc_too_small(symbol));
  return qo::value_float(scaled_value(angle));
}

Calc unit_scale(const Calc& x) {
  PROC_TRY(size, calc_float(x).result());
  // For 6, ilogb gives 2, so the factor is 0.25 and 6 becomes 1.5. Clamping before negating
  // matters for zero, whose ilogb may be the smallest int, which has no negation.
  return qo::value_float(std::ldexp(1.0, -std::clamp(std::ilogb(size.as_f64()), -1000, 1000)));
}

Calc cosines_gap(const Calc& x, const Calc& y, const Calc& z, const Calc& X) {
  Calc scale = unit_scale(calc_max({x, y, z}));
  Calc u = x * scale;
  Calc v = y * scale;
  Calc w = z * scale;
  PROC_TRY(unit, scaled_of_calc(scale));
  PROC_TRY(side, scaled_of_calc(x));
  PROC_TRY(first, scaled_of_calc(y));
  PROC_TRY(second, scaled_of_calc(z));
  PROC_TRY(half, scaled_sin_half_deg(X));
  PROC_TRY(difference, scaled_of_calc(v - w));
  // Scaled from the raw side, not from u, because a side far shorter than the longest could
  // underflow in u. Sides 5, 4, 3 with X = 90 scale by 0.25: square is 1.5625, and 0.0625 + 1.5
  // matches it.
  const Scaled square = (side * unit) * (side * unit);
  const Scaled spread = ((scaled_of(4.0) * (first * unit)) * (second * unit)) * (half * half);
  const Scaled difference_square = difference * difference;
  // Equal sides give a difference of exactly 0, whose square loses nothing. A difference of 1e-160
  // is normal, but its square is not, so it takes the Scaled branch.
  const bool exact_difference = difference.mantissa == 0 || scaled_is_normal(difference_square);
  if (!exact_difference || !scaled_all_normal({half, half * half, square, spread}))
    return scaled_relative_gap(square, difference_square + spread);
  Calc h = calc_sin_deg(X / 2);
  Calc rhs = calc_pow(v - w, 2) + ((4 * v) * w) * (h * h);
  return calc_abs(u * u - rhs) / (u * u);
}

Calc angle_for_sine(const Calc& X, const Calc& rest) {
  auto obtuse = calc_le(90, X);
  if (!obtuse) return qo::PyResult(std::unexpected(std::move(obtuse.error())));
  // X = 170 with rest = 10 returns 10, which has the same sine because the two add to 180.
  return *obtuse ? rest : X;
}

Calc sines_gap(const Calc& p, const Calc& P, const Calc& q, const Calc& Q_sine) {
  PROC_TRY(sine_p, scaled_sin_deg(P));
  PROC_TRY(sine_q, scaled_sin_deg(Q_sine));
  PROC_TRY(first, scaled_of_calc(p));
  PROC_TRY(second, scaled_of_calc(q));
  // Cross products avoid dividing by a sine: p = 1, P = 30, q = 2, Q_sine = 90 give 1 and 1, a gap
  // of 0.
  const Scaled scaled_left = first * sine_q;
  const Scaled scaled_right = second * sine_p;
  if (!scaled_all_normal({sine_p, sine_q, scaled_left, scaled_right}))
    return scaled_relative_gap(scaled_left, scaled_right);
  Calc left = p * calc_sin_deg(Q_sine);
  Calc right = q * calc_sin_deg(P);
  return calc_abs(left - right) / calc_max({left, right, kSmallestNormal});
}

qo::PyResult side_by_sines(const qo::Value& a, const qo::Value& A, const Calc& X_sine, std::string_view symbol) {
  PROC_TRY(sine_a, scaled_sin_deg(A));
  PROC_TRY(sine_x, scaled_sin_deg(X_sine));
  PROC_TRY(x, qo::value_to_float(a));
  const Scaled ratio = sine_x / sine_a;
  const Scaled side = scaled_of(x) * ratio;
  // An infinite side passes this test, so that proc_wrap refuses it as too large rather than too
  // small.
  if (!scaled_is_normal(side) && !std::isinf(scaled_value(side))) return qo::error_value(proc_too_small(symbol));
  if (scaled_all_normal({sine_a, sine_x, ratio})) return (a * (calc_sin_deg(X_sine) / calc_sin_deg(A))).result();
  return qo::value_float(scaled_value(side));
}

qo::PyResult sas_third_side(const qo::Value& b, const qo::Value& c, const qo::Value& A) {
  PROC_TRY(half, scaled_sin_half_deg(A));
  // Separate roots keep b·c from overflowing: two sides of 1e200 give roots of 1e200.
  PROC_TRY(root_b, scaled_of_calc(calc_math(qo::MathFn::Sqrt, b)));
  PROC_TRY(root_c, scaled_of_calc(calc_math(qo::MathFn::Sqrt, c)));
  const Scaled roots = root_b * root_c;
  const Scaled spread = (scaled_of(2.0) * roots) * half;
  if (scaled_all_normal({half, roots, scaled_of(2.0) * roots, spread})) {
    Calc plain = (2 * (calc_math(qo::MathFn::Sqrt, b) * calc_math(qo::MathFn::Sqrt, c))) * calc_sin_deg(Calc(A) / 2);
    return calc_hypot(Calc(b) - c, plain).result();
  }
  // scaled_hypot expects terms that are not negative, and b may be shorter than c.
  PROC_TRY(gap, calc_abs(Calc(b) - c).result());
  PROC_TRY(a, scaled_hypot(scaled_of(gap.as_f64()), spread));
  if (!scaled_is_normal(a) && !std::isinf(scaled_value(a))) return qo::error_value(proc_too_small("a"));
  return qo::value_float(scaled_value(a));
}

}  // namespace tessary
