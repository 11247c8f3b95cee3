// The method tables that `call_method` chooses between, one per kind of
// receiver it answers itself. Engine-internal: callers use call_method.
#pragma once

#include <string_view>

#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"

namespace qo {

// Each answers the names of its kind's table; an unknown name fails with
// Unsupported "method .{name}" ("method set.{name}" for sets).
PyResult number_method(const Value& receiver, const MethodArgs& args);
PyResult list_method(const Value& receiver, const MethodArgs& args);
PyResult tuple_method(const Value& receiver, const MethodArgs& args);
PyResult dict_method(const Value& receiver, const MethodArgs& args);
PyResult set_method(const Value& receiver, const MethodArgs& args);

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
