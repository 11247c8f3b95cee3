// Numeric conversions of script values: to doubles, complex pairs, exact
// integers and rationals, 64-bit integers, and back from integral doubles.
//
// Every conversion to a double here is correctly rounded (ties to even);
// GMP's own mpz_get_d and mpq_get_d truncate and are never used. Nothing
// here changes its argument or keeps state.
#include <cmath>
#include <limits>

#include "runtime/extension.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

// A value of a kind the runtime does not own that has a float value.
bool converts_to_float(const Value& v) { return kind_is_extension(v.kind()) && extension_slots(v).to_float != nullptr; }

std::optional<std::pair<double, double>> real_to_complex(const Value& v) {
  auto x = value_to_float(v);
  if (!x) return std::nullopt;
  return std::pair{*x, 0.0};
}

// |n| >> shift, and whether any bit shifted out was set.
uint64_t top_bits(const ExactInt& magnitude, uint64_t shift, bool& sticky) {
  ExactInt q;
  mpz_tdiv_q_2exp(q.get_mpz_t(), magnitude.get_mpz_t(), shift);
  sticky = mpz_scan1(magnitude.get_mpz_t(), 0) < shift;
  return mpz_get_ui(q.get_mpz_t());
}

// Rounds the integer `q` (at most 64 bits) to `p` significant bits, to
// nearest with ties to even; `below` tells whether anything non-zero lies
// beneath q's last bit (a remainder or dropped bits). The result may carry
// into one more bit, which the caller's scaling absorbs.
uint64_t round_to_bits(uint64_t q, int q_bits, int p, bool below) {
  if (p >= q_bits) return q;
  // 128-bit arithmetic lets every bit of q drop (p = 0) without a special case.
  int drop = q_bits - p;
  unsigned __int128 wide = q;
  unsigned __int128 one = 1;
  auto kept = uint64_t(wide >> drop);
  unsigned __int128 rest = wide & ((one << drop) - 1);
  unsigned __int128 half = one << (drop - 1);
  bool above_half = rest > half || (rest == half && below);
  bool tie = rest == half && !below;
  if (above_half || (tie && (kept & 1))) ++kept;
  return kept;
}

int bit_width(uint64_t x) { return x == 0 ? 0 : 64 - __builtin_clzll(x); }

// The number whose binary digits are those of q (54 to 64 bits), with the
// top digit worth 2^e and `below` telling whether anything non-zero lies
// under the last digit, rounded to the precision a double has at 2^e.
double round_scaled(uint64_t q, int e, bool below) {
  int q_bits = bit_width(q);
  if (e < -1075) return 0.0;
  // Subnormal results keep fewer bits: those at or above 2^-1074. At
  // e = -1075 no bit remains and the value rounds to 0 or 2^-1074, with the
  // exact half going to the even 0.
  int p = e > -1023 ? 53 : e + 1075;
  uint64_t kept = round_to_bits(q, q_bits, p, below);
  // kept·2^(e - p + 1); ldexp is exact here except for overflow to inf.
  return std::ldexp(double(kept), e - p + 1);
}

}  // namespace

double fraction_to_f64(const ExactRational& r) {
  const mpz_class& num = r.get_num();
  const mpz_class& den = r.get_den();
  if (sgn(num) == 0) return 0.0;
  ExactInt n = abs(num);
  ExactInt d = den;
  // Scale so that the quotient has 55 or 56 bits: two guard bits beyond
  // the 53 kept, plus the remainder as a sticky bit, decide every tie.
  int64_t nb = int64_t(exact_bit_length(n));
  int64_t db = int64_t(exact_bit_length(d));
  int64_t s = 55 + db - nb;
  if (s >= 0) {
    n <<= s;
  } else {
    d <<= -s;
  }
  ExactInt q;
  ExactInt rem;
  mpz_tdiv_qr(q.get_mpz_t(), rem.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  uint64_t q64 = mpz_get_ui(q.get_mpz_t());
  int64_t e = int64_t(bit_width(q64)) - s - 1;
  double magnitude;
  if (e > 1100) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (e < -1100) {
    magnitude = 0.0;
  } else {
    magnitude = round_scaled(q64, int(e), sgn(rem) != 0);
  }
  return sgn(num) < 0 ? -magnitude : magnitude;
}

double exact_int_to_f64(const ExactInt& n) {
  if (mpz_fits_slong_p(n.get_mpz_t())) return double(mpz_get_si(n.get_mpz_t()));
  ExactInt magnitude = abs(n);
  uint64_t bits = exact_bit_length(magnitude);
  if (bits > 1100) return sgn(n) < 0 ? -HUGE_VAL : HUGE_VAL;
  // The top 64 bits with every lower bit folded into a sticky bit.
  uint64_t shift = bits - 64;
  bool sticky = false;
  uint64_t top = top_bits(magnitude, shift, sticky);
  double x = round_scaled(top, int(bits) - 1, sticky);
  return sgn(n) < 0 ? -x : x;
}

Result<double> value_to_float(const Value& v) {
  switch (v.kind()) {
    case Kind::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Kind::Int: return double(v.as_i64());
    case Kind::Float: return v.as_f64();
    case Kind::BigInt: {
      double x = exact_int_to_f64(v.big());
      if (std::isinf(x)) return error_overflow();
      return x;
    }
    case Kind::Fraction: return fraction_to_f64(v.fraction());
    case Kind::Mpf: return mpf_to_f64(value_mpf(v));
    default:
      if (converts_to_float(v)) return extension_slots(v).to_float(v);
      return error_type("a number is required");
  }
}

std::optional<std::pair<double, double>> value_to_complex(const Value& v) {
  if (v.is(Kind::Complex)) return std::pair{v.re(), v.im()};
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction:
    case Kind::Mpf: return real_to_complex(v);
    default:
      if (converts_to_float(v)) return real_to_complex(v);
      return std::nullopt;
  }
}

std::optional<ExactRational> value_to_rational(const Value& v) {
  switch (v.kind()) {
    case Kind::Bool: return ExactRational(v.as_bool() ? 1 : 0);
    case Kind::Int: return ExactRational(ExactInt(static_cast<long>(v.as_i64())));
    case Kind::BigInt: return ExactRational(v.big());
    case Kind::Fraction: return v.fraction();
    default: return std::nullopt;
  }
}

std::optional<ExactInt> value_to_int(const Value& v) {
  switch (v.kind()) {
    case Kind::Bool: return ExactInt(v.as_bool() ? 1 : 0);
    case Kind::Int: return ExactInt(static_cast<long>(v.as_i64()));
    case Kind::BigInt: return v.big();
    default: return std::nullopt;
  }
}

Result<int64_t> value_to_i64(const Value& v) {
  switch (v.kind()) {
    case Kind::Bool: return int64_t(v.as_bool());
    case Kind::Int: return v.as_i64();
    case Kind::BigInt: return error_integer_beyond_64_bits();
    default: return error_type("an integer is required");
  }
}

Result<int64_t> int_exact_to_i64(const ExactInt& n) {
  if (!mpz_fits_slong_p(n.get_mpz_t())) return error_integer_beyond_64_bits();
  return int64_t(mpz_get_si(n.get_mpz_t()));
}

Result<ExactRational> float_to_rational(double x) {
  if (std::isnan(x)) return error_value("cannot convert NaN to integer ratio");
  if (std::isinf(x)) return error_overflow();
  if (x == 0.0) return ExactRational(0);
  int exponent = 0;
  double fraction = std::frexp(std::fabs(x), &exponent);
  // fraction·2^53 is the 53-bit significand (exact: frexp normalises
  // subnormals too), so |x| = m·2^(exponent-53).
  auto m = static_cast<unsigned long>(std::ldexp(fraction, 53));
  ExactRational q{ExactInt(m)};
  int k = exponent - 53;
  if (k >= 0) {
    mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), unsigned(k));
  } else {
    mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), unsigned(-k));
  }
  if (x < 0) q = -q;
  return q;
}

PyResult int_from_float(double x) {
  if (!std::isfinite(x)) return error_integer_beyond_64_bits();
  if (std::fabs(x) < 9.2e18) return Value::from_i64(int64_t(x));
  // An integral double this large is exact in GMP's conversion.
  ExactInt n;
  mpz_set_d(n.get_mpz_t(), x);
  return value_from_int(n);
}

}  // namespace qo
