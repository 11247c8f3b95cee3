// Equality and ordering of script values: ==, the three-way order used by
// sorting, and the counted operators < and <=.
//
// Equality never fails and never counts a work step; ordering fails with a
// ScriptError when two values have no order. A container that holds itself
// (only possible through in-place changes) would make both recurse without
// end, and one that holds itself more than once would make them branch
// without end. So a pair of containers met again while its own comparison
// is in progress, or nesting deeper than `max_nesting_depth`, counts as
// unequal for == and fails the ordering with Other "maximum recursion depth
// exceeded in comparison", as Python's recursion limit would.
#include <cmath>
#include <cstring>

#include "runtime/extension.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"

namespace qo {

namespace {

Fail error_compare_depth() { return error_other("maximum recursion depth exceeded in comparison"); }

// One pair of containers whose comparison is in progress, linked to the
// pair whose comparison led to it. The chain lives on the stack, so that
// comparing containers allocates nothing; the outermost link holds no pair.
struct Comparing {
  const Shared* a = nullptr;
  const Shared* b = nullptr;
  const Comparing* outer = nullptr;
  size_t depth = 0;
};

// The pair (a, b) inside `outer`; nothing when that pair is already in
// progress (a cycle, which can only come back to itself) or the nesting is
// too deep.
std::optional<Comparing> enter(const Comparing& outer, const Value& a, const Value& b) {
  if (outer.depth >= max_nesting_depth) return std::nullopt;
  for (const Comparing* c = &outer; c != nullptr; c = c->outer) {
    if (c->a == a.payload() && c->b == b.payload()) return std::nullopt;
  }
  return Comparing{a.payload(), b.payload(), &outer, outer.depth + 1};
}

bool eq_at(const Value& a, const Value& b, const Comparing& comparing);
Result<Ordering> cmp_at(const Value& a, const Value& b, const Comparing& comparing);

bool is_small_int(const Value& v) { return v.is(Kind::Int) || v.is(Kind::Bool); }
bool is_exact_number(const Value& v) { return v.is(Kind::BigInt) || v.is(Kind::Fraction); }
bool is_mpf_pair(const Value& a, const Value& b) { return a.is(Kind::Mpf) || b.is(Kind::Mpf); }

template <class T>
Ordering order_of(const T& x, const T& y) {
  if (x < y) return Ordering::Less;
  if (y < x) return Ordering::Greater;
  return Ordering::Equal;
}

bool items_eq(const std::vector<Value>& x, const std::vector<Value>& y, const Comparing& comparing) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!eq_at(x[i], y[i], comparing)) return false;
  }
  return true;
}

bool seq_eq(const Value& a, const Value& b, const Comparing& outer) {
  auto comparing = enter(outer, a, b);
  if (!comparing) return false;
  SeqData& x = a.seq();
  SeqData& y = b.seq();
  SharedBorrow bx(x.borrow);
  SharedBorrow by(y.borrow);
  return items_eq(x.items, y.items, *comparing);
}

bool contains_eq(const std::vector<Value>& items, const Value& v, const Comparing& comparing) {
  for (const Value& item : items) {
    if (eq_at(item, v, comparing)) return true;
  }
  return false;
}

bool set_eq(const Value& a, const Value& b, const Comparing& outer) {
  auto comparing = enter(outer, a, b);
  if (!comparing) return false;
  SetData& x = a.set();
  SetData& y = b.set();
  SharedBorrow bx(x.borrow);
  SharedBorrow by(y.borrow);
  if (x.items.size() != y.items.size()) return false;
  for (const Value& item : x.items) {
    if (!contains_eq(y.items, item, *comparing)) return false;
  }
  return true;
}

bool dict_eq(const Value& a, const Value& b, const Comparing& outer) {
  auto comparing = enter(outer, a, b);
  if (!comparing) return false;
  DictData& x = a.dict();
  DictData& y = b.dict();
  SharedBorrow bx(x.borrow);
  SharedBorrow by(y.borrow);
  if (x.entries.size() != y.entries.size()) return false;
  for (const DictEntry& entry : x.entries) {
    bool found = false;
    for (const DictEntry& other : y.entries) {
      if (eq_at(entry.first, other.first, *comparing) && eq_at(entry.second, other.second, *comparing)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool same_kind_structural(const Value& a, const Value& b, const Comparing& comparing, bool& equal) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Str: equal = a.payload() == b.payload() || a.text() == b.text(); return true;
    case Kind::List:
    case Kind::Tuple: equal = seq_eq(a, b, comparing); return true;
    case Kind::Set: equal = set_eq(a, b, comparing); return true;
    default: return false;
  }
}

bool eq_at(const Value& a, const Value& b, const Comparing& comparing) {
  if (auto ints = int_pair(a, b)) return ints->first == ints->second;
  if (a.is(Kind::None)) return b.is(Kind::None);
  if (const ExtensionSlots* extension = extension_slots_of(a, b)) return extension->equal(a, b);
  bool equal = false;
  if (same_kind_structural(a, b, comparing, equal)) return equal;
  if (is_mpf_pair(a, b)) return mpf_cmp_values(a, b) == PartialOrdering::Equal;
  if (b.is(Kind::Dict)) return a.is(Kind::Dict) && dict_eq(a, b, comparing);
  if (a.is(Kind::Complex) || b.is(Kind::Complex)) {
    auto x = value_to_complex(a);
    auto y = value_to_complex(b);
    if (x && y) return x->first == y->first && x->second == y->second;
  }
  if (is_exact_number(a) || is_exact_number(b)) {
    auto order = value_num_cmp(a, b);
    return order && *order == PartialOrdering::Equal;
  }
  if (value_is_integer_or_float(a) && value_is_integer_or_float(b)) {
    // An Int meets a Float in double precision (the Int rounded first).
    return *value_to_float(a) == *value_to_float(b);
  }
  return false;
}

// Converts one side of an exact comparison; `nan` marks a NaN float.
Result<ExactRational> exact_operand(const Value& v, bool& nan) {
  if (v.is(Kind::Float)) {
    if (std::isnan(v.as_f64())) {
      nan = true;
      return ExactRational(0);
    }
    return float_to_rational(v.as_f64());
  }
  if (auto q = value_to_rational(v)) return std::move(*q);
  return error_unsupported_operand("<");
}

Result<Ordering> double_order(const Value& a, const Value& b) {
  auto x = value_to_float(a);
  if (!x) return Fail(x.error());
  auto y = value_to_float(b);
  if (!y) return Fail(y.error());
  if (std::isnan(*x) || std::isnan(*y)) return error_unsupported("nan");
  return order_of(*x, *y);
}

Result<Ordering> text_order(const std::string& x, const std::string& y) {
  // Byte order of UTF-8 text is the order of its code points.
  size_t common = std::min(x.size(), y.size());
  int c = std::memcmp(x.data(), y.data(), common);
  if (c != 0) return c < 0 ? Ordering::Less : Ordering::Greater;
  return order_of(x.size(), y.size());
}

std::vector<Value> snapshot(const Value& seq) {
  SeqData& data = seq.seq();
  SharedBorrow borrow(data.borrow);
  return data.items;
}

Result<Ordering> seq_order(const Value& a, const Value& b, const Comparing& outer) {
  auto comparing = enter(outer, a, b);
  if (!comparing) return error_compare_depth();
  // Copies, so that no borrow is held while elements are compared.
  std::vector<Value> x = snapshot(a);
  std::vector<Value> y = snapshot(b);
  size_t common = std::min(x.size(), y.size());
  for (size_t i = 0; i < common; ++i) {
    if (!eq_at(x[i], y[i], *comparing)) return cmp_at(x[i], y[i], *comparing);
  }
  return order_of(x.size(), y.size());
}

Result<Ordering> mpf_order(const Value& a, const Value& b) {
  PartialOrdering order = mpf_cmp_values(a, b);
  if (order == PartialOrdering::Unordered) return error_unsupported("nan or not a number");
  return Ordering(int8_t(order));
}

Result<Ordering> cmp_at(const Value& a, const Value& b, const Comparing& comparing) {
  if (auto ints = int_pair(a, b)) return order_of(ints->first, ints->second);
  if (is_mpf_pair(a, b)) return mpf_order(a, b);
  if (a.is(Kind::SymExpr) || b.is(Kind::SymExpr)) return double_order(a, b);
  if (is_exact_number(a) || is_exact_number(b)) {
    auto order = value_num_cmp(a, b);
    if (!order) return Fail(order.error());
    if (*order == PartialOrdering::Unordered) return error_unsupported("nan");
    return Ordering(int8_t(*order));
  }
  if (value_is_integer_or_float(a) && value_is_integer_or_float(b)) return double_order(a, b);
  if (a.is(Kind::Str) && b.is(Kind::Str)) return text_order(a.text(), b.text());
  bool both_lists = a.is(Kind::List) && b.is(Kind::List);
  bool both_tuples = a.is(Kind::Tuple) && b.is(Kind::Tuple);
  if (both_lists || both_tuples) return seq_order(a, b, comparing);
  return error_type("'<' not supported");
}

// The shared steps of < and <= after the work step: sets, then the mixed integer and float
// operands, which compare as doubles with a NaN giving false.
enum class Strictness { Less, LessOrEqual };

Result<bool> order_test(const Value& a, const Value& b, Strictness strictness) {
  bool strict = strictness == Strictness::Less;
  bool a_set = a.is(Kind::Set);
  bool b_set = b.is(Kind::Set);
  if (a_set && b_set) {
    if (!strict) return set_is_subset(a, b);
    return set_is_subset(a, b) && !set_is_subset(b, a);
  }
  if (a_set || b_set) return error_unsupported_operand(strict ? "<" : "<=");
  // < compares an Mpf as the arbitrary-precision value it is; <= meets it
  // through its nearest double, as it meets a Float.
  if (strict && is_mpf_pair(a, b)) return mpf_cmp_values(a, b) == PartialOrdering::Less;
  bool exact = a.is(Kind::BigInt) || b.is(Kind::BigInt) || (is_small_int(a) && is_small_int(b));
  auto is_real = [](const Value& v) { return value_is_integer_or_float(v) || v.is(Kind::Mpf); };
  if (is_real(a) && is_real(b) && !exact) {
    double x = *value_to_float(a);
    double y = *value_to_float(b);
    return strict ? x < y : x <= y;
  }
  auto order = value_cmp(a, b);
  if (!order) return Fail(order.error());
  return strict ? *order == Ordering::Less : *order != Ordering::Greater;
}

}  // namespace

bool value_eq(const Value& a, const Value& b) { return eq_at(a, b, Comparing{}); }

Result<Ordering> value_cmp(const Value& a, const Value& b) { return cmp_at(a, b, Comparing{}); }

Result<bool> value_lt_counted(const Value& a, const Value& b) { return order_test(a, b, Strictness::Less); }

Result<bool> value_le_counted(const Value& a, const Value& b) { return order_test(a, b, Strictness::LessOrEqual); }

Result<PartialOrdering> value_num_cmp(const Value& a, const Value& b) {
  if (b.is(Kind::Float) && std::isinf(b.as_f64())) {
    return b.as_f64() > 0 ? PartialOrdering::Less : PartialOrdering::Greater;
  }
  if (a.is(Kind::Float) && std::isinf(a.as_f64())) {
    return a.as_f64() > 0 ? PartialOrdering::Greater : PartialOrdering::Less;
  }
  bool nan = false;
  auto x = exact_operand(a, nan);
  if (!x) return Fail(x.error());
  auto y = exact_operand(b, nan);
  if (!y) return Fail(y.error());
  if (nan) return PartialOrdering::Unordered;
  int c = cmp(*x, *y);
  if (c < 0) return PartialOrdering::Less;
  return c > 0 ? PartialOrdering::Greater : PartialOrdering::Equal;
}

bool set_is_subset(const Value& a, const Value& b) {
  SetData& x = a.set();
  SetData& y = b.set();
  SharedBorrow bx(x.borrow);
  SharedBorrow by(y.borrow);
  for (const Value& item : x.items) {
    if (!contains_eq(y.items, item, Comparing{})) return false;
  }
  return true;
}

}  // namespace qo
