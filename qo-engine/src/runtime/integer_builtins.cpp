// The `math` module's integer functions: gcd, lcm, comb, perm, factorial,
// and copysign on floats.
//
// All are exact on the runtime's integers. The combinatorial functions
// estimate the size of their result in doubles before any exact work and
// refuse one beyond 4,194,304 bits, so no call here builds a huge integer
// or runs for long.
#include <bit>
#include <cmath>

#include "qo/runtime/math_module.h"

namespace qo {

namespace {

constexpr int64_t max_count = 200000;

// log2 of the product n · (n − 1) · … · (n − count + 1), summed in order.
double product_bits_estimate(int64_t n, int64_t count) {
  double s = 0.0;
  for (int64_t i = 0; i < count; ++i) s += std::log2(double(n - i));
  return s;
}

bool beyond_size_bound(int64_t n, int64_t count) { return product_bits_estimate(n, count) > double(max_integer_bits); }

// n and k of comb and perm: kinds first, then signs.
Result<std::pair<int64_t, int64_t>> comb_arguments(const Value& n, const Value& k) {
  auto nn = value_to_i64(n);
  if (!nn) return Fail(nn.error());
  auto kk = value_to_i64(k);
  if (!kk) return Fail(kk.error());
  if (*nn < 0) return error_value("n must be a non-negative integer");
  if (*kk < 0) return error_value("k must be a non-negative integer");
  return std::pair{*nn, *kk};
}

// Every C(n, k) with n <= 67 is below 2^64. Such a coefficient is its odd
// part times a power of two; the odd part is odd(n!) / (odd(k!) odd((n-k)!))
// and, being below 2^64, equals that product taken modulo 2^64, where the
// odd divisors have inverses. So three table reads, two multiplications and
// a shift give it, exactly, where the running product needs k divisions.
constexpr int64_t table_comb_limit = 67;

struct FactorialTables {
  uint64_t odd[table_comb_limit + 1];          // odd part of i!, modulo 2^64
  uint64_t odd_inverse[table_comb_limit + 1];  // its inverse modulo 2^64
  int twos[table_comb_limit + 1];              // the exponent of 2 in i!
};

constexpr uint64_t inverse_mod_2_64(uint64_t a) {
  // a·a = 1 modulo 8 for odd a; each Newton step doubles the correct bits.
  uint64_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2 - a * x;
  return x;
}

constexpr FactorialTables factorial_tables = [] {
  FactorialTables t{};
  t.odd[0] = 1;
  for (int64_t i = 1; i <= table_comb_limit; ++i) {
    auto factor = static_cast<uint64_t>(i);
    int twos = std::countr_zero(factor);
    t.odd[i] = t.odd[i - 1] * (factor >> twos);
    t.twos[i] = t.twos[i - 1] + twos;
  }
  for (int64_t i = 0; i <= table_comb_limit; ++i) t.odd_inverse[i] = inverse_mod_2_64(t.odd[i]);
  return t;
}();

Value comb_from_tables(int64_t n, int64_t k) {
  const FactorialTables& t = factorial_tables;
  uint64_t odd = t.odd[n] * t.odd_inverse[k] * t.odd_inverse[n - k];
  uint64_t c = odd << (t.twos[n] - t.twos[k] - t.twos[n - k]);
  if (c <= uint64_t{INT64_MAX}) return value_int(static_cast<int64_t>(c));
  return value_from_int(ExactInt(static_cast<unsigned long>(c)));
}

// C(n, m) while the running coefficient stays at most (2^63 − 1) / (n + 1).
// That bound keeps every product c · g below 2^63, so plain 64-bit
// arithmetic is exact here and spares a 128-bit division per step.
std::optional<int64_t> comb_small(int64_t n, int64_t m) {
  const uint64_t bound = uint64_t(INT64_MAX) / (uint64_t(n) + 1);
  uint64_t c = 1;
  for (int64_t f = 1; f <= m; ++f) {
    c = c * uint64_t(n - f + 1) / uint64_t(f);
    if (c > bound) return std::nullopt;
  }
  return int64_t(c);
}

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a
// literal added to a temporary string.
std::string not_an_integer_message(const Value& arg) {
  std::string message = "'";
  message += value_type_name(arg);
  message += "' object cannot be interpreted as an integer";
  return message;
}

}  // namespace

ExactInt int_range_product(int64_t lo, int64_t hi) {
  if (hi < lo) return 1;
  uint64_t span = uint64_t(hi) - uint64_t(lo);
  // Binary splitting multiplies numbers of similar size.
  if (span > 15) {
    int64_t mid = lo + int64_t(span / 2);
    return int_range_product(lo, mid) * int_range_product(mid + 1, hi);
  }
  ExactInt r(static_cast<long>(lo));
  for (int64_t f = lo + 1; f <= hi; ++f) mpz_mul_si(r.get_mpz_t(), r.get_mpz_t(), long(f));
  return r;
}

PyResult math_gcd2(const Value& a, const Value& b) {
  auto x = value_to_int(a);
  auto y = value_to_int(b);
  if (!x || !y) return error_type("an integer is required");
  ExactInt g;
  mpz_gcd(g.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
  return value_from_int(g);
}

PyResult math_gcd_lcm(std::string_view name, std::span<const Value> args) {
  bool gcd = name == "gcd";
  ExactInt acc(gcd ? 0 : 1);
  for (const Value& arg : args) {
    auto n = value_to_int(arg);
    if (!n) return error_type(not_an_integer_message(arg));
    if (gcd) {
      mpz_gcd(acc.get_mpz_t(), acc.get_mpz_t(), n->get_mpz_t());
    } else {
      mpz_lcm(acc.get_mpz_t(), acc.get_mpz_t(), n->get_mpz_t());
    }
    if (exact_bit_length(acc) > max_integer_bits) return error_integer_beyond_64_bits();
  }
  return value_from_int(acc);
}

PyResult math_comb(const Value& n, const Value& k) {
  auto args = comb_arguments(n, k);
  if (!args) return Fail(args.error());
  auto [nn, kk] = *args;
  if (nn < kk) return value_int(0);
  if (nn <= table_comb_limit) return comb_from_tables(nn, kk);
  int64_t m = std::min(kk, nn - kk);
  if (auto c = comb_small(nn, m)) return value_int(*c);
  if (m > max_count || beyond_size_bound(nn, m)) return error_integer_beyond_64_bits();
  ExactInt c = int_range_product(nn - m + 1, nn);
  mpz_divexact(c.get_mpz_t(), c.get_mpz_t(), int_range_product(2, m).get_mpz_t());
  return value_from_int_checked(c);
}

PyResult math_perm(const Value& n, const Value& k) {
  auto args = comb_arguments(n, k);
  if (!args) return Fail(args.error());
  auto [nn, kk] = *args;
  if (nn < kk) return value_int(0);
  if (kk > max_count) return error_integer_beyond_64_bits();
  if (kk == 0) return value_int(1);
  if (beyond_size_bound(nn, kk)) return error_integer_beyond_64_bits();
  return value_from_int_checked(int_range_product(nn - kk + 1, nn));
}

PyResult math_factorial(const Value& n) {
  if (!n.is(Kind::Int)) return error_type("factorial() only accepts integral values");
  int64_t x = n.as_i64();
  if (x < 0) return error_value("factorial() not defined for negative values");
  if (x > max_count) return error_integer_beyond_64_bits();
  return value_from_int_checked(int_range_product(2, x));
}

PyResult math_copysign(const Value& x, const Value& y) {
  auto fx = value_to_float(x);
  if (!fx) return Fail(fx.error());
  auto fy = value_to_float(y);
  if (!fy) return Fail(fy.error());
  return value_float(std::copysign(*fx, *fy));
}

}  // namespace qo
