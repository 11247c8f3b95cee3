// The Mpf path of the operators + - * / ** and unary minus, and the
// comparison of real values as arbitrary-precision floats.
//
// An operation with an Mpf operand works at 64 bits above the working
// precision (and never below 117), then rounds once more through
// mpf_result, so a sum or product of numbers at the working precision is
// exact or correctly rounded before the final rounding. Operands are never
// changed; a finite result beyond MPFR's exponent range fails as Overflow.
#include <algorithm>
#include <string>

#include "qo/runtime/mpf.h"

namespace qo {

namespace {

uint64_t operator_precision() { return std::max(mpf_precision(), mpf_double_bits) + 64; }

Fail error_mpf_operand(std::string_view op) {
  return error_type("unsupported operand type(s) for " + std::string(op));
}

Fail error_negative_mpf_power() { return error_unsupported("a complex power (mpc) of a negative mpf"); }

// y whole and below 10^9 in magnitude: base^|y| at `w` bits, inverted for
// a negative y.
Result<MpfNum> whole_power(const MpfNum& base, const MpfNum& y, uint64_t w) {
  bool negative = mpfr_sgn(y.get()) < 0;
  if (negative && mpfr_zero_p(base.get())) return error_zero_division();
  auto n = static_cast<unsigned long>(std::abs(mpfr_get_si(y.get(), MPFR_RNDN)));
  MpfNum out(w);
  mpfr_pow_ui(out.get(), base.get(), n, MPFR_RNDN);
  if (negative) mpfr_ui_div(out.get(), 1, out.get(), MPFR_RNDN);
  return out;
}

// A zero base to a power that is not a whole number below 10^9.
Result<MpfNum> zero_base_power(const MpfNum& y, uint64_t w) {
  bool negative_exponent = mpfr_sgn(y.get()) < 0 && !mpfr_nan_p(y.get());
  if (negative_exponent) return error_zero_division();
  return MpfNum(w);
}

Result<MpfNum> mpf_power(const MpfNum& base, const MpfNum& y, uint64_t w) {
  bool whole = mpfr_integer_p(y.get()) && mpfr_cmpabs_ui(y.get(), 1000000000) < 0;
  if (whole) return whole_power(base, y, w);
  if (mpfr_zero_p(base.get())) return zero_base_power(y, w);
  if (!mpfr_nan_p(base.get()) && mpfr_sgn(base.get()) < 0) return error_negative_mpf_power();
  MpfNum out(w);
  mpfr_pow(out.get(), base.get(), y.get(), MPFR_RNDN);
  return out;
}

Result<MpfNum> mpf_apply(const MpfNum& x, const MpfNum& y, std::string_view op) {
  uint64_t w = operator_precision();
  if (op == "**") return mpf_power(x, y, w);
  MpfNum out(w);
  switch (op.front()) {
    case '+': mpfr_add(out.get(), x.get(), y.get(), MPFR_RNDN); break;
    case '-': mpfr_sub(out.get(), x.get(), y.get(), MPFR_RNDN); break;
    case '*': mpfr_mul(out.get(), x.get(), y.get(), MPFR_RNDN); break;
    default:
      if (mpfr_zero_p(y.get())) return error_zero_division();
      mpfr_div(out.get(), x.get(), y.get(), MPFR_RNDN);
      break;
  }
  return out;
}

}  // namespace

std::optional<PyResult> value_mpf_binop(const Value& a, const Value& b, std::string_view op) {
  if (!a.is(Kind::Mpf) && !b.is(Kind::Mpf)) return std::nullopt;
  if (a.is(Kind::Complex) || b.is(Kind::Complex)) return std::nullopt;
  std::optional<MpfNum> x = mpf_from_value(a);
  std::optional<MpfNum> y = mpf_from_value(b);
  if (!x || !y) return PyResult(error_mpf_operand(op));
  MpfOverflowWatch watch;
  Result<MpfNum> r = mpf_apply(*x, *y, op);
  if (!r) return PyResult(Fail(r.error()));
  Value result = mpf_result(*r);
  if (watch.overflowed()) return PyResult(error_overflow());
  return PyResult(std::move(result));
}

Value mpf_neg(const Value& x) {
  MpfNum negated = value_mpf(x);
  mpfr_neg(negated.get(), negated.get(), MPFR_RNDN);
  return mpf_result(negated);
}

PartialOrdering mpf_cmp_values(const Value& a, const Value& b) {
  std::optional<MpfNum> x = mpf_from_value(a);
  if (!x) return PartialOrdering::Unordered;
  std::optional<MpfNum> y = mpf_from_value(b);
  if (!y) return PartialOrdering::Unordered;
  if (mpfr_unordered_p(x->get(), y->get())) return PartialOrdering::Unordered;
  int c = mpfr_cmp(x->get(), y->get());
  if (c < 0) return PartialOrdering::Less;
  return c > 0 ? PartialOrdering::Greater : PartialOrdering::Equal;
}

}  // namespace qo
