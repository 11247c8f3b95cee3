// Arbitrary-precision floats: the Mpf value, the thread's working precision
// and constants cache, and the conversions between script values and MPFR
// numbers.
//
// Every rounding here is to nearest with ties to even. A number keeps the
// precision it was made at; only mpf_result rounds it to the working
// precision, so an Mpf handed to another operation is never rounded twice
// before it is used. Nothing here keeps state beyond the thread's
// precision and its cache slot.
#include "qo/runtime/mpf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/decimal_text.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constinit thread_local uint64_t working_precision = mpf_double_bits;

// The precision at which mpf_from_value makes numbers: never below 64 bits,
// so every Int is exact.
uint64_t conversion_precision() { return std::max<uint64_t>(64, working_precision); }

void set_exact_integer(mpfr_ptr out, const ExactInt& n) { mpfr_set_z(out, n.get_mpz_t(), MPFR_RNDN); }

}  // namespace

// ---------------------------------------------------------------------------
// The value

Value value_from_mpf(MpfNum x) { return Value::adopt(Kind::Mpf, new MpfData(std::move(x))); }

// ---------------------------------------------------------------------------
// The working precision

uint64_t mpf_precision() { return working_precision; }

void mpf_precision_restore(uint64_t bits) { working_precision = bits; }

Result<uint64_t> mpf_set_dps(const Value& dps) {
  auto digits = value_to_float(dps);
  if (!digits) return Fail(digits.error());
  // (digits + 1) × log2(10), halves away from zero (std::round), then
  // saturated into an unsigned count: below 0 and NaN give 0, which means 1.
  double bits = std::round((std::trunc(*digits) + 1.0) * 3.3219280948873626);
  uint64_t precision = 0;
  if (bits >= 18446744073709551616.0) {
    precision = std::numeric_limits<uint64_t>::max();
  } else if (bits > 0.0) {
    precision = uint64_t(bits);
  }
  if (precision == 0) precision = 1;
  // A saturated count would make MPFR abort at the next number it makes;
  // the precision is refused here, where the caller can still be told.
  if (precision > mpf_max_precision_bits) return error_value("mpf precision beyond 4194304 bits");
  uint64_t previous = working_precision;
  working_precision = precision;
  return previous;
}

// ---------------------------------------------------------------------------
// The constants cache

namespace mpf_detail {

ConstsSlot::~ConstsSlot() {
  if (created) mpfr_free_cache();
}

ConstsSlot& consts_slot() {
  thread_local ConstsSlot slot;
  return slot;
}

void consts_conflict() {
  std::fprintf(stderr, "internal error: the mpmath constants are already in use on this thread\n");
  std::abort();
}

}  // namespace mpf_detail

// ---------------------------------------------------------------------------
// Conversions

MpfNum mpf_round_to_prec(const MpfNum& x, uint64_t p) {
  if (p == 0 || p >= x.precision() || !mpfr_number_p(x.get()) || mpfr_zero_p(x.get())) return x;
  MpfNum out(p);
  mpfr_set(out.get(), x.get(), MPFR_RNDN);
  return out;
}

Value mpf_result(mpfr_srcptr x) {
  if (working_precision <= mpf_double_bits) return Value::from_f64(mpf_to_f64(x));
  // mpf_round_to_prec, made straight into the new value's own number.
  const auto own = uint64_t(mpfr_get_prec(x));
  const bool rounds = working_precision < own && mpfr_regular_p(x);
  auto* data = new MpfData(rounds ? working_precision : own);
  mpfr_set(data->x.get(), x, MPFR_RNDN);
  return Value::adopt(Kind::Mpf, data);
}

Value mpf_result(MpfNum&& x) {
  const bool rounds = working_precision < x.precision() && mpfr_regular_p(x.get());
  if (working_precision <= mpf_double_bits || rounds) return mpf_result(x.get());
  return Value::adopt(Kind::Mpf, new MpfData(std::move(x)));
}

std::optional<MpfNum> mpf_from_value(const Value& v) {
  uint64_t p = conversion_precision();
  MpfNum out(p);
  switch (v.kind()) {
    case Kind::Bool: mpfr_set_ui(out.get(), v.as_bool() ? 1 : 0, MPFR_RNDN); return out;
    case Kind::Int: mpfr_set_si(out.get(), long(v.as_i64()), MPFR_RNDN); return out;
    // The exact integer rounded once, as reading its decimal text would.
    case Kind::BigInt: set_exact_integer(out.get(), v.big()); return out;
    case Kind::Float:
      // 0.0 + x turns a negative zero into +0 and leaves every other value.
      mpfr_set_d(out.get(), v.as_f64() + 0.0, MPFR_RNDN);
      return out;
    case Kind::Fraction: {
      // Numerator and denominator are each rounded at p bits, then divided:
      // three roundings, as the decimal texts of both would give.
      MpfNum denominator(p);
      set_exact_integer(out.get(), v.fraction().get_num());
      set_exact_integer(denominator.get(), v.fraction().get_den());
      mpfr_div(out.get(), out.get(), denominator.get(), MPFR_RNDN);
      return out;
    }
    case Kind::Mpf: return value_mpf(v);
    default: return std::nullopt;
  }
}

std::optional<MpfOperand> mpf_operand(const Value& v) {
  if (v.is(Kind::Mpf)) return MpfOperand{std::nullopt, value_mpf(v).get()};
  std::optional<MpfNum> converted = mpf_from_value(v);
  if (!converted) return std::nullopt;
  return MpfOperand{std::move(converted), nullptr};
}

MpfNum mpf_parse_decimal(std::string_view text, uint64_t p) {
  MpfNum out(p);
  // MPFR's reader takes more than decimal text (hexadecimal forms, "@inf@",
  // "nan(...)"), none of which is a number to this runtime.
  if (!scan_decimal(text, DecimalDialect::Mpf)) {
    mpfr_set_nan(out.get());
    return out;
  }
  std::string terminated(text);
  with_consts([&] { mpfr_strtofr(out.get(), terminated.c_str(), nullptr, 10, MPFR_RNDN); });
  return out;
}

PyResult mpf_construct(const Value& x) {
  MpfOverflowWatch watch;
  std::optional<MpfNum> number;
  if (x.is(Kind::Str)) {
    number = mpf_parse_decimal(text_trim(x.text()), working_precision);
    if (mpfr_nan_p(number->get())) return error_value("cannot create mpf from " + value_repr(x));
  } else {
    number = mpf_from_value(x);
    if (!number) return error_type("cannot create mpf from this value");
  }
  Value result = mpf_result(*number);
  if (watch.overflowed()) return error_overflow();
  return result;
}

namespace {

// The nearest double of a regular x whose exponent e keeps it a normal
// double, without MPFR's general conversion: the top word converted once,
// with a sticky bit when it reads as a tie (its eleven bits below a
// double's last are 10…0) and a word below is not zero, which makes it
// what it is, above the tie. The scaling by 2^(e − 64) is exact.
double nearest_double(mpfr_srcptr x, mpfr_exp_t e) {
  const auto* digits = static_cast<const uint64_t*>(mpfr_custom_get_significand(const_cast<mpfr_ptr>(x)));
  const auto count = size_t((mpfr_get_prec(x) + 63) / 64);
  uint64_t top = digits[count - 1];
  constexpr uint64_t below_double = (uint64_t(1) << 11) - 1;
  if ((top & below_double) == uint64_t(1) << 10) {
    for (size_t i = 0; i + 1 < count && (top & 1) == 0; ++i) top |= digits[i] != 0 ? 1 : 0;
  }
  const double magnitude = std::ldexp(double(top), int(e) - 64);
  return mpfr_signbit(x) ? -magnitude : magnitude;
}

}  // namespace

double mpf_to_f64(mpfr_srcptr x) {
  if (mpfr_nan_p(x)) return std::numeric_limits<double>::quiet_NaN();
  if (mpfr_zero_p(x)) return 0.0;
  // Where doubles have all 53 bits, one correct rounding is the same as
  // the two below.
  const mpfr_exp_t e = mpfr_get_exp(x);
  if (mpfr_regular_p(x) && e > -1020 && e < 1024) return nearest_double(x, e);
  // Two roundings, as a double's scaling makes them: first to 53 bits, then
  // (only in the subnormal range) to the bits a double has there. The
  // flags are kept, so that a number beyond the double range, which simply
  // becomes an infinity, is not taken for an overflow of its own.
  mpfr_flags_t flags = mpfr_flags_save();
  MPFR_DECL_INIT(rounded, 53);
  mpfr_set(rounded, x, MPFR_RNDN);
  double d = mpfr_get_d(rounded, MPFR_RNDN);
  mpfr_flags_restore(flags, MPFR_FLAGS_ALL);
  return d;
}

}  // namespace qo
