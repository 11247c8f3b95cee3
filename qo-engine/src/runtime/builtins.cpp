// The builtin functions on single values: len, abs, int, float, min and
// max, the identity test, and the number attributes real, imag, numerator
// and denominator.
//
// Integer results pass through value_from_int, so a result that fits 64
// bits is always an Int. min and max compare with the counted `<`; nothing
// else here counts a work step or keeps state.
#include <cmath>

#include "base/decimal_text.h"
#include "qo/base/num.h"
#include "qo/runtime/builtins.h"
#include "runtime/extension.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"
#include "runtime/code_points.h"

namespace qo {

namespace {

// Callers name Data explicitly because a lambda cannot be deduced as a function pointer. With the
// type given, each captureless lambda converts to count.
template <class Data>
PyResult item_count(Data& data, size_t (*count)(Data&)) {
  // The borrow lasts until the return, so the count is read while it is still held.
  SharedBorrow borrow(data.borrow);
  return value_int(int64_t(count(data)));
}

// |z| of a complex number: an infinite part wins over a NaN one, and a
// modulus that overflows from finite parts is an error.
PyResult complex_abs(double re, double im) {
  double r = std::fabs(re);
  double i = std::fabs(im);
  if (std::isinf(r) || std::isinf(i)) return value_float(HUGE_VAL);
  if (std::isnan(r) || std::isnan(i)) return value_float(std::nan(""));
  double coords[] = {r, i};
  double modulus = math_vector_norm(coords, std::fmax(r, i), false);
  // Both parts are finite by this point, so an infinite modulus can only mean overflow. For
  // example, parts of 1.5e308 each give about 2.12e308, above the largest double.
  if (std::isinf(modulus)) return error_overflow();
  return value_float(modulus);
}

// NaN and the infinities have no integer value and must be turned away before the conversion. The
// fraction is then dropped toward zero, so -2.7 gives -2.
PyResult int_of_double(double x) {
  if (std::isnan(x)) return error_value("cannot convert float NaN to integer");
  if (std::isinf(x)) return error_overflow();
  return int_from_float(std::trunc(x));
}

PyResult int_of_text(const std::string& text) {
  std::optional<DecimalParts> parts = scan_decimal(text, DecimalDialect::PythonInt);
  if (!parts) return error_value("invalid literal for int() with base 10: " + str_repr(text));
  std::string digits = without_underscores(parts->whole);
  // The length is tested after the underscores are removed, so they do not count toward the limit,
  // and before the digits are parsed, so over-long text is never converted.
  if (digits.size() > max_int_str_digits) {
    return error_value("Exceeds the limit (" + std::to_string(max_int_str_digits) +
                       " digits) for integer string conversion: value has " + std::to_string(digits.size()) +
                       " digits; use sys.set_int_max_str_digits() to increase the limit");
  }
  ExactInt n(digits, 10);
  // The sign is kept apart from the digits and applied last: "-1_000" is parsed as 1000 and then
  // negated.
  if (parts->negative) n = -n;
  return value_from_int(n);
}

// The division rounds toward zero, not down: -7/2 gives -3, where a floor would give -4.
ExactInt truncated_quotient(const ExactRational& q) {
  ExactInt t;
  mpz_tdiv_q(t.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return t;
}

// |x| keeps the mantissa, exponent and precision; only the sign changes,
// so the result is exact before mpf_result rounds it for the working
// precision.
Value mpf_abs(const Value& x) {
  MpfNum magnitude = value_mpf(x);
  mpfr_abs(magnitude.get(), magnitude.get(), MPFR_RNDN);
  return mpf_result(magnitude);
}

// Any kind that int() reads through a double: the double's truncation.
PyResult int_through_double(const Value& x) {
  auto d = value_to_float(x);
  if (!d) return Fail(d.error());
  return int_of_double(*d);
}

Fail error_no_attribute(std::string_view name) {
  return error_type("object has no attribute '" + std::string(name) + "'");
}

bool is_real_or_complex(const Value& x) { return value_is_integer_or_float(x) || x.is(Kind::Complex); }

}  // namespace

PyResult builtin_len(const Value& x) {
  switch (x.kind()) {
    // Text is measured in code points, not bytes, so a character stored in several bytes counts
    // once.
    case Kind::Str: return value_int(int64_t(code_points(x.text())));
    case Kind::List:
    case Kind::Tuple: return item_count<SeqData>(x.seq(), [](SeqData& d) { return d.items.size(); });
    case Kind::Dict: return item_count<DictData>(x.dict(), [](DictData& d) { return d.entries.size(); });
    case Kind::Set: return item_count<SetData>(x.set(), [](SetData& d) { return d.items.size(); });
    default: return error_type("object has no len()");
  }
}

PyResult builtin_abs(const Value& x) {
  switch (x.kind()) {
    case Kind::Bool: return value_int(x.as_bool() ? 1 : 0);
    case Kind::Int:
      if (x.as_i64() >= 0) return x;
      // The magnitude of INT64_MIN is 9223372036854775808, one more than an int64_t can hold. It
      // is negated as an ExactInt, and this test must stay ahead of the plain negation below,
      // which would overflow.
      if (x.as_i64() == INT64_MIN) return value_from_int(-ExactInt(static_cast<long>(x.as_i64())));
      return value_int(-x.as_i64());
    case Kind::BigInt: return value_from_int(abs(x.big()));
    case Kind::Float: return value_float(std::fabs(x.as_f64()));
    case Kind::Complex: return complex_abs(x.re(), x.im());
    case Kind::Fraction: return value_from_rational(abs(x.fraction()));
    case Kind::Mpf: return mpf_abs(x);
    default: return error_unsupported_operand("abs");
  }
}

PyResult builtin_int(const Value& x) {
  switch (x.kind()) {
    case Kind::Bool: return value_int(x.as_bool() ? 1 : 0);
    case Kind::Int:
    case Kind::BigInt: return x;
    case Kind::Float: return int_of_double(x.as_f64());
    // The quotient is taken exactly instead of through a double, which would lose the low digits
    // of a large result. (2·10^20 + 3)/2 gives 10^20 + 1.
    case Kind::Fraction: return value_from_int(truncated_quotient(x.fraction()));
    case Kind::Str: return int_of_text(x.text());
    case Kind::Mpf: return int_through_double(x);
    default:
      // The kind is tested before the slots are read. An extension without a to_int slot falls
      // through to the same error as other unsupported kinds.
      if (kind_is_extension(x.kind()) && extension_slots(x).to_int) return extension_slots(x).to_int(x);
      return error_unsupported_operand("int");
  }
}

PyResult builtin_float(const Value& x) {
  if (x.is(Kind::Str)) {
    double parsed = 0.0;
    if (!parse_float_text(x.text(), parsed))
      return error_value("could not convert string to float: " + str_repr(x.text()));
    return value_float(parsed);
  }
  auto converted = value_to_float(x);
  if (!converted) return Fail(converted.error());
  return value_float(*converted);
}

// A single argument is taken as the collection to search, while several arguments are themselves
// the candidates. The first failing comparison ends the scan and its error is returned.
PyResult builtin_min_max(std::span<const Value> args, bool is_max) {
  std::vector<Value> collected;
  std::span<const Value> items = args;
  if (args.size() == 1) {
    auto all = value_collect(args[0]);
    if (!all) return Fail(all.error());
    // The collected values must outlive the loop, because items and best point into them until the
    // final return copies the winner.
    collected = std::move(*all);
    items = collected;
  }
  if (items.empty()) return error_value("min() arg is an empty sequence");
  const Value* best = &items[0];
  for (const Value& item : items.subspan(1)) {
    // Swapping the operands lets max use the same `<` as min. The comparison is strict, so the
    // earliest of equal items is kept: both min and max of 1 and 1.0 return the 1.
    auto better = is_max ? value_lt(*best, item) : value_lt(item, *best);
    if (!better) return Fail(better.error());
    if (*better) best = &item;
  }
  return *best;
}

// Values of different kinds are never identical, so True is not 1 even though the two compare
// equal. Among integers, 256 is identical to 256, but 257 is not identical to 257.
bool value_is(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::None: return true;
    case Kind::Bool: return a.as_bool() == b.as_bool();
    // Only the small integers are cached objects.
    case Kind::Int: return a.as_i64() == b.as_i64() && a.as_i64() >= -5 && a.as_i64() <= 256;
    // Here the payloads themselves are compared, not the text or elements they hold.
    case Kind::Str:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: return a.payload() == b.payload();
    default: return false;
  }
}

PyResult attr_real(const Value& x) {
  // A Bool is answered as an Int, so the real part of True is 1 and not True.
  if (x.is(Kind::Bool)) return value_int(x.as_bool() ? 1 : 0);
  if (x.is(Kind::Complex)) return value_float(x.re());
  if (!is_real_or_complex(x)) return error_no_attribute("real");
  return x;
}

PyResult attr_imag(const Value& x) {
  if (x.is(Kind::Complex)) return value_float(x.im());
  // The zero takes the kind of its number: a Float gives 0.0, and the integers that reach the last
  // line give Int 0.
  if (x.is(Kind::Float)) return value_float(0.0);
  if (!is_real_or_complex(x)) return error_no_attribute("imag");
  return value_int(0);
}

PyResult attr_numerator(const Value& x) {
  // The numerator carries the sign, so -3/4 gives -3 here and 4 from attr_denominator.
  if (x.is(Kind::Fraction)) return value_from_int(x.fraction().get_num());
  if (x.is(Kind::Bool)) return value_int(x.as_bool() ? 1 : 0);
  if (!value_is_integer(x)) return error_no_attribute("numerator");
  return x;
}

PyResult attr_denominator(const Value& x) {
  if (x.is(Kind::Fraction)) return value_from_int(x.fraction().get_den());
  if (!value_is_integer(x)) return error_no_attribute("denominator");
  // An integer n counts as the fraction n/1.
  return value_int(1);
}

}  // namespace qo
