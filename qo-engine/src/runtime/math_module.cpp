// The `math` module's functions of floats and its own double kernels.
//
// gamma, lgamma, sinpi, log10 and the vector norm are written out here, in
// Python's order of operations, so that they agree with Python bit for bit
// on every platform; the other functions are the C library's. Exact integer
// arguments take exact routes where a double would lose them (floor of a
// Fraction, the logarithm of an integer beyond the double range, isqrt).
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "qo/runtime/math_module.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double inf = std::numeric_limits<double>::infinity();

// The Lanczos approximation for g below, whose numerator coefficients are
// the doubles nearest the exact ones; the denominator is x(x+1)…(x+11).
constexpr double lanczos_g = 6.024680040776729583740234375;
constexpr double lanczos_g_minus_half = 5.524680040776729583740234375;
constexpr std::array<double, 13> lanczos_num = {
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721,  6039542586.352028,
    1439720407.3117216, 248874557.86205417, 31426415.585400194, 2876370.6289353725, 186056.26539522348,
    8071.672002365816,  210.82427775157936, 2.5066282746310002};
constexpr std::array<double, 13> lanczos_den = {0.0,        39916800.0, 120543840.0, 150917976.0, 105258076.0,
                                                45995730.0, 13339535.0, 2637558.0,   357423.0,    32670.0,
                                                1925.0,     66.0,       1.0};

// Entry i holds (i − 1)!; every one up to 22! is exact in a double.
constexpr std::array<double, 24> factorial_table = [] {
  std::array<double, 24> t{};
  t[1] = 1.0;
  for (int i = 2; i < 24; ++i) t[size_t(i)] = t[size_t(i - 1)] * double(i - 1);
  return t;
}();

MathOutcome outcome_of(double r) { return {false, false, r}; }
MathOutcome domain_outcome() { return {true, false, 0.0}; }
MathOutcome overflow_outcome() { return {false, true, 0.0}; }
MathOutcome finite_or_overflow(double r) { return std::isinf(r) ? overflow_outcome() : outcome_of(r); }

PyResult outcome_value(MathOutcome o) {
  if (o.domain_error) return math_domain_error();
  if (o.overflow) return error_overflow();
  return value_float(o.value);
}

PyResult refuse_or(bool refused, double r) {
  if (refused) return math_domain_error();
  return value_float(r);
}

// floor, ceil and trunc of a double end in an exact integer.
PyResult integral_result(double rounded) {
  if (std::isnan(rounded)) return error_value("cannot convert float NaN to integer");
  if (std::isinf(rounded)) return error_overflow();
  return int_from_float(rounded);
}

using Kernel = PyResult (*)(double x);
struct MathFunction {
  MathFn fn;
  std::string_view name;
  Kernel kernel;
};

// A NaN passes every refusal written as a comparison and comes out as NaN;
// only asin and acos, which test that |x| ≤ 1 holds, refuse it.
constexpr MathFunction math_functions[] = {
    {MathFn::Acos, "acos", [](double x) { return refuse_or(!(std::fabs(x) <= 1), std::acos(x)); }},
    {MathFn::Acosh, "acosh", [](double x) { return refuse_or(x < 1, std::acosh(x)); }},
    {MathFn::Asin, "asin", [](double x) { return refuse_or(!(std::fabs(x) <= 1), std::asin(x)); }},
    {MathFn::Asinh, "asinh", [](double x) { return PyResult(value_float(std::asinh(x))); }},
    {MathFn::Atan, "atan", [](double x) { return PyResult(value_float(std::atan(x))); }},
    {MathFn::Atanh, "atanh", [](double x) { return refuse_or(std::fabs(x) >= 1, std::atanh(x)); }},
    {MathFn::Ceil, "ceil", [](double x) { return integral_result(std::ceil(x)); }},
    {MathFn::Cos, "cos", [](double x) { return refuse_or(std::isinf(x), std::cos(x)); }},
    {MathFn::Cosh, "cosh", [](double x) { return math_float_result(std::isfinite(x), std::cosh(x)); }},
    {MathFn::Degrees, "degrees", [](double x) { return PyResult(value_float(x * 57.29577951308232)); }},
    {MathFn::Erf, "erf", [](double x) { return PyResult(value_float(std::erf(x))); }},
    {MathFn::Erfc, "erfc", [](double x) { return PyResult(value_float(std::erfc(x))); }},
    {MathFn::Exp, "exp", [](double x) { return math_float_result(std::isfinite(x), std::exp(x)); }},
    {MathFn::Expm1, "expm1", [](double x) { return math_float_result(std::isfinite(x), std::expm1(x)); }},
    {MathFn::Fabs, "fabs", [](double x) { return PyResult(value_float(std::fabs(x))); }},
    {MathFn::Floor, "floor", [](double x) { return integral_result(std::floor(x)); }},
    {MathFn::Gamma, "gamma", [](double x) { return outcome_value(math_gamma(x)); }},
    {MathFn::Isfinite, "isfinite", [](double x) { return PyResult(value_bool(std::isfinite(x))); }},
    {MathFn::Isinf, "isinf", [](double x) { return PyResult(value_bool(std::isinf(x))); }},
    {MathFn::Isnan, "isnan", [](double x) { return PyResult(value_bool(std::isnan(x))); }},
    {MathFn::Lgamma, "lgamma", [](double x) { return outcome_value(math_lgamma(x)); }},
    {MathFn::Log, "log", [](double x) { return refuse_or(x <= 0, std::log(x)); }},
    {MathFn::Log10, "log10", [](double x) { return refuse_or(x <= 0, f64_log10(x)); }},
    {MathFn::Log1p, "log1p", [](double x) { return refuse_or(x <= -1, std::log1p(x)); }},
    {MathFn::Log2, "log2", [](double x) { return refuse_or(x <= 0, std::log2(x)); }},
    {MathFn::Radians, "radians", [](double x) { return PyResult(value_float(x * 0.017453292519943295)); }},
    {MathFn::Sin, "sin", [](double x) { return refuse_or(std::isinf(x), std::sin(x)); }},
    {MathFn::Sinh, "sinh", [](double x) { return math_float_result(std::isfinite(x), std::sinh(x)); }},
    {MathFn::Sqrt, "sqrt", [](double x) { return refuse_or(x < 0, std::sqrt(x)); }},
    {MathFn::Tan, "tan", [](double x) { return refuse_or(std::isinf(x), std::tan(x)); }},
    {MathFn::Tanh, "tanh", [](double x) { return PyResult(value_float(std::tanh(x))); }},
    {MathFn::Trunc, "trunc", [](double x) { return integral_result(std::trunc(x)); }},
};

// The table is indexed by MathFn, whose order is that of the names (which
// the index checks).
static_assert([] {
  for (size_t f = 0; f < std::size(math_functions); ++f) {
    if (math_functions[f].fn != MathFn(f)) return false;
  }
  return std::size(math_functions) == size_t(MathFn::Trunc) + 1;
}());

bool is_rounding(MathFn f) { return f == MathFn::Floor || f == MathFn::Ceil || f == MathFn::Trunc; }
bool is_log(MathFn f) { return f == MathFn::Log || f == MathFn::Log2 || f == MathFn::Log10; }

double log_of(MathFn f, double x) {
  if (f == MathFn::Log) return std::log(x);
  if (f == MathFn::Log10) return f64_log10(x);
  return std::log2(x);
}

constexpr NameIndex math_functions_index(math_functions);

// The logarithm of a positive integer too large for a double, from its bit
// length m and the double nearest n / 2^m in [0.5, 1].
PyResult bigint_log(MathFn f, const ExactInt& n) {
  if (sgn(n) < 0) return math_domain_error();
  uint64_t m = exact_bit_length(n);
  ExactRational q(n);
  mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), m);
  double t = fraction_to_f64(q);
  if (t == 1.0) {
    t = 0.5;
    ++m;
  }
  double c = f == MathFn::Log ? std::log(2.0) : f == MathFn::Log10 ? 0.3010299956639812 : 1.0;
  return value_float(log_of(f, t) + double(m) * c);
}

PyResult fraction_rounded(MathFn f, const ExactRational& q) {
  ExactInt r;
  if (f == MathFn::Floor) {
    mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  } else if (f == MathFn::Ceil) {
    mpz_cdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  } else {
    mpz_tdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  }
  return value_from_int(r);
}

// ⌊√n⌋ of a 64-bit magnitude: the double square root is within one of it.
uint64_t isqrt_u64(uint64_t n) {
  auto r = uint64_t(std::sqrt(double(n)));
  auto square = [](uint64_t v) { return static_cast<unsigned __int128>(v) * v; };
  while (square(r) > n) --r;
  while (square(r + 1) <= n) ++r;
  return r;
}

Fail error_isqrt_negative() { return error_value("isqrt() argument must be nonnegative"); }

}  // namespace

Fail math_domain_error() { return error_value("math domain error"); }

PyResult math_float_result(bool finite_input, double r) {
  if (finite_input && std::isnan(r)) return math_domain_error();
  if (finite_input && std::isinf(r)) return error_overflow();
  return value_float(r);
}

std::optional<MathFn> math_function(std::string_view name) {
  const MathFunction* f = math_functions_index.find(name);
  if (f == nullptr) return std::nullopt;
  return f->fn;
}

PyResult math_apply(MathFn f, const Value& x) {
  const Kernel kernel = math_functions[size_t(f)].kernel;
  if (x.is(Kind::Float)) return kernel(x.as_f64());
  if (is_rounding(f)) {
    if (x.is(Kind::Int) || x.is(Kind::BigInt)) return x;
    if (x.is(Kind::Fraction)) return fraction_rounded(f, x.fraction());
  }
  if (is_log(f) && x.is(Kind::BigInt) && std::isinf(exact_int_to_f64(x.big()))) return bigint_log(f, x.big());
  auto v = value_to_float(x);
  if (!v) return Fail(v.error());
  return kernel(*v);
}

PyResult math_call(std::string_view name, const Value& x) {
  if (std::optional<MathFn> f = math_function(name)) return math_apply(*f, x);
  auto v = value_to_float(x);
  if (!v) return Fail(v.error());
  return error_unsupported("math." + std::string(name));
}

PyResult math_atan2(const Value& y, const Value& x) {
  auto fy = value_to_float(y);
  if (!fy) return Fail(fy.error());
  auto fx = value_to_float(x);
  if (!fx) return Fail(fx.error());
  return value_float(std::atan2(*fy, *fx));
}

PyResult math_hypot(const Value& x, const Value& y) {
  std::array<double, 2> coords{};
  double max = 0.0;
  bool found_nan = false;
  const Value* args[] = {&x, &y};
  for (size_t i = 0; i < 2; ++i) {
    auto f = value_to_float(*args[i]);
    if (!f) return Fail(f.error());
    coords[i] = std::fabs(*f);
    found_nan = found_nan || std::isnan(coords[i]);
    if (coords[i] > max) max = coords[i];
  }
  return value_float(math_vector_norm(coords, max, found_nan));
}

PyResult math_isqrt(const Value& n) {
  switch (n.kind()) {
    case Kind::Bool: return value_int(n.as_bool() ? 1 : 0);
    case Kind::Int:
      if (n.as_i64() < 0) return error_isqrt_negative();
      return value_int(int64_t(isqrt_u64(uint64_t(n.as_i64()))));
    case Kind::BigInt: {
      if (sgn(n.big()) < 0) return error_isqrt_negative();
      ExactInt r;
      mpz_sqrt(r.get_mpz_t(), n.big().get_mpz_t());
      return value_from_int(r);
    }
    default: return error_type("an integer is required");
  }
}

// The sum of squares is carried as csum + frac1 + frac2, each square split
// exactly by fma into high and low parts, after scaling by a power of two
// that makes the largest coordinate lie in [0.5, 1); one Newton step on the
// square root then corrects the last bit.
double math_vector_norm(std::span<double> coords, double max, bool found_nan) {
  if (std::isinf(max)) return max;
  if (found_nan) return std::numeric_limits<double>::quiet_NaN();
  if (max == 0.0 || coords.size() <= 1) return max;
  int e = 0;
  std::frexp(max, &e);
  if (e < -1023) {
    // 2^-e would overflow: lift the subnormals to normals first.
    const double lift = std::ldexp(1.0, 1022);
    for (double& c : coords) c *= lift;
    return math_vector_norm(coords, max * lift, found_nan) * std::ldexp(1.0, -1022);
  }
  const double scale = std::ldexp(1.0, -e);
  double csum = 1.0;
  double frac1 = 0.0;
  double frac2 = 0.0;
  auto accumulate = [&](double hi, double lo) {
    double s = csum + hi;
    frac2 += (csum - s) + hi;
    csum = s;
    frac1 += lo;
  };
  for (double c : coords) {
    double x = c * scale;
    double hi = x * x;
    accumulate(hi, std::fma(x, x, -hi));
  }
  double h = std::sqrt((csum - 1.0) + (frac1 + frac2));
  double hi = -h * h;
  accumulate(hi, std::fma(-h, h, -hi));
  h += ((csum - 1.0) + (frac1 + frac2)) / (2.0 * h);
  return h / scale;
}

double math_lanczos_sum(double x) {
  double num = 0.0;
  double den = 0.0;
  // Below 5 Horner's rule in x, above it in 1/x, keeps the terms from
  // overflowing and the sums accurate.
  if (x < 5.0) {
    for (size_t i = lanczos_num.size(); i-- > 0;) {
      num = num * x + lanczos_num[i];
      den = den * x + lanczos_den[i];
    }
    return num / den;
  }
  for (size_t i = 0; i < lanczos_num.size(); ++i) {
    num = num / x + lanczos_num[i];
    den = den / x + lanczos_den[i];
  }
  return num / den;
}

// Reducing x modulo 2 and picking the quarter period keeps the argument of
// sin or cos small, so sinpi is exact at the integers and half-integers.
double math_sinpi(double x) {
  double y = std::fmod(std::fabs(x), 2.0);
  auto n = int(std::round(2.0 * y));
  double r = 0.0;
  switch (n) {
    case 0: r = std::sin(pi * y); break;
    case 1: r = std::cos(pi * (y - 0.5)); break;
    case 2: r = std::sin(pi * (1.0 - y)); break;
    case 3: r = -std::cos(pi * (y - 1.5)); break;
    default: r = std::sin(pi * (y - 2.0)); break;
  }
  return std::copysign(1.0, x) * r;
}

MathOutcome math_gamma(double x) {
  if (!std::isfinite(x)) {
    if (x == -inf) return domain_outcome();
    return outcome_of(x);
  }
  if (x == 0.0) return domain_outcome();
  if (std::trunc(x) == x) {
    if (x < 0.0) return domain_outcome();
    if (x <= 23.0) return outcome_of(factorial_table[size_t(x)]);
  }
  double a = std::fabs(x);
  if (a < 1e-20) return finite_or_overflow(1.0 / x);
  if (a > 200.0) {
    if (x < 0.0) return outcome_of(0.0 / math_sinpi(x));
    return overflow_outcome();
  }
  double y = a + lanczos_g_minus_half;
  // z is the rounding error of that sum, scaled to correct exp(y) below.
  double z = a > lanczos_g_minus_half ? (y - a) - lanczos_g_minus_half : (y - lanczos_g_minus_half) - a;
  z = z * lanczos_g / y;
  double r = 0.0;
  // Above 140 y^(a - 0.5) overflows before the division: take its root twice.
  if (x < 0.0) {
    r = -pi / math_sinpi(a) / a * std::exp(y) / math_lanczos_sum(a);
    r -= z * r;
    if (a < 140.0) {
      r /= std::pow(y, a - 0.5);
    } else {
      double s = std::pow(y, a * 0.5 - 0.25);
      r = r / s / s;
    }
    return finite_or_overflow(r);
  }
  r = math_lanczos_sum(a) / std::exp(y);
  r += z * r;
  if (a < 140.0) {
    r *= std::pow(y, a - 0.5);
  } else {
    double s = std::pow(y, a * 0.5 - 0.25);
    r = r * s * s;
  }
  return finite_or_overflow(r);
}

MathOutcome math_lgamma(double x) {
  if (!std::isfinite(x)) return outcome_of(std::isnan(x) ? x : inf);
  if (std::trunc(x) == x && x <= 2.0) {
    if (x <= 0.0) return domain_outcome();
    return outcome_of(0.0);
  }
  double a = std::fabs(x);
  if (a < 1e-20) return outcome_of(-std::log(a));
  double r = std::log(math_lanczos_sum(a)) - lanczos_g;
  r += (a - 0.5) * (std::log(a + lanczos_g - 0.5) - 1.0);
  if (x < 0.0) r = 1.1447298858494002 - std::log(std::fabs(math_sinpi(a))) - std::log(a) - r;
  return finite_or_overflow(r);
}

// log10(x) = k·log10(2) + log10(m) for x = m·2^k, with log10(2) split into
// a high part whose products with k are exact and a low correction; this
// makes the powers of ten come out exact.
double f64_log10(double x) {
  constexpr int64_t smallest_normal_bits = int64_t(1) << 52;
  auto bits = std::bit_cast<int64_t>(x);
  int bias = 1023;
  if (bits < smallest_normal_bits) {
    if (x == 0.0) return -inf;
    if (bits < 0) return std::numeric_limits<double>::quiet_NaN();
    x *= 18014398509481984.0;  // 2^54
    bits = std::bit_cast<int64_t>(x);
    bias = 1077;
  }
  if (!std::isfinite(x)) return x + x;
  int k = int((bits >> 52) & 0x7ff) - bias;
  int i = k < 0 ? 1 : 0;
  auto y = double(k + i);
  constexpr uint64_t mantissa_mask = (uint64_t(1) << 52) - 1;
  auto scaled_bits = (uint64_t(bits) & mantissa_mask) | (uint64_t(0x3ff - i) << 52);
  double m = std::bit_cast<double>(scaled_bits);
  double z = y * 3.694239077158931e-13 + 0.4342944819032518 * std::log(m);
  return z + y * 0.30102999566361177;
}

}  // namespace qo
