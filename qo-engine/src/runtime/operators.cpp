// The arithmetic operators + - * / and unary minus on script values.
//
// One dispatch per operator walks the number ladder in a fixed order:
// 64-bit integers (promoted to exact integers on overflow), exact integers,
// complex pairs, exact fractions, a fraction met by a float, sequence
// repetition, doubles, concatenation. The first rule that applies decides.
// Int and Float operands allocate nothing. Operands are never changed.
#include <cmath>

#include "runtime/extension.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

// The rules of + - * below take Add, Sub or Mul, Mul being the default
// case; / and ** have rules of their own, here and in power.cpp.
using Op = ArithOp;

// Results longer than these are refused with Overflow rather than
// exhausting memory: a repetition count comes from arithmetic, so it can be
// any 64-bit value.
constexpr uint64_t max_repeat_bytes = uint64_t(1) << 28;
constexpr uint64_t max_repeat_items = uint64_t(1) << 24;

bool is_list_or_set(const Value& v) { return v.is(Kind::List) || v.is(Kind::Set); }

// A Bool, Int or Float as a double, without the general conversion.
bool small_real_to_double(const Value& v, double& out) {
  switch (v.kind()) {
    case Kind::Float: out = v.as_f64(); return true;
    case Kind::Int: out = double(v.as_i64()); return true;
    case Kind::Bool: out = v.as_bool() ? 1.0 : 0.0; return true;
    default: return false;
  }
}

ExactInt exact_of(int64_t n) { return ExactInt(static_cast<long>(n)); }

template <class T>
T apply(Op op, const T& x, const T& y) {
  switch (op) {
    case Op::Add: return x + y;
    case Op::Sub: return x - y;
    default: return x * y;
  }
}

PyResult small_int_op(Op op, int64_t x, int64_t y) {
  int64_t r = 0;
  bool overflow = false;
  switch (op) {
    case Op::Add: overflow = __builtin_add_overflow(x, y, &r); break;
    case Op::Sub: overflow = __builtin_sub_overflow(x, y, &r); break;
    default: overflow = __builtin_mul_overflow(x, y, &r); break;
  }
  if (!overflow) return Value::from_i64(r);
  return value_from_int(apply<ExactInt>(op, exact_of(x), exact_of(y)));
}

PyResult exact_int_op(Op op, const ExactInt& x, const ExactInt& y) {
  ExactInt r = apply(op, x, y);
  if (op == Op::Mul) return value_from_int_checked(r);
  return value_from_int(r);
}

Value complex_op(Op op, std::pair<double, double> x, std::pair<double, double> y) {
  auto [a, b] = x;
  auto [c, d] = y;
  switch (op) {
    case Op::Add: return Value::complex(a + c, b + d);
    case Op::Sub: return Value::complex(a - c, b - d);
    default: return Value::complex(a * c - b * d, a * d + b * c);
  }
}

// `text` repeated `count` times; count below 1 gives the empty text.
PyResult repeat_text(const std::string& text, int64_t count) {
  if (count < 1 || text.empty()) return value_from_str("");
  if (uint64_t(count) > max_repeat_bytes / text.size()) return error_overflow();
  std::string out;
  out.reserve(text.size() * size_t(count));
  for (int64_t i = 0; i < count; ++i) out += text;
  return value_from_str(out);
}

PyResult repeat_list(const Value& list, int64_t count) {
  std::vector<Value> items;
  {
    SeqData& data = list.seq();
    SharedBorrow borrow(data.borrow);
    if (count < 1 || data.items.empty()) return value_list({});
    if (uint64_t(count) > max_repeat_items / data.items.size()) return error_overflow();
    items.reserve(data.items.size() * size_t(count));
    for (int64_t i = 0; i < count; ++i) items.insert(items.end(), data.items.begin(), data.items.end());
  }
  return value_list(std::move(items));
}

// Rule 9: a Str or List with an Int count, in either order; a Bool count
// does not repeat.
std::optional<PyResult> repetition(const Value& a, const Value& b) {
  const Value* seq = &a;
  const Value* count = &b;
  if (a.is(Kind::Int)) std::swap(seq, count);
  if (!count->is(Kind::Int)) return std::nullopt;
  if (seq->is(Kind::Str)) return repeat_text(seq->text(), count->as_i64());
  if (seq->is(Kind::List)) return repeat_list(*seq, count->as_i64());
  return std::nullopt;
}

std::vector<Value> items_of(const Value& v) {
  if (v.is(Kind::Set)) {
    SharedBorrow borrow(v.set().borrow);
    return v.set().items;
  }
  SharedBorrow borrow(v.seq().borrow);
  return v.seq().items;
}

// Rule 11: Str + Str, List + List, Tuple + Tuple.
std::optional<PyResult> concatenation(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return std::nullopt;
  if (a.is(Kind::Str)) return value_from_str(a.text() + b.text());
  if (!a.is(Kind::List) && !a.is(Kind::Tuple)) return std::nullopt;
  std::vector<Value> items = items_of(a);
  std::vector<Value> tail = items_of(b);
  items.insert(items.end(), tail.begin(), tail.end());
  return a.is(Kind::List) ? value_list(std::move(items)) : value_tuple(std::move(items));
}

PyResult double_op(Op op, const Value& a, const Value& b) {
  auto x = value_to_float(a);
  if (!x) return Fail(x.error());
  auto y = value_to_float(b);
  if (!y) return Fail(y.error());
  return Value::from_f64(apply(op, *x, *y));
}

// Calls the operator anew, counting another step.
PyResult counted_op(Op op, const Value& a, const Value& b);

// The rules shared by + - * after the step check.
PyResult arith(Op op, const Value& a, const Value& b) {
  if (auto mpf = value_mpf_binop(a, b, op)) return std::move(*mpf);
  if (const ExtensionSlots* extension = extension_slots_of(a, b)) return extension->binary(op, a, b);
  if (op == Op::Sub) {
    if (auto difference = value_set_binop(a, b, '-')) return std::move(*difference);
  }
  if (auto ints = int_pair(a, b)) return small_int_op(op, ints->first, ints->second);
  double x = 0.0;
  double y = 0.0;
  if (small_real_to_double(a, x) && small_real_to_double(b, y)) return Value::from_f64(apply(op, x, y));
  // Two real operands meet none of the complex, fraction and sequence
  // rules, so they are decided here without trying those.
  if (value_is_integer_or_float(a) && value_is_integer_or_float(b)) {
    bool exact = (a.is(Kind::BigInt) || b.is(Kind::BigInt)) && value_is_integer(a) && value_is_integer(b);
    if (exact) return exact_int_op(op, *value_to_int(a), *value_to_int(b));
    return double_op(op, a, b);
  }
  if (auto pairs = coerce_complex_pair(a, b)) return complex_op(op, pairs->first, pairs->second);
  if (auto rationals = coerce_rational_pair(a, b)) {
    return value_from_rational(apply(op, rationals->first, rationals->second));
  }
  if (auto floats = coerce_fraction_float(a, b)) return counted_op(op, floats->first, floats->second);
  if (op == Op::Mul) {
    if (auto repeated = repetition(a, b)) return std::move(*repeated);
  }
  if (op == Op::Add) {
    if (auto joined = concatenation(a, b)) return std::move(*joined);
  }
  return error_unsupported_operand(arith_op_text(op));
}

PyResult counted_op(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::Add: return value_add(a, b);
    case Op::Sub: return value_sub(a, b);
    default: return value_mul(a, b);
  }
}

PyResult true_division(const Value& a, const Value& b) {
  if (auto mpf = value_mpf_binop(a, b, Op::TrueDiv)) return std::move(*mpf);
  if (const ExtensionSlots* extension = extension_slots_of(a, b)) return extension->binary(Op::TrueDiv, a, b);
  if (auto pairs = coerce_complex_pair(a, b)) {
    auto q = cplx_div(pairs->first, pairs->second);
    if (!q) return Fail(q.error());
    return Value::complex(q->first, q->second);
  }
  if (auto rationals = coerce_rational_pair(a, b)) {
    if (sgn(rationals->second) == 0) return error_zero_division();
    return value_from_rational(rationals->first / rationals->second);
  }
  if (auto floats = coerce_fraction_float(a, b)) return value_truediv(floats->first, floats->second);
  if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && value_is_integer(a) && value_is_integer(b)) {
    ExactInt divisor = *value_to_int(b);
    if (sgn(divisor) == 0) return error_zero_division();
    ExactRational q(*value_to_int(a), divisor);
    q.canonicalize();
    double x = fraction_to_f64(q);
    if (std::isinf(x)) return error_overflow();
    return Value::from_f64(x);
  }
  if (!value_is_integer_or_float(a) || !value_is_integer_or_float(b)) return error_unsupported_operand("/");
  auto y = value_to_float(b);
  if (!y) return Fail(y.error());
  if (*y == 0.0) return error_zero_division();
  auto x = value_to_float(a);
  if (!x) return Fail(x.error());
  return Value::from_f64(*x / *y);
}

}  // namespace

std::string_view arith_op_text(ArithOp op) {
  switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::TrueDiv: return "/";
    case Op::Pow: return "**";
  }
  return "";
}

std::optional<std::pair<std::pair<double, double>, std::pair<double, double>>> coerce_complex_pair(const Value& a,
                                                                                                   const Value& b) {
  if (!a.is(Kind::Complex) && !b.is(Kind::Complex)) return std::nullopt;
  auto x = value_to_complex(a);
  if (!x) return std::nullopt;
  auto y = value_to_complex(b);
  if (!y) return std::nullopt;
  return std::pair{*x, *y};
}

std::optional<std::pair<ExactRational, ExactRational>> coerce_rational_pair(const Value& a, const Value& b) {
  if (!a.is(Kind::Fraction) && !b.is(Kind::Fraction)) return std::nullopt;
  auto x = value_to_rational(a);
  if (!x) return std::nullopt;
  auto y = value_to_rational(b);
  if (!y) return std::nullopt;
  return std::pair{std::move(*x), std::move(*y)};
}

std::optional<std::pair<Value, Value>> coerce_fraction_float(const Value& a, const Value& b) {
  bool mixed = (a.is(Kind::Fraction) && b.is(Kind::Float)) || (a.is(Kind::Float) && b.is(Kind::Fraction));
  if (!mixed) return std::nullopt;
  return std::pair{Value::from_f64(*value_to_float(a)), Value::from_f64(*value_to_float(b))};
}

// Smith's division, with every comparison on magnitudes; a NaN makes both
// comparisons false and the quotient NaN.
Result<std::pair<double, double>> cplx_div(std::pair<double, double> x, std::pair<double, double> y) {
  auto [a, b] = x;
  auto [c, d] = y;
  double abs_c = std::fabs(c);
  double abs_d = std::fabs(d);
  if (abs_c >= abs_d) {
    if (abs_c == 0.0) return error_zero_division();
    double r = d / c;
    double t = c + d * r;
    return std::pair{(a + b * r) / t, (b - a * r) / t};
  }
  if (abs_c <= abs_d) {
    double r = c / d;
    double t = c * r + d;
    return std::pair{(a * r + b) / t, (b * r - a) / t};
  }
  return std::pair{NAN, NAN};
}

Value int_sub_i64(int64_t a, int64_t b) { return *small_int_op(Op::Sub, a, b); }

std::optional<PyResult> value_set_binop(const Value& a, const Value& b, char op) {
  if (op != '-' || !is_list_or_set(a) || !is_list_or_set(b)) return std::nullopt;
  std::vector<Value> left = items_of(a);
  std::vector<Value> right = items_of(b);
  std::vector<Value> kept;
  for (Value& item : left) {
    bool excluded = false;
    for (const Value& other : right) {
      if (value_eq(item, other)) {
        excluded = true;
        break;
      }
    }
    if (!excluded) kept.push_back(std::move(item));
  }
  values_dedup(kept);
  return value_set_of(std::move(kept));
}

// Two Fractions meet no rule before the rational one, so they go to it at
// once, borrowing both rationals instead of copying them.
PyResult value_arith_counted(ArithOp op, const Value& a, const Value& b) {
  if (a.is(Kind::Fraction) && b.is(Kind::Fraction)) {
    RationalOp rational = op == Op::Add ? mpq_add : op == Op::Sub ? mpq_sub : mpq_mul;
    return value_fraction_of(rational, a.fraction(), b.fraction());
  }
  return arith(op, a, b);
}

PyResult value_truediv(const Value& a, const Value& b) {
  if (!step_allowed()) return error_work_limit();
  return true_division(a, b);
}

PyResult value_neg(const Value& a) {
  switch (a.kind()) {
    case Kind::Bool: return Value::from_i64(a.as_bool() ? -1 : 0);
    case Kind::Int: return int_sub_i64(0, a.as_i64());
    case Kind::BigInt: return value_from_int(-a.big());
    case Kind::Float: return Value::from_f64(-a.as_f64());
    case Kind::Complex: return Value::complex(-a.re(), -a.im());
    case Kind::Fraction: return value_from_rational(-a.fraction());
    case Kind::Mpf: return mpf_neg(a);
    case Kind::SymExpr:
    case Kind::Poly: return extension_slots(a).negative(a);
    default: return error_unsupported_operand("unary -");
  }
}

}  // namespace qo
