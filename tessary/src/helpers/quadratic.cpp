// The quadratic formula shared by the quadratic procedures. Each operation
// goes through the runtime's operators, so the work steps count as in the
// procedures that call it.
#include "helpers/quadratic.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/calc.h"
#include "helpers/helpers.h"
#include "qo/runtime/math_module.h"

namespace tessary {

namespace {

// 2^−e for the power 2^e at or below the largest size when it lies beyond
// 2^±500, else 1.
double scale_of(double largest) {
  if (largest == 0 || !std::isfinite(largest)) return 1.0;
  const int e = std::clamp(std::ilogb(largest), -1000, 1000);
  return (e > 500 || e < -500) ? std::ldexp(1.0, -e) : 1.0;
}

}  // namespace

qo::PyResult proc_exact_discriminant(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_TRY(exact_a, proc_exact_binary(a));
  PROC_TRY(exact_b, proc_exact_binary(b));
  PROC_TRY(exact_c, proc_exact_binary(c));
  return (Calc(exact_b) * exact_b - (4 * Calc(exact_a)) * exact_c).result();
}

qo::PyResult proc_quadratic_scaled(const qo::Value& a, const qo::Value& b, const qo::Value& c) {
  PROC_TRY(largest, calc_float(calc_max({calc_abs(a), calc_abs(b), calc_abs(c)})).result());
  const Calc scale = scale_of(largest.as_f64());
  PROC_TRY(sa, (a * scale).result());
  PROC_TRY(sb, (b * scale).result());
  PROC_TRY(sc, (c * scale).result());
  return qo::value_tuple({std::move(sa), std::move(sb), std::move(sc)});
}

qo::PyResult proc_quadratic_real_roots(const qo::Value& a, const qo::Value& b, const qo::Value& c,
                                       std::string_view low_name, std::string_view high_name) {
  PROC_TRY(scaled, proc_quadratic_scaled(a, b, c));
  const std::vector<qo::Value>& s = scaled.seq().items;
  PROC_TRY(d, proc_exact_discriminant(s[0], s[1], s[2]));
  PROC_TRY(root_d, calc_math(qo::MathFn::Sqrt, calc_float(d)).result());
  PROC_TRY(signed_root, qo::math_copysign(root_d, s[1]));
  PROC_TRY(q, ((-(Calc(s[1]) + signed_root)) / 2).result());
  PROC_TRY(first, (Calc(q) / s[0]).result());
  PROC_TRY(second, (Calc(s[2]) / q).result());
  PROC_TRY(first_low, qo::value_le(first, second));
  qo::Value low = first_low ? first : second;
  qo::Value high = first_low ? second : first;
  PROC_CHECK(proc_refuse_underflow(low, c, low_name));
  PROC_CHECK(proc_refuse_underflow(high, c, high_name));
  return qo::value_tuple({std::move(low), std::move(high)});
}

}  // namespace tessary
