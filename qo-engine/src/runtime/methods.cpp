// The method call by name: the choice of a method table by the receiver's
// kind, the argument readers every table shares, and the methods of
// numbers. It keeps no state.
#include <cmath>

#include "runtime/extension.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"
#include "runtime/method_tables.h"
#include "runtime/name_index.h"

namespace qo {

namespace {

// translate is the one string method whose argument is not read as text.
PyResult str_method(const Value& receiver, const MethodArgs& args) {
  if (args.name != "translate") return str_call_method(receiver.text(), args.name, args.values);
  auto table = method_first_arg(args);
  if (!table) return Fail(table.error());
  return str_translate(receiver.text(), *table);
}

// is_integer of a Float: finite and equal to its truncation, so -0.0 is an
// integer and the infinities are not.
bool float_is_integer(double x) { return std::isfinite(x) && std::trunc(x) == x; }

PyResult is_integer(const Value& receiver, const MethodArgs& args) {
  switch (receiver.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return value_bool(true);
    case Kind::Float: return value_bool(float_is_integer(receiver.as_f64()));
    case Kind::Fraction: return value_bool(receiver.fraction().get_den() == 1);
    default: return error_unknown_method(args.name);
  }
}

PyResult bit_length(const Value& receiver, const MethodArgs& args) {
  auto n = value_to_int(receiver);
  if (!n) return error_unknown_method(args.name);
  return value_int(int64_t(exact_bit_length(*n)));
}

PyResult conjugate(const Value& receiver, const MethodArgs&) {
  switch (receiver.kind()) {
    case Kind::Bool: return value_int(receiver.as_bool() ? 1 : 0);
    // Negation flips the sign bit, so +0.0 becomes -0.0.
    case Kind::Complex: return value_complex(receiver.re(), -receiver.im());
    default: return receiver;
  }
}

constexpr Named<MethodFunction> number_methods[] = {
    {"bit_length", bit_length},
    {"conjugate", conjugate},
    {"is_integer", is_integer},
};
constexpr NameIndex number_methods_index(number_methods);

}  // namespace

Fail error_unknown_method(std::string_view name) { return error_unsupported("method ." + std::string(name)); }

Fail error_missing_argument(std::string_view name) { return error_type(std::string(name) + "() missing an argument"); }

PyResult method_arg(const MethodArgs& args, size_t i) {
  if (i >= args.values.size()) return error_missing_argument(args.name);
  return args.values[i];
}

PyResult number_method(const Value& receiver, const MethodArgs& args) {
  const auto* method = number_methods_index.find(args.name);
  if (method == nullptr) return error_unknown_method(args.name);
  return method->call(receiver, args);
}

PyResult call_method(const Value& receiver, std::string_view name, std::span<const Value> values) {
  const MethodArgs args{name, values};
  switch (receiver.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Fraction: return number_method(receiver, args);
    case Kind::Str: return str_method(receiver, args);
    case Kind::List: return list_method(receiver, args);
    case Kind::Tuple: return tuple_method(receiver, args);
    case Kind::Dict: return dict_method(receiver, args);
    case Kind::Set: return set_method(receiver, args);
    case Kind::Pattern: return pattern_call_method(receiver, name, values);
    case Kind::Match: return match_call_method(receiver, name, values);
    case Kind::SymExpr:
    case Kind::Poly: return extension_slots(receiver).call_method(receiver, name, values);
    case Kind::Mpf:
    case Kind::None:
    case Kind::Function: break;
  }
  return error_unknown_method(name);
}

}  // namespace qo
