// Rationals written as text in the pack ("3", "-1/2", "0.25"), as the
// dimensions of its kinds are, reduced to lowest terms with both parts in
// 64 bits; a text that is none of these, or whose reduced parts do not
// fit, reads as nothing.
#include <limits>
#include <numeric>
#include <string>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/pack/pack.h"

namespace qo {

namespace {

unsigned __int128 magnitude(__int128 x) { return x < 0 ? -static_cast<unsigned __int128>(x) : x; }

unsigned __int128 gcd_u128(unsigned __int128 a, unsigned __int128 b) {
  while (b != 0) {
    unsigned __int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

bool fits_i64(__int128 x) {
  return x >= std::numeric_limits<int64_t>::min() && x <= std::numeric_limits<int64_t>::max();
}

// Whether the magnitude of `x` is below 2^62: its gcd with another such
// value and their quotients by it fit in 64 bits with either sign.
bool fits_half_i64(__int128 x) { return x > -(__int128{1} << 62) && x < (__int128{1} << 62); }

}  // namespace

std::optional<Rational64> rational_reduce(__int128 p, __int128 q) {
  if (q == 0) return std::nullopt;
  // The exponents of a unit's dimension are small: they are reduced in 64
  // bits, which the unit reader does for every unit a question writes, to
  // the same parts the 128-bit reduction below gives.
  if (fits_half_i64(p) && fits_half_i64(q)) {
    int64_t num = static_cast<int64_t>(p);
    int64_t den = static_cast<int64_t>(q);
    const int64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    return den < 0 ? Rational64{-num, -den} : Rational64{num, den};
  }
  // Reduce in 128 bits so that neither the division nor the sign flip can
  // overflow (INT64_MIN / -1 is the case that 64 bits cannot hold).
  auto g = static_cast<__int128>(gcd_u128(magnitude(p), magnitude(q)));
  p /= g;
  q /= g;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  if (!fits_i64(p) || !fits_i64(q)) return std::nullopt;
  return Rational64{static_cast<int64_t>(p), static_cast<int64_t>(q)};
}

namespace {

std::optional<Rational64> parse_ratio(std::string_view text, size_t slash) {
  int64_t p = 0;
  int64_t q = 0;
  if (!parse_i64_text(text_trim(text.substr(0, slash)), p, true)) return std::nullopt;
  if (!parse_i64_text(text_trim(text.substr(slash + 1)), q, true)) return std::nullopt;
  return rational_reduce(p, q);
}

std::optional<Rational64> parse_decimal_ratio(std::string_view text, size_t point) {
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = text.substr(point + 1);
  bool negative = !whole.empty() && whole.front() == '-';
  while (!whole.empty() && (whole.front() == '+' || whole.front() == '-')) whole.remove_prefix(1);
  std::string digits = std::string(whole) + std::string(fraction);
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  int64_t numerator = 0;
  if (!parse_i64_text(digits, numerator)) return std::nullopt;
  int64_t denominator = 1;
  for (size_t i = 0; i < fraction.size(); ++i) {
    if (__builtin_mul_overflow(denominator, int64_t{10}, &denominator)) return std::nullopt;
  }
  return rational_reduce(negative ? -static_cast<__int128>(numerator) : numerator, denominator);
}

}  // namespace

std::optional<Rational64> parse_rational(std::string_view text) {
  text = text_trim(text);
  if (size_t slash = text.find('/'); slash != std::string_view::npos) return parse_ratio(text, slash);
  if (size_t point = text.find('.'); point != std::string_view::npos) return parse_decimal_ratio(text, point);
  int64_t n = 0;
  if (!parse_i64_text(text, n, true)) return std::nullopt;
  return Rational64{n, 1};
}

}  // namespace qo
