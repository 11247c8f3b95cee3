// The Mpf path of the operators + - * / ** and unary minus, and the
// comparison of real values as arbitrary-precision floats.
//
// An operation with an Mpf operand works at 64 bits above the working
// precision (and never below 117), then rounds once more through
// mpf_result, so a sum or product of numbers at the working precision is
// exact or correctly rounded before the final rounding. Operands are never
// changed; a finite result beyond MPFR's exponent range fails as Overflow.
// Each MPFR call is charged to the work meter first, by the cost it has at
// the operator's precision, and refused with the work limit when the meter
// refuses; at a few million bits one product takes milliseconds.
#include <algorithm>
#include <bit>
#include <string>

#include "qo/runtime/mpf.h"
#include "runtime/mpf_cost.h"

namespace qo {

namespace {

uint64_t operator_precision() { return std::max(mpf_precision(), mpf_double_bits) + 64; }

Fail error_mpf_operand(std::string_view op) { return error_type("unsupported operand type(s) for " + std::string(op)); }

Fail error_negative_mpf_power() { return error_unsupported("a complex power (mpc) of a negative mpf"); }

// y whole and below 10^9 in magnitude: base^|y| at out's precision,
// inverted for a negative y.
Result<void> whole_power(mpfr_srcptr base, mpfr_srcptr y, mpfr_ptr out) {
  bool negative = mpfr_sgn(y) < 0;
  if (negative && mpfr_zero_p(base)) return error_zero_division();
  auto n = static_cast<unsigned long>(std::abs(mpfr_get_si(y, MPFR_RNDN)));
  // A square and a product per bit of n, and the inversion.
  const uint64_t products = 2 * uint64_t(std::bit_width(n)) + 1;
  if (!meter_charge(products * mpf_work_units(MpfWork::Product, mpfr_get_prec(out), 0))) return error_work_limit();
  mpfr_pow_ui(out, base, n, MPFR_RNDN);
  if (negative) mpfr_ui_div(out, 1, out, MPFR_RNDN);
  return {};
}

// A zero base to a power that is not a whole number below 10^9.
Result<void> zero_base_power(mpfr_srcptr y, mpfr_ptr out) {
  bool negative_exponent = mpfr_sgn(y) < 0 && !mpfr_nan_p(y);
  if (negative_exponent) return error_zero_division();
  mpfr_set_zero(out, 1);
  return {};
}

Result<void> mpf_power(mpfr_srcptr base, mpfr_srcptr y, mpfr_ptr out) {
  bool whole = mpfr_integer_p(y) && mpfr_cmpabs_ui(y, 1000000000) < 0;
  if (whole) return whole_power(base, y, out);
  if (mpfr_zero_p(base)) return zero_base_power(y, out);
  if (!mpfr_nan_p(base) && mpfr_sgn(base) < 0) return error_negative_mpf_power();
  if (!mpf_charge(MpfWork::Power, mpfr_get_prec(out), y)) return error_work_limit();
  mpfr_pow(out, base, y, MPFR_RNDN);
  return {};
}

// x op y at out's precision.
Result<void> mpf_apply(mpfr_srcptr x, mpfr_srcptr y, ArithOp op, mpfr_ptr out) {
  const MpfWork work = op == ArithOp::TrueDiv ? MpfWork::Quotient : MpfWork::Product;
  if (op != ArithOp::Pow && !mpf_charge(work, mpfr_get_prec(out), nullptr)) return error_work_limit();
  switch (op) {
    case ArithOp::Add: mpfr_add(out, x, y, MPFR_RNDN); break;
    case ArithOp::Sub: mpfr_sub(out, x, y, MPFR_RNDN); break;
    case ArithOp::Mul: mpfr_mul(out, x, y, MPFR_RNDN); break;
    case ArithOp::TrueDiv:
      if (mpfr_zero_p(y)) return error_zero_division();
      mpfr_div(out, x, y, MPFR_RNDN);
      break;
    case ArithOp::Pow: return mpf_power(x, y, out);
  }
  return {};
}

// The thread's number for results at the operator precision; it keeps
// its storage from one operation to the next.
mpfr_ptr operator_scratch(uint64_t w) {
  thread_local MpfNum scratch(64);
  mpfr_set_prec(scratch.get(), mpfr_prec_t(w));
  return scratch.get();
}

}  // namespace

std::optional<PyResult> value_mpf_binop(const Value& a, const Value& b, ArithOp op) {
  if (!a.is(Kind::Mpf) && !b.is(Kind::Mpf)) return std::nullopt;
  if (a.is(Kind::Complex) || b.is(Kind::Complex)) return std::nullopt;
  std::optional<MpfOperand> x = mpf_operand(a);
  std::optional<MpfOperand> y = mpf_operand(b);
  if (!x || !y) return PyResult(error_mpf_operand(arith_op_text(op)));
  MpfOverflowWatch watch;
  mpfr_ptr r = operator_scratch(operator_precision());
  Result<void> applied = mpf_apply(x->get(), y->get(), op, r);
  if (!applied) return PyResult(Fail(applied.error()));
  Value result = mpf_result(r);
  if (watch.overflowed()) return PyResult(error_overflow());
  return PyResult(std::move(result));
}

Value mpf_neg(const Value& x) {
  MpfNum negated = value_mpf(x);
  mpfr_neg(negated.get(), negated.get(), MPFR_RNDN);
  return mpf_result(negated);
}

PartialOrdering mpf_cmp_values(const Value& a, const Value& b) {
  std::optional<MpfOperand> x = mpf_operand(a);
  if (!x) return PartialOrdering::Unordered;
  std::optional<MpfOperand> y = mpf_operand(b);
  if (!y) return PartialOrdering::Unordered;
  if (mpfr_unordered_p(x->get(), y->get())) return PartialOrdering::Unordered;
  int c = mpfr_cmp(x->get(), y->get());
  if (c < 0) return PartialOrdering::Less;
  return c > 0 ? PartialOrdering::Greater : PartialOrdering::Equal;
}

}  // namespace qo
