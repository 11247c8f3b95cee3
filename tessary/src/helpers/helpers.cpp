// The helpers shared by the compiled procedures of every topic.
//
// They compute on script values with the runtime's operators, so they count
// work steps like the procedures that call them, and they never hold on to
// anything after they return.
#include "helpers/helpers.h"

#include <cmath>
#include <string>
#include <vector>

#include "qo/base/num.h"
#include "qo/runtime/builtins.h"
#include "qo/runtime/math_module.h"

namespace tessary {

namespace {

// A Bool is a number to the runtime but never a number input.
bool is_real_number(const qo::Value& v) {
  return v.is(qo::Kind::Int) || v.is(qo::Kind::BigInt) || v.is(qo::Kind::Float);
}

// Whether one named value may enter a computation: the refusal names it.
// The runtime's own isfinite decides, so its errors pass through.
qo::Result<void> finite_number(const qo::DictEntry& entry) {
  auto refused = [&] { return qo::error_value(qo::value_str(entry.first) + " must be a finite number"); };
  if (!is_real_number(entry.second)) return refused();
  PROC_TRY(finite, qo::math_apply(qo::MathFn::Isfinite, entry.second));
  if (!finite.as_bool()) return refused();
  return {};
}

qo::Result<std::pair<double, double>> complex_operand(const qo::Value& v) {
  auto parts = qo::value_to_complex(v);
  if (!parts) return std::unexpected(qo::error_type("unsupported operand for complex").error());
  return *parts;
}

// The exact value of a decimal digit string scaled by a power of ten.
qo::ExactRational decimal_rational(const std::string& digits, long scale) {
  qo::ExactInt ten_power;
  mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  qo::ExactInt numerator(digits, 10);
  if (scale >= 0) return qo::ExactRational(numerator * ten_power);
  qo::ExactRational q(numerator, ten_power);
  q.canonicalize();
  return q;
}

enum class Scale { FirstOnly, Both };

// |a − b| / max(1.0, |a|, |b|), or / max(1.0, |a|). The moduli are those of
// complex numbers, so a real operand gives its absolute value. The max keeps
// an earlier term unless a later one is strictly greater, as the runtime's
// max does: a NaN modulus never wins, while a NaN difference still makes the
// quotient NaN.
qo::PyResult relative_difference(const qo::Value& a, const qo::Value& b, Scale scale) {
  PROC_TRY(za, complex_operand(a));
  PROC_TRY(zb, complex_operand(b));
  PROC_TRY(d, qo::value_sub(qo::value_complex(za.first, za.second), qo::value_complex(zb.first, zb.second)));
  qo::Value n = qo::value_float(std::hypot(d.re(), d.im()));
  qo::Value m = qo::value_float(1.0);
  std::vector<std::pair<double, double>> terms{za};
  if (scale == Scale::Both) terms.push_back(zb);
  for (const auto& [re, im] : terms) {
    qo::Value modulus = qo::value_float(std::hypot(re, im));
    PROC_TRY(greater, qo::value_lt(m, modulus));
    if (greater) m = std::move(modulus);
  }
  return qo::value_truediv(n, m);
}

}  // namespace

qo::PyResult proc_number_input(qo::Value named) {
  if (!named.is(qo::Kind::Dict))
    return qo::error_type("'" + std::string(qo::value_type_name(named)) + "' object has no attribute 'items'");
  qo::SharedBorrow reading(named.dict().borrow);
  for (const qo::DictEntry& entry : named.dict().entries) PROC_CHECK(finite_number(entry));
  return qo::value_none();
}

qo::PyResult proc_exact_fraction(qo::Value x) {
  auto f = qo::value_to_float(x);
  if (!f) return std::unexpected(f.error());
  if (!std::isfinite(*f)) return qo::error_value("Invalid literal for Fraction: " + qo::str_repr(qo::float_repr(*f)));
  if (*f == 0) return qo::value_from_rational(qo::ExactRational(0));
  // The shortest digits are exactly the digits of repr(f), so this is the
  // value that text denotes, not the binary value of the double.
  qo::ShortestDigits shortest = qo::shortest_digits(*f);
  long scale = long(shortest.exponent) - long(shortest.digits.size()) + 1;
  qo::ExactRational q = decimal_rational(shortest.digits, scale);
  if (*f < 0) q = -q;
  return qo::value_from_rational(std::move(q));
}

qo::PyResult proc_relative_residual(qo::Value a, qo::Value b) { return relative_difference(a, b, Scale::Both); }

qo::PyResult proc_relative_gap(qo::Value value, qo::Value target) {
  return relative_difference(target, value, Scale::FirstOnly);
}

qo::PyResult proc_fraction_of(const qo::Value& numerator, const qo::Value& denominator) {
  PROC_TRY(top, qo::builtin_int(numerator));
  PROC_TRY(bottom, qo::builtin_int(denominator));
  qo::ExactRational q(*qo::value_to_int(top), *qo::value_to_int(bottom));
  q.canonicalize();
  return qo::value_from_rational(std::move(q));
}

qo::PyResult proc_exact_gap(const qo::Value& value, const qo::Value& target) {
  PROC_TRY(difference, qo::value_sub(value, target));
  PROC_TRY(size, qo::builtin_abs(difference));
  PROC_TRY(target_size, qo::builtin_abs(target));
  PROC_TRY(scale, qo::builtin_max({qo::value_int(1), target_size}));
  return qo::value_truediv(size, scale);
}

qo::PyResult proc_parts_gap(const qo::Value& numerator, const qo::Value& denominator, const qo::Value& exact) {
  PROC_TRY(parts, proc_fraction_of(numerator, denominator));
  return proc_exact_gap(parts, exact);
}

qo::PyResult proc_scaled_gap(const qo::Value& gap, std::initializer_list<qo::Value> sizes) {
  PROC_TRY(numerator, qo::builtin_abs(gap));
  std::vector<qo::Value> scale_terms{qo::value_float(1.0)};
  for (const qo::Value& s : sizes) {
    PROC_TRY(size, qo::builtin_abs(s));
    scale_terms.push_back(std::move(size));
  }
  PROC_TRY(scale, qo::builtin_max({qo::value_list(scale_terms)}));
  return qo::value_truediv(numerator, scale);
}

qo::PyResult proc_exact_binary(const qo::Value& x) {
  if (!x.is(qo::Kind::Float)) return x;
  PROC_TRY(exact, qo::float_to_rational(x.as_f64()));
  return qo::value_from_rational(std::move(exact));
}

std::string proc_too_large(std::string_view symbol) {
  return "with these inputs, " + std::string(symbol) +
         " comes out larger than the largest number this program can represent (about 1e308)";
}

std::string proc_too_small(std::string_view symbol) {
  return "with these inputs, " + std::string(symbol) +
         " comes out smaller than the smallest number this program can represent (about 1e-308): it is effectively "
         "zero";
}

qo::PyResult proc_refuse_underflow(const qo::Value& rounded, const qo::Value& exact, std::string_view symbol) {
  if (proc_is_zero(exact)) return qo::value_none();
  PROC_TRY(size, qo::builtin_abs(rounded));
  PROC_TRY(lost, qo::value_lt(size, qo::value_float(2.2250738585072014e-308)));
  if (lost) return qo::error_value(proc_too_small(symbol));
  return qo::value_none();
}

qo::PyResult proc_round_exact(const qo::Value& exact, std::string_view symbol) {
  qo::PyResult converted = qo::builtin_float(exact);
  if (!converted && converted.error().kind == qo::ErrorKind::Overflow) return qo::error_value(proc_too_large(symbol));
  PROC_TRY(rounded, std::move(converted));
  PROC_CHECK(proc_refuse_underflow(rounded, exact, symbol));
  return rounded;
}

qo::PyResult proc_product_over(const qo::Value& p, const qo::Value& q, const qo::Value& d) {
  PROC_TRY(product, qo::value_mul(p, q));
  if (proc_is_finite(product)) return qo::value_truediv(product, d);
  PROC_TRY(quotient, qo::value_truediv(p, d));
  return qo::value_mul(quotient, q);
}

qo::PyResult proc_whole_output(const qo::Value& n) {
  // Compared as integers: an Int meets a Float in double precision, where
  // 2^53 + 1 would equal 2^53.
  PROC_TRY(size, qo::builtin_abs(n));
  PROC_TRY(exact, qo::value_le(size, qo::value_int(int64_t{1} << 53)));
  if (exact) return qo::builtin_float(n);
  return n;
}

// The three parts are doubles alike, each the nearest to its exact number:
// a numerator or denominator past 2^53 is rounded as the value is, and the
// check measures that rounding against the exact value. Past the range of
// doubles a part becomes infinite rather than failing, so the result
// wrapper refuses the value as too large.
qo::PyResult proc_exact_value_parts(qo::Value v) {
  PROC_TRY(value, qo::builtin_float(v));
  if (!v.is(qo::Kind::Fraction)) return qo::value_dict({{qo::value_from_str("value"), std::move(value)}});
  qo::Value numerator = qo::value_float(qo::exact_int_to_f64(v.fraction().get_num()));
  qo::Value denominator = qo::value_float(qo::exact_int_to_f64(v.fraction().get_den()));
  return qo::value_dict({{qo::value_from_str("value"), std::move(value)},
                         {qo::value_from_str("numerator"), std::move(numerator)},
                         {qo::value_from_str("denominator"), std::move(denominator)}});
}

qo::Value proc_str(std::string_view text) { return qo::value_from_str(text); }

bool proc_is_zero(const qo::Value& v) { return qo::value_eq(v, qo::value_int(0)); }

bool proc_is_finite(const qo::Value& v) { return !v.is(qo::Kind::Float) || std::isfinite(v.as_f64()); }

qo::PyResult proc_subscript(const qo::Value& dict, std::string_view key) { return qo::value_getitem_text(dict, key); }

// Script values are not shared between threads, so each thread builds its
// own list once.
const qo::Value& proc_angle_units_init() {
  thread_local const qo::Value units = qo::value_list({proc_str("degrees"), proc_str("radians")});
  return units;
}

qo::PyResult proc_numerator(const qo::Value& v) {
  if (v.is(qo::Kind::Fraction)) return qo::value_from_int(v.fraction().get_num());
  if (qo::value_is_integer(v)) return qo::builtin_int(v);
  return qo::error_other("'" + std::string(qo::value_type_name(v)) + "' object has no attribute 'numerator'");
}

qo::PyResult proc_denominator(const qo::Value& v) {
  if (v.is(qo::Kind::Fraction)) return qo::value_from_int(v.fraction().get_den());
  if (qo::value_is_integer(v)) return qo::value_int(1);
  return qo::error_other("'" + std::string(qo::value_type_name(v)) + "' object has no attribute 'denominator'");
}

}  // namespace tessary
