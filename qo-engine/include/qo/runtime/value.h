// The script runtime's dynamic value.
//
// A `Value` is one of eighteen kinds (None, Bool, Int, BigInt, Float,
// Complex, Fraction, Str, List, Tuple, Dict, Set, Function, Pattern, Match,
// SymExpr, Poly, Mpf) with Python's value semantics. Scalars are held in the
// value itself; every other kind shares a payload through a plain,
// non-atomic holder count, so values never cross threads.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmpxx.h>

#include "qo/runtime/error.h"

namespace qo {

// Integers of unlimited size and reduced rationals over them (denominator
// positive): the payloads of BigInt and Fraction and the operands of all
// exact arithmetic.
using ExactInt = mpz_class;
using ExactRational = mpq_class;
// ---------------------------------------------------------------------------
// Values

enum class Kind : uint8_t {
  None,
  Bool,
  Int,
  BigInt,
  Float,
  Complex,
  Fraction,
  Str,
  List,
  Tuple,
  Dict,
  Set,
  Function,
  Pattern,
  Match,
  SymExpr,
  Poly,
  Mpf
};

// The shared part of every payload: its holder count. Payloads of the kinds
// built in other modules (Pattern, Match, Mpf) and in other layers (SymExpr
// and Poly, whose payloads carry the slots of their kind) derive from it too.
struct Shared {
  uint32_t holders = 1;
  // The walks over nested values that are inside this payload now, one bit
  // each (runtime/nesting.h); it fits in the padding after `holders`.
  uint8_t walks_inside = 0;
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
  static Value adopt(Kind kind, Shared* payload) noexcept { return Value(kind, std::bit_cast<uint64_t>(payload)); }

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

  // The accessors trust the caller to have checked the kind; debug and
  // sanitizer builds check it again.
  bool as_bool() const {
    assert(kind_ == Kind::Bool);
    return w0_ != 0;
  }
  int64_t as_i64() const {
    assert(kind_ == Kind::Int || kind_ == Kind::Bool);
    return int64_t(w0_);
  }
  double as_f64() const {
    assert(kind_ == Kind::Float);
    return std::bit_cast<double>(w0_);
  }
  double re() const {
    assert(kind_ == Kind::Complex);
    return std::bit_cast<double>(w0_);
  }
  double im() const {
    assert(kind_ == Kind::Complex);
    return std::bit_cast<double>(w1_);
  }
  Shared* payload() const { return std::bit_cast<Shared*>(w0_); }

  const ExactInt& big() const;            // BigInt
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
// A container released with its last holder releases its items without
// recursion, so that a value nested to any depth can be released.
struct SeqData : Shared {
  std::vector<Value> items;
  BorrowFlag borrow;
  ~SeqData() override;
};
struct DictData : Shared {
  std::vector<DictEntry> entries;
  BorrowFlag borrow;
  ~DictData() override;
};
struct SetData : Shared {
  std::vector<Value> items;
  BorrowFlag borrow;
  ~SetData() override;
};
struct FunctionData : Shared {
  ScriptFunction call;
};

inline const ExactInt& Value::big() const {
  assert(kind_ == Kind::BigInt);
  return static_cast<BigIntData*>(payload())->n;
}
inline const ExactRational& Value::fraction() const {
  assert(kind_ == Kind::Fraction);
  return static_cast<FractionData*>(payload())->q;
}
inline const std::string& Value::text() const {
  assert(kind_ == Kind::Str);
  return static_cast<StrData*>(payload())->text;
}
inline SeqData& Value::seq() const {
  assert(kind_ == Kind::List || kind_ == Kind::Tuple);
  return *static_cast<SeqData*>(payload());
}
inline DictData& Value::dict() const {
  assert(kind_ == Kind::Dict);
  return *static_cast<DictData*>(payload());
}
inline SetData& Value::set() const {
  assert(kind_ == Kind::Set);
  return *static_cast<SetData*>(payload());
}
inline FunctionData& Value::function() const {
  assert(kind_ == Kind::Function);
  return *static_cast<FunctionData*>(payload());
}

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
// A new Fraction holding op(a, b) for one of GMP's reducing rational
// operations (mpq_add, mpq_sub, mpq_mul), computed straight into the new
// value's payload.
using RationalOp = void (*)(mpq_ptr, mpq_srcptr, mpq_srcptr);
Value value_fraction_of(RationalOp op, const ExactRational& a, const ExactRational& b);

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

// The deepest nesting that any recursive walk follows: containers inside
// containers for equality, ordering, repr and JSON, and the symbolic
// layer's expression trees and parses of expression text. Beyond it each
// walk refuses or stops as its own contract says. Releasing a value walks
// without recursion and needs no limit.
inline constexpr uint32_t max_nesting_depth = 1000;

}  // namespace qo
