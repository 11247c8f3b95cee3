// Formula-tree evaluation: values, error bounds, orders of magnitude.
#include "qo/pack/expr.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace qo {

namespace {

using Eval = std::expected<Cx, std::string>;

constexpr double kEps = 2.220446049250313e-16;  // 2^-52
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTinyNormal = 2.2250738585072014e-308;  // 2^-1022
constexpr double kInf = std::numeric_limits<double>::infinity();

Cx real(double x) { return {x, 0}; }

Cx cx_log(Cx z) { return {std::log(cx_abs(z)), std::atan2(z.im, z.re)}; }

Cx cx_sin(Cx z) {
  if (z.im == 0) return real(std::sin(z.re));
  return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Cx cx_cos(Cx z) {
  if (z.im == 0) return real(std::cos(z.re));
  return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

Cx cx_div(Cx n, Cx d) {
  double denominator = d.re * d.re + d.im * d.im;
  return {(n.re * d.re + n.im * d.im) / denominator, (n.im * d.re - n.re * d.im) / denominator};
}

Cx cx_exp(Cx z) {
  double scale = std::exp(z.re);
  if (z.im == 0) return real(scale);
  return {scale * std::cos(z.im), scale * std::sin(z.im)};
}

// The log shared by asin and acos: log(i·z + sqrt(1 − z²)).
Cx arcsine_log(Cx z) {
  double x = z.re;
  double y = z.im;
  Cx w = y == 0 ? Cx{1 - x * x, 0} : Cx{1 - (x * x - y * y), -2 * x * y};
  Cx root = expr_cpow(w, real(0.5));
  return cx_log({root.re - y, root.im + x});
}

Eval call_value(ExprFn fn, Cx z) {
  double x = z.re;
  bool is_real = z.im == 0;
  switch (fn) {
    case ExprFn::Sin: return cx_sin(z);
    case ExprFn::Cos: return cx_cos(z);
    case ExprFn::Tan: return cx_div(cx_sin(z), cx_cos(z));
    case ExprFn::Asin: {
      if (is_real && std::fabs(x) <= 1) return real(std::asin(x));
      Cx l = arcsine_log(z);
      return Cx{l.im, -l.re};
    }
    case ExprFn::Acos: {
      if (is_real && std::fabs(x) <= 1) return real(std::acos(x));
      Cx l = arcsine_log(z);
      return Cx{kHalfPi - l.im, l.re};
    }
    case ExprFn::Atan:
      if (is_real) return real(std::atan(x));
      return std::unexpected("complex atan");
    case ExprFn::Exp: return cx_exp(z);
    case ExprFn::Expm1: {
      if (is_real) return real(std::expm1(x));
      Cx e = cx_exp(z);
      return Cx{e.re - 1, e.im};
    }
    case ExprFn::Log:
      if (is_real && x > 0) return real(std::log(x));
      return cx_log(z);
    case ExprFn::Log1p:
      if (is_real && x > -1) return real(std::log1p(x));
      return cx_log({1 + x, z.im});
    case ExprFn::Abs: return real(cx_abs(z));
    // The hyperbolic functions read the real part only, as the packs'
    // formulas expect of them.
    case ExprFn::Sinh: return real(std::sinh(x));
    case ExprFn::Cosh: return real(std::cosh(x));
    case ExprFn::Tanh: return real(std::tanh(x));
    case ExprFn::LambertW:
    case ExprFn::LambertWLower: {
      if (!is_real && std::fabs(z.im) > std::max(std::fabs(x), 1.0) * 1e-12)
        return std::unexpected("LambertW of a complex number");
      auto w = lambert_w(x, fn == ExprFn::LambertWLower);
      if (!w) return std::unexpected(w.error());
      return real(*w);
    }
  }
  return std::unexpected("unknown function");
}

bool is_cube_root_exponent(const ExprNode& exponent) {
  return exponent.type == ExprNode::Type::Rational && exponent.b == 3 && (exponent.a == 1 || exponent.a == -1);
}

Eval eval_power(const ExprNode& node, const Bindings& bindings) {
  const ExprNode& base_node = node.children[0];
  const ExprNode& exponent_node = node.children[1];
  auto base = eval_expr(base_node, bindings);
  if (!base) return base;
  // x^(±1/3) of a real x >= 0 is the real cube root: pow(x, 1/3.0) would be
  // off in the last bit (1/3 is not a double), and 8^(1/3) must be exactly 2.
  if (is_cube_root_exponent(exponent_node)) {
    if (base->re >= 0 && base->im == 0) {
      double root = std::cbrt(base->re);
      return real(exponent_node.a == 1 ? root : 1 / root);
    }
    return expr_cpow(*base, real(exponent_node.a / 3));
  }
  auto exponent = eval_expr(exponent_node, bindings);
  if (!exponent) return exponent;
  return expr_cpow(*base, *exponent);
}

// log(B^X) of a positive real B is X·ln B, which stays finite where B^X
// itself would overflow (log of 10^400).
Eval eval_log_of_power(const ExprNode& power, const Bindings& bindings) {
  auto base = eval_expr(power.children[0], bindings);
  if (!base) return base;
  auto exponent = eval_expr(power.children[1], bindings);
  if (!exponent) return exponent;
  if (base->re > 0 && base->im == 0 && exponent->im == 0) return real(exponent->re * std::log(base->re));
  return cx_log(expr_cpow(*base, *exponent));
}

Eval eval_call(const ExprNode& node, const Bindings& bindings) {
  if (node.children.empty()) return std::unexpected("a function call needs an argument");
  const ExprNode& argument = node.children[0];
  if (node.fn == ExprFn::Log && argument.type == ExprNode::Type::Power) return eval_log_of_power(argument, bindings);
  auto z = eval_expr(argument, bindings);
  if (!z) return z;
  return call_value(node.fn, *z);
}

Cx product_step(Cx running, Cx factor) {
  if (running.im == 0 && factor.im == 0) return real(running.re * factor.re);
  return {running.re * factor.re - running.im * factor.im, running.re * factor.im + running.im * factor.re};
}

// The value of a node, the children's first failure ending the walk.
struct ValueWalk {
  const Bindings& bindings;

  Eval leaf(const ExprNode& node) const {
    if (node.type == ExprNode::Type::Number) return real(node.a);
    if (node.type == ExprNode::Type::Rational) return real(node.a / node.b);
    if (node.type == ExprNode::Type::Complex) return Cx{node.a, node.b};
    auto found = bindings.find(node.name);
    if (found == bindings.end()) return std::unexpected("no value for " + node.name);
    return real(found->second);
  }

  Eval sum(const ExprNode& node) const {
    Cx total;
    for (const auto& child : node.children) {
      auto term = eval_expr(child, bindings);
      if (!term) return term;
      total = {total.re + term->re, total.im + term->im};
    }
    return total;
  }

  Eval product(const ExprNode& node) const {
    Cx total = real(1);
    for (const auto& child : node.children) {
      auto factor = eval_expr(child, bindings);
      if (!factor) return factor;
      total = product_step(total, *factor);
    }
    return total;
  }

  Eval power(const ExprNode& node) const {
    if (node.children.size() < 2) return std::unexpected("bad power");
    return eval_power(node, bindings);
  }

  Eval call(const ExprNode& node) const { return eval_call(node, bindings); }
};

}  // namespace

void bindings_set(Bindings& bindings, const std::string& name, double value) { bindings.insert_or_assign(name, value); }

double bindings_get(const Bindings& bindings, std::string_view name) {
  const double* value = bindings.value_of(name);
  assert(value != nullptr);
  return *value;
}

Bindings bindings_clone(const Bindings& bindings) { return bindings; }

double cx_abs(Cx z) { return std::hypot(z.re, z.im); }

Eval eval_expr(const ExprNode& node, const Bindings& bindings) { return expr_visit(node, ValueWalk{bindings}); }

Cx expr_cpow(Cx base, Cx exponent) {
  double a = base.re, b = base.im, c = exponent.re, d = exponent.im;
  if (b == 0 && d == 0) {
    if (a > 0 || c == std::trunc(c)) return real(std::pow(a, c));
    if (a == 0) return real(c > 0 ? 0 : kInf);
  } else if (b == 0 && a == 0) {
    return real(c > 0 ? 0 : std::nan(""));
  }
  Cx l = cx_log(base);
  if (d == 0 && l.im == 0) return real(std::exp(c * l.re));
  double r = std::exp(c * l.re - d * l.im);
  double theta = d * l.re + c * l.im;
  if (theta == 0) return real(r);
  return {r * std::cos(theta), r * std::sin(theta)};
}

// ---- Lambert W ---------------------------------------------------------------

namespace {

constexpr double kE = 2.718281828459045;

// The series about the branch point -1/e, in s = ±sqrt(2(e·x + 1)).
double lambert_branch_series(double s) {
  double s2 = s * s;
  double s3 = s2 * s;
  double s4 = s3 * s;
  return -1 + s - s2 / 3 + 0.1527777777777778 * s3 - 0.07962962962962963 * s4;
}

double lambert_start(double x, double q, bool lower) {
  if (q < 0.5) return lambert_branch_series(lower ? -q : q);
  if (lower) {
    double l1 = std::log(-x);
    double l2 = std::log(-l1);
    return l1 - l2 + l2 / l1;
  }
  if (x < 3) return std::log(1 + x);
  double l1 = std::log(x);
  double l2 = std::log(l1);
  return l1 - l2 + l2 / l1;
}

}  // namespace

std::expected<double, std::string> lambert_w(double x, bool lower) {
  if (std::isnan(x)) return std::unexpected("LambertW of NaN");
  // e·x + 1 loses the part of e beyond the double; the second term puts it
  // back so that x = -1/e (as a double) lands on the branch point.
  double p = (kE * x + 1) + 1.4456468917292502e-16 * x;
  if (p < 0) {
    if (p >= -1.7763568394002505e-15) return -1.0;
    return std::unexpected("LambertW below -1/e has no real value");
  }
  if (lower && x >= 0) return std::unexpected("the lower branch of LambertW is real only for -1/e <= x < 0");
  if (x == 0) return 0.0;
  if (x == kInf) return kInf;
  double q = std::sqrt(2 * p);
  if (q < 0.001) return lambert_branch_series(lower ? -q : q);
  double w = lambert_start(x, q, lower);
  // Halley's iteration on f(w) = w·e^w − x.
  for (int step = 0; step < 64; ++step) {
    double ew = std::exp(w);
    double f = w * ew - x;
    double d = ew * (w + 1) - (w + 2) * f / (2 * (w + 1));
    if (d == 0 || !std::isfinite(d)) break;
    double t = f / d;
    w -= t;
    if (std::fabs(t) <= (std::fabs(w) + 1) * 8.881784197001252e-16) return w;
  }
  if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= std::max(std::fabs(x), 1e-300) * 1e-13) return w;
  return std::unexpected("LambertW did not converge");
}

// ---- error bounds ------------------------------------------------------------

namespace {

using Bounded = std::expected<BoundedValue, std::string>;

// The error of a product of the factors, whose value is `total`.
double product_error(const std::vector<BoundedValue>& factors, Cx total) {
  double relative = kEps;
  double absolute = 0;
  for (size_t i = 0; i < factors.size(); ++i) {
    double size = cx_abs(factors[i].value);
    if (size > 0) {
      relative += factors[i].error / size;
      continue;
    }
    // A zero factor carries no relative error; its own error scales with
    // the size of the other factors.
    double others = factors[i].error;
    for (size_t j = 0; j < factors.size(); ++j) {
      if (j != i) others *= cx_abs(factors[j].value);
    }
    absolute += others;
  }
  return cx_abs(total) * relative + absolute;
}

BoundedValue power_bound(const BoundedValue& base, const BoundedValue& exponent) {
  Cx value = expr_cpow(base.value, exponent.value);
  double base_size = cx_abs(base.value);
  if (exponent.value.re < 0 && base_size <= base.error) return BoundedValue{value, kInf};
  double size = cx_abs(value);
  double error = size * kEps;
  if (base_size > 0) {
    error += size * (exponent.error * std::fabs(std::log(base_size)) + base.error * cx_abs(exponent.value) / base_size);
  } else if (base.error > 0) {
    error += std::pow(base.error, std::max(exponent.value.re, 0.0));
  }
  return BoundedValue{value, error};
}

// How strongly the function amplifies an error of its argument: the size
// of its derivative there (with a floor where the derivative has a pole).
double call_gain(ExprFn fn, Cx argument, Cx value) {
  double a = argument.re;
  switch (fn) {
    case ExprFn::Tan: {
      double v = cx_abs(value);
      return 1 + v * v;
    }
    case ExprFn::Asin:
    case ExprFn::Acos: return 1 / std::max(std::sqrt(std::fabs(1 - a * a)), kTinyNormal);
    case ExprFn::Atan: return 1 / (1 + a * a);
    case ExprFn::Exp: return cx_abs(value);
    case ExprFn::Expm1: {
      double grown = cx_abs(value) + 1;
      double e = std::exp(a);
      return std::isnan(e) ? grown : std::max(grown, e);
    }
    case ExprFn::Log: return 1 / cx_abs(argument);
    case ExprFn::Log1p: return 1 / std::max(std::fabs(a + 1), kTinyNormal);
    case ExprFn::Sinh:
    case ExprFn::Cosh: return std::cosh(a);
    case ExprFn::LambertW:
    case ExprFn::LambertWLower: return 1 / std::max(std::fabs((1 + value.re) * std::exp(value.re)), kTinyNormal);
    case ExprFn::Sin:
    case ExprFn::Cos:
    case ExprFn::Abs:
    case ExprFn::Tanh: return 1;
  }
  return 1;
}

// The error a call passes on from its argument. At the square-root branch
// points (asin and acos at ±1, LambertW at -1/e) the derivative is
// unbounded, while the true change is only of the order of the root of the
// argument's error: the smaller of the two bounds holds.
double call_propagated_error(ExprFn fn, Cx argument, double argument_error, Cx value) {
  double error = call_gain(fn, argument, value) * argument_error;
  double root_scale = 0;
  if (fn == ExprFn::Asin || fn == ExprFn::Acos) root_scale = 2;
  if (fn == ExprFn::LambertW || fn == ExprFn::LambertWLower) root_scale = 5.43656365691809;  // 2e
  if (root_scale == 0) return error;
  double near_branch_point = std::sqrt(root_scale * argument_error);
  return near_branch_point < error ? near_branch_point : error;
}

// The value of a node and a bound on its error, to first order in one
// rounding (kEps) at every leaf and operation.
struct BoundWalk {
  const Bindings& bindings;

  Bounded leaf(const ExprNode& node) const {
    auto value = eval_expr(node, bindings);
    if (!value) return std::unexpected(value.error());
    return BoundedValue{*value, cx_abs(*value) * kEps};
  }

  Bounded sum(const ExprNode& node) const {
    Cx total;
    double error = 0;
    double size = 0;
    for (const auto& child : node.children) {
      auto term = expr_eval_bounds(child, bindings);
      if (!term) return term;
      total = {total.re + term->value.re, total.im + term->value.im};
      error += term->error;
      size += cx_abs(term->value);
    }
    return BoundedValue{total, error + kEps * size};
  }

  Bounded product(const ExprNode& node) const {
    if (node.children.empty()) return BoundedValue{real(1), kEps};
    std::vector<BoundedValue> factors;
    Cx total = real(1);
    for (const auto& child : node.children) {
      auto factor = expr_eval_bounds(child, bindings);
      if (!factor) return factor;
      total = product_step(total, factor->value);
      factors.push_back(*factor);
    }
    return BoundedValue{total, product_error(factors, total)};
  }

  Bounded power(const ExprNode& node) const {
    if (node.children.size() < 2) return std::unexpected("bad power");
    auto base = expr_eval_bounds(node.children[0], bindings);
    if (!base) return base;
    auto exponent = expr_eval_bounds(node.children[1], bindings);
    if (!exponent) return exponent;
    return power_bound(*base, *exponent);
  }

  Bounded call(const ExprNode& node) const {
    if (node.children.empty()) return std::unexpected("a function call needs an argument");
    auto argument = expr_eval_bounds(node.children[0], bindings);
    if (!argument) return argument;
    auto value = eval_expr(node, bindings);
    if (!value) return std::unexpected(value.error());
    double error = call_propagated_error(node.fn, argument->value, argument->error, *value) + 2 * kEps * cx_abs(*value);
    return BoundedValue{*value, error};
  }
};

}  // namespace

Bounded expr_eval_bounds(const ExprNode& node, const Bindings& bindings) {
  return expr_visit(node, BoundWalk{bindings});
}

// ---- orders of magnitude -------------------------------------------------------

namespace {

// The value of a node when it is real (imaginary part exactly 0) and finite.
std::optional<double> real_finite_value(const ExprNode& node, const Bindings& bindings) {
  auto value = eval_expr(node, bindings);
  if (!value || value->im != 0 || !std::isfinite(value->re)) return std::nullopt;
  return value->re;
}

// The magnitude of a node, reasoned through the operators and exp where its
// value overflows or underflows a double.
struct MagnitudeWalk {
  const Bindings& bindings;

  std::optional<double> leaf(const ExprNode& node) const { return expr_magnitude_direct(node, bindings); }
  std::optional<double> call(const ExprNode& node) const { return expr_magnitude_direct(node, bindings); }

  std::optional<double> sum(const ExprNode& node) const {
    if (auto direct = expr_magnitude_direct(node, bindings)) return direct;
    std::vector<double> sizes;
    for (const auto& child : node.children) {
      auto size = expr_magnitude(child, bindings);
      if (!size) return std::nullopt;
      sizes.push_back(*size);
    }
    if (sizes.empty()) return std::nullopt;
    if (sizes.size() == 1) return sizes[0];
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    // One term dominates only when the next is more than 17 decimal orders
    // below it: beyond what a double's 17 digits could register.
    if (!(sizes[0] - sizes[1] > 17)) return std::nullopt;
    return sizes[0];
  }

  std::optional<double> product(const ExprNode& node) const {
    double total = 0;
    for (const auto& child : node.children) {
      auto size = expr_magnitude(child, bindings);
      if (!size) return std::nullopt;
      total += *size;
    }
    return total;
  }

  std::optional<double> power(const ExprNode& node) const {
    if (node.children.size() < 2) return std::nullopt;
    auto exponent = real_finite_value(node.children[1], bindings);
    if (!exponent) return std::nullopt;
    auto base = expr_magnitude(node.children[0], bindings);
    if (!base) return std::nullopt;
    return *exponent * *base;
  }

  std::optional<double> exp(const ExprNode& node) const {
    auto argument = real_finite_value(node.children[0], bindings);
    if (!argument) return std::nullopt;
    return *argument / 2.302585092994046;
  }
};

}  // namespace

std::optional<double> expr_magnitude_direct(const ExprNode& node, const Bindings& bindings) {
  auto value = eval_expr(node, bindings);
  if (!value || !std::isfinite(value->re) || !std::isfinite(value->im)) return std::nullopt;
  double size = cx_abs(*value);
  if (!(size > 0)) return std::nullopt;
  return std::log10(size);
}

std::optional<double> expr_magnitude(const ExprNode& node, const Bindings& bindings) {
  return expr_visit(node, MagnitudeWalk{bindings});
}

}  // namespace qo
