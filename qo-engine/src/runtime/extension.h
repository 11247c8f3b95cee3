// The slots through which a value kind the runtime does not own takes part
// in the runtime's operations.
//
// SymExpr and Poly values are made by a layer above the runtime. Their
// payloads derive from `ExtensionPayload`, which points at the kind's table
// of slots as a Python object points at its type: the operators,
// conversions, truth, texts, JSON and method call of the runtime reach such
// a value only through these slots, so the runtime never includes the
// owner's headers. Operators travel as the runtime's own `ArithOp`. A slot
// marked optional may be empty; the runtime then answers as for any kind the
// operation does not accept.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qo/base/json.h"
#include "qo/runtime/operations.h"

namespace qo {

struct ExtensionSlots {
  // a op b, where a, b or both are of this kind; every operator of ArithOp.
  PyResult (*binary)(ArithOp op, const Value& a, const Value& b);
  // -v.
  PyResult (*negative)(const Value& v);
  // a == b, where a, b or both are of this kind (the other of any kind).
  bool (*equal)(const Value& a, const Value& b);
  // float(v) (optional).
  Result<double> (*to_float)(const Value& v);
  // int(v) (optional).
  PyResult (*to_int)(const Value& v);
  bool (*truthy)(const Value& v);
  // repr(v), which is also str(v).
  std::string (*repr)(const Value& v);
  Json (*to_json)(const Value& v);
  // v.name(args).
  PyResult (*call_method)(const Value& v, std::string_view name, std::span<const Value> args);
};

struct ExtensionPayload : Shared {
  explicit ExtensionPayload(const ExtensionSlots& kind_slots) : slots(kind_slots) {}
  const ExtensionSlots& slots;
};

inline bool kind_is_extension(Kind kind) { return kind == Kind::SymExpr || kind == Kind::Poly; }

// The slots of a value of an extension kind.
inline const ExtensionSlots& extension_slots(const Value& v) {
  assert(kind_is_extension(v.kind()));
  return static_cast<const ExtensionPayload*>(v.payload())->slots;
}

// The slots of the first of two operands that is of an extension kind;
// nothing when neither is.
inline const ExtensionSlots* extension_slots_of(const Value& a, const Value& b) {
  if (kind_is_extension(a.kind())) return &extension_slots(a);
  if (kind_is_extension(b.kind())) return &extension_slots(b);
  return nullptr;
}

}  // namespace qo
