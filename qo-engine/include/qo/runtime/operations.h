// The operations on script values: conversions, equality and ordering, the
// arithmetic operators, containers, and the texts of values (str and repr).
// Every operation that can fail returns a `ScriptError` as a value; they
// know nothing of models, packs or JSON requests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/runtime/value.h"

namespace qo {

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
  if (!step_allowed()) [[unlikely]]
    return error_work_limit();
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_i64() < b.as_i64();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return a.as_f64() < b.as_f64();
  return value_lt_counted(a, b);
}

inline Result<bool> value_le(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]]
    return error_work_limit();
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
// The binary arithmetic operators; as this enum they also reach the slots
// of the value kinds the runtime does not own.
enum class ArithOp : uint8_t { Add, Sub, Mul, TrueDiv, Pow };
// The operator's text in messages: "+", "-", "*", "/", "**".
std::string_view arith_op_text(ArithOp op);
// The rules of + - * (Add, Sub or Mul only) after the step has been counted.
PyResult value_arith_counted(ArithOp op, const Value& a, const Value& b);

inline PyResult value_add(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]]
    return error_work_limit();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return Value::from_f64(a.as_f64() + b.as_f64());
  int64_t r = 0;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_add_overflow(a.as_i64(), b.as_i64(), &r)) {
    return Value::from_i64(r);
  }
  return value_arith_counted(ArithOp::Add, a, b);
}

inline PyResult value_sub(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]]
    return error_work_limit();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return Value::from_f64(a.as_f64() - b.as_f64());
  int64_t r = 0;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_sub_overflow(a.as_i64(), b.as_i64(), &r)) {
    return Value::from_i64(r);
  }
  return value_arith_counted(ArithOp::Sub, a, b);
}

inline PyResult value_mul(const Value& a, const Value& b) {
  if (!step_allowed()) [[unlikely]]
    return error_work_limit();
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
// obj[key] for a str key: value_getitem's result, found in a Dict whose
// keys before it are strs without building the key as a value.
PyResult value_getitem_text(const Value& obj, std::string_view key);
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
