// Floor division and modulo of script values.
//
// Both operators share one dispatch (64-bit integers, exact integers, exact
// fractions, a fraction met by a float, doubles) and differ only in which
// half of the floor division they keep.
#include "qo/runtime/divmod.h"

#include <cmath>

namespace qo {

namespace {

enum class Half : uint8_t { Quotient, Remainder };

std::string_view half_op_text(Half half) { return half == Half::Quotient ? "//" : "%"; }

PyResult small_int_floor(Half half, int64_t x, int64_t y) {
  // This check comes before any division because integer division by zero is undefined behaviour
  // in C++.
  if (y == 0) return error_zero_division();
  // The one quotient that does not fit: -2^63 // -1 is 2^63, remainder 0.
  if (x == INT64_MIN && y == -1) {
    // The remainder is answered here too, since x % y is undefined for this pair just as x / y is.
    if (half == Half::Remainder) return Value::from_i64(0);
    // Negation happens in ExactInt because 2^63 is one more than int64_t can hold.
    return value_from_int(-ExactInt(static_cast<long>(x)));
  }
  int64_t q = x / y;
  int64_t r = x % y;
  // C++ division truncates toward zero, so an inexact result whose remainder differs in sign from
  // y is one step too high. For -7 and 2, q = -3 and r = -1 become -4 and 1.
  if (r != 0 && ((r < 0) != (y < 0))) {
    --q;
    r += y;
  }
  return Value::from_i64(half == Half::Quotient ? q : r);
}

PyResult exact_int_floor(Half half, const ExactInt& x, const ExactInt& y) {
  if (sgn(y) == 0) return error_zero_division();
  ExactInt out;
  if (half == Half::Quotient) {
    // GMP's fdiv functions round toward negative infinity, so no correction step is needed as in
    // small_int_floor.
    mpz_fdiv_q(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  } else {
    mpz_fdiv_r(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
  }
  return value_from_int(out);
}

PyResult rational_floor(Half half, const ExactRational& x, const ExactRational& y) {
  if (sgn(y) == 0) return error_zero_division();
  ExactRational quotient = x / y;
  ExactInt floor;
  mpz_fdiv_q(floor.get_mpz_t(), quotient.get_num_mpz_t(), quotient.get_den_mpz_t());
  if (half == Half::Quotient) return value_from_int(floor);
  // For 7/2 and 2/3 the quotient is 21/4 and its floor 5, leaving 7/2 - 10/3 = 1/6.
  return value_from_rational(x - y * ExactRational(floor));
}

PyResult double_floor(Half half, const Value& a, const Value& b) {
  auto x = value_to_float(a);
  if (!x) return Fail(x.error());
  auto y = value_to_float(b);
  if (!y) return Fail(y.error());
  auto qr = float_divmod(*x, *y);
  if (!qr) return Fail(qr.error());
  return Value::from_f64(half == Half::Quotient ? qr->first : qr->second);
}

PyResult floor_op(Half half, const Value& a, const Value& b) {
  if (auto ints = int_pair(a, b)) return small_int_floor(half, ints->first, ints->second);
  if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && value_is_integer(a) && value_is_integer(b)) {
    // Both operands have just tested as integers, so the conversions are dereferenced unchecked.
    return exact_int_floor(half, *value_to_int(a), *value_to_int(b));
  }
  if (auto rationals = coerce_rational_pair(a, b)) return rational_floor(half, rationals->first, rationals->second);
  if (auto floats = coerce_fraction_float(a, b)) return double_floor(half, floats->first, floats->second);
  if (value_is_integer_or_float(a) && value_is_integer_or_float(b)) return double_floor(half, a, b);
  return error_unsupported_operand(half_op_text(half));
}

}  // namespace

Result<std::pair<double, double>> float_divmod(double x, double y) {
  if (y == 0.0) return error_zero_division();
  double mod = std::fmod(x, y);
  double div = (x - mod) / y;
  if (mod != 0.0) {
    // std::fmod gives the remainder the sign of x. For -7.0 and 2.0, mod = -1 and div = -3 become
    // 1 and -4.
    if ((y < 0) != (mod < 0)) {
      mod += y;
      div -= 1.0;
    }
  } else {
    mod = std::copysign(0.0, y);
  }
  double floordiv = 0.0;
  // A NaN quotient counts as non-zero, so it passes through floor.
  if (div != 0.0) {
    floordiv = std::floor(div);
    // Rounding can leave div just under a whole number, where floor lands one too low; a gap above
    // 0.5 reveals this.
    if (div - floordiv > 0.5) floordiv += 1.0;
  } else {
    // A zero quotient keeps the sign of the true one, so -0.0 // 5.0 is -0.0.
    floordiv = std::copysign(0.0, x / y);
  }
  return std::pair{floordiv, mod};
}

PyResult value_floordiv(const Value& a, const Value& b) { return floor_op(Half::Quotient, a, b); }
PyResult value_mod(const Value& a, const Value& b) { return floor_op(Half::Remainder, a, b); }

}  // namespace qo
