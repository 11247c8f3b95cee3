// The power operator ** and the two bit operations x & 1 and x >> 1.
//
// Powers stay in 64-bit arithmetic until they overflow; the exact forms
// estimate the size of their result first and refuse one beyond the
// integer limit before computing anything, so a refused power costs no
// time or memory. None of these operators counts a work step.
#include <cmath>

#include "runtime/extension.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

constexpr int64_t max_exact_power = 100000;

using Pair = std::pair<double, double>;

Pair complex_product(Pair x, Pair y) {
  return {x.first * y.first - x.second * y.second, x.first * y.second + x.second * y.first};
}

Pair complex_power_unsigned(Pair x, uint64_t n) {
  Pair result{1.0, 0.0};
  for (uint64_t mask = 1; mask <= n; mask <<= 1) {
    if (n & mask) result = complex_product(result, x);
    x = complex_product(x, x);
  }
  return result;
}

Result<Pair> complex_power_general(Pair x, Pair y) {
  auto [a, b] = x;
  auto [c, d] = y;
  if (a == 0.0 && b == 0.0) {
    // d != 0 is also true for a NaN imaginary part.
    if (c < 0.0 || d != 0.0) return error_zero_division();
    return Pair{0.0, 0.0};
  }
  double v = std::hypot(a, b);
  double len = std::pow(v, c);
  double at = std::atan2(b, a);
  double phase = at * c;
  if (d != 0.0) {
    len /= std::exp(at * d);
    phase += d * std::log(v);
  }
  return Pair{len * std::cos(phase), len * std::sin(phase)};
}

bool all_finite(Pair x, Pair y) {
  return std::isfinite(x.first) && std::isfinite(x.second) && std::isfinite(y.first) && std::isfinite(y.second);
}

PyResult double_power(const Value& a, const Value& b) {
  auto x = value_to_float(a);
  if (!x) return Fail(x.error());
  auto y = value_to_float(b);
  if (!y) return Fail(y.error());
  return value_pow_float(*x, *y);
}

// Squares and multiplies in 64 bits; nothing when a step overflows.
std::optional<int64_t> small_power(int64_t m, int64_t n) {
  int64_t result = 1;
  int64_t square = m;
  while (true) {
    if ((n & 1) && __builtin_mul_overflow(result, square, &result)) return std::nullopt;
    n >>= 1;
    if (n == 0) return result;
    if (__builtin_mul_overflow(square, square, &square)) return std::nullopt;
  }
}

PyResult int_power_rule(int64_t m, int64_t n) {
  if (n < 0) {
    if (m == 0) return error_zero_division();
    return value_pow_float(double(m), double(n));
  }
  if (m == -1) return Value::from_i64(n % 2 == 0 ? 1 : -1);
  if (m == 0) return Value::from_i64(n == 0 ? 1 : 0);
  if (m == 1) return Value::from_i64(1);
  if (n >= (int64_t(1) << 32)) return error_integer_beyond_64_bits();
  if (auto small = small_power(m, n)) return Value::from_i64(*small);
  return int_pow_checked(ExactInt(static_cast<long>(m)), uint64_t(n));
}

// Rule 6: a BigInt base or exponent among integers.
PyResult exact_power_rule(const Value& base, const Value& exponent) {
  ExactInt n = *value_to_int(exponent);
  if (sgn(n) < 0) return double_power(base, exponent);
  ExactInt m = *value_to_int(base);
  if (sgn(m) == 0) return Value::from_i64(0);
  if (m == 1) return Value::from_i64(1);
  if (m == -1) return Value::from_i64(mpz_odd_p(n.get_mpz_t()) ? -1 : 1);
  auto small_n = int_exact_to_i64(n);
  if (!small_n) return Fail(small_n.error());
  return int_pow_checked(m, uint64_t(*small_n));
}

// The integral exponent of a Fraction power, when it has one.
Result<std::optional<int64_t>> integral_exponent(const Value& exponent) {
  if (exponent.is(Kind::Bool) || exponent.is(Kind::Int)) return *value_to_i64(exponent);
  if (!exponent.is(Kind::Fraction) || exponent.fraction().get_den() != 1) return std::optional<int64_t>();
  auto n = int_exact_to_i64(exponent.fraction().get_num());
  if (!n) return Fail(n.error());
  return std::optional<int64_t>(*n);
}

PyResult fraction_power_rule(const Value& base, const Value& exponent) {
  auto integral = integral_exponent(exponent);
  if (!integral) return Fail(integral.error());
  if (!*integral) {
    if (!value_is_integer_or_float(base) && !base.is(Kind::Fraction)) return error_unsupported_operand("**");
    return double_power(base, exponent);
  }
  int64_t n = **integral;
  if (value_is_integer(base)) {
    if (n >= 0) {
      if (base.is(Kind::BigInt)) return exact_power_rule(base, Value::from_i64(n));
      return int_power_rule(*value_to_i64(base), n);
    }
    auto q = rat_pow_checked(*value_to_rational(base), n);
    if (!q) return Fail(q.error());
    return value_from_rational(std::move(*q));
  }
  if (base.is(Kind::Float)) return value_pow_float(base.as_f64(), double(n));
  if (base.is(Kind::Fraction)) {
    auto q = rat_pow_checked(base.fraction(), n);
    if (!q) return Fail(q.error());
    return value_from_rational(std::move(*q));
  }
  return error_unsupported_operand("**");
}

// Refuses |base|^n when its size estimate, (bits of |base| - 1)·n, reaches
// past the integer limit.
bool power_too_large(const ExactInt& base, uint64_t n) {
  uint64_t k = exact_bit_length(base);
  if (k <= 1) return false;
  uint64_t estimate = 0;
  return __builtin_mul_overflow(k - 1, n, &estimate) || estimate > max_integer_bits;
}

ExactInt exact_int_power(const ExactInt& base, uint64_t n) {
  ExactInt out;
  mpz_pow_ui(out.get_mpz_t(), base.get_mpz_t(), n);
  return out;
}

}  // namespace

PyResult int_pow_checked(const ExactInt& base, uint64_t n) {
  if (power_too_large(base, n)) return error_integer_beyond_64_bits();
  return value_from_int(exact_int_power(base, n));
}

Result<ExactRational> rat_pow_checked(const ExactRational& base, int64_t n) {
  if (n < -max_exact_power || n > max_exact_power) return error_unsupported("an exact power beyond 100000");
  if (n < 0 && sgn(base) == 0) return error_zero_division();
  uint64_t magnitude = n < 0 ? uint64_t(-n) : uint64_t(n);
  // A huge numerator or denominator raised even to a permitted exponent
  // could exhaust memory; the integer limit bounds both parts.
  if (power_too_large(base.get_num(), magnitude) || power_too_large(base.get_den(), magnitude)) {
    return error_integer_beyond_64_bits();
  }
  ExactRational out(exact_int_power(base.get_num(), magnitude), exact_int_power(base.get_den(), magnitude));
  if (n < 0) out = 1 / out;
  out.canonicalize();
  return out;
}

Result<Pair> cplx_pow(Pair base, Pair exponent) {
  Result<Pair> result;
  auto [c, d] = exponent;
  if (d == 0.0 && c == std::floor(c) && std::fabs(c) <= 100.0) {
    auto n = int64_t(c);
    if (n > 0) {
      result = complex_power_unsigned(base, uint64_t(n));
    } else {
      result = cplx_div({1.0, 0.0}, complex_power_unsigned(base, uint64_t(-n)));
    }
  } else {
    result = complex_power_general(base, exponent);
  }
  if (!result) return result;
  bool finite_result = std::isfinite(result->first) && std::isfinite(result->second);
  if (!finite_result && all_finite(base, exponent)) return error_overflow();
  return result;
}

PyResult value_pow_float(double x, double y) {
  if (y == 0.0) return Value::from_f64(1.0);
  if (std::isnan(x)) return Value::from_f64(x);
  if (std::isnan(y)) return Value::from_f64(x == 1.0 ? 1.0 : NAN);
  if (x == 0.0 && std::isfinite(y) && y < 0.0) return error_zero_division();
  // A negative finite base to a fractional power is complex; an infinite
  // one is not: its magnitude decides, as for C's pow and Python's.
  if (std::isfinite(x) && std::isfinite(y) && x < 0.0 && std::trunc(y) != y) {
    auto z = cplx_pow({x, 0.0}, {y, 0.0});
    if (!z) return Fail(z.error());
    return Value::complex(z->first, z->second);
  }
  double r = std::pow(x, y);
  if (std::isfinite(r) || std::isinf(x) || std::isinf(y)) return Value::from_f64(r);
  return error_overflow();
}

PyResult value_pow(const Value& a, const Value& b) {
  if (auto mpf = value_mpf_binop(a, b, ArithOp::Pow)) return std::move(*mpf);
  if (const ExtensionSlots* extension = extension_slots_of(a, b)) return extension->binary(ArithOp::Pow, a, b);
  if (auto pairs = coerce_complex_pair(a, b)) {
    auto z = cplx_pow(pairs->first, pairs->second);
    if (!z) return Fail(z.error());
    return Value::complex(z->first, z->second);
  }
  if (a.is(Kind::Fraction) || b.is(Kind::Fraction)) return fraction_power_rule(a, b);
  if (auto ints = int_pair(a, b)) return int_power_rule(ints->first, ints->second);
  if (value_is_integer(a) && value_is_integer(b)) return exact_power_rule(a, b);
  if (value_is_integer_or_float(a) && value_is_integer_or_float(b)) return double_power(a, b);
  return error_unsupported_operand("**");
}

PyResult value_and_one(const Value& x) {
  if (!value_is_integer(x)) return error_unsupported_operand("&");
  if (x.is(Kind::BigInt)) return Value::from_i64(mpz_odd_p(x.big().get_mpz_t()) ? 1 : 0);
  return Value::from_i64(*value_to_i64(x) & 1);
}

PyResult value_rshift_one(const Value& x) {
  if (!value_is_integer(x)) return error_unsupported_operand(">>");
  // An arithmetic shift is the floor of x / 2 for either sign.
  if (!x.is(Kind::BigInt)) return Value::from_i64(*value_to_i64(x) >> 1);
  ExactInt half;
  mpz_fdiv_q_2exp(half.get_mpz_t(), x.big().get_mpz_t(), 1);
  return value_from_int(half);
}

}  // namespace qo
