// The method tables that `call_method` chooses between, one per kind of
// receiver it answers itself. Engine-internal: callers use call_method.
#pragma once

#include <string_view>
#include <vector>

#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"

namespace qo {

// The shape of a method of most tables: the receiver and the call's
// arguments.
using MethodFunction = PyResult(const Value& receiver, const MethodArgs& args);

// Each answers the names of its kind's table; an unknown name fails with
// Unsupported "method .{name}" ("method set.{name}" for sets).
PyResult number_method(const Value& receiver, const MethodArgs& args);
PyResult list_method(const Value& receiver, const MethodArgs& args);
PyResult tuple_method(const Value& receiver, const MethodArgs& args);
PyResult dict_method(const Value& receiver, const MethodArgs& args);
PyResult set_method(const Value& receiver, const MethodArgs& args);

// The names str_call_method answers (translate is call_method's own), in
// the order of its table.
std::vector<std::string_view> str_method_names();

// Unsupported "method .{name}".
Fail error_unknown_method(std::string_view name);

// value_eq, with the scans' commonest pairs (two Ints, two Strs) decided
// inline: a linear scan makes one such test per item.
inline bool scan_eq(const Value& a, const Value& b) {
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_i64() == b.as_i64();
  if (a.is(Kind::Str) && b.is(Kind::Str)) return a.text() == b.text();
  return value_eq(a, b);
}

}  // namespace qo
