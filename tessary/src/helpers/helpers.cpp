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
  PROC_TRY(finite, qo::math_call("isfinite", entry.second));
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
  PROC_TRY(top, proc_int(numerator));
  PROC_TRY(bottom, proc_int(denominator));
  qo::ExactRational q(*qo::value_to_int(top), *qo::value_to_int(bottom));
  q.canonicalize();
  return qo::value_from_rational(std::move(q));
}

qo::PyResult proc_exact_gap(const qo::Value& value, const qo::Value& target) {
  PROC_TRY(difference, qo::value_sub(value, target));
  PROC_TRY(size, proc_abs(difference));
  PROC_TRY(target_size, proc_abs(target));
  PROC_TRY(scale, proc_max({qo::value_int(1), target_size}));
  return qo::value_truediv(size, scale);
}

qo::PyResult proc_parts_gap(const qo::Value& numerator, const qo::Value& denominator, const qo::Value& exact) {
  PROC_TRY(parts, proc_fraction_of(numerator, denominator));
  return proc_exact_gap(parts, exact);
}

qo::PyResult proc_scaled_gap(const qo::Value& gap, std::initializer_list<qo::Value> sizes) {
  PROC_TRY(numerator, proc_abs(gap));
  std::vector<qo::Value> scale_terms{qo::value_float(1.0)};
  for (const qo::Value& s : sizes) {
    PROC_TRY(size, proc_abs(s));
    scale_terms.push_back(std::move(size));
  }
  PROC_TRY(scale, proc_max(std::span<const qo::Value>(scale_terms)));
  return qo::value_truediv(numerator, scale);
}

// The parts are rounded as the value is: past the range of doubles they
// become infinite instead of failing, so such an answer reaches its check,
// which cannot confirm it, rather than ending as a defect of the engine.
qo::PyResult proc_exact_value_parts(qo::Value v) {
  PROC_TRY(value, proc_float(v));
  if (!v.is(qo::Kind::Fraction)) return qo::value_dict({{qo::value_from_str("value"), std::move(value)}});
  qo::Value numerator = qo::value_float(qo::exact_int_to_f64(v.fraction().get_num()));
  qo::Value denominator = qo::value_float(qo::exact_int_to_f64(v.fraction().get_den()));
  return qo::value_dict({{qo::value_from_str("value"), std::move(value)},
                         {qo::value_from_str("numerator"), std::move(numerator)},
                         {qo::value_from_str("denominator"), std::move(denominator)}});
}

qo::Value proc_str(std::string_view text) { return qo::value_from_str(text); }

bool proc_is_zero(const qo::Value& v) { return qo::value_eq(v, qo::value_int(0)); }

qo::PyResult proc_subscript(const qo::Value& dict, std::string_view key) {
  return qo::value_getitem(dict, qo::value_from_str(key));
}

qo::PyResult proc_get(const qo::Value& dict, std::string_view key) {
  qo::Value name = qo::value_from_str(key);
  PROC_TRY(present, qo::value_contains(dict, name));
  if (!present) return qo::value_none();
  return qo::value_getitem(dict, name);
}

qo::PyResult proc_abs(const qo::Value& v) {
  switch (v.kind()) {
    case qo::Kind::Bool: return qo::value_int(v.as_bool() ? 1 : 0);
    case qo::Kind::Int: return v.as_i64() < 0 ? qo::value_neg(v) : qo::PyResult(v);
    case qo::Kind::BigInt: return sgn(v.big()) < 0 ? qo::value_neg(v) : qo::PyResult(v);
    case qo::Kind::Fraction: return sgn(v.fraction()) < 0 ? qo::value_neg(v) : qo::PyResult(v);
    case qo::Kind::Float: return qo::value_float(std::fabs(v.as_f64()));
    case qo::Kind::Complex: return qo::value_float(std::hypot(v.re(), v.im()));
    default: return qo::error_type("bad operand type for abs(): '" + std::string(qo::value_type_name(v)) + "'");
  }
}

qo::PyResult proc_float(const qo::Value& v) {
  auto x = qo::value_to_float(v);
  if (!x) return std::unexpected(x.error());
  return qo::value_float(*x);
}

qo::PyResult proc_int(const qo::Value& v) {
  switch (v.kind()) {
    case qo::Kind::Bool: return qo::value_int(v.as_bool() ? 1 : 0);
    case qo::Kind::Int:
    case qo::Kind::BigInt: return v;
    case qo::Kind::Fraction: {
      qo::ExactInt truncated;
      mpz_tdiv_q(truncated.get_mpz_t(), v.fraction().get_num_mpz_t(), v.fraction().get_den_mpz_t());
      return qo::value_from_int(truncated);
    }
    case qo::Kind::Float: {
      double x = v.as_f64();
      if (std::isnan(x)) return qo::error_value("cannot convert float NaN to integer");
      if (std::isinf(x)) return qo::error_overflow();
      return qo::int_from_float(std::trunc(x));
    }
    default:
      return qo::error_type("int() argument must be a string, a bytes-like object or a real number, not '" +
                            std::string(qo::value_type_name(v)) + "'");
  }
}

qo::PyResult proc_max(std::initializer_list<qo::Value> values) {
  return proc_max(std::span<const qo::Value>(values.begin(), values.size()));
}

qo::PyResult proc_max(std::span<const qo::Value> values) {
  if (values.empty()) return qo::error_value("max() arg is an empty sequence");
  qo::Value largest = values.front();
  for (const qo::Value& v : values) {
    PROC_TRY(greater, qo::value_lt(largest, v));
    if (greater) largest = v;
  }
  return largest;
}

qo::PyResult proc_sum(std::span<const qo::Value> values) {
  qo::Value sum = qo::value_int(0);
  for (const qo::Value& v : values) {
    PROC_TRY(next, qo::value_add(sum, v));
    sum = std::move(next);
  }
  return sum;
}

// Insertion sort: the lists the procedures sort hold a handful of items,
// and an item moves left only past items it is strictly below, which keeps
// the sort stable.
qo::PyResult proc_sorted(std::vector<qo::Value> values) {
  std::vector<qo::Value> out;
  out.reserve(values.size());
  for (qo::Value& v : values) {
    size_t at = out.size();
    while (at > 0) {
      PROC_TRY(below, qo::value_lt(v, out[at - 1]));
      if (!below) break;
      --at;
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::move(v));
  }
  return qo::value_list(std::move(out));
}

// Script values are not shared between threads, so each thread builds its
// own list once.
const qo::Value& proc_angle_units_init() {
  thread_local const qo::Value units = qo::value_list({proc_str("degrees"), proc_str("radians")});
  return units;
}

qo::PyResult proc_numerator(const qo::Value& v) {
  if (v.is(qo::Kind::Fraction)) return qo::value_from_int(v.fraction().get_num());
  if (qo::value_is_integer(v)) return proc_int(v);
  return qo::error_other("'" + std::string(qo::value_type_name(v)) + "' object has no attribute 'numerator'");
}

qo::PyResult proc_denominator(const qo::Value& v) {
  if (v.is(qo::Kind::Fraction)) return qo::value_from_int(v.fraction().get_den());
  if (qo::value_is_integer(v)) return qo::value_int(1);
  return qo::error_other("'" + std::string(qo::value_type_name(v)) + "' object has no attribute 'denominator'");
}

qo::PyResult proc_fsum(const std::vector<qo::Value>& values) {
  qo::ExactRational sum(0);
  bool nan = false;
  bool plus_inf = false;
  bool minus_inf = false;
  for (const qo::Value& v : values) {
    PROC_TRY(x, qo::value_to_float(v));
    nan = nan || std::isnan(x);
    plus_inf = plus_inf || x == HUGE_VAL;
    minus_inf = minus_inf || x == -HUGE_VAL;
    if (!std::isfinite(x)) continue;
    PROC_TRY(exact, qo::float_to_rational(x));
    sum += exact;
  }
  if (nan) return qo::value_float(std::nan(""));
  if (plus_inf && minus_inf) return qo::error_value("-inf + inf in fsum");
  if (plus_inf || minus_inf) return qo::value_float(plus_inf ? HUGE_VAL : -HUGE_VAL);
  double rounded = qo::fraction_to_f64(sum);
  if (std::isinf(rounded)) return qo::error_overflow();
  return qo::value_float(rounded);
}

}  // namespace tessary
