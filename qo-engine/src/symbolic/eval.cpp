// Numeric evaluation of symbolic expressions in doubles: one walk, whose
// policy decides what becomes of an infinity or NaN.
//
// Under `Refuse` every node checks its own result, so pi**1000 + 1 fails
// even though the integer power alone returns +inf as it is: a float() of
// an overflowing expression must not pass as a number, while a lone power
// is left to the platform's integer power as Python's float of it is.
// Integer powers square and multiply in the order of the compiler's own
// integer power of a double, square roots are the correctly rounded sqrt.
#include "symbolic/eval.h"

#include <cmath>
#include <limits>

#include "qo/runtime/operations.h"

namespace qo {

namespace {

using EvalResult = std::expected<double, EvalFailure>;

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

EvalResult fail(EvalFailure why) { return std::unexpected(why); }

// Square and multiply on |n|, the reciprocal for a negative n.
double int_power(double b, int64_t n) {
  uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  double result = 1.0;
  double square = b;
  while (m != 0) {
    if (m & 1) result *= square;
    m >>= 1;
    if (m != 0) square *= square;
  }
  return n < 0 ? 1.0 / result : result;
}

class Evaluator {
 public:
  Evaluator(NonFinite policy, const SymLookup& lookup) : policy_(policy), lookup_(lookup) {}

  EvalResult eval(const SymNode& node) {
    switch (node.kind()) {
      case SymKind::Number: return checked(rat_to_f64(node.number()).value_or(kNaN));
      case SymKind::Pi: return kPi;
      case SymKind::E: return kE;
      case SymKind::Symbol: {
        std::optional<double> v = lookup_ ? lookup_(node.name()) : std::nullopt;
        if (!v) return fail(EvalFailure::Undefined);
        return checked(*v);
      }
      case SymKind::Add: return fold(node, false);
      case SymKind::Mul: return fold(node, true);
      case SymKind::Pow: return power(node);
      case SymKind::Func: return function(node);
      case SymKind::ComplexInfinity:
      case SymKind::NaN: return fail(EvalFailure::Undefined);
    }
    return fail(EvalFailure::Undefined);
  }

 private:
  NonFinite policy_;
  const SymLookup& lookup_;

  EvalResult checked(double v) const {
    if (policy_ == NonFinite::Refuse && !std::isfinite(v)) return fail(EvalFailure::Undefined);
    return v;
  }

  // In the stored order of the children, from the operation's identity: a
  // sum of negative zeros is 0.0, as sympy's N gives it (its numbers have
  // no signed zero).
  EvalResult fold(const SymNode& node, bool product) {
    double acc = product ? 1.0 : 0.0;
    for (const SymNode& child : node.args()) {
      EvalResult v = eval(child);
      if (!v) return v;
      acc = product ? acc * *v : acc + *v;
    }
    return checked(acc);
  }

  // An integer exponent beyond 32 bits: refused, or clamped.
  std::optional<int64_t> int_exponent(const ExactInt& n) const {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    bool fits = n >= lowest && n <= highest;
    if (fits) return n.get_si();
    if (policy_ == NonFinite::Refuse) return std::nullopt;
    return n < lowest ? lowest : highest;
  }

  EvalResult power(const SymNode& node) {
    EvalResult base = eval(node.base());
    if (!base) return base;
    double b = *base;
    const SymNode& exponent = node.exponent();
    if (exponent.is_integer()) {
      std::optional<int64_t> n = int_exponent(exponent.number().get_num());
      if (!n) return fail(EvalFailure::Undefined);
      if (b == 0 && *n < 0) return fail(EvalFailure::Pole);
      return int_power(b, *n);
    }
    if (exponent.is(SymKind::Number) && exponent.number() == rat_from_ints(1, 2)) {
      if (b < 0) return fail(EvalFailure::NotReal);
      return std::sqrt(b);
    }
    EvalResult e = eval(exponent);
    if (!e) return e;
    if (b == 0 && *e < 0) return fail(EvalFailure::Pole);
    if (std::isfinite(*e) && *e != std::trunc(*e) && b < 0) return fail(EvalFailure::NotReal);
    return checked(std::pow(b, *e));
  }

  EvalResult function(const SymNode& node) {
    EvalResult arg = eval(node.arg());
    if (!arg) return arg;
    double a = *arg;
    switch (node.func()) {
      case FuncKind::Sin: return checked(std::sin(a));
      case FuncKind::Cos: return checked(std::cos(a));
      case FuncKind::Tan: return checked(std::tan(a));
      case FuncKind::Sec: return checked(1.0 / std::cos(a));
      case FuncKind::Csc:
        if (std::sin(a) == 0) return fail(EvalFailure::Pole);
        return checked(1.0 / std::sin(a));
      case FuncKind::Cot:
        if (std::sin(a) == 0) return fail(EvalFailure::Pole);
        return checked(std::cos(a) / std::sin(a));
      case FuncKind::Asin:
      case FuncKind::Acos:
        if (std::fabs(a) > 1) return fail(EvalFailure::NotReal);
        return checked(node.func() == FuncKind::Asin ? std::asin(a) : std::acos(a));
      case FuncKind::Atan: return checked(std::atan(a));
      case FuncKind::Sinh: return checked(std::sinh(a));
      case FuncKind::Cosh: return checked(std::cosh(a));
      case FuncKind::Tanh: return checked(std::tanh(a));
      case FuncKind::Exp: return checked(std::exp(a));
      case FuncKind::Log:
        if (a < 0) return fail(EvalFailure::NotReal);
        if (a == 0) return checked(-std::numeric_limits<double>::infinity());
        return checked(std::log(a));
      case FuncKind::Abs: return checked(std::fabs(a));
    }
    return fail(EvalFailure::Undefined);
  }
};

}  // namespace

std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x, NonFinite policy, const SymLookup& lookup) {
  return Evaluator(policy, lookup).eval(x);
}

std::optional<double> sym_const_magnitude(const SymNode& node) {
  if (!sym_is_constant(node)) return std::nullopt;
  std::expected<double, EvalFailure> v = sym_eval_f64(node, NonFinite::Refuse);
  if (!v) return std::nullopt;
  return std::fabs(*v);
}

std::optional<double> rat_to_f64(const ExactRational& q) {
  // The runtime's correctly rounded conversion: GMP's own truncates.
  double v = fraction_to_f64(q);
  if (std::isinf(v)) return std::nullopt;
  return v;
}

}  // namespace qo
