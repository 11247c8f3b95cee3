// Complex numbers: arithmetic, polar form, powers and roots.
//
// Arithmetic and powers are exact: the parts are read as the rationals of
// their decimal texts, combined in Fractions and rounded once, so
// (0.1 + 0.2i)(0.3 + 0.4i) is exactly -0.05 + 0.1i. The argument is
// atan2(b, a) in degrees, which keeps its digits near the real axis, and
// roots are
// rounded to 12 significant digits and listed by argument. Every check
// takes a different route to the same number: complex floats for
// arithmetic, repeated multiplication for powers, the n-th power of each
// root.
#include "procedures/complex.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/base/num.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/format.h"
#include "helpers/wrap.h"

namespace tessary {

namespace {

constexpr double kPi = 3.141592653589793;

bool is_op(const qo::Value& op, std::string_view symbol) { return qo::value_eq(op, proc_str(symbol)); }

// Fraction(0) and Fraction(1), the start of an exact power.
qo::Value fraction_of(long n) { return qo::value_from_rational(qo::ExactRational(n)); }

// The exact parts of (A + Bi) op (C + Di), op compared in the order
// "+", "-", "*", and anything else taken as a quotient by the conjugate.
std::pair<Calc, Calc> exact_operation(const qo::Value& op, const Calc& A, const Calc& B, const Calc& C, const Calc& D) {
  if (is_op(op, "+")) return {A + C, B + D};
  if (is_op(op, "-")) return {A - C, B - D};
  if (is_op(op, "*")) return {A * C - B * D, A * D + B * C};
  Calc den = C * C + D * D;
  return {(A * C + B * D) / den, (B * C - A * D) / den};
}

// 0.0 for a part below 1e-12 of the modulus: no displayed digit of the
// number could show it. What is cleared is the residue a decimal input
// leaves, as in (1.7320508075688772 + i)^6, and that residue scales with
// the modulus; the parts themselves are exact, so a power that is small as
// a whole, such as (1e-7)^2 = 1e-14, is an answer and keeps its digits.
qo::PyResult snap_part(const qo::Value& part, const qo::Value& modulus) {
  PROC_TRY(tiny, calc_lt(calc_abs(part), Calc(1e-12) * modulus));
  if (tiny) return qo::value_float(0.0);
  return part;
}

// (x, y) replaced by 1 / (x + iy) = (x - iy) / (x² + y²).
std::pair<Calc, Calc> reciprocal(const Calc& x, const Calc& y) {
  Calc d = x * x + y * y;
  return {x / d, (-y) / d};
}

// The argument of x + iy in degrees in (-180, 180]: an angle a hair below
// the negative real axis rounds to -180 in doubles, which is 180.
qo::PyResult argument_degrees(const qo::Value& y, const qo::Value& x) {
  PROC_TRY(degrees, calc_atan2_degrees(y, x).result());
  if (qo::value_eq(degrees, qo::value_float(-180.0))) return qo::value_float(180.0);
  return degrees;
}

// w.imag and w.real of a number.
qo::Result<std::pair<qo::Value, qo::Value>> imag_real(const qo::Value& w) {
  switch (w.kind()) {
    case qo::Kind::Complex: return std::pair{qo::value_float(w.im()), qo::value_float(w.re())};
    case qo::Kind::Float: return std::pair{qo::value_float(0.0), w};
    case qo::Kind::Int:
    case qo::Kind::BigInt: return std::pair{qo::value_int(0), w};
    case qo::Kind::Bool: return std::pair{qo::value_int(0), qo::value_int(w.as_bool() ? 1 : 0)};
    default: return std::unexpected(qo::error_type("object has no attribute 'imag'").error());
  }
}

// Whether the arguments increase strictly.
qo::Result<bool> strictly_increasing(const std::vector<qo::Value>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    PROC_TRY(not_above, calc_le(args[i + 1], args[i]));
    if (not_above) return false;
  }
  return true;
}

// The roots sorted by their arguments, stable, each key computed once.
qo::PyResult sorted_by_argument(std::vector<qo::Value> roots) {
  std::vector<std::pair<double, qo::Value>> keyed;
  for (qo::Value& root : roots) {
    PROC_TRY(key, complex_nth_roots_arg_deg(root));
    keyed.emplace_back(key.as_f64(), std::move(root));
  }
  std::ranges::stable_sort(keyed, {}, &std::pair<double, qo::Value>::first);
  std::vector<qo::Value> sorted;
  for (auto& [key, root] : keyed) sorted.push_back(std::move(root));
  return qo::value_list(std::move(sorted));
}

}  // namespace

// The check of complex_modulus_argument at the reported argument.
qo::PyResult modulus_argument_angle_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(deg, proc_subscript(outputs, "argument_deg"));
  return complex_modulus_argument_check(outputs, inputs, deg);
}

// ---------------------------------------------------------------------------
// Arithmetic with complex numbers

qo::PyResult complex_arithmetic_solve(qo::Value a, qo::Value b, qo::Value c, qo::Value d, qo::Value op) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}, {"c", c}, {"d", d}})));
  PROC_TRY(z2, calc_complex(c, d).result());
  if (is_op(op, "/") && proc_is_zero(z2)) return qo::error_value("division by 0");
  PROC_TRY(A, proc_exact_fraction(a));
  PROC_TRY(B, proc_exact_fraction(b));
  PROC_TRY(C, proc_exact_fraction(c));
  PROC_TRY(D, proc_exact_fraction(d));
  auto [RE, IM] = exact_operation(op, A, B, C, D);
  PROC_TRY(re, calc_float(RE).result());
  PROC_TRY(im, calc_float(IM).result());
  return calc_dict({{"re", re}, {"im", im}});
}

// The check undoes the operation: |w − (z1 ± z2)| / max(1, |z1|, |z2|),
// |w / z2 − z1| / max(1, |z1|) (|w| when z2 is 0) or |w·z2 − z1| / max(1,
// |z1|, |w·z2|). It works on the exact values of the doubles, with squared
// moduli, and takes one square root at the end: a product of parts near the
// largest double, or a quotient by a part near the smallest, would leave the
// doubles on the way.
qo::PyResult complex_arithmetic_check(const qo::Value& inputs, const qo::Value& outputs) {
  std::vector<Calc> e;
  for (const auto& [dict, name] :
       {std::pair{&inputs, "a"}, {&inputs, "b"}, {&inputs, "c"}, {&inputs, "d"}, {&outputs, "re"}, {&outputs, "im"}}) {
    PROC_TRY(given, proc_subscript(*dict, name));
    e.emplace_back(proc_exact_binary(given));
  }
  const Calc &a = e[0], &b = e[1], &c = e[2], &d = e[3], &re = e[4], &im = e[5];
  auto size2 = [](const Calc& x, const Calc& y) { return x * x + y * y; };
  PROC_TRY(op, proc_subscript(inputs, "op"));
  Calc gap2 = 0;
  Calc scale2 = 1;
  if (is_op(op, "+") || is_op(op, "-")) {
    auto [er, ei] = exact_operation(op, a, b, c, d);
    gap2 = size2(re - er, im - ei);
    scale2 = calc_max({1, size2(a, b), size2(c, d)});
  } else if (is_op(op, "*")) {
    PROC_TRY(divisor, size2(c, d).result());
    // A zero second factor leaves nothing to divide by: the product itself
    // must be zero.
    if (proc_is_zero(divisor)) {
      gap2 = size2(re, im);
    } else {
      auto [pr, pi] = exact_operation(op, a, b, c, d);
      gap2 = size2(re - pr, im - pi) / divisor;
      scale2 = calc_max({1, size2(a, b)});
    }
  } else {
    auto [pr, pi] = exact_operation(proc_str("*"), re, im, c, d);
    gap2 = size2(pr - a, pi - b);
    scale2 = calc_max({1, size2(a, b), size2(re, im) * size2(c, d)});
  }
  return calc_math(qo::MathFn::Sqrt, calc_float(gap2 / scale2)).result();
}

// ---------------------------------------------------------------------------
// Modulus, argument and polar form of a complex number

qo::PyResult complex_modulus_argument_solve(qo::Value a, qo::Value b) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  if (proc_is_zero(a) && proc_is_zero(b)) return qo::error_value("0 has modulus 0 and no argument");
  PROC_TRY(r, qo::math_hypot(a, b));
  PROC_TRY(degrees, argument_degrees(b, a));
  PROC_TRY(radians, qo::math_apply(qo::MathFn::Radians, degrees));
  PROC_TRY(angle, qo::value_format(degrees, ".10g"));
  PROC_TRY(modulus, qo::value_format(r, ".10g"));
  const std::string polar = modulus + "(cos(" + angle + " deg) + i sin(" + angle + " deg))";
  return calc_dict({{"modulus", r}, {"argument_deg", degrees}, {"argument_rad", radians}, {"polar", proc_str(polar)}});
}

qo::PyResult complex_modulus_argument_check(const qo::Value& outputs, const qo::Value& inputs, const qo::Value& deg) {
  Calc m = calc_item(outputs, "modulus");
  Calc a = calc_item(inputs, "a");
  Calc b = calc_item(inputs, "b");
  // Neither part exceeds the modulus, which is not zero: the gaps are
  // measured against it.
  Calc e1 = calc_abs(m * calc_cos_deg(deg) - a) / m;
  Calc e2 = calc_abs(m * calc_sin_deg(deg) - b) / m;
  Calc t = calc_math(qo::MathFn::Radians, deg);
  PROC_TRY(in_range, calc_within(-180, Bound::Open, deg, Bound::Closed, 180));
  Calc out_of_range = qo::value_bool(!in_range);
  Calc e3 = calc_abs(calc_item(outputs, "argument_rad") - t);
  // m² = a² + b² relative to m², a and b divided by m first so that no
  // square leaves the doubles.
  Calc e4 = calc_abs((calc_pow(a / m, 2) + calc_pow(b / m, 2)) - 1);
  return std::move((((e1 + e2) + out_of_range) + e3) + e4).result();
}

// ---------------------------------------------------------------------------
// Power of a complex number (De Moivre)

qo::PyResult de_moivre_power_exact(qo::Value x, qo::Value y, qo::Value n) {
  PROC_TRY(negative, calc_lt(n, 0));
  Calc cx = x;
  Calc cy = y;
  Calc power = n;
  if (negative) {
    std::tie(cx, cy) = reciprocal(x, y);
    power = -Calc(n);
  }
  Calc rx = fraction_of(1);
  Calc ry = fraction_of(0);
  PROC_TRY(remaining, std::move(power).result());
  while (qo::value_truthy(remaining)) {
    PROC_TRY(odd, qo::value_and_one(remaining));
    if (qo::value_truthy(odd)) std::tie(rx, ry) = std::pair{rx * cx - ry * cy, rx * cy + ry * cx};
    std::tie(cx, cy) = std::pair{cx * cx - cy * cy, (Calc(2) * cx) * cy};
    PROC_TRY(halved, qo::value_rshift_one(remaining));
    remaining = std::move(halved);
  }
  PROC_TRY(re, std::move(rx).result());
  PROC_TRY(im, std::move(ry).result());
  return qo::value_tuple({re, im});
}

qo::PyResult de_moivre_power_solve(qo::Value a, qo::Value b, qo::Value n) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  PROC_TRY(power, qo::builtin_int(n));
  PROC_TRY(too_large, calc_lt(40, calc_abs(power)));
  if (too_large) return qo::error_value("the power is limited to 40 in size");
  if (proc_is_zero(a) && proc_is_zero(b)) {
    PROC_TRY(not_positive, calc_le(power, 0));
    if (not_positive) return qo::error_value("0 to a power that is not positive is undefined");
  }
  PROC_TRY(x, proc_exact_fraction(a));
  PROC_TRY(y, proc_exact_fraction(b));
  PROC_TRY(exact, de_moivre_power_exact(x, y, power));
  PROC_TRY(re_float, qo::builtin_float(exact.seq().items[0]));
  PROC_TRY(im_float, qo::builtin_float(exact.seq().items[1]));
  PROC_TRY(size, qo::math_hypot(re_float, im_float));
  // A power below the normal doubles has lost its digits to underflow.
  PROC_TRY(vanished, calc_lt(size, 2.2250738585072014e-308));
  if (vanished && !(proc_is_zero(exact.seq().items[0]) && proc_is_zero(exact.seq().items[1])))
    return qo::error_value(proc_too_small("the power"));
  PROC_TRY(re, snap_part(re_float, size));
  PROC_TRY(im, snap_part(im_float, size));
  PROC_TRY(modulus, qo::math_hypot(re, im));
  qo::Value argument = qo::value_float(0.0);
  if (qo::value_truthy(modulus)) {
    PROC_TRY(degrees, argument_degrees(im, re));
    argument = std::move(degrees);
  }
  return calc_dict({{"re", re}, {"im", im}, {"modulus", modulus}, {"argument_deg", argument}});
}

qo::PyResult de_moivre_power_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n_given, proc_subscript(inputs, "n"));
  PROC_TRY(n, qo::builtin_int(n_given));
  PROC_TRY(a, proc_subscript(inputs, "a"));
  PROC_TRY(b, proc_subscript(inputs, "b"));
  PROC_TRY(exact_x, proc_exact_fraction(a));
  PROC_TRY(exact_y, proc_exact_fraction(b));
  Calc x = exact_x;
  Calc y = exact_y;
  PROC_TRY(negative, calc_lt(n, 0));
  if (negative) std::tie(x, y) = reciprocal(exact_x, exact_y);
  PROC_TRY(size, qo::value_to_i64(n));
  Calc px = fraction_of(1);
  Calc py = fraction_of(0);
  for (int64_t i = 0; i < (size < 0 ? -size : size); ++i)
    std::tie(px, py) = std::pair{px * x - py * y, px * y + py * x};
  Calc fx = calc_float(px);
  Calc fy = calc_float(py);
  Calc re = calc_item(outputs, "re");
  Calc im = calc_item(outputs, "im");
  // Both parts against the modulus: a part far below it is given as 0.
  Calc mod = calc_hypot(fx, fy);
  Calc residual = (calc_abs(re - fx) + calc_abs(im - fy)) / calc_max({1.0, mod});
  Calc modulus = calc_item(outputs, "modulus");
  residual = residual + calc_rel(modulus, mod);
  PROC_TRY(mod_value, mod.result());
  if (!qo::value_truthy(mod_value)) return std::move(residual).result();
  Calc theta = calc_math(qo::MathFn::Radians, calc_item(outputs, "argument_deg"));
  Calc w = modulus * calc_complex(calc_math(qo::MathFn::Cos, theta), calc_math(qo::MathFn::Sin, theta));
  residual = residual + calc_abs(w - calc_complex(re, im)) / calc_max({1.0, mod});
  return std::move(residual).result();
}

// ---------------------------------------------------------------------------
// The n-th roots of a complex number

qo::PyResult complex_nth_roots_arg_deg(const qo::Value& w) {
  PROC_TRY(parts, imag_real(w));
  Calc alpha = calc_math(qo::MathFn::Degrees, calc_atan2(parts.first, parts.second)) % 360.0;
  // An argument a hair below 360 is the positive real axis.
  PROC_TRY(near_full_turn, calc_lt(Calc(360.0) - 1e-9, alpha));
  if (near_full_turn) return qo::value_float(0.0);
  return std::move(alpha).result();
}

qo::PyResult complex_nth_roots_fmt(const qo::Value& x, const qo::Value& modulus) {
  PROC_TRY(tiny, calc_lt(calc_abs(x), Calc(1e-12) * modulus));
  if (tiny) return qo::value_float(0.0);
  PROC_TRY(value, qo::value_to_float(x));
  PROC_TRY(text, qo::value_format(qo::value_float(value), ".12g"));
  double rounded = 0;
  if (!qo::parse_float_text(text, rounded)) return qo::error_value("could not convert string to float");
  return std::move(Calc(rounded) + 0.0).result();
}

qo::PyResult complex_nth_roots_solve(qo::Value a, qo::Value b, qo::Value n) {
  PROC_CHECK(proc_number_input(calc_dict({{"a", a}, {"b", b}})));
  PROC_TRY(count, qo::builtin_int(n));
  PROC_TRY(in_range, calc_within(2, Bound::Closed, count, Bound::Closed, 12));
  if (!in_range) return qo::error_value("n must be a whole number from 2 to 12");
  if (proc_is_zero(a) && proc_is_zero(b)) return qo::error_value("0 has only the root 0");
  PROC_TRY(modulus, calc_pow(calc_hypot(a, b), Calc(1.0) / count).result());
  Calc full_turn = Calc(2) * kPi;
  Calc t = calc_atan2(b, a) % full_turn;
  PROC_TRY(total, qo::value_to_i64(count));
  std::vector<qo::Value> roots;
  for (int64_t k = 0; k < total; ++k) {
    Calc phi = (t + full_turn * k) / count;
    PROC_TRY(raw, (modulus * calc_complex(calc_math(qo::MathFn::Cos, phi), calc_math(qo::MathFn::Sin, phi))).result());
    PROC_TRY(re, complex_nth_roots_fmt(qo::value_float(raw.re()), modulus));
    PROC_TRY(im, complex_nth_roots_fmt(qo::value_float(raw.im()), modulus));
    PROC_TRY(root, calc_complex(re, im).result());
    roots.push_back(std::move(root));
  }
  PROC_TRY(sorted, sorted_by_argument(std::move(roots)));
  PROC_TRY(count_float, qo::builtin_float(count));
  return calc_dict({{"modulus", modulus}, {"count", count_float}, {"roots", sorted}});
}

qo::PyResult complex_nth_roots_check(const qo::Value& inputs, const qo::Value& outputs) {
  PROC_TRY(n_given, proc_subscript(inputs, "n"));
  PROC_TRY(n, qo::builtin_int(n_given));
  PROC_TRY(roots_value, proc_subscript(outputs, "roots"));
  PROC_TRY(roots, qo::value_collect(roots_value));
  PROC_TRY(count, proc_subscript(outputs, "count"));
  if (!qo::value_eq(qo::value_int(int64_t(roots.size())), n) || !qo::value_eq(count, n)) return qo::value_float(1.0);
  std::vector<qo::Value> args;
  for (const qo::Value& w : roots) {
    PROC_TRY(arg, complex_nth_roots_arg_deg(w));
    args.push_back(std::move(arg));
  }
  PROC_TRY(ordered, strictly_increasing(args));
  if (!ordered) return qo::value_float(1.0);
  // The roots are scaled by 2^-e, e the exponent of the modulus, and z by
  // 2^(-n·e), exactly: the powers then lie near 1, and none leaves the
  // doubles however large or small z is.
  PROC_TRY(modulus_value, proc_subscript(outputs, "modulus"));
  PROC_TRY(m, qo::value_to_float(modulus_value));
  if (!(m > 0 && std::isfinite(m))) return qo::value_float(1.0);
  const int e = std::ilogb(m);
  PROC_TRY(a_given, proc_subscript(inputs, "a"));
  PROC_TRY(b_given, proc_subscript(inputs, "b"));
  PROC_TRY(a, qo::value_to_float(a_given));
  PROC_TRY(b, qo::value_to_float(b_given));
  const int shift = -static_cast<int>(n.as_i64()) * e;
  Calc z = calc_complex(std::ldexp(a, shift), std::ldexp(b, shift));
  Calc modulus = std::ldexp(m, -e);
  Calc size = calc_abs(z);
  Calc residual = calc_rel(calc_pow(modulus, n), size);
  for (const qo::Value& w : roots) {
    PROC_TRY(parts, imag_real(w));
    PROC_TRY(im, qo::value_to_float(parts.first));
    PROC_TRY(re, qo::value_to_float(parts.second));
    Calc scaled = calc_complex(std::ldexp(re, -e), std::ldexp(im, -e));
    Calc power_error = calc_abs(calc_pow(scaled, n) - z) / size;
    Calc modulus_error = calc_abs(calc_abs(scaled) - modulus) / modulus;
    residual = calc_max({residual, power_error, modulus_error});
  }
  return std::move(residual).result();
}

}  // namespace tessary
