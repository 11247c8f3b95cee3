// Fraction values from numbers and from text.
//
// The text reader never does more work than its answer needs: the decimal
// exponent is read with an overflow check and the scale is bounded before
// any power of ten is made, and a digit string whose value is surely beyond
// the integer limit is refused by its length before it is converted. So
// even a hostile text costs time about linear in its length.
#include <algorithm>

#include "base/decimal_text.h"
#include "qo/base/num.h"
#include "qo/runtime/fraction.h"

namespace qo {

namespace {

constexpr int64_t max_decimal_scale = 100000;
// 10^1262612 is the smallest power of ten longer than max_integer_bits.
constexpr int64_t first_power_of_ten_beyond_limit = 1262612;

Fail invalid_literal(std::string_view text) { return error_value("Invalid literal for Fraction: " + str_repr(text)); }

ExactInt power_of_ten(int64_t k) {
  ExactInt p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k));
  return p;
}

// digits · 10^scale (scale ≥ 0) of a string of ASCII digits. The count of
// digits after the leading zeros bounds the value from below, so a value
// surely beyond the integer limit is refused without being read.
Result<ExactInt> decimal_integer(std::string_view digits, int64_t scale) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return ExactInt(0);
  auto significant = int64_t(digits.size() - first);
  if (significant - 1 + scale >= first_power_of_ten_beyond_limit) return error_integer_beyond_64_bits();
  ExactInt n;
  mpz_set_str(n.get_mpz_t(), std::string(digits.substr(first)).c_str(), 10);
  if (scale > 0) n *= power_of_ten(scale);
  if (exact_bit_length(n) > max_integer_bits) return error_integer_beyond_64_bits();
  return n;
}

Result<ExactRational> ratio_literal(const DecimalParts& parts) {
  auto num = decimal_integer(parts.whole, 0);
  if (!num) return Fail(num.error());
  auto den = decimal_integer(parts.denominator, 0);
  if (!den) return Fail(den.error());
  if (sgn(*den) == 0) return error_zero_division();
  ExactRational q(*num, *den);
  q.canonicalize();
  return q;
}

// The exponent less the count of fraction digits, in 128 bits so that
// neither an extreme exponent nor a long fraction can overflow it.
Result<int64_t> decimal_scale(std::string_view exponent_text, bool has_exponent, size_t fraction_digits,
                              std::string_view text) {
  int64_t exponent = 0;
  if (has_exponent && !parse_i64_text(exponent_text, exponent, true)) return invalid_literal(text);
  __int128 k = __int128(exponent) - __int128(fraction_digits);
  if (k < -max_decimal_scale || k > max_decimal_scale) return error_unsupported("a decimal exponent beyond 100000");
  return int64_t(k);
}

Result<ExactRational> decimal_literal(const DecimalParts& parts, std::string_view text) {
  auto k = decimal_scale(parts.exponent, parts.has_exponent, parts.fraction.size(), text);
  if (!k) return Fail(k.error());
  std::string digits = std::string(parts.whole) + std::string(parts.fraction);
  auto n = decimal_integer(digits, std::max<int64_t>(*k, 0));
  if (!n) return Fail(n.error());
  if (*k >= 0) return ExactRational(*n);
  ExactRational q(*n, power_of_ten(-*k));
  q.canonicalize();
  return q;
}

PyResult fraction_of_one(const Value& x) {
  switch (x.kind()) {
    case Kind::Float: {
      auto q = float_to_rational(x.as_f64());
      if (!q) return Fail(q.error());
      return value_from_rational(std::move(*q));
    }
    case Kind::Str: {
      auto q = rat_parse_fraction(x.text());
      if (!q) return Fail(q.error());
      return value_from_rational(std::move(*q));
    }
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Fraction: return value_from_rational(*value_to_rational(x));
    default: return error_type("argument should be a string or a Rational instance");
  }
}

PyResult fraction_of_two(const Value& a, const Value& b) {
  auto num = value_to_rational(a);
  if (!num) return error_unsupported_operand("Fraction");
  auto den = value_to_rational(b);
  if (!den) return error_unsupported_operand("Fraction");
  if (sgn(*den) == 0) return error_zero_division();
  return value_from_rational(*num / *den);
}

}  // namespace

PyResult rat_fraction_new(std::span<const Value> args) {
  if (args.empty()) return error_type("Fraction() missing an argument");
  if (args.size() >= 2) return fraction_of_two(args[0], args[1]);
  return fraction_of_one(args[0]);
}

Result<ExactRational> rat_parse_fraction(std::string_view text) {
  std::optional<DecimalParts> parts = scan_decimal(text, DecimalDialect::Fraction);
  if (!parts) return invalid_literal(text);
  auto q = parts->denominator.empty() ? decimal_literal(*parts, text) : ratio_literal(*parts);
  if (q && parts->negative) *q = -*q;
  return q;
}

}  // namespace qo
