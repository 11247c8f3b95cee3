// Arbitrary-precision binary floats: the `Mpf` value, the per-thread
// working precision, the constants cache, and the conversions that every
// use of such numbers shares.
//
// The numbers are MPFR's. This module decides their precisions, the
// rounding (to nearest, ties to even, unless a caller says otherwise), the
// conversions from and to script values and the messages around them; it
// owns the thread's `MpfPrecision` and `MpfConsts` and never shares either
// between threads. At 53 bits or fewer every result is handed back as a
// Float, so Mpf values exist only after a caller has raised the precision.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "qo/runtime/operations.h"

namespace qo {

// One MPFR number, owned. A fresh number is +0. A number moved from keeps
// no digits (so that a move allocates nothing) and may only be destroyed or
// assigned to.
class MpfNum {
 public:
  explicit MpfNum(uint64_t precision_bits) {
    mpfr_init2(x_, mpfr_prec_t(precision_bits));
    mpfr_set_zero(x_, 1);
  }
  MpfNum(const MpfNum& other) {
    mpfr_init2(x_, mpfr_get_prec(other.x_));
    mpfr_set(x_, other.x_, MPFR_RNDN);
  }
  MpfNum(MpfNum&& other) noexcept : x_{other.x_[0]} { other.x_[0]._mpfr_d = nullptr; }
  MpfNum& operator=(const MpfNum& other) {
    if (this == &other) return *this;
    if (moved_from()) {
      mpfr_init2(x_, mpfr_get_prec(other.x_));
    } else {
      mpfr_set_prec(x_, mpfr_get_prec(other.x_));
    }
    mpfr_set(x_, other.x_, MPFR_RNDN);
    return *this;
  }
  MpfNum& operator=(MpfNum&& other) noexcept {
    mpfr_swap(x_, other.x_);
    return *this;
  }
  ~MpfNum() {
    if (!moved_from()) mpfr_clear(x_);
  }

  mpfr_ptr get() { return x_; }
  mpfr_srcptr get() const { return x_; }
  uint64_t precision() const { return uint64_t(mpfr_get_prec(x_)); }

 private:
  bool moved_from() const { return x_[0]._mpfr_d == nullptr; }

  mpfr_t x_;
};

// The payload of an Mpf value: shared and never changed once made.
struct MpfData : Shared {
  explicit MpfData(MpfNum number) : x(std::move(number)) {}
  explicit MpfData(uint64_t precision_bits) : x(precision_bits) {}
  MpfNum x;
};

// The number inside an Mpf value.
inline const MpfNum& value_mpf(const Value& v) {
  assert(v.is(Kind::Mpf));
  return static_cast<const MpfData*>(v.payload())->x;
}
// A new Mpf holding `x` as it is, with its own precision.
Value value_from_mpf(MpfNum x);

// ---------------------------------------------------------------------------
// The working precision

// The largest precision this runtime asks of MPFR: a working precision
// beyond it is refused where it is set, so no operation ever asks MPFR for
// a precision it cannot allocate.
inline constexpr uint64_t mpf_max_precision_bits = 4194304;
// At this many bits or fewer, results are Floats.
inline constexpr uint64_t mpf_double_bits = 53;

// The thread's working precision in bits, 53 on a new thread.
uint64_t mpf_precision();
// Writes back a precision that mpf_set_dps returned earlier.
void mpf_precision_restore(uint64_t bits);
// Sets the working precision from a count of decimal digits,
// max(1, round((trunc(dps) + 1) × log2(10))) bits, halves away from zero;
// returns the previous precision. A conversion error of dps is returned with
// the precision untouched, and so is a precision beyond the limit (Value
// "mpf precision beyond 4194304 bits").
Result<uint64_t> mpf_set_dps(const Value& dps);

// Restores the working precision it found when it goes out of scope.
class MpfPrecisionScope {
 public:
  MpfPrecisionScope() : saved_(mpf_precision()) {}
  ~MpfPrecisionScope() { mpf_precision_restore(saved_); }
  MpfPrecisionScope(const MpfPrecisionScope&) = delete;
  MpfPrecisionScope& operator=(const MpfPrecisionScope&) = delete;

 private:
  uint64_t saved_;
};

// ---------------------------------------------------------------------------
// The constants cache

namespace mpf_detail {
// The thread's slot: whether the cache exists and whether an operation is
// using it. MPFR keeps the constants themselves (π, ln 2, Euler's
// constant) in its own per-thread cache; the slot frees that cache when
// its thread ends.
struct ConstsSlot {
  bool created = false;
  bool borrowed = false;
  ~ConstsSlot();
};
ConstsSlot& consts_slot();
// Marks that MPFR may have filled this thread's cache, so that it is freed
// when the thread ends even if no operation borrowed the slot: a worker
// thread that ends with the cache still held leaks it.
inline void note_mpfr_cache() { consts_slot().created = true; }
[[noreturn]] void consts_conflict();
}  // namespace mpf_detail

// Runs `operation` with exclusive use of the thread's constants cache. A
// second use while one is held is a defect of the caller and stops the
// program.
template <class Operation>
decltype(auto) with_consts(Operation&& operation) {
  mpf_detail::ConstsSlot& slot = mpf_detail::consts_slot();
  if (slot.borrowed) mpf_detail::consts_conflict();
  slot.created = true;
  slot.borrowed = true;
  struct Release {
    mpf_detail::ConstsSlot& slot;
    ~Release() { slot.borrowed = false; }
  } release{slot};
  return std::forward<Operation>(operation)();
}

// ---------------------------------------------------------------------------
// Conversions

// The rule by which every arbitrary-precision result becomes a value: a
// Float of the nearest double at 53 bits or fewer, else a new Mpf rounded
// to the working precision.
Value mpf_result(mpfr_srcptr x);
inline Value mpf_result(const MpfNum& x) { return mpf_result(x.get()); }
// The same, taking x's digits into the new Mpf where no rounding is due.
Value mpf_result(MpfNum&& x);
// x rounded to `p` bits, to nearest with ties to even; unchanged when p is
// 0 or at least x's own precision.
MpfNum mpf_round_to_prec(const MpfNum& x, uint64_t p);
// A real number of any kind at max(64, working precision) bits: Bool, Int
// and Float exactly (a negative zero becomes +0), a BigInt or Fraction
// through its decimal text, an Mpf unchanged. Nothing for other kinds.
std::optional<MpfNum> mpf_from_value(const Value& v);
// Decimal text at `p` bits, ties to even: an optional sign, then digits
// with at most one point and an optional exponent, or inf or nan in any
// case. Text of any other form gives NaN.
MpfNum mpf_parse_decimal(std::string_view text, uint64_t p);
// mpf(x) at extended precision: a Str read at exactly the working
// precision (Value "cannot create mpf from {repr}" when it is not a
// number), any other real kind through mpf_from_value (Type "cannot create
// mpf from this value"). A value beyond MPFR's exponent range is Overflow.
PyResult mpf_construct(const Value& x);
// The nearest double, ties to even; a zero of either sign gives +0.0.
double mpf_to_f64(mpfr_srcptr x);
inline double mpf_to_f64(const MpfNum& x) { return mpf_to_f64(x.get()); }

// Watches MPFR's overflow flag from its construction on: a finite result
// beyond MPFR's exponent range becomes an Overflow error instead of an
// infinity passed off as a value.
class MpfOverflowWatch {
 public:
  MpfOverflowWatch() { mpfr_clear_overflow(); }
  bool overflowed() const { return mpfr_overflow_p() != 0; }
};

// ---------------------------------------------------------------------------
// The Mpf path of the operators and comparisons

// + - * / ** with an Mpf operand and no Complex one, at max(P, 53) + 64
// bits, the result through mpf_result. Nothing (not applicable) for other
// operands. An operand with no real value fails with Type "unsupported
// operand type(s) for {op}".
std::optional<PyResult> value_mpf_binop(const Value& a, const Value& b, ArithOp op);
// -x of an Mpf through mpf_result.
Value mpf_neg(const Value& x);
// The order of two real values as arbitrary-precision floats; unordered
// when a side has no real value or is NaN.
PartialOrdering mpf_cmp_values(const Value& a, const Value& b);

// A value read as an arbitrary-precision number without copying an Mpf:
// the Mpf's own number, or the converted one held here.
struct MpfOperand {
  std::optional<MpfNum> converted;
  mpfr_srcptr borrowed = nullptr;
  mpfr_srcptr get() const { return converted ? converted->get() : borrowed; }
};
// As mpf_from_value: nothing for kinds that are not real numbers.
std::optional<MpfOperand> mpf_operand(const Value& v);

}  // namespace qo
