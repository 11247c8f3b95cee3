// The script runtime's dynamic value and its core operations.
//
// A `Value` is one of eighteen kinds (None, Bool, Int, BigInt, Float,
// Complex, Fraction, Str, List, Tuple, Dict, Set, Function, Pattern, Match,
// SymExpr, Poly, Mpf) with Python's value semantics. Scalars are held in the
// value itself; every other kind shares a payload through a plain,
// non-atomic holder count, so values never cross threads. Every operation
// that can fail returns a `ScriptError` as a value; nothing here throws.
// This module owns values, errors, the per-thread work limit, conversions,
// equality and ordering, texts, and the operators; it knows nothing of
// models, packs or JSON requests.
#pragma once

#include <bit>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmpxx.h>

namespace qo {

class Value;

// Integers of unlimited size and reduced rationals over them (denominator
// positive): the payloads of BigInt and Fraction and the operands of all
// exact arithmetic.
using ExactInt = mpz_class;
using ExactRational = mpq_class;

// ---------------------------------------------------------------------------
// Errors

enum class ErrorKind : uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

// A failing runtime operation. ZeroDivision, Overflow and Index carry no
// message; the other kinds always do.
struct ScriptError {
  ErrorKind kind = ErrorKind::Other;
  std::string message;

  friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

using Fail = std::unexpected<ScriptError>;
template <class T>
using Result = std::expected<T, ScriptError>;
using PyResult = Result<Value>;

Fail error_value(std::string message);
Fail error_type(std::string message);
Fail error_key(std::string message);
Fail error_unsupported(std::string message);
Fail error_other(std::string message);
Fail error_zero_division();
Fail error_overflow();
Fail error_index();
// ScriptError::Unsupported "an integer beyond 64 bits".
Fail error_integer_beyond_64_bits();
// ScriptError::Type "unsupported operand for {op}".
Fail error_unsupported_operand(std::string_view op);

// "ZeroDivision", "Index", ... or Type("a number is required").
std::string error_debug_text(const ScriptError& error);
// The kind's name: "Value", "ZeroDivision", ...
std::string_view error_kind_name(ErrorKind kind);

// ---------------------------------------------------------------------------
// The per-thread work limit

// Steps only grow; the limit is the highest step count at which counted
// operations still run; exceeded records that one was refused.
struct StepBudget {
  uint64_t steps = 0;
  uint64_t limit = UINT64_MAX;
  bool exceeded = false;
};

extern constinit thread_local StepBudget step_budget;

uint64_t budget_steps();
void budget_set_limit(uint64_t limit);
bool budget_exceeded();
void budget_clear_exceeded();

// Counts one step; fails with Unsupported "work limit" once steps pass the
// limit. The first thing every counted operation does.
Fail error_work_limit();
inline bool step_allowed() {
  StepBudget& b = step_budget;
  if (++b.steps <= b.limit) return true;
  b.exceeded = true;
  return false;
}

// ---------------------------------------------------------------------------
// Values

enum class Kind : uint8_t {
  None, Bool, Int, BigInt, Float, Complex, Fraction, Str, List, Tuple,
  Dict, Set, Function, Pattern, Match, SymExpr, Poly, Mpf
};

// The shared part of every payload: its holder count. Payloads of the kinds
// built elsewhere (Pattern, Match, SymExpr, Poly, Mpf) derive from it too.
struct Shared {
  uint32_t holders = 1;
  virtual ~Shared() = default;
};

// Many readers or one writer over a container's interior, for the duration
// of one operation. A conflict is a defect of the caller and stops the
// program; the runtime's own operations never cause one.
class BorrowFlag {
 public:
  void acquire_shared();
  void release_shared() { --state_; }
  void acquire_exclusive();
  void release_exclusive() { state_ = 0; }

 private:
  int32_t state_ = 0;  // > 0 readers, -1 one writer
};

class SharedBorrow {
 public:
  explicit SharedBorrow(BorrowFlag& flag) : flag_(flag) { flag_.acquire_shared(); }
  ~SharedBorrow() { flag_.release_shared(); }
  SharedBorrow(const SharedBorrow&) = delete;
  SharedBorrow& operator=(const SharedBorrow&) = delete;

 private:
  BorrowFlag& flag_;
};

class ExclusiveBorrow {
 public:
  explicit ExclusiveBorrow(BorrowFlag& flag) : flag_(flag) { flag_.acquire_exclusive(); }
  ~ExclusiveBorrow() { flag_.release_exclusive(); }
  ExclusiveBorrow(const ExclusiveBorrow&) = delete;
  ExclusiveBorrow& operator=(const ExclusiveBorrow&) = delete;

 private:
  BorrowFlag& flag_;
};

using ScriptFunction = std::function<PyResult(std::span<const Value>)>;

// Payloads of the kinds built by later modules; only their owners see inside.
struct PatternData;
struct MatchData;
struct SymData;
struct PolyData;
struct MpfData;

struct BigIntData;
struct FractionData;
struct StrData;
struct SeqData;
struct DictData;
struct SetData;
struct FunctionData;

using DictEntry = std::pair<Value, Value>;

class Value {
 public:
  Value() noexcept : Value(Kind::None, 0) {}
  static Value boolean(bool b) noexcept { return Value(Kind::Bool, b ? 1 : 0); }
  static Value from_i64(int64_t n) noexcept { return Value(Kind::Int, uint64_t(n)); }
  static Value from_f64(double x) noexcept { return Value(Kind::Float, std::bit_cast<uint64_t>(x)); }
  static Value complex(double re, double im) noexcept {
    return Value(Kind::Complex, std::bit_cast<uint64_t>(re), std::bit_cast<uint64_t>(im));
  }
  // Takes over a payload with one holder already counted for it.
  static Value adopt(Kind kind, Shared* payload) noexcept {
    return Value(kind, std::bit_cast<uint64_t>(payload));
  }

  Value(const Value& other) noexcept : kind_(other.kind_), w0_(other.w0_), w1_(other.w1_) { retain(); }
  Value(Value&& other) noexcept : kind_(other.kind_), w0_(other.w0_), w1_(other.w1_) { other.kind_ = Kind::None; }
  Value& operator=(const Value& other) noexcept {
    Value copy(other);
    swap(copy);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    Value moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~Value() { release(); }
  void swap(Value& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(w0_, other.w0_);
    std::swap(w1_, other.w1_);
  }

  Kind kind() const { return kind_; }
  bool is(Kind k) const { return kind_ == k; }

  bool as_bool() const { return w0_ != 0; }
  int64_t as_i64() const { return int64_t(w0_); }
  double as_f64() const { return std::bit_cast<double>(w0_); }
  double re() const { return std::bit_cast<double>(w0_); }
  double im() const { return std::bit_cast<double>(w1_); }
  Shared* payload() const { return std::bit_cast<Shared*>(w0_); }

  const ExactInt& big() const;          // BigInt
  const ExactRational& fraction() const;  // Fraction
  const std::string& text() const;        // Str
  SeqData& seq() const;                   // List, Tuple
  DictData& dict() const;                 // Dict
  SetData& set() const;                   // Set
  FunctionData& function() const;         // Function

 private:
  // Every scalar writes both words, in 8-byte pieces, so that copying a
  // value just made never reads across two separate stores (a stalled
  // store-to-load forwarding would double the cost of Int arithmetic).
  Value(Kind kind, uint64_t w0, uint64_t w1 = 0) noexcept : kind_(kind), w0_(w0), w1_(w1) {}
  void retain() const noexcept {
    if (holds_payload()) ++payload()->holders;
  }
  void release() noexcept {
    if (holds_payload() && --payload()->holders == 0) delete payload();
  }
  bool holds_payload() const { return kind_ >= Kind::BigInt && kind_ != Kind::Float && kind_ != Kind::Complex; }

  // The payload: the bits of a bool, an int64, a double or a pointer in
  // w0_; a complex number's real part in w0_ and imaginary part in w1_.
  Kind kind_;
  uint64_t w0_;
  uint64_t w1_;
};

struct BigIntData : Shared {
  ExactInt n;
};
struct FractionData : Shared {
  ExactRational q;
};
struct StrData : Shared {
  std::string text;
};
// The items of a List or Tuple; a Tuple never takes its borrow for writing.
struct SeqData : Shared {
  std::vector<Value> items;
  BorrowFlag borrow;
};
struct DictData : Shared {
  std::vector<DictEntry> entries;
  BorrowFlag borrow;
};
struct SetData : Shared {
  std::vector<Value> items;
  BorrowFlag borrow;
};
struct FunctionData : Shared {
  ScriptFunction call;
};

inline const ExactInt& Value::big() const { return static_cast<BigIntData*>(payload())->n; }
inline const ExactRational& Value::fraction() const { return static_cast<FractionData*>(payload())->q; }
inline const std::string& Value::text() const { return static_cast<StrData*>(payload())->text; }
inline SeqData& Value::seq() const { return *static_cast<SeqData*>(payload()); }
inline DictData& Value::dict() const { return *static_cast<DictData*>(payload()); }
inline SetData& Value::set() const { return *static_cast<SetData*>(payload()); }
inline FunctionData& Value::function() const { return *static_cast<FunctionData*>(payload()); }

// Constructors.
inline Value value_none() { return Value(); }
inline Value value_bool(bool b) { return Value::boolean(b); }
inline Value value_int(int64_t n) { return Value::from_i64(n); }
inline Value value_float(double x) { return Value::from_f64(x); }
inline Value value_complex(double re, double im) { return Value::complex(re, im); }
Value value_from_str(std::string_view text);
Value value_list(std::vector<Value> items);
Value value_tuple(std::vector<Value> items);
Value value_dict(std::vector<DictEntry> entries);
Value value_set_of(std::vector<Value> distinct_items);
Value value_list_from_floats(std::span<const double> xs);
Value value_function(ScriptFunction call);
// Int when n fits 64 bits, else a new BigInt.
Value value_from_int(const ExactInt& n);
// As value_from_int, refusing integers longer than 4,194,304 bits.
PyResult value_from_int_checked(const ExactInt& n);
// A new Fraction; the caller's rational is already reduced.
Value value_from_rational(ExactRational q);

inline Value value_clone(const Value& v) { return v; }
// The kind groups of the operators: Bool, Int, BigInt; and those with Float.
inline bool value_is_integer(const Value& v) { return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt); }
inline bool value_is_integer_or_float(const Value& v) { return value_is_integer(v) || v.is(Kind::Float); }
bool value_truthy(const Value& v);
std::string_view value_type_name(const Value& v);
std::string_view kind_type_name(Kind kind);
// Both Bool or Int: their two integers (a Bool as 0 or 1).
std::optional<std::pair<int64_t, int64_t>> int_pair(const Value& a, const Value& b);

// Calls a Function value; any other kind fails with Type "object is not callable".
PyResult value_call(const Value& f, std::span<const Value> args);

// Bit length of |n| (0 for zero).
uint64_t exact_bit_length(const ExactInt& n);
// The largest integer result the runtime makes, in bits.
inline constexpr uint64_t max_integer_bits = 4194304;

// ---------------------------------------------------------------------------
// Numeric conversions

Result<double> value_to_float(const Value& v);
std::optional<std::pair<double, double>> value_to_complex(const Value& v);
std::optional<ExactRational> value_to_rational(const Value& v);
std::optional<ExactInt> value_to_int(const Value& v);
Result<int64_t> value_to_i64(const Value& v);
// The exact value of a double.
Result<ExactRational> float_to_rational(double x);
// An exact rational rounded once to the nearest double, ties to even.
double fraction_to_f64(const ExactRational& r);
// The nearest double of an exact integer (ties to even); may be infinite.
double exact_int_to_f64(const ExactInt& n);
// A finite integral double as the Int or BigInt of exactly its value.
PyResult int_from_float(double x);
// An exact integer as a signed 64-bit integer, or "an integer beyond 64 bits".
Result<int64_t> int_exact_to_i64(const ExactInt& n);

// ---------------------------------------------------------------------------
// Equality and ordering

enum class Ordering : int8_t { Less = -1, Equal = 0, Greater = 1 };
enum class PartialOrdering : int8_t { Less = -1, Equal = 0, Greater = 1, Unordered = 2 };

bool value_eq(const Value& a, const Value& b);
Result<Ordering> value_cmp(const Value& a, const Value& b);
// < and <= count one work step each. Int and Float pairs are decided here,
// inline, for the same reason as the arithmetic fast paths.
Result<bool> value_lt_counted(const Value& a, const Value& b);
Result<bool> value_le_counted(const Value& a, const Value& b);

inline Result<bool> value_lt(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]] return error_work_limit();
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_i64() < b.as_i64();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return a.as_f64() < b.as_f64();
  return value_lt_counted(a, b);
}

inline Result<bool> value_le(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]] return error_work_limit();
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_i64() <= b.as_i64();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return a.as_f64() <= b.as_f64();
  return value_le_counted(a, b);
}
Result<PartialOrdering> value_num_cmp(const Value& a, const Value& b);
bool set_is_subset(const Value& a, const Value& b);

// ---------------------------------------------------------------------------
// Arithmetic operators

// + - * / each count one work step before anything else; unary minus counts
// none. The Int and Float cases of + - * are defined here so that they
// inline into the compiled procedures: they are the runtime's hottest path.
enum class ArithOp : uint8_t { Add, Sub, Mul };
// The rules of + - * after the step has been counted.
PyResult value_arith_counted(ArithOp op, const Value& a, const Value& b);

inline PyResult value_add(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]] return error_work_limit();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return Value::from_f64(a.as_f64() + b.as_f64());
  int64_t r = 0;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_add_overflow(a.as_i64(), b.as_i64(), &r)) {
    return Value::from_i64(r);
  }
  return value_arith_counted(ArithOp::Add, a, b);
}

inline PyResult value_sub(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]] return error_work_limit();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return Value::from_f64(a.as_f64() - b.as_f64());
  int64_t r = 0;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_sub_overflow(a.as_i64(), b.as_i64(), &r)) {
    return Value::from_i64(r);
  }
  return value_arith_counted(ArithOp::Sub, a, b);
}

inline PyResult value_mul(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]] return error_work_limit();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return Value::from_f64(a.as_f64() * b.as_f64());
  int64_t r = 0;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_mul_overflow(a.as_i64(), b.as_i64(), &r)) {
    return Value::from_i64(r);
  }
  return value_arith_counted(ArithOp::Mul, a, b);
}

PyResult value_truediv(const Value& a, const Value& b);
PyResult value_neg(const Value& a);

// a ** b. No step is counted.
PyResult value_pow(const Value& a, const Value& b);
// A double to a double power, as Python's float power: a negative base to a
// fractional power gives a Complex.
PyResult value_pow_float(double x, double y);
// Python's complex power in doubles.
Result<std::pair<double, double>> cplx_pow(std::pair<double, double> base, std::pair<double, double> exponent);
// The complex quotient x / y by Smith's method, as `/` computes it, but
// without counting a work step; ZeroDivision for a zero divisor.
Result<std::pair<double, double>> cplx_div(std::pair<double, double> x, std::pair<double, double> y);
// base^n exactly, refused when (bits of |base| - 1)·n exceeds 4,194,304.
PyResult int_pow_checked(const ExactInt& base, uint64_t n);
// base^n exactly for |n| ≤ 100000, within the integer limit.
Result<ExactRational> rat_pow_checked(const ExactRational& base, int64_t n);
// x & 1 and x >> 1, the runtime's only bit operations.
PyResult value_and_one(const Value& x);
PyResult value_rshift_one(const Value& x);

// When either operand is Complex: both as (real, imaginary) pairs.
std::optional<std::pair<std::pair<double, double>, std::pair<double, double>>> coerce_complex_pair(const Value& a,
                                                                                                  const Value& b);
// When either operand is a Fraction: both as exact rationals.
std::optional<std::pair<ExactRational, ExactRational>> coerce_rational_pair(const Value& a, const Value& b);
// A Fraction with a Float, in either order: both as Float values.
std::optional<std::pair<Value, Value>> coerce_fraction_float(const Value& a, const Value& b);
// The exact difference of two 64-bit integers, a BigInt when it overflows.
Value int_sub_i64(int64_t a, int64_t b);
// The set path of the operators. For '-' with two List or Set operands, in
// any mix: the elements of `a` that equal no element of `b`, as a new Set
// in `a`'s order. Nothing (not applicable) for other operands or operators.
std::optional<PyResult> value_set_binop(const Value& a, const Value& b, char op);
// Removes later duplicates (by value_eq) in place, keeping the first arrival.
void values_dedup(std::vector<Value>& items);

// ---------------------------------------------------------------------------
// Containers: iteration, indexing, slicing, membership, sets, assignment

// The items of an iterable, copied: a Str's one-character texts, a List's
// or Tuple's items, a Dict's keys, a Set's items; any other kind fails
// with Type "object is not iterable". The one definition of iteration.
Result<std::vector<Value>> value_collect(const Value& v);

// The next code point of `text` at `cursor` as a one-character Str, moving
// the cursor past it; nothing at the end of the text.
std::optional<Value> str_next_char_value(std::string_view text, size_t& cursor);

// The state of a for loop. Over a List it reads the live list at each step,
// so items appended during the loop are visited; over any other kind it
// walks a snapshot taken at the start.
class ValueIter {
 public:
  std::optional<Value> next();

 private:
  friend Result<ValueIter> value_iter(const Value& v);
  Value live_list_;
  std::vector<Value> snapshot_;
  size_t position_ = 0;
};

Result<ValueIter> value_iter(const Value& v);
inline std::optional<Value> iter_next(ValueIter& it) { return it.next(); }

// obj[key] for Str, List, Tuple (integer keys, negative counted from the
// end) and Dict (a key equal by value_eq).
PyResult value_getitem(const Value& obj, const Value& key);
// obj[start:stop], always forward one item at a time; an absent bound is
// the start or end of the items.
PyResult value_slice(const Value& obj, std::optional<int64_t> start, std::optional<int64_t> stop);
// item in container.
Result<bool> value_contains(const Value& container, const Value& item);

// Python's set(v): the items of v without later duplicates.
PyResult value_to_set(const Value& v);
// container[key] = item for a List or Dict, changing it in place.
Result<void> value_setitem(const Value& container, const Value& key, Value item);

// ---------------------------------------------------------------------------
// Texts

std::string value_str(const Value& v);
std::string value_repr(const Value& v);
std::vector<std::string> value_repr_each(std::span<const Value> items);
std::string cplx_fmt_part(double x);
// Decimal text under the 4300-digit limit.
Result<std::string> bigint_to_text(const ExactInt& n);
// Decimal text without a limit.
std::string bigint_display_to_text(const ExactInt& n);
inline constexpr size_t max_int_str_digits = 4300;

}  // namespace qo
