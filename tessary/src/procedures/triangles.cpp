// Right triangles, the laws of sines and cosines and Heron's area.
//
// Angles are degrees at every interface and radians only inside a sine or
// cosine. A third angle always comes from the angle sum, never from a law,
// so the three angles add to 180 (or the acute pair to 90) up to rounding.
// Nothing is rounded or clamped on the way out, except two guards against
// rounding: an arc cosine's argument is clamped into [-1, 1], and in the
// ambiguous case a sine within 1e-12 of 1 is a right angle. Each check
// recomputes the answer through a relation the solve body did not use (the
// law of sines against a law-of-cosines answer and the other way round) and
// sums relative terms, so one bad output is enough to withhold the answer.
#include "procedures/triangles.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/round.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

Calc sin_deg(const Calc& x) { return calc_math("sin", calc_math("radians", x)); }
Calc cos_deg(const Calc& x) { return calc_math("cos", calc_math("radians", x)); }

// |sum − total| / total: how far the angles miss their sum.
Calc angle_sum_gap(const Calc& sum, int total) { return calc_abs(sum - total) / total; }

// b² + c² − 2bc·cos A from the two squares as the caller formed them.
Calc law_of_cosines_square(const Calc& b_squared, const Calc& c_squared, const Calc& b, const Calc& c,
                           const Calc& cos_a) {
  return (b_squared + c_squared) - ((2 * b) * c) * cos_a;
}

// b² + c² − 2bc·cos A as (b − c)² + 4bc·sin²(A/2), which loses nothing to
// cancellation: for a small A between nearly equal sides the usual form
// rounds to zero although the side a is positive, and a later step would
// divide by it. (A square rounded below zero stays the refusal it was.)
Calc law_of_cosines_square_small_angle(const Calc& b, const Calc& c, const Calc& A) {
  Calc half_sine = sin_deg(A / 2);
  return calc_pow(b - c, 2) + ((4 * b) * c) * (half_sine * half_sine);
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

// The three sides from the angle t in radians and the side named by which,
// the given side kept as it is and the other two in the order they follow.
qo::Result<RightSides> right_triangle_sides(const Calc& t, const qo::Value& side, const qo::Value& which) {
  if (qo::value_eq(which, proc_str("hypotenuse"))) {
    PROC_TRY(opposite, (side * calc_math("sin", t)).result());
    PROC_TRY(adjacent, (side * calc_math("cos", t)).result());
    return RightSides{opposite, adjacent, side};
  }
  if (qo::value_eq(which, proc_str("opposite"))) {
    PROC_TRY(hypotenuse, (side / calc_math("sin", t)).result());
    PROC_TRY(adjacent, (side / calc_math("tan", t)).result());
    return RightSides{side, adjacent, hypotenuse};
  }
  PROC_TRY(hypotenuse, (side / calc_math("cos", t)).result());
  PROC_TRY(opposite, (side * calc_math("tan", t)).result());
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

// B1 from sin B = s, a right angle when s lies within 1e-12 of 1.
qo::PyResult ssa_first_angle(const qo::Value& s) {
  PROC_TRY(right, calc_le(Calc(1) - 1e-12, s));
  if (right) return qo::value_float(90.0);
  return calc_math("degrees", calc_math("asin", s)).result();
}

// Every candidate B whose third angle is more than 1e-9, acute B first.
qo::Result<std::vector<SsaTriangle>> ssa_triangles(const qo::Value& a, const qo::Value& A, const qo::Value& s) {
  PROC_TRY(first, ssa_first_angle(s));
  std::vector<qo::Value> candidates{first};
  if (!qo::value_eq(first, qo::value_float(90.0))) {
    PROC_TRY(second, (180.0 - Calc(first)).result());
    candidates.push_back(std::move(second));
  }
  std::vector<SsaTriangle> triangles;
  for (const qo::Value& B : candidates) {
    PROC_TRY(C, ((180.0 - Calc(A)) - B).result());
    PROC_TRY(open, calc_lt(1e-9, C));
    if (!open) continue;
    PROC_TRY(c, ((a * sin_deg(C)) / sin_deg(A)).result());
    triangles.push_back({B, C, std::move(c)});
  }
  return triangles;
}

// "B1", "C1", … for the triangle numbered i from 1.
std::string numbered(const char* name, int64_t i) { return name + std::to_string(i); }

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

// The number of distinct positive roots, rounded to 9 decimals, of
// c² + p·c + q = 0, the law of cosines read as a quadratic in c.
qo::Result<size_t> ssa_root_count(const Calc& a, const Calc& b, const Calc& A) {
  Calc p = (-2 * b) * cos_deg(A);
  Calc q = b * b - a * a;
  Calc disc = p * p - 4 * q;
  PROC_TRY(negligible, calc_le(calc_abs(disc), 1e-11 * calc_max({1.0, p * p, calc_abs(4 * q)})));
  if (negligible) disc = 0.0;
  PROC_TRY(none, calc_lt(disc, 0));
  if (none) return 0;
  Calc root = calc_math("sqrt", disc);
  std::vector<qo::Value> kept;
  for (const Calc& r : {(-p - root) / 2, (-p + root) / 2}) {
    PROC_TRY(positive, calc_lt(1e-9, r));
    if (!positive) continue;
    PROC_TRY(rounded, qo::value_round(*r.result(), 9));
    bool seen = false;
    for (const qo::Value& k : kept) seen = seen || qo::value_eq(k, rounded);
    if (!seen) kept.push_back(std::move(rounded));
  }
  return kept.size();
}

// ---------------------------------------------------------------------------
// Three sides and two sides with their angle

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
  Calc e1 = calc_abs((calc_pow(c, 2) - a * a) - b * b) / calc_max({1.0, a * a + b * b});
  Calc e2 = calc_abs(calc_math("tan", calc_math("radians", A)) * b - a) / calc_max({1.0, a});
  Calc e3 = angle_sum_gap(A + calc_item(outputs, "B"), 90);
  return ((e1 + e2) + e3).result();
}

qo::PyResult right_triangle_leg_hypotenuse_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc a = calc_item(inputs, "a");
  Calc c = calc_item(inputs, "c");
  Calc b = calc_item(outputs, "b");
  Calc A = calc_item(outputs, "A");
  Calc e1 = calc_abs((calc_pow(b, 2) + calc_pow(a, 2)) - calc_pow(c, 2)) / calc_max({1.0, calc_pow(c, 2)});
  Calc e2 = calc_abs(sin_deg(A) * c - a) / calc_max({1.0, a});
  Calc e3 = angle_sum_gap(A + calc_item(outputs, "B"), 90);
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
  Calc o = opp;
  Calc h = hyp;
  Calc e1 = calc_abs((o * o + Calc(adj) * adj) - h * h) / calc_max({1.0, h * h});
  Calc e2 = calc_abs(o - h * sin_deg(A)) / calc_max({1.0, h});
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
  Calc t1 = calc_abs(((cos_deg(A) * 2) * b) * c - ((calc_pow(b, 2) + calc_pow(c, 2)) - calc_pow(a, 2))) /
            calc_max({1.0, b * c});
  Calc t2 = calc_abs(((cos_deg(B) * 2) * a) * c - ((calc_pow(a, 2) + calc_pow(c, 2)) - calc_pow(b, 2))) /
            calc_max({1.0, a * c});
  Calc t3 = angle_sum_gap((A + B) + calc_item(outputs, "C"), 180);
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
  Calc t1 = calc_abs(calc_pow(a, 2) - law_of_cosines_square(calc_pow(b, 2), calc_pow(c, 2), b, c, cos_deg(A))) /
            calc_max({1.0, calc_pow(b, 2) + calc_pow(c, 2)});
  Calc t2 = calc_abs(a * sin_deg(B) - b * sin_deg(A)) / calc_max({1.0, a, b});
  Calc t3 = angle_sum_gap((A + B) + calc_item(outputs, "C"), 180);
  return ((t1 + t2) + t3).result();
}

qo::PyResult proc_sin_deg(const qo::Value& x) { return sin_deg(x).result(); }

qo::PyResult right_triangle_legs_solve(qo::Value a, qo::Value b) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  PROC_TRY(flat, any_not_positive({a, b}));
  if (flat) return qo::error_value("the legs must be positive");
  PROC_TRY(A, calc_math("degrees", calc_atan2(a, b)).result());
  PROC_TRY(c, calc_hypot(a, b).result());
  PROC_TRY(B, (90.0 - Calc(A)).result());
  return outputs_dict({{"c", c}, {"A", A}, {"B", B}});
}

qo::PyResult right_triangle_leg_hypotenuse_solve(qo::Value a, qo::Value c) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"c", c}})));
  PROC_TRY(shorter, calc_within(0, Bound::Open, a, Bound::Open, c));
  if (!shorter) return qo::error_value("the leg must be positive and shorter than the hypotenuse");
  PROC_TRY(A, calc_math("degrees", calc_math("asin", Calc(a) / c)).result());
  PROC_TRY(b, calc_math("sqrt", (Calc(c) - a) * (Calc(c) + a)).result());
  PROC_TRY(B, (90.0 - Calc(A)).result());
  return outputs_dict({{"b", b}, {"A", A}, {"B", B}});
}

qo::PyResult right_triangle_angle_side_solve(qo::Value A, qo::Value side, qo::Value which) {
  PROC_CHECK(proc_number_input(calc_dict({{"A", A}, {"side", side}})));
  PROC_TRY(acute, calc_within(0, Bound::Open, A, Bound::Open, 90));
  if (!acute) return qo::error_value("the acute angle must be between 0 and 90 degrees");
  PROC_TRY(flat, any_not_positive({side}));
  if (flat) return qo::error_value("the side must be positive");
  PROC_TRY(t, calc_math("radians", A).result());
  if (!qo::value_eq(which, proc_str("hypotenuse"))) {
    PROC_TRY(vanishing, vanishing_sine_refusal(A));
    if (vanishing) return qo::error_value(*vanishing);
  }
  PROC_TRY(sides, right_triangle_sides(t, side, which));
  PROC_TRY(B, (90.0 - Calc(A)).result());
  return outputs_dict(
      {{"opposite", sides.opposite}, {"adjacent", sides.adjacent}, {"hypotenuse", sides.hypotenuse}, {"B", B}});
}

qo::PyResult law_of_sines_aas_solve(qo::Value A, qo::Value B, qo::Value a) {
  PROC_CHECK(proc_number_input(calc_dict({{"A", A}, {"B", B}, {"a", a}})));
  PROC_TRY(flat, any_not_positive({A, B}));
  PROC_TRY(too_wide, flat ? qo::Result<bool>(true) : calc_le(180, Calc(A) + B));
  if (too_wide) return qo::error_value("the two angles must be positive with a sum below 180 degrees");
  PROC_TRY(no_side, any_not_positive({a}));
  if (no_side) return qo::error_value("the side must be positive");
  PROC_TRY(vanishing, vanishing_sine_refusal(A));
  if (vanishing) return qo::error_value(*vanishing);
  PROC_TRY(C, ((180.0 - Calc(A)) - B).result());
  Calc k = a / sin_deg(A);
  PROC_TRY(b, (k * sin_deg(B)).result());
  PROC_TRY(c, (k * sin_deg(C)).result());
  return outputs_dict({{"C", C}, {"b", b}, {"c", c}});
}

qo::PyResult law_of_sines_aas_check(const qo::Value& inputs, const qo::Value& outputs) {
  Calc A = calc_item(inputs, "A");
  Calc B = calc_item(inputs, "B");
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(outputs, "b");
  Calc c = calc_item(outputs, "c");
  Calc C = calc_item(outputs, "C");
  Calc cos_a = cos_deg(A);
  Calc e1 = angle_sum_gap((A + B) + C, 180);
  Calc e2 = calc_abs(a * a - law_of_cosines_square(b * b, c * c, b, c, cos_a)) / calc_max({1.0, a * a, b * b + c * c});
  Calc e3 = calc_abs(b * sin_deg(A) - a * sin_deg(B)) / calc_max({1.0, a, b});
  return ((e1 + e2) + e3).result();
}

qo::PyResult law_of_sines_ssa_solve(qo::Value a, qo::Value b, qo::Value A) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}, {"A", A}})));
  PROC_TRY(refusal, two_sides_and_angle_refusal({a, b}, A));
  if (refusal) return qo::error_value(*refusal);
  PROC_TRY(vanishing, vanishing_sine_refusal(A));
  if (vanishing) return qo::error_value(*vanishing);
  PROC_TRY(s, ((b * sin_deg(A)) / a).result());
  PROC_TRY(too_short, calc_lt(Calc(1) + 1e-12, s));
  if (too_short) return qo::error_value("no triangle exists: side a is shorter than the height b*sin(A)");
  PROC_TRY(triangles, ssa_triangles(a, A, s));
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
  Calc err = 0.0;
  for (int64_t i = 1; i <= n; ++i) {
    Calc B = calc_item(outputs, numbered("B", i));
    Calc C = calc_item(outputs, numbered("C", i));
    Calc c = calc_item(outputs, numbered("c", i));
    Calc cosines =
        calc_abs(a * a - law_of_cosines_square(b * b, c * c, b, c, cos_deg(A))) / calc_max({1.0, a * a, b * b});
    err = err + (angle_sum_gap((A + B) + C, 180) + cosines);
    err = err + calc_abs(b * sin_deg(A) - a * sin_deg(B)) / calc_max({1.0, a, b});
  }
  PROC_TRY(roots, ssa_root_count(a, b, A));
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
  Calc r = ((Calc(y) * y + Calc(z) * z) - Calc(x) * x) / ((2 * Calc(y)) * z);
  return calc_acos_degrees(r).result();
}

qo::PyResult law_of_cosines_sss_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_triangle_sides(a, b, c));
  // The angles A and B divide by 2bc and 2ac.
  PROC_TRY(bc, ((2 * Calc(b)) * c).result());
  PROC_TRY(ac, ((2 * Calc(a)) * c).result());
  if (proc_is_zero(bc) || proc_is_zero(ac))
    return qo::error_value(
        "the sides are too small for this program: their products come out smaller than the smallest number it "
        "can represent (about 1e-308)");
  PROC_TRY(A, law_of_cosines_sss_angle(a, b, c));
  PROC_TRY(B, law_of_cosines_sss_angle(b, a, c));
  PROC_TRY(C, ((180.0 - Calc(A)) - B).result());
  return outputs_dict({{"A", A}, {"B", B}, {"C", C}});
}

qo::PyResult heron_area_solve(qo::Value a, qo::Value b, qo::Value c) {
  PROC_CHECK(proc_triangle_sides(a, b, c));
  PROC_TRY(s, (((Calc(a) + b) + c) / 2).result());
  PROC_TRY(sides, descending({a, b, c}));
  const Calc x = sides[0];
  const Calc y = sides[1];
  const Calc z = sides[2];
  Calc p = (x + (y + z)) * (z - (x - y));
  p = p * (z + (x - y));
  p = p * (x + (y - z));
  PROC_TRY(area, (0.25 * calc_math("sqrt", p)).result());
  return outputs_dict({{"area", area}, {"s", s}});
}

qo::PyResult heron_area_check(const qo::Value& inputs, const qo::Value& outputs, const qo::Value& semi_perimeter) {
  Calc s = semi_perimeter;
  Calc q = ((s * (s - calc_item(inputs, "a"))) * (s - calc_item(inputs, "b"))) * (s - calc_item(inputs, "c"));
  Calc area = calc_item(outputs, "area");
  Calc t1 = calc_abs(calc_pow(area, 2) - q) / calc_max({1.0, calc_pow(area, 2)});
  PROC_TRY(reported, calc_item(outputs, "s").result());
  return (t1 + proc_relative_residual(reported, semi_perimeter)).result();
}

qo::PyResult law_of_cosines_sas_solve(qo::Value b, qo::Value c, qo::Value A) {
  PROC_CHECK(proc_number_input(calc_dict({{"b", b}, {"c", c}, {"A", A}})));
  PROC_TRY(refusal, two_sides_and_angle_refusal({b, c}, A));
  if (refusal) return qo::error_value(*refusal);
  Calc a_squared = law_of_cosines_square(Calc(b) * b, Calc(c) * c, b, c, cos_deg(A));
  PROC_TRY(a_squared_value, a_squared.result());
  const bool cancelled = proc_is_zero(a_squared_value);
  if (cancelled) a_squared = law_of_cosines_square_small_angle(b, c, A);
  PROC_TRY(a, calc_math("sqrt", a_squared).result());
  if (proc_is_zero(a))
    return qo::error_value(
        "with these inputs, a comes out smaller than the smallest number this program can represent (about 1e-308): "
        "it is effectively zero");
  // Where a² cancelled, so would a² + c² − b²: c² − b² is taken as (c − b)(c + b).
  Calc top = cancelled ? Calc(a) * a + (Calc(c) - b) * (Calc(c) + b) : (Calc(a) * a + Calc(c) * c) - Calc(b) * b;
  Calc r = top / ((2 * Calc(a)) * c);
  PROC_TRY(B, calc_acos_degrees(r).result());
  PROC_TRY(C, ((180.0 - Calc(A)) - B).result());
  return outputs_dict({{"a", a}, {"B", B}, {"C", C}});
}

}  // namespace tessary
