// Formulas over script values: each operation runs only when its operands
// hold values, so the first error of a formula is the one it returns.
#include "helpers/calc.h"

#include <cmath>
#include <span>
#include <vector>

#include "helpers/helpers.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/divmod.h"
#include "qo/runtime/math_module.h"

namespace tessary {

namespace {

template <class Op>
Calc apply(const Calc& a, const Calc& b, Op op) {
  if (!a.ok()) return a;
  if (!b.ok()) return b;
  return op(*a.result(), *b.result());
}

template <class Op>
Calc apply(const Calc& a, Op op) {
  if (!a.ok()) return a;
  return op(*a.result());
}

// The first of the values that wins against every later one: `wins`
// decides whether a later value replaces the one held.
template <class Wins>
Calc pick(std::initializer_list<Calc> values, Wins wins) {
  if (values.size() == 0) return qo::PyResult(qo::error_value("arg is an empty sequence"));
  for (const Calc& v : values) {
    if (!v.ok()) return v;
  }
  qo::Value held = *values.begin()->result();
  for (const Calc& v : std::span(values.begin() + 1, values.end())) {
    qo::Result<bool> replace = wins(*v.result(), held);
    if (!replace) return qo::PyResult(std::unexpected(std::move(replace.error())));
    if (*replace) held = *v.result();
  }
  return held;
}

qo::Result<bool> compare(const Calc& a, const Calc& b, qo::Result<bool> (*op)(const qo::Value&, const qo::Value&)) {
  if (!a.ok()) return std::unexpected(a.result().error());
  if (!b.ok()) return std::unexpected(b.result().error());
  return op(*a.result(), *b.result());
}

// An angle in degrees as rest + 90·quarter with rest in [-45, 45]. Every
// step is exact: fmod by 360, the subtraction of 360 from a remainder above
// 180 (or its addition below -180), and the subtraction of 90 or 180 from a
// remainder within a factor two of it. Only the rest is converted to
// radians, so a multiple of 90 degrees has a rest of exactly 0 and an angle
// near 180 degrees keeps the digits of its distance from 180.
struct QuarterTurns {
  double rest;
  int quarter;  // 0 to 3
};

QuarterTurns quarter_turns(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  const double q = std::nearbyint(r / 90);
  return {r - 90 * q, (static_cast<int>(q) % 4 + 4) % 4};
}

// sin of rest + 90·quarter degrees, +0.0 rather than -0.0 at a zero.
double sin_quarter_turns(QuarterTurns a) {
  const double t = a.rest * 0.017453292519943295;
  switch (a.quarter) {
    case 0: return std::sin(t) + 0.0;
    case 1: return std::cos(t) + 0.0;
    case 2: return -std::sin(t) + 0.0;
    default: return -std::cos(t) + 0.0;
  }
}

Calc sin_of_turns(const Calc& degrees, int extra_quarter) {
  return apply(degrees, [extra_quarter](const qo::Value& x) -> qo::PyResult {
    PROC_TRY(d, qo::value_to_float(x));
    if (!std::isfinite(d)) return qo::error_value("math domain error");
    QuarterTurns a = quarter_turns(d);
    a.quarter = (a.quarter + extra_quarter) % 4;
    return qo::value_float(sin_quarter_turns(a));
  });
}

}  // namespace

Calc calc_sin_deg(const Calc& degrees) { return sin_of_turns(degrees, 0); }
Calc calc_cos_deg(const Calc& degrees) { return sin_of_turns(degrees, 1); }

Calc calc_atan2_degrees(const Calc& y, const Calc& x) { return calc_math(qo::MathFn::Degrees, calc_atan2(y, x)); }

Calc operator+(const Calc& a, const Calc& b) { return apply(a, b, qo::value_add); }
Calc operator-(const Calc& a, const Calc& b) { return apply(a, b, qo::value_sub); }
Calc operator*(const Calc& a, const Calc& b) { return apply(a, b, qo::value_mul); }
Calc operator/(const Calc& a, const Calc& b) { return apply(a, b, qo::value_truediv); }
Calc operator-(const Calc& a) { return apply(a, qo::value_neg); }
Calc operator%(const Calc& a, const Calc& b) { return apply(a, b, qo::value_mod); }
Calc calc_pow(const Calc& a, const Calc& b) { return apply(a, b, qo::value_pow); }

Calc calc_abs(const Calc& a) { return apply(a, qo::builtin_abs); }

Calc calc_max(std::initializer_list<Calc> values) {
  return pick(values, [](const qo::Value& v, const qo::Value& held) { return qo::value_lt(held, v); });
}

Calc calc_min(std::initializer_list<Calc> values) {
  return pick(values, [](const qo::Value& v, const qo::Value& held) { return qo::value_lt(v, held); });
}

Calc calc_math(qo::MathFn f, const Calc& a) {
  return apply(a, [f](const qo::Value& x) { return qo::math_apply(f, x); });
}

Calc calc_hypot(const Calc& x, const Calc& y) { return apply(x, y, qo::math_hypot); }
Calc calc_atan2(const Calc& y, const Calc& x) { return apply(y, x, qo::math_atan2); }

Calc calc_acos_degrees(const Calc& ratio) {
  Calc clamped = calc_max({-Calc(1.0), calc_min({1.0, ratio})});
  return calc_math(qo::MathFn::Degrees, calc_math(qo::MathFn::Acos, clamped));
}

Calc calc_complex(const Calc& re, const Calc& im) {
  return apply(re, im, [](const qo::Value& r, const qo::Value& i) -> qo::PyResult {
    PROC_TRY(real, qo::value_to_float(r));
    PROC_TRY(imag, qo::value_to_float(i));
    return qo::value_complex(real, imag);
  });
}

Calc calc_float(const Calc& a) { return apply(a, qo::builtin_float); }

Calc calc_rel(const Calc& a, const Calc& b) { return apply(a, b, proc_relative_residual); }

Calc calc_item(const qo::Value& dict, std::string_view key) { return proc_subscript(dict, key); }

qo::Value calc_dict(std::initializer_list<std::pair<std::string_view, qo::Value>> entries) {
  std::vector<qo::DictEntry> items;
  items.reserve(entries.size());
  for (const auto& [key, value] : entries) items.emplace_back(qo::value_from_str(key), value);
  return qo::value_dict(std::move(items));
}

qo::Result<bool> calc_lt(const Calc& a, const Calc& b) { return compare(a, b, qo::value_lt); }
qo::Result<bool> calc_le(const Calc& a, const Calc& b) { return compare(a, b, qo::value_le); }

qo::Result<bool> calc_within(const Calc& low, Bound lower, const Calc& x, Bound upper, const Calc& high) {
  PROC_TRY(above, lower == Bound::Open ? calc_lt(low, x) : calc_le(low, x));
  if (!above) return false;
  return upper == Bound::Open ? calc_lt(x, high) : calc_le(x, high);
}

}  // namespace tessary
