// The `cmath` module's complex functions of finite arguments.
//
// The kernels are written in Python's order of operations so that they
// agree with it bit for bit; the real functions inside them (hypot, log,
// log1p, atan2, the trigonometric and hyperbolic ones) are the C library's.
// Near the ends of the double range the formulas rescale before they square
// or exponentiate, so a finite answer is never lost to an intermediate
// overflow or underflow.
#include <cmath>
#include <limits>

#include "runtime/cmath_module.h"
#include "qo/runtime/math_module.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

constexpr double large = 4.4942328371557893e307;  // a quarter of the largest double
constexpr double sqrt_large = 6.703903964971298e153;
constexpr double sqrt_min = 1.4916681462400413e-154;  // √ of the smallest normal double
constexpr double log_large = 708.3964185322641;
constexpr double min_normal = 2.2250738585072014e-308;
constexpr double e = 2.718281828459045;
constexpr double ln2 = 0.6931471805599453;
constexpr double ln10 = 2.302585092994046;
constexpr double two_ln2 = 1.3862943611198906;
constexpr double mant_ln2 = 36.7368005696771;  // 53·ln 2
constexpr double half_pi = 1.5707963267948966;

using Kernel = Result<ComplexParts> (*)(double re, double im);

bool finite(double re, double im) { return std::isfinite(re) && std::isfinite(im); }

Fail non_finite(std::string_view kernel) {
  return error_unsupported("cmath." + std::string(kernel) + " of an infinite or nan argument");
}

Result<ComplexParts> finite_or_overflow(double re, double im) {
  if (std::isinf(re) || std::isinf(im)) return error_overflow();
  return ComplexParts{re, im};
}

// The kernels of sin, tan, asin and atan: f(z) = -i·g(i·z) for the
// hyperbolic kernel g.
Result<ComplexParts> rotated(Kernel hyperbolic, double re, double im) {
  auto s = hyperbolic(-im, re);
  if (!s) return s;
  return ComplexParts{s->second, -s->first};
}

Result<ComplexParts> cmath_exp(double re, double im) {
  if (!finite(re, im)) return non_finite("exp");
  // exp(re) alone would overflow just above log_large where the product
  // with cos or sin may still be finite.
  if (re > log_large) {
    double l = std::exp(re - 1.0);
    return finite_or_overflow(l * std::cos(im) * e, l * std::sin(im) * e);
  }
  double l = std::exp(re);
  return finite_or_overflow(l * std::cos(im), l * std::sin(im));
}

Result<ComplexParts> cmath_log10(double re, double im) {
  auto r = cmath_log(re, im);
  if (!r) return r;
  return ComplexParts{r->first / ln10, r->second / ln10};
}

// cos z = cosh(i·z).
Result<ComplexParts> cmath_cos(double re, double im) { return cmath_cosh(-im, re); }

template <Kernel kernel>
PyResult complex_result(double re, double im) {
  auto r = kernel(re, im);
  if (!r) return Fail(r.error());
  return value_complex(r->first, r->second);
}

PyResult phase_value(double re, double im) { return value_float(std::atan2(im, re)); }

PyResult polar_value(double re, double im) {
  auto modulus = cmath_abs(re, im);
  if (!modulus) return Fail(modulus.error());
  return value_tuple({value_float(*modulus), value_float(std::atan2(im, re))});
}

PyResult isnan_value(double re, double im) { return value_bool(std::isnan(re) || std::isnan(im)); }
PyResult isfinite_value(double re, double im) { return value_bool(finite(re, im)); }

constexpr Named<PyResult(double re, double im)> cmath_functions[] = {
    {"acos", complex_result<cmath_acos>},
    {"acosh", complex_result<cmath_acosh>},
    {"asin", complex_result<cmath_asin>},
    {"asinh", complex_result<cmath_asinh>},
    {"atan", complex_result<cmath_atan>},
    {"atanh", complex_result<cmath_atanh>},
    {"cos", complex_result<cmath_cos>},
    {"cosh", complex_result<cmath_cosh>},
    {"exp", complex_result<cmath_exp>},
    {"isfinite", isfinite_value},
    {"isnan", isnan_value},
    {"log", complex_result<cmath_log>},
    {"log10", complex_result<cmath_log10>},
    {"phase", phase_value},
    {"polar", polar_value},
    {"sin", complex_result<cmath_sin>},
    {"sinh", complex_result<cmath_sinh>},
    {"sqrt", complex_result<cmath_sqrt>},
    {"tan", complex_result<cmath_tan>},
    {"tanh", complex_result<cmath_tanh>},
};
constexpr NameIndex cmath_functions_index(cmath_functions);

}  // namespace

PyResult math_cmath_call(std::string_view name, const Value& z) {
  const auto* f = cmath_functions_index.find(name);
  if (f == nullptr) return error_unsupported("cmath." + std::string(name));
  auto parts = cmath_arg(z, name);
  if (!parts) return Fail(parts.error());
  return f->call(parts->first, parts->second);
}

Result<ComplexParts> cmath_arg(const Value& z, std::string_view name) {
  auto parts = value_to_complex(z);
  if (!parts) return error_unsupported_operand(name);
  return *parts;
}

Result<double> cmath_abs(double re, double im) {
  if (std::isinf(re) || std::isinf(im)) return HUGE_VAL;
  if (std::isnan(re) || std::isnan(im)) return std::numeric_limits<double>::quiet_NaN();
  double coords[] = {std::fabs(re), std::fabs(im)};
  double r = math_vector_norm(coords, std::fmax(coords[0], coords[1]), false);
  if (std::isinf(r)) return error_overflow();
  return r;
}

// Subnormal parts are lifted by 2^53 first, so that the sum under the root
// keeps its bits; otherwise the parts are divided by 8 so that the hypot of
// the largest doubles stays finite.
Result<ComplexParts> cmath_sqrt(double re, double im) {
  if (!finite(re, im)) return non_finite("sqrt");
  if (re == 0.0 && im == 0.0) return ComplexParts{0.0, im};
  double a = std::fabs(re);
  double b = std::fabs(im);
  double s = a < min_normal && b < min_normal
                 ? std::ldexp(std::sqrt(std::ldexp(a, 53) + std::hypot(std::ldexp(a, 53), std::ldexp(b, 53))), -27)
                 : 2.0 * std::sqrt(a / 8.0 + std::hypot(a / 8.0, b / 8.0));
  double d = b / (2.0 * s);
  if (re >= 0.0) return ComplexParts{s, std::copysign(d, im)};
  return ComplexParts{d, std::copysign(s, im)};
}

// Near |z| = 1 the real part log|z| is computed by log1p of |z|² − 1 written
// without cancellation; at the ends of the range |z| is rescaled first.
Result<ComplexParts> cmath_log(double re, double im) {
  if (!finite(re, im)) return non_finite("log");
  double a = std::fabs(re);
  double b = std::fabs(im);
  double real = 0.0;
  if (a > large || b > large) {
    real = std::log(std::hypot(a / 2.0, b / 2.0)) + ln2;
  } else if (a < min_normal && b < min_normal) {
    if (a == 0.0 && b == 0.0) return math_domain_error();
    real = std::log(std::hypot(std::ldexp(a, 53), std::ldexp(b, 53))) - mant_ln2;
  } else {
    double h = std::hypot(a, b);
    if (0.71 <= h && h <= 1.73) {
      double am = a > b ? a : b;
      double an = a > b ? b : a;
      real = std::log1p((am - 1.0) * (am + 1.0) + an * an) / 2.0;
    } else {
      real = std::log(h);
    }
  }
  return ComplexParts{real, std::atan2(im, re)};
}

// Beyond log_large cosh and sinh overflow alone; one factor of e is taken
// out and multiplied back last, where the product may still be finite.
Result<ComplexParts> cmath_cosh(double re, double im) {
  if (!finite(re, im)) return non_finite("cosh");
  if (std::fabs(re) > log_large) {
    double x1 = re - std::copysign(1.0, re);
    return finite_or_overflow(std::cos(im) * std::cosh(x1) * e, std::sin(im) * std::sinh(x1) * e);
  }
  return finite_or_overflow(std::cos(im) * std::cosh(re), std::sin(im) * std::sinh(re));
}

Result<ComplexParts> cmath_sinh(double re, double im) {
  if (!finite(re, im)) return non_finite("sinh");
  if (std::fabs(re) > log_large) {
    double x1 = re - std::copysign(1.0, re);
    return finite_or_overflow(std::cos(im) * std::sinh(x1) * e, std::sin(im) * std::cosh(x1) * e);
  }
  return finite_or_overflow(std::cos(im) * std::sinh(re), std::sin(im) * std::cosh(re));
}

Result<ComplexParts> cmath_tanh(double re, double im) {
  if (!finite(re, im)) return non_finite("tanh");
  if (std::fabs(re) > log_large) {
    return ComplexParts{std::copysign(1.0, re), 4.0 * std::sin(im) * std::cos(im) * std::exp(-2.0 * std::fabs(re))};
  }
  double tx = std::tanh(re);
  double ty = std::tan(im);
  double cx = 1.0 / std::cosh(re);
  double t = tx * ty;
  double den = 1.0 + t * t;
  return ComplexParts{tx * (1.0 + ty * ty) / den, ((ty / den) * cx) * cx};
}

// Large arguments use the asymptotic forms, whose logarithm of |z|/2 plus
// 2·ln 2 stands for log 2|z| without overflowing.
Result<ComplexParts> cmath_acos(double re, double im) {
  if (!finite(re, im)) return non_finite("acos");
  if (std::fabs(re) > large || std::fabs(im) > large) {
    double real = std::atan2(std::fabs(im), re);
    return ComplexParts{real, std::copysign(std::log(std::hypot(re / 2.0, im / 2.0)) + two_ln2, -im)};
  }
  ComplexParts s1 = *cmath_sqrt(1.0 - re, -im);
  ComplexParts s2 = *cmath_sqrt(1.0 + re, im);
  return ComplexParts{2.0 * std::atan2(s1.first, s2.first), std::asinh(s2.first * s1.second - s2.second * s1.first)};
}

Result<ComplexParts> cmath_acosh(double re, double im) {
  if (!finite(re, im)) return non_finite("acosh");
  if (std::fabs(re) > large || std::fabs(im) > large) {
    return ComplexParts{std::log(std::hypot(re / 2.0, im / 2.0)) + two_ln2, std::atan2(im, re)};
  }
  ComplexParts s1 = *cmath_sqrt(re - 1.0, im);
  ComplexParts s2 = *cmath_sqrt(re + 1.0, im);
  return ComplexParts{std::asinh(s1.first * s2.first + s1.second * s2.second), 2.0 * std::atan2(s1.second, s2.first)};
}

Result<ComplexParts> cmath_asinh(double re, double im) {
  if (!finite(re, im)) return non_finite("asinh");
  if (std::fabs(re) > large || std::fabs(im) > large) {
    double real = std::copysign(std::log(std::hypot(re / 2.0, im / 2.0)) + two_ln2, re);
    return ComplexParts{real, std::atan2(im, std::fabs(re))};
  }
  ComplexParts s1 = *cmath_sqrt(1.0 + im, -re);
  ComplexParts s2 = *cmath_sqrt(1.0 - im, re);
  return ComplexParts{std::asinh(s1.first * s2.second - s2.first * s1.second),
                      std::atan2(im, s1.first * s2.first - s1.second * s2.second)};
}

// atanh is odd, so only re ≥ 0 is computed. Far from the origin the real
// part is re/|z|² (scaled to avoid overflow); at re = 1 with a tiny
// imaginary part the general formula would divide by an underflowed square.
Result<ComplexParts> cmath_atanh(double re, double im) {
  if (!finite(re, im)) return non_finite("atanh");
  if (re < 0.0) {
    auto r = cmath_atanh(-re, -im);
    if (!r) return r;
    return ComplexParts{-r->first, -r->second};
  }
  double b = std::fabs(im);
  if (re > sqrt_large || b > sqrt_large) {
    double h = std::hypot(re / 2.0, im / 2.0);
    return ComplexParts{re / 4.0 / h / h, std::copysign(half_pi, im)};
  }
  if (re == 1.0 && b < sqrt_min) {
    if (im == 0.0) return math_domain_error();
    return ComplexParts{-std::log(std::sqrt(b) / std::sqrt(std::hypot(b, 2.0))),
                        std::copysign(std::atan2(2.0, -b) / 2.0, im)};
  }
  double real = std::log1p(4.0 * re / ((1.0 - re) * (1.0 - re) + b * b)) / 4.0;
  return ComplexParts{real, -std::atan2(-2.0 * im, (1.0 - re) * (1.0 + re) - b * b) / 2.0};
}

Result<ComplexParts> cmath_sin(double re, double im) { return rotated(cmath_sinh, re, im); }
Result<ComplexParts> cmath_tan(double re, double im) { return rotated(cmath_tanh, re, im); }
Result<ComplexParts> cmath_asin(double re, double im) { return rotated(cmath_asinh, re, im); }
Result<ComplexParts> cmath_atan(double re, double im) { return rotated(cmath_atanh, re, im); }

}  // namespace qo
