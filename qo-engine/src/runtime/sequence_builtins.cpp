// The builtins that walk a whole sequence: sum, math.fsum, zip, enumerate
// and the in-place add.
//
// Each reads its iterable as value_collect lists the items. sum counts the
// work steps of the `+` it calls; its compensated phase and fsum work in
// doubles directly and count none.
#include <algorithm>
#include <cmath>

#include "qo/runtime/builtins.h"
#include "qo/runtime/operations.h"
#include "runtime/item_view.h"

namespace qo {

namespace {

bool is_exact_integer(const Value& v) { return v.is(Kind::Int) || v.is(Kind::BigInt); }

// The kinds whose sum is taken in doubles.
bool is_real_kind(const Value& v) { return value_is_integer_or_float(v) || v.is(Kind::Mpf); }

// A real item as a double: Floats and Ints directly, the rest through
// value_to_float.
Result<double> item_double(const Value& v) {
  if (v.is(Kind::Float)) return v.as_f64();
  if (v.is(Kind::Int)) return double(v.as_i64());
  return value_to_float(v);
}

// Neumaier's variant of Kahan summation: c gathers what each addition to s
// rounds away, taking the larger operand's view of the error, so the sum
// of ten 0.1 is 1.0. The order of the operations is part of the result.
inline void compensated_add(double& s, double& c, double x) {
  double t = s + x;
  if (std::fabs(x) <= std::fabs(s)) {
    c += (s - t) + x;
  } else {
    c += (x - t) + s;
  }
  s = t;
}

// Adds the Floats and Ints from `from` on, up to the first item of another
// kind; returns its position. The loop calls nothing, so s and c stay in
// registers instead of passing through memory on every item. (Inlined into
// its caller, the compiler kept s on the stack; with s and c in one struct
// it packed both into one vector register and lengthened the chain.)
[[gnu::noinline]] size_t add_plain_run(std::span<const Value> items, size_t from, double& s_io, double& c_io) {
  double s = s_io;
  double c = c_io;
  size_t i = from;
  for (; i < items.size(); ++i) {
    const Value& item = items[i];
    double x = 0.0;
    if (item.is(Kind::Float)) {
      x = item.as_f64();
    } else if (item.is(Kind::Int)) {
      x = double(item.as_i64());
    } else {
      break;
    }
    compensated_add(s, c, x);
  }
  s_io = s;
  c_io = c;
  return i;
}

PyResult compensated_sum(const Value& accumulator, std::span<const Value> rest) {
  auto start = value_to_float(accumulator);
  if (!start) return Fail(start.error());
  double s = *start;
  double c = 0.0;
  for (size_t i = add_plain_run(rest, 0, s, c); i < rest.size(); i = add_plain_run(rest, i + 1, s, c)) {
    auto x = value_to_float(rest[i]);
    if (!x) return Fail(x.error());
    compensated_add(s, c, *x);
  }
  if (std::isfinite(c) && c != 0.0) return value_float(s + c);
  return value_float(s);
}

PyResult sum_items(Value accumulator, std::span<const Value> items) {
  size_t next = 0;
  while (next < items.size() && is_exact_integer(accumulator) && value_is_integer(items[next])) {
    auto added = value_add(accumulator, items[next++]);
    if (!added) return added;
    accumulator = std::move(*added);
  }
  std::span<const Value> rest = items.subspan(next);
  if (rest.empty()) return accumulator;
  if (is_real_kind(accumulator) && std::all_of(rest.begin(), rest.end(), is_real_kind)) {
    return compensated_sum(accumulator, rest);
  }
  for (const Value& item : rest) {
    auto added = value_add(accumulator, item);
    if (!added) return added;
    accumulator = std::move(*added);
  }
  return accumulator;
}

// Shewchuk's algorithm: `partials` are non-overlapping doubles whose exact
// sum is the exact sum of the items so far; only non-zero ones are kept.
// A NaN lo counts as non-zero, so an infinity met with any other item turns
// into NaN instead of being special-cased.
void add_to_partials(std::vector<double>& partials, double x) {
  size_t kept = 0;
  for (double y : partials) {
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    double hi = x + y;
    double lo = y - (hi - x);
    if (lo != 0.0) partials[kept++] = lo;
    x = hi;
  }
  partials.resize(kept);
  partials.push_back(x);
}

// The partials rounded once: summed from the top until a sum is inexact,
// then the half-way case corrected by the sign of the next partial below.
double round_partials(const std::vector<double>& partials) {
  if (partials.empty()) return 0.0;
  size_t n = partials.size();
  double hi = partials[--n];
  double lo = 0.0;
  while (n > 0) {
    double x = hi;
    double y = partials[--n];
    hi = x + y;
    lo = y - (hi - x);
    if (lo != 0.0) break;
  }
  if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
    double y = lo * 2.0;
    double x = hi + y;
    if (x - hi == y) hi = x;
  }
  return hi;
}

// start + k, exact even past the 64-bit range.
Value counter_at(int64_t start, size_t k) {
  int64_t n = 0;
  if (!__builtin_add_overflow(start, int64_t(k), &n)) return value_int(n);
  return value_from_int(ExactInt(static_cast<long>(start)) + static_cast<unsigned long>(k));
}

}  // namespace

PyResult builtin_sum(const Value& iterable, std::optional<Value> start) {
  Value accumulator = start ? std::move(*start) : value_int(0);
  return with_items(iterable, [&](std::span<const Value> items) { return sum_items(std::move(accumulator), items); });
}

PyResult math_fsum(const Value& iterable) {
  return with_items(iterable, [](std::span<const Value> items) -> PyResult {
    std::vector<double> partials;
    for (const Value& item : items) {
      auto x = item_double(item);
      if (!x) return Fail(x.error());
      add_to_partials(partials, *x);
    }
    return value_float(round_partials(partials));
  });
}

PyResult builtin_zip(const Value& a, const Value& b) {
  auto first = value_collect(a);
  if (!first) return Fail(first.error());
  auto second = value_collect(b);
  if (!second) return Fail(second.error());
  size_t n = std::min(first->size(), second->size());
  std::vector<Value> pairs;
  pairs.reserve(n);
  for (size_t k = 0; k < n; ++k) pairs.push_back(value_tuple({std::move((*first)[k]), std::move((*second)[k])}));
  return value_list(std::move(pairs));
}

PyResult builtin_enumerate(const Value& iterable, int64_t start) {
  auto items = value_collect(iterable);
  if (!items) return Fail(items.error());
  std::vector<Value> pairs;
  pairs.reserve(items->size());
  for (size_t k = 0; k < items->size(); ++k) {
    pairs.push_back(value_tuple({counter_at(start, k), std::move((*items)[k])}));
  }
  return value_list(std::move(pairs));
}

// The operand is collected before the target is written, so L += L doubles
// L, and a failed collection leaves it unchanged.
PyResult value_iadd(const Value& target, const Value& operand) {
  if (!target.is(Kind::List) || !(operand.is(Kind::List) || operand.is(Kind::Tuple))) return value_add(target, operand);
  auto items = value_collect(operand);
  if (!items) return Fail(items.error());
  SeqData& data = target.seq();
  {
    ExclusiveBorrow borrow(data.borrow);
    data.items.insert(data.items.end(), std::make_move_iterator(items->begin()), std::make_move_iterator(items->end()));
  }
  return target;
}

}  // namespace qo
