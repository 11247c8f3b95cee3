// The method call by name, obj.name(args) of a script, and the methods of
// strings.
//
// `call_method` is the one place where a receiver's kind chooses its method
// table. It answers numbers, lists, tuples, dicts and sets itself, hands
// strings to `str_call_method`, Pattern and Match to the `re` module,
// SymExpr and Poly to the method slot their payload carries; None,
// functions and Mpf values have no methods. Every argument is positional; an optional argument is simply absent.
// Methods count no work step, and a mutating method reads and converts everything it needs before it writes, so a
// failed call leaves the receiver unchanged.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "qo/runtime/value.h"

namespace qo {

// The arguments of one call and the method's name, kept for error texts.
struct MethodArgs {
  std::string_view name;
  std::span<const Value> values;
};

// A copy of argument i, or Type "{name}() missing an argument".
PyResult method_arg(const MethodArgs& args, size_t i);
inline PyResult method_first_arg(const MethodArgs& args) { return method_arg(args, 0); }
// Type "{name}() missing an argument".
Fail error_missing_argument(std::string_view name);

// receiver.name(*args).
PyResult call_method(const Value& receiver, std::string_view name, std::span<const Value> args);
inline PyResult call_method(const Value& receiver, std::string_view name, std::initializer_list<Value> args) {
  return call_method(receiver, name, std::span<const Value>(args.begin(), args.size()));
}

// The typed calls for the program's own code, where a name written in C++
// should fail to build rather than to run.
// dict.get(key): the value of `key`, or None when absent; Unsupported
// "method .get" when `dict` is not a Dict.
PyResult dict_get(const Value& dict, const Value& key);

// The string methods other than translate; an unknown name fails with
// Unsupported "str.{name}".
PyResult str_call_method(std::string_view text, std::string_view name, std::span<const Value> args);
// text.translate(table): the table maps code-point numbers to a code point,
// a text or None.
PyResult str_translate(std::string_view text, const Value& table);
// The text of argument i: Type "missing argument" when absent, Type
// "a str is required" when not a Str.
Result<std::string> method_str_arg(std::span<const Value> args, size_t i);

}  // namespace qo
