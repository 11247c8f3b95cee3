// Numeric evaluation of symbolic expressions in doubles.
//
// Integer powers use the compiler's integer power of a double and square
// roots the correctly rounded sqrt; both results are returned as they are,
// so pi**1000 is +inf while pi**1000 + 1 fails: every other node refuses an
// infinite or NaN result, which keeps a float() of an overflowing
// expression from passing as a number.
#include "symbolic/eval.h"

#include <cmath>
#include <cstdint>

#include "qo/runtime/operations.h"

namespace qo {

namespace {

using Eval = std::expected<double, EvalFailure>;

Eval fail(EvalFailure why) { return std::unexpected(why); }

Eval eval(const SymNode& x, const SymLookup* lookup);

Eval finite(Eval v) {
  if (v && !std::isfinite(*v)) return fail(EvalFailure::Undefined);
  return v;
}

Eval fold(const SymNode& x, const SymLookup* lookup, bool product) {
  double acc = product ? 1.0 : 0.0;
  for (const SymNode& child : x.args()) {
    auto v = eval(child, lookup);
    if (!v) return v;
    acc = product ? acc * *v : acc + *v;
  }
  return finite(acc);
}

Eval power(const SymNode& x, const SymLookup* lookup) {
  auto b = eval(x.base(), lookup);
  if (!b) return b;
  const SymNode& e = x.exponent();
  if (e.is_integer()) {
    const ExactInt& n = e.number().get_num();
    if (!mpz_fits_sint_p(n.get_mpz_t())) return fail(EvalFailure::Undefined);
    int k = static_cast<int>(mpz_get_si(n.get_mpz_t()));
    if (*b == 0.0 && k < 0) return fail(EvalFailure::Pole);
    return __builtin_powi(*b, k);
  }
  if (e.is(SymKind::Number) && e.number() == rat_from_ints(1, 2)) {
    if (*b < 0.0) return fail(EvalFailure::NotReal);
    return std::sqrt(*b);
  }
  auto y = eval(e, lookup);
  if (!y) return y;
  if (*b < 0.0 && *y != std::trunc(*y)) return fail(EvalFailure::NotReal);
  if (*b == 0.0 && *y < 0.0) return fail(EvalFailure::Pole);
  return finite(std::pow(*b, *y));
}

Eval function(const SymNode& x, const SymLookup* lookup) {
  auto a = eval(x.arg(), lookup);
  if (!a) return a;
  double v = *a;
  switch (x.func()) {
    case FuncKind::Sin: return finite(std::sin(v));
    case FuncKind::Cos: return finite(std::cos(v));
    case FuncKind::Tan: return finite(std::tan(v));
    case FuncKind::Sec: return finite(1.0 / std::cos(v));
    case FuncKind::Csc: return finite(1.0 / std::sin(v));
    case FuncKind::Cot: return finite(std::cos(v) / std::sin(v));
    case FuncKind::Asin:
    case FuncKind::Acos:
      if (std::fabs(v) > 1.0) return fail(EvalFailure::NotReal);
      return finite(x.func() == FuncKind::Asin ? std::asin(v) : std::acos(v));
    case FuncKind::Atan: return finite(std::atan(v));
    case FuncKind::Sinh: return finite(std::sinh(v));
    case FuncKind::Cosh: return finite(std::cosh(v));
    case FuncKind::Tanh: return finite(std::tanh(v));
    case FuncKind::Exp: return finite(std::exp(v));
    case FuncKind::Log:
      if (v < 0.0) return fail(EvalFailure::NotReal);
      if (v == 0.0) return fail(EvalFailure::Undefined);
      return finite(std::log(v));
    case FuncKind::Abs: return finite(std::fabs(v));
  }
  return fail(EvalFailure::Undefined);
}

Eval eval(const SymNode& x, const SymLookup* lookup) {
  switch (x.kind()) {
    case SymKind::Number: {
      auto v = rat_to_f64(x.number());
      if (!v) return fail(EvalFailure::Undefined);
      return *v;
    }
    case SymKind::Pi: return 3.141592653589793;
    case SymKind::E: return 2.718281828459045;
    case SymKind::Symbol: {
      std::optional<double> v = lookup != nullptr ? (*lookup)(x.name()) : std::nullopt;
      if (!v) return fail(EvalFailure::Undefined);
      return finite(*v);
    }
    case SymKind::Add: return fold(x, lookup, false);
    case SymKind::Mul: return fold(x, lookup, true);
    case SymKind::Pow: return power(x, lookup);
    case SymKind::Func: return function(x, lookup);
    default: return fail(EvalFailure::Undefined);
  }
}

}  // namespace

std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x, const SymLookup& lookup) { return eval(x, &lookup); }

std::expected<double, EvalFailure> sym_eval_f64(const SymNode& x) { return eval(x, nullptr); }

std::optional<double> rat_to_f64(const ExactRational& q) {
  // The runtime's correctly rounded conversion: GMP's own truncates.
  double v = fraction_to_f64(q);
  if (std::isinf(v)) return std::nullopt;
  return v;
}

}  // namespace qo
