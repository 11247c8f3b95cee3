// Rounding: round(x) and round(x, ndigits) for script values.
//
// Integers come back as they are; fractions are rounded exactly with GMP;
// floats are rounded on their exact binary value: to a whole number with
// ties to even, to n >= 0 decimals by printing them correctly rounded and
// reading the text back, to a power of ten by dividing by it. Every tie goes
// to the even neighbour. Nothing here keeps state or allocates for a float.
#include "qo/runtime/round.h"

#include <charconv>
#include <cmath>

#include "qo/base/num.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

// Past this many decimals every double rounds to itself: the printed value
// is then within 0.5e-324 of x, less than half the gap between any two
// neighbouring doubles (2^-1074), so it reads back as x exactly.
constexpr int64_t max_float_round_digits = 323;
// 10^309 exceeds every finite double twice over, so rounding to it or a
// coarser power of ten gives zero.
constexpr uint64_t max_float_round_power = 308;

// The nearest whole double, an exact half going to the even neighbour.
double round_half_even(double y) {
  double r = std::round(y);
  if (std::fabs(y - std::trunc(y)) == 0.5) r = 2.0 * std::round(y / 2.0);
  return r;
}

// 10^k by repeated squaring: exact up to 10^22, and the same double on
// every machine beyond.
double power_of_ten_by_squaring(uint64_t k) {
  double result = 1.0;
  double base = 10.0;
  for (; k != 0; k >>= 1) {
    if ((k & 1) != 0) result *= base;
    base *= base;
  }
  return result;
}

Result<double> round_to_power_of_ten(double x, uint64_t k) {
  if (k > max_float_round_power) return std::copysign(0.0, x);
  double p = power_of_ten_by_squaring(k);
  double rounded = round_half_even(x / p) * p;
  // Near the top of the range the multiple of p above x can lie beyond it.
  if (std::isinf(rounded)) return error_overflow();
  return rounded;
}

// 10^0 ... 10^22, every one exact as a double.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double round_to_decimals(double x, int64_t n) {
  if (n > max_float_round_digits) return x;
  // The text of the rounded value is q / 10^n exactly. With q below 2^53
  // both are exact doubles, and one correctly rounded division gives the
  // nearest double to that text, as reading it back would.
  if (n <= 22) {
    auto q = decimal_scaled_round(x, static_cast<int>(n));
    if (q && *q < (uint64_t{1} << 53)) {
      return std::copysign(static_cast<double>(*q) / exact_powers_of_ten[static_cast<size_t>(n)], x);
    }
  }
  NumberText text;
  fixed_text(x, static_cast<unsigned>(n), text);
  double rounded = 0.0;
  std::from_chars(text.view().data(), text.view().data() + text.view().size(), rounded);
  return rounded;
}

PyResult round_float(double x, std::optional<int64_t> ndigits) {
  if (!ndigits) {
    if (std::isnan(x)) return error_value("cannot convert float NaN to integer");
    if (std::isinf(x)) return error_overflow();
    return int_from_float(round_half_even(x));
  }
  if (!std::isfinite(x)) return value_float(x);
  if (*ndigits >= 0) return value_float(round_to_decimals(x, *ndigits));
  auto rounded = round_to_power_of_ten(x, 0 - static_cast<uint64_t>(*ndigits));
  if (!rounded) return Fail(rounded.error());
  return value_float(*rounded);
}

PyResult round_fraction(const ExactRational& q, std::optional<int64_t> ndigits) {
  if (!ndigits) return value_from_int(rational_round_even(q));
  uint64_t digits = *ndigits < 0 ? 0 - static_cast<uint64_t>(*ndigits) : static_cast<uint64_t>(*ndigits);
  if (digits > uint64_t{max_fraction_round_digits}) return error_unsupported("round to beyond 10000 digits");
  ExactInt scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(digits));
  if (*ndigits < 0) return value_from_rational(ExactRational(rational_round_even(q / scale) * scale));
  ExactRational rounded(rational_round_even(q * scale), scale);
  rounded.canonicalize();
  return value_from_rational(std::move(rounded));
}

}  // namespace

ExactInt rational_round_even(const ExactRational& r) {
  ExactInt floor;
  ExactInt rest;
  mpz_fdiv_qr(floor.get_mpz_t(), rest.get_mpz_t(), r.get_num_mpz_t(), r.get_den_mpz_t());
  // r - floor = rest / den, in [0, 1): compare 2 * rest with den.
  rest <<= 1;
  int half = cmp(rest, r.get_den());
  if (half > 0 || (half == 0 && mpz_odd_p(floor.get_mpz_t()))) ++floor;
  return floor;
}

PyResult value_round(const Value& x, std::optional<int64_t> ndigits) {
  if (x.is(Kind::Int) || x.is(Kind::BigInt)) return x;
  if (x.is(Kind::Fraction)) return round_fraction(x.fraction(), ndigits);
  auto f = value_to_float(x);
  if (!f) return Fail(f.error());
  return round_float(*f, ndigits);
}

}  // namespace qo
