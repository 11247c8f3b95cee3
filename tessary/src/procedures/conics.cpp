// Parabolas, hyperbolas and ellipses.
//
// Every output is a double computed straight from the inputs; nothing is
// exact or snapped. The checks do not repeat the formulas: they take points
// of the curve the inputs describe and test the focal property of each
// point against the reported foci and directrix, so a wrong focus fails
// even when the reported axes are right. The points and the foci are taken
// relative to the centre (or vertex), and the focal property is measured
// against the size of the coordinates as well as of the curve: a focus far
// from the origin can be given only to the precision of its coordinates.
#include "procedures/conics.h"

#include <string>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/methods.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

bool is_word(const qo::Value& v, std::string_view word) { return qo::value_eq(v, proc_str(word)); }

qo::Result<bool> known_orientation(const qo::Value& orientation) {
  return qo::value_contains(proc_orientations_init(), orientation);
}

// dict.get(key, fallback).
Calc item_or(const qo::Value& dict, std::string_view key, double fallback) {
  PROC_TRY(v, qo::dict_get(dict, proc_str(key)));
  if (v.is(qo::Kind::None)) return fallback;
  return v;
}

// Whether A <= 0 or, only when not, B <= 0.
qo::Result<bool> denominator_not_positive(const qo::Value& A, const qo::Value& B) {
  PROC_TRY(a_fails, calc_le(A, 0));
  if (a_fails) return true;
  return calc_le(B, 0);
}

// The point of the parabola at sample t relative to the vertex, (t, t²/m)
// or (t²/m, t), and its distance to the reported directrix, taken relative
// to the vertex too.
struct ParabolaSample {
  Calc x, y, directrix_distance;
};

ParabolaSample parabola_sample(bool vertical, const Calc& h, const Calc& k, const Calc& m, double t,
                               const Calc& directrix) {
  Calc along = Calc(t) * t / m;
  if (vertical) return {Calc(t), along, calc_abs(along - (directrix - k))};
  return {along, Calc(t), calc_abs(along - (directrix - h))};
}

qo::Value focus_entries(std::vector<std::pair<qo::Value, qo::Value>> foci, std::vector<qo::DictEntry> head) {
  const char* names[2][2] = {{"f1x", "f1y"}, {"f2x", "f2y"}};
  for (size_t i = 0; i < 2; ++i) {
    head.emplace_back(proc_str(names[i][0]), foci[i].first);
    head.emplace_back(proc_str(names[i][1]), foci[i].second);
  }
  return qo::value_dict(std::move(head));
}

// centre + sign·c for c = sqrt(q), q the exact Fraction of c². Where the
// two have opposite signs and nearly cancel (|centre| below 2c), the sum
// is taken as sign·(q − centre²) / (c + |centre|), with q − centre² exact,
// so that it keeps its digits.
qo::PyResult focus_coordinate(const qo::Value& centre, const qo::Value& c, const qo::Value& q, int sign) {
  PROC_TRY(same_side, calc_le(0, Calc(centre) * sign));
  PROC_TRY(far, calc_le(2 * Calc(c), calc_abs(centre)));
  if (same_side || far) return (Calc(centre) + Calc(c) * sign).result();
  PROC_TRY(exact_centre, proc_exact_binary(centre));
  Calc gap = Calc(q) - Calc(exact_centre) * exact_centre;
  return (calc_float(gap) / (Calc(c) + calc_abs(centre)) * sign).result();
}

// The two foci at distance c = sqrt(q) from (h, k): along x when
// `along_x`, else along y; the first on the negative side.
qo::Result<std::vector<std::pair<qo::Value, qo::Value>>> foci_of(const qo::Value& h, const qo::Value& k,
                                                                 const qo::Value& c, const qo::Value& q, bool along_x) {
  const qo::Value& centre = along_x ? h : k;
  PROC_TRY(low, focus_coordinate(centre, c, q, -1));
  PROC_TRY(high, focus_coordinate(centre, c, q, 1));
  if (along_x) return std::vector<std::pair<qo::Value, qo::Value>>{{low, k}, {high, k}};
  return std::vector<std::pair<qo::Value, qo::Value>>{{h, low}, {h, high}};
}

// The distance from the point (x, y), relative to the centre (h, k), to the
// reported focus `index` (1 or 2).
Calc focus_distance(const qo::Value& outputs, int index, const Calc& h, const Calc& k, const Calc& x, const Calc& y) {
  std::string f = "f" + std::to_string(index);
  return calc_hypot(x - (calc_item(outputs, f + "x") - h), y - (calc_item(outputs, f + "y") - k));
}

qo::PyResult point_tuple(const Calc& x, const Calc& y) {
  PROC_TRY(px, x.result());
  PROC_TRY(py, y.result());
  return qo::value_tuple({px, py});
}

}  // namespace

const qo::Value& proc_orientations_init() {
  thread_local const qo::Value orientations = qo::value_list({proc_str("vertical"), proc_str("horizontal")});
  return orientations;
}

// ---------------------------------------------------------------------------
// Focus and directrix of a parabola

qo::PyResult parabola_focus_directrix_solve(qo::Value orientation, qo::Value m, qo::Value h, qo::Value k) {
  PROC_CHECK(proc_number_input(calc_dict({{"m", m}, {"h", h}, {"k", k}})));
  if (proc_is_zero(m)) return qo::error_value("m must not be 0 (no parabola)");
  PROC_TRY(known, known_orientation(orientation));
  if (!known) return qo::error_value("orientation is vertical or horizontal");
  PROC_TRY(p, (Calc(m) / 4).result());
  const bool vertical = is_word(orientation, "vertical");
  PROC_TRY(focus_x, (vertical ? Calc(h) : Calc(h) + p).result());
  PROC_TRY(focus_y, (vertical ? Calc(k) + p : Calc(k)).result());
  PROC_TRY(directrix, ((vertical ? Calc(k) : Calc(h)) - p).result());
  return calc_dict({{"p", p},
                    {"focus_x", focus_x},
                    {"focus_y", focus_y},
                    {"directrix", directrix},
                    {"vertex_x", h},
                    {"vertex_y", k}});
}

qo::PyResult parabola_focus_directrix_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc m = calc_item(inputs, "m");
  Calc h = item_or(inputs, "h", 0.0);
  Calc k = item_or(inputs, "k", 0.0);
  Calc residual = calc_abs(Calc(4) * calc_item(outputs, "p") - m) / calc_max({1.0, calc_abs(m)});
  for (double t : {0.5, 1.0, 2.0, -3.0}) {
    PROC_TRY(orientation, proc_subscript(inputs, "orientation"));
    ParabolaSample s = parabola_sample(is_word(orientation, "vertical"), h, k, m, t, calc_item(outputs, "directrix"));
    Calc df = calc_hypot(s.x - (calc_item(outputs, "focus_x") - h), s.y - (calc_item(outputs, "focus_y") - k));
    Calc e = calc_abs(df - s.directrix_distance) / calc_max({1.0, s.directrix_distance, calc_abs(h), calc_abs(k)});
    residual = calc_max({residual, e});
  }
  return std::move(residual).result();
}

// ---------------------------------------------------------------------------
// Foci, eccentricity and asymptotes of a hyperbola

qo::PyResult hyperbola_parameters_solve(qo::Value h, qo::Value k, qo::Value A, qo::Value B, qo::Value orientation) {
  PROC_CHECK(proc_number_input(calc_dict({{"h", h}, {"k", k}, {"A", A}, {"B", B}})));
  PROC_TRY(not_positive, denominator_not_positive(A, B));
  if (not_positive) return qo::error_value("both denominators must be positive");
  PROC_TRY(known, known_orientation(orientation));
  if (!known) return qo::error_value("orientation is horizontal or vertical");
  PROC_TRY(a, qo::math_apply(qo::MathFn::Sqrt, A));
  PROC_TRY(b, qo::math_apply(qo::MathFn::Sqrt, B));
  PROC_TRY(c, calc_math(qo::MathFn::Sqrt, Calc(A) + B).result());
  const bool horizontal = is_word(orientation, "horizontal");
  PROC_TRY(squared, (Calc(proc_exact_binary(A)) + proc_exact_binary(B)).result());
  PROC_TRY(foci, foci_of(h, k, c, squared, horizontal));
  PROC_TRY(eccentricity, (Calc(c) / a).result());
  PROC_TRY(slope, (horizontal ? Calc(b) / a : Calc(a) / b).result());
  return focus_entries(std::move(foci), {{proc_str("a"), a},
                                         {proc_str("b"), b},
                                         {proc_str("c"), c},
                                         {proc_str("eccentricity"), eccentricity},
                                         {proc_str("asymptote_slope"), slope}});
}

qo::PyResult hyperbola_parameters_point(const qo::Value& inputs, const qo::Value& t) {
  Calc a = calc_math(qo::MathFn::Sqrt, calc_item(inputs, "A"));
  Calc b = calc_math(qo::MathFn::Sqrt, calc_item(inputs, "B"));
  PROC_TRY(orientation, proc_subscript(inputs, "orientation"));
  if (is_word(orientation, "horizontal"))
    return point_tuple(a * calc_math(qo::MathFn::Cosh, t), b * calc_math(qo::MathFn::Sinh, t));
  return point_tuple(b * calc_math(qo::MathFn::Sinh, t), a * calc_math(qo::MathFn::Cosh, t));
}

qo::PyResult hyperbola_parameters_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(outputs, "a");
  Calc b = calc_item(outputs, "b");
  Calc c = calc_item(outputs, "c");
  Calc A = calc_item(inputs, "A");
  Calc B = calc_item(inputs, "B");
  Calc c2 = calc_pow(c, 2);
  Calc r = calc_abs(c2 - A - B) / calc_max({1.0, c2});
  r = r + calc_rel(calc_pow(a, 2), A);
  r = r + calc_rel(calc_pow(b, 2), B);
  r = r + calc_rel(calc_item(outputs, "eccentricity") * a, c);
  PROC_TRY(orientation, proc_subscript(inputs, "orientation"));
  Calc slope = is_word(orientation, "horizontal") ? b / a : a / b;
  r = r + calc_rel(calc_item(outputs, "asymptote_slope"), slope);
  Calc h = calc_item(inputs, "h");
  Calc k = calc_item(inputs, "k");
  for (double t : {0.4, 1.1, -2.0}) {
    PROC_TRY(point, hyperbola_parameters_point(inputs, qo::value_float(t)));
    const qo::Value x = point.seq().items[0];
    const qo::Value y = point.seq().items[1];
    Calc d1 = focus_distance(outputs, 1, h, k, x, y);
    Calc d2 = focus_distance(outputs, 2, h, k, x, y);
    // Measured against the distances too: on a hyperbola far wider than it
    // is long they are far larger than their difference 2a.
    r = r + calc_abs(calc_abs(d1 - d2) - Calc(2) * a) / calc_max({1.0, a, d1, d2, calc_abs(h), calc_abs(k)});
  }
  return std::move(r).result();
}

// ---------------------------------------------------------------------------
// Foci, axes and eccentricity of an ellipse

qo::PyResult ellipse_parameters_solve(qo::Value h, qo::Value k, qo::Value A, qo::Value B) {
  PROC_CHECK(proc_number_input(calc_dict({{"h", h}, {"k", k}, {"A", A}, {"B", B}})));
  PROC_TRY(not_positive, denominator_not_positive(A, B));
  if (not_positive) return qo::error_value("both denominators must be positive");
  if (qo::value_eq(A, B)) return qo::error_value("equal denominators give a circle (no distinct foci)");
  PROC_TRY(a, calc_math(qo::MathFn::Sqrt, calc_max({A, B})).result());
  PROC_TRY(b, calc_math(qo::MathFn::Sqrt, calc_min({A, B})).result());
  PROC_TRY(c, calc_math(qo::MathFn::Sqrt, calc_abs(Calc(A) - B)).result());
  PROC_TRY(horizontal, calc_lt(B, A));
  PROC_TRY(squared, calc_abs(Calc(proc_exact_binary(A)) - proc_exact_binary(B)).result());
  PROC_TRY(foci, foci_of(h, k, c, squared, horizontal));
  PROC_TRY(eccentricity, (Calc(c) / a).result());
  qo::Value result = focus_entries(
      std::move(foci),
      {{proc_str("a"), a}, {proc_str("b"), b}, {proc_str("c"), c}, {proc_str("eccentricity"), eccentricity}});
  PROC_TRY(still_horizontal, calc_lt(B, A));
  PROC_CHECK(
      qo::value_setitem(result, proc_str("orientation"), proc_str(still_horizontal ? "horizontal" : "vertical")));
  return result;
}

qo::PyResult ellipse_parameters_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc h = calc_item(inputs, "h");
  Calc k = calc_item(inputs, "k");
  Calc A = calc_item(inputs, "A");
  Calc B = calc_item(inputs, "B");
  Calc a = calc_item(outputs, "a");
  Calc a2 = calc_pow(a, 2);
  Calc b2 = calc_pow(calc_item(outputs, "b"), 2);
  Calc c = calc_item(outputs, "c");
  // c² = a² − b² as c² = |A − B|: the difference of the inputs is exact
  // where they are close, that of the rounded squares is not.
  Calc r = calc_rel(calc_pow(c, 2), calc_abs(A - B));
  r = r + calc_rel(a2, calc_max({A, B}));
  r = r + calc_rel(b2, calc_min({A, B}));
  r = r + calc_rel(calc_item(outputs, "eccentricity") * a, c);
  for (double t : {0.3, 1.7, 4.0}) {
    Calc x = calc_math(qo::MathFn::Sqrt, A) * calc_math(qo::MathFn::Cos, t);
    Calc y = calc_math(qo::MathFn::Sqrt, B) * calc_math(qo::MathFn::Sin, t);
    Calc s = focus_distance(outputs, 1, h, k, x, y) + focus_distance(outputs, 2, h, k, x, y);
    r = r + calc_abs(s - Calc(2) * a) / calc_max({1.0, a, calc_abs(h), calc_abs(k)});
  }
  return std::move(r).result();
}

}  // namespace tessary
