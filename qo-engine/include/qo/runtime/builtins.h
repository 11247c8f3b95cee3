// The runtime's builtin functions: len, abs, int, float, min, max, sorted,
// the list sort with a key, identity, the number attributes, and the
// builtins that walk a whole sequence (sum, math.fsum, zip, enumerate and
// the in-place add).
//
// There is no table of builtins by name: compiled procedures call each one
// directly with evaluated arguments, optional ones as plain parameters.
// Arguments are borrowed and never changed (list_sort and value_iadd change
// their list in place, after everything that can fail); results are new
// values or a ScriptError.
#pragma once

#include <optional>
#include <span>

#include "qo/runtime/value.h"

namespace qo {

// len(x) of a Str (code points), List, Tuple, Dict or Set.
PyResult builtin_len(const Value& x);
// abs(x): the magnitude, of the number's own kind (a Float for a Complex).
PyResult builtin_abs(const Value& x);
// int(x): truncation toward zero, or a base-10 text read exactly.
PyResult builtin_int(const Value& x);
// float(x): a number as a double, or a text read as Python reads it.
PyResult builtin_float(const Value& x);
// min(*args) or max(*args); a single argument is iterated. Each comparison
// is the counted `<`, and among equal items the first wins.
PyResult builtin_min_max(std::span<const Value> args, bool is_max);
inline PyResult builtin_min(std::span<const Value> args) { return builtin_min_max(args, false); }
inline PyResult builtin_max(std::span<const Value> args) { return builtin_min_max(args, true); }
inline PyResult builtin_max(std::initializer_list<Value> args) {
  return builtin_min_max({args.begin(), args.size()}, true);
}
inline PyResult builtin_min(std::initializer_list<Value> args) {
  return builtin_min_max({args.begin(), args.size()}, false);
}

// sorted(iterable, reverse=reverse): a stable sort under the three-way
// order, which counts no work step. With `reverse` the ascending result is
// reversed, so equal items come out in the reverse of their input order.
PyResult builtin_sorted(const Value& iterable, bool reverse = false);
// sorted(iterable, key=key, reverse=reverse): the key is called once per
// item; with `reverse` equal keys keep their input order.
PyResult builtin_sorted_key(const Value& iterable, const Value& key, bool reverse = false);
// list.sort(key=key): the list's items replaced by their sorted order; a
// failure leaves the list as it was.
PyResult list_sort(const Value& list, const Value& key);

// a is b.
bool value_is(const Value& a, const Value& b);

// x.real, x.imag, x.numerator, x.denominator.
PyResult attr_real(const Value& x);
PyResult attr_imag(const Value& x);
PyResult attr_numerator(const Value& x);
PyResult attr_denominator(const Value& x);

// sum(iterable, start): integers exactly, then real numbers in doubles
// with Neumaier's compensation, then anything else through `+`.
PyResult builtin_sum(const Value& iterable, std::optional<Value> start = std::nullopt);
// math.fsum(iterable): the exactly rounded sum of the items as doubles.
// An infinity together with any other item gives NaN.
PyResult math_fsum(const Value& iterable);
// zip(a, b): a List of 2-Tuples, as long as the shorter.
PyResult builtin_zip(const Value& a, const Value& b);
// enumerate(iterable, start): a List of (Int, item) 2-Tuples.
PyResult builtin_enumerate(const Value& iterable, int64_t start = 0);
// target += operand: a List extended in place by a List or Tuple (and
// returned), else a new value from `+`.
PyResult value_iadd(const Value& target, const Value& operand);

}  // namespace qo
