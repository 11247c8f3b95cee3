// Vectors, polar coordinates and binomial terms.
//
// A direction is atan2(y, x) in degrees, turned into [0, 360), so the
// magnitude-and-direction and the rectangular-to-polar capabilities always
// agree; unlike an arc cosine of x / r it keeps the digits of a direction
// near the x-axis. The angle between
// two vectors comes from atan2(|u × v|, u · v), which keeps a small angle
// between nearly parallel vectors that the arc cosine would lose. Polar
// coordinates take the sine and cosine of an angle in degrees after
// reducing it exactly, so an angle of millions of degrees keeps its digits;
// they snap a coordinate below 1e-15 · |r| to 0.0. The
// binomial coefficient is exact in rationals from the decimal values of
// the inputs and rounded once at the end.
#include "procedures/precalculus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/error.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/operations.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

// cos and sin of theta, read in the unit given.
std::pair<Calc, Calc> cos_sin_of(const qo::Value& theta, const qo::Value& unit) {
  if (qo::value_eq(unit, proc_str("degrees"))) return {calc_cos_deg(theta), calc_sin_deg(theta)};
  return {calc_math(qo::MathFn::Cos, theta), calc_math(qo::MathFn::Sin, theta)};
}

// 0.0 for a coordinate below 1e-15 · |r|, which is rounding residue of cos
// or sin at a multiple of a right angle in radians; otherwise v itself.
qo::PyResult snap_coordinate(const qo::Value& v, const qo::Value& r) {
  Calc threshold = Calc(1e-15) * calc_abs(r);
  PROC_TRY(tiny, calc_lt(calc_abs(v), threshold));
  if (tiny) return qo::value_float(0.0);
  return v;
}

bool all_zero(const std::vector<qo::Value>& w) {
  for (const qo::Value& c : w) {
    if (!proc_is_zero(c)) return false;
  }
  return true;
}

// [a·b for a, b in zip(u, v)].
qo::Result<std::vector<qo::Value>> products(const std::vector<qo::Value>& u, const std::vector<qo::Value>& v) {
  std::vector<qo::Value> out;
  for (size_t i = 0; i < u.size() && i < v.size(); ++i) {
    PROC_TRY(p, qo::value_mul(u[i], v[i]));
    out.push_back(std::move(p));
  }
  return out;
}

// sum(items) from the Int 0, left to right.
Calc plain_sum(const std::vector<qo::Value>& items) {
  Calc sum = 0;
  for (const qo::Value& item : items) sum = sum + item;
  return sum;
}

// math.fsum of the products, exactly rounded.
qo::PyResult exact_dot(const std::vector<qo::Value>& u, const std::vector<qo::Value>& v) {
  PROC_TRY(terms, products(u, v));
  return qo::math_fsum(qo::value_list(terms));
}

// The power of two 2^e at or below the largest |component|, and the vector
// multiplied by 2^−e, exactly: its squares and products stay inside the
// doubles, and scaling back by 2^e leaves every bit as it would have been.
struct ScaledVector {
  qo::Value unit;  // 2^e
  std::vector<qo::Value> items;
};

qo::Result<ScaledVector> scaled_vector(const std::vector<qo::Value>& v) {
  double largest = 0;
  for (const qo::Value& c : v) {
    PROC_TRY(x, qo::value_to_float(c));
    largest = std::max(largest, std::fabs(x));
  }
  // Clamped, so that neither power of two leaves the doubles for a
  // subnormal or the largest component.
  const int e = largest > 0 ? std::clamp(std::ilogb(largest), -1000, 1000) : 0;
  ScaledVector scaled{qo::value_float(std::ldexp(1.0, e)), {}};
  const qo::Value down = qo::value_float(std::ldexp(1.0, -e));
  for (const qo::Value& c : v) {
    PROC_TRY(item, qo::value_mul(c, down));
    scaled.items.push_back(std::move(item));
  }
  return scaled;
}

// Row n of a triangle built from `first`: entry i of each next row is
// low(row[i]) + high(row[i - 1]), a missing neighbour counting as the Int 0.
template <class Low, class High>
qo::Result<std::vector<qo::Value>> triangle_row(qo::Value first, int64_t n, Low low, High high) {
  std::vector<qo::Value> row{std::move(first)};
  for (int64_t step = 0; step < n; ++step) {
    std::vector<qo::Value> next;
    for (size_t i = 0; i <= row.size(); ++i) {
      Calc left = i < row.size() ? low(row[i]) : Calc(0);
      Calc right = i >= 1 ? high(row[i - 1]) : Calc(0);
      PROC_TRY(entry, (left + right).result());
      next.push_back(std::move(entry));
    }
    row = std::move(next);
  }
  return row;
}

// The exact coefficients of (A x + B)^n, the power of x as the index, as
// integers over one denominator d^n: the triangle, one multiplication by
// the binomial at a time, runs on the integers d·A and d·B, d the least
// common denominator of A and B, so that no sum or product of it has a
// fraction to reduce; only the one coefficient asked for is reduced.
struct ScaledExpansion {
  std::vector<qo::Value> numerators;
  qo::ExactInt denominator;
};

// Each row is charged to the work meter: a check may be asked about any
// n, not only those the solver accepts.
qo::Result<ScaledExpansion> binomial_expansion(int64_t n, const qo::ExactRational& a, const qo::ExactRational& b) {
  qo::ExactInt d;
  mpz_lcm(d.get_mpz_t(), a.get_den_mpz_t(), b.get_den_mpz_t());
  const qo::ExactInt scaled_a = a.get_num() * (d / a.get_den());
  const qo::ExactInt scaled_b = b.get_num() * (d / b.get_den());
  // Row by row in place, from the top entry down, so that entry i - 1 is
  // still the previous row's when entry i reads it.
  std::vector<qo::ExactInt> row{1};
  for (int64_t step = 0; step < n; ++step) {
    if (!qo::meter_charge(row.size())) return qo::error_work_limit();
    row.emplace_back(0);
    for (size_t i = row.size() - 1; i > 0; --i) row[i] = row[i] * scaled_b + row[i - 1] * scaled_a;
    row[0] *= scaled_b;
  }
  ScaledExpansion expansion;
  for (const qo::ExactInt& c : row) expansion.numerators.push_back(qo::value_from_int(c));
  mpz_pow_ui(expansion.denominator.get_mpz_t(), d.get_mpz_t(), static_cast<unsigned long>(std::max<int64_t>(n, 0)));
  return expansion;
}

// Pascal's row n: C(n, 0) … C(n, n) as Ints, by pairwise sums.
qo::Result<std::vector<qo::Value>> pascal_row(int64_t n) {
  auto same = [](const qo::Value& c) { return Calc(c); };
  return triangle_row(qo::value_int(1), n, same, same);
}

// items[index] when index < len(items), else the fallback.
qo::PyResult entry_or(const std::vector<qo::Value>& items, const qo::Value& index, qo::Value fallback) {
  PROC_TRY(inside, calc_lt(index, qo::value_int(int64_t(items.size()))));
  if (!inside) return fallback;
  return qo::value_getitem(qo::value_list(items), index);
}

}  // namespace

// The check of rectangular_to_polar: the polar form with r and theta_deg,
// and theta_rad against the radians of theta_deg.
qo::PyResult rectangular_to_polar_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(r, proc_subscript(outputs, "r"));
  PROC_TRY(deg, proc_subscript(outputs, "theta_deg"));
  Calc base = proc_polar_form_check(inputs, calc_dict({{"magnitude", r}, {"direction_deg", deg}}));
  Calc rad = calc_item(outputs, "theta_rad");
  return std::move(base + calc_abs(rad - calc_math(qo::MathFn::Radians, calc_item(outputs, "theta_deg")))).result();
}

// The reported x and y against r cos theta and r sin theta, theta read in
// the request's unit.
qo::PyResult polar_to_rectangular_angle_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(unit, proc_subscript(inputs, "unit"));
  PROC_TRY(theta, proc_subscript(inputs, "theta"));
  auto [cos_t, sin_t] = cos_sin_of(theta, unit);
  Calc r = calc_item(inputs, "r");
  Calc ex = calc_abs(calc_item(outputs, "x") - r * cos_t) / calc_max({1.0, calc_abs(r)});
  Calc ey = calc_abs(calc_item(outputs, "y") - r * sin_t) / calc_max({1.0, calc_abs(r)});
  return std::move(ex + ey).result();
}

// ---------------------------------------------------------------------------
// Magnitude and direction of a vector

qo::PyResult proc_direction_deg(const qo::Value& x, const qo::Value& y) {
  PROC_TRY(d, calc_atan2_degrees(y, x).result());
  PROC_TRY(below, calc_lt(d, 0));
  if (!below) return d;
  // A direction a hair below the x-axis rounds to 360 here, which is 0.
  PROC_TRY(turned, (Calc(d) + 360.0).result());
  PROC_TRY(full, calc_le(360.0, turned));
  return full ? qo::value_float(0.0) : turned;
}

qo::PyResult proc_polar_form_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc d = calc_item(outputs, "direction_deg");
  PROC_CHECK(calc_math(qo::MathFn::Radians, d).result());
  PROC_TRY(in_turn, calc_within(0, Bound::Closed, d, Bound::Open, 360));
  if (!in_turn) return qo::value_float(1.0);
  Calc m = calc_item(outputs, "magnitude");
  Calc x = calc_item(inputs, "x");
  Calc y = calc_item(inputs, "y");
  // m² = x² + y² relative to m², with x and y divided by m first so that no
  // square leaves the doubles.
  Calc e1 = calc_abs((calc_pow(x / m, 2) + calc_pow(y / m, 2)) - 1);
  Calc e2 = calc_abs(m * calc_cos_deg(d) - x) / calc_max({1.0, m});
  Calc e3 = calc_abs(m * calc_sin_deg(d) - y) / calc_max({1.0, m});
  return std::move((e1 + e2) + e3).result();
}

qo::PyResult vector_magnitude_direction_solve(qo::Value x, qo::Value y) {
  PROC_CHECK(proc_number_input(calc_dict({{"x", x}, {"y", y}})));
  if (proc_is_zero(x) && proc_is_zero(y)) return qo::error_value("the zero vector has no direction");
  PROC_TRY(magnitude, qo::math_hypot(x, y));
  PROC_TRY(direction, proc_direction_deg(x, y));
  return calc_dict({{"magnitude", magnitude}, {"direction_deg", direction}});
}

// ---------------------------------------------------------------------------
// Rectangular to polar coordinates

qo::PyResult rectangular_to_polar_solve(qo::Value x, qo::Value y) {
  PROC_CHECK(proc_number_input(calc_dict({{"x", x}, {"y", y}})));
  if (proc_is_zero(x) && proc_is_zero(y)) return qo::error_value("the origin has r = 0 and no defined angle");
  PROC_TRY(theta_deg, proc_direction_deg(x, y));
  PROC_TRY(r, qo::math_hypot(x, y));
  PROC_TRY(theta_rad, qo::math_apply(qo::MathFn::Radians, theta_deg));
  return calc_dict({{"r", r}, {"theta_deg", theta_deg}, {"theta_rad", theta_rad}});
}

// ---------------------------------------------------------------------------
// Dot product and angle between two vectors

qo::PyResult vector_dot_angle_cross_norm(const qo::Value& u, const qo::Value& v) {
  PROC_TRY(a, qo::value_collect(u));
  PROC_TRY(b, qo::value_collect(v));
  if (a.size() < 2 || b.size() < 2) return qo::error_index();
  if (a.size() == 2) return std::move(calc_abs(Calc(a[0]) * b[1] - Calc(a[1]) * b[0])).result();
  if (a.size() < 3 || b.size() < 3) return qo::error_index();
  Calc cx = Calc(a[1]) * b[2] - Calc(a[2]) * b[1];
  Calc cy = Calc(a[2]) * b[0] - Calc(a[0]) * b[2];
  Calc cz = Calc(a[0]) * b[1] - Calc(a[1]) * b[0];
  return std::move(calc_math(qo::MathFn::Sqrt, (calc_pow(cx, 2) + calc_pow(cy, 2)) + calc_pow(cz, 2))).result();
}

qo::PyResult vector_dot_angle_solve(qo::Value u, qo::Value v) {
  PROC_TRY(a, qo::value_collect(u));
  PROC_TRY(b, qo::value_collect(v));
  if (a.size() != b.size() || (a.size() != 2 && a.size() != 3))
    return qo::error_value("two vectors of the same dimension (2 or 3)");
  if (all_zero(a) || all_zero(b))
    return qo::error_value("the zero vector has no direction, so the angle is not defined");
  PROC_TRY(su, scaled_vector(a));
  PROC_TRY(sv, scaled_vector(b));
  PROC_TRY(scaled_dot, exact_dot(su.items, sv.items));
  PROC_TRY(dot, (Calc(scaled_dot) * su.unit * sv.unit).result());
  PROC_TRY(mag_u, (calc_math(qo::MathFn::Sqrt, exact_dot(su.items, su.items)) * su.unit).result());
  PROC_TRY(mag_v, (calc_math(qo::MathFn::Sqrt, exact_dot(sv.items, sv.items)) * sv.unit).result());
  Calc cross = vector_dot_angle_cross_norm(qo::value_list(su.items), qo::value_list(sv.items));
  PROC_TRY(angle, calc_math(qo::MathFn::Degrees, calc_atan2(cross, scaled_dot)).result());
  return calc_dict({{"dot", dot}, {"mag_u", mag_u}, {"mag_v", mag_v}, {"angle_deg", angle}});
}

qo::PyResult vector_dot_angle_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(u, proc_subscript(inputs, "u"));
  PROC_TRY(v, proc_subscript(inputs, "v"));
  PROC_TRY(a, qo::value_collect(u));
  PROC_TRY(b, qo::value_collect(v));
  // Every quantity in units of the two vectors' powers of two, so that no
  // square or product leaves the doubles.
  PROC_TRY(su, scaled_vector(a));
  PROC_TRY(sv, scaled_vector(b));
  PROC_TRY(squares_u, products(su.items, su.items));
  PROC_TRY(squares_v, products(sv.items, sv.items));
  PROC_TRY(dots, products(su.items, sv.items));
  Calc mu = calc_math(qo::MathFn::Sqrt, plain_sum(squares_u));
  Calc mv = calc_math(qo::MathFn::Sqrt, plain_sum(squares_v));
  Calc d = plain_sum(dots);
  Calc t = calc_math(qo::MathFn::Radians, calc_item(outputs, "angle_deg"));
  Calc err = calc_rel(calc_item(outputs, "dot") / su.unit / sv.unit, d) +
             calc_rel(calc_item(outputs, "mag_u") / su.unit, mu) + calc_rel(calc_item(outputs, "mag_v") / sv.unit, mv);
  Calc scale = calc_max({1.0, mu * mv});
  Calc cross = vector_dot_angle_cross_norm(qo::value_list(su.items), qo::value_list(sv.items));
  err = err + calc_abs(calc_math(qo::MathFn::Cos, t) * mu * mv - d) / scale;
  err = err + calc_abs(calc_math(qo::MathFn::Sin, t) * mu * mv - cross) / scale;
  return std::move(err).result();
}

// ---------------------------------------------------------------------------
// Polar to rectangular coordinates

qo::PyResult polar_to_rectangular_solve(qo::Value r, qo::Value theta, qo::Value unit) {
  PROC_CHECK(proc_number_input(calc_dict({{"r", r}, {"theta", theta}})));
  PROC_TRY(known, qo::value_contains(proc_angle_units_init(), unit));
  if (!known) return qo::error_value("the angle unit is degrees or radians");
  auto [cos_t, sin_t] = cos_sin_of(theta, unit);
  PROC_TRY(x, (Calc(r) * cos_t).result());
  PROC_TRY(y, (Calc(r) * sin_t).result());
  PROC_TRY(snapped_x, snap_coordinate(x, r));
  PROC_TRY(snapped_y, snap_coordinate(y, r));
  return calc_dict({{"x", snapped_x}, {"y", snapped_y}});
}

// ---------------------------------------------------------------------------
// Coefficient of a term in a binomial expansion

qo::PyResult binomial_coefficient_term_solve(qo::Value a, qo::Value b, qo::Value n, qo::Value k) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  PROC_TRY(power, qo::builtin_int(n));
  PROC_TRY(term, qo::builtin_int(k));
  PROC_TRY(in_range, calc_within(0, Bound::Closed, power, Bound::Closed, 60));
  if (in_range) {
    PROC_TRY(negative, calc_lt(term, 0));
    in_range = !negative;
  }
  if (!in_range) return qo::error_value("n must be a whole number from 0 to 60 and k a whole number >= 0");
  PROC_TRY(above, calc_lt(power, term));
  if (above) return calc_dict({{"coefficient", qo::value_float(0.0)}, {"binomial", qo::value_float(0.0)}});
  PROC_TRY(exact_a, proc_exact_fraction(a));
  PROC_TRY(exact_b, proc_exact_fraction(b));
  Calc choose = qo::math_comb(power, term);
  Calc exact = (choose * calc_pow(exact_a, term)) * calc_pow(exact_b, Calc(power) - term);
  PROC_TRY(exact_coefficient, exact.result());
  PROC_TRY(coefficient, proc_round_exact(exact_coefficient, "coefficient"));
  PROC_TRY(binomial, calc_float(qo::math_comb(power, term)).result());
  return calc_dict({{"coefficient", coefficient}, {"binomial", binomial}});
}

qo::PyResult binomial_coefficient_term_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n, proc_subscript(inputs, "n"));
  PROC_TRY(power, qo::builtin_int(n));
  PROC_TRY(k_given, proc_subscript(inputs, "k"));
  PROC_TRY(term, qo::builtin_int(k_given));
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(exact_a, proc_exact_fraction(a));
  PROC_TRY(exact_b, proc_exact_fraction(b));
  PROC_TRY(count, qo::value_to_i64(power));
  PROC_TRY(poly, binomial_expansion(count, exact_a.fraction(), exact_b.fraction()));
  PROC_TRY(numerator, entry_or(poly.numerators, term, qo::value_int(0)));
  std::optional<qo::ExactInt> exact_numerator = qo::value_to_int(numerator);
  if (!exact_numerator) return qo::error_type("an integer is required");
  qo::ExactRational reduced(*exact_numerator, poly.denominator);
  reduced.canonicalize();
  const qo::Value expected = qo::value_from_rational(std::move(reduced));
  PROC_TRY(row, pascal_row(count));
  PROC_TRY(within, calc_le(term, power));
  Calc binomial = within ? Calc(qo::value_getitem(qo::value_list(row), term)) : Calc(0);
  Calc r = calc_rel(calc_item(outputs, "coefficient"), calc_float(expected)) +
           calc_rel(calc_item(outputs, "binomial"), binomial);
  return std::move(r).result();
}

}  // namespace tessary
