// Script values from coerced run inputs, and script values as JSON.
//
// The JSON side keeps numbers as decimal text: integers exactly, floats in
// their shortest round-trip layout. Containers are read under a shared
// borrow while they are converted; one met again inside itself, or nested
// deeper than max_nesting_depth, becomes null.
#include "qo/runtime/value_json.h"

#include <cmath>

#include "runtime/extension.h"
#include "runtime/nesting.h"
#include "qo/runtime/mpf.h"

namespace qo {

namespace {

// Each row goes through value_list_from_floats and becomes its own list. Row lengths are not
// compared, so uneven rows stay uneven, and a matrix without rows gives an empty list.
Value list_of_rows(const std::vector<std::vector<double>>& rows) {
  std::vector<Value> items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(value_list_from_floats(row));
  return value_list(std::move(items));
}

// An edge from "a" to "b" becomes the tuple ("a", "b"), and with weight 2.5 it becomes ("a", "b",
// 2.5). One list may therefore mix pairs and triples.
Value list_of_edges(const std::vector<InputEdge>& edges) {
  std::vector<Value> items;
  items.reserve(edges.size());
  for (const InputEdge& edge : edges) {
    std::vector<Value> parts{value_from_str(edge.u), value_from_str(edge.v)};
    if (edge.weight) parts.push_back(value_float(*edge.weight));
    items.push_back(value_tuple(std::move(parts)));
  }
  return value_list(std::move(items));
}

// Declared ahead because containers and their items convert each other in turn. All levels pass on
// the same walk, which is how a container met again inside itself is noticed.
Json to_json(const Value& v, NestedWalk& converting);

Json array_of(const std::vector<Value>& items, NestedWalk& converting) {
  Json out = Json::array();
  out.items().reserve(items.size());
  for (const Value& item : items) out.push(to_json(item, converting));
  return out;
}

// JSON names are text, so each key is put through value_str; the keys 1 and "1" both arrive at
// out.set as the name 1.
Json object_of(const std::vector<DictEntry>& entries, NestedWalk& converting) {
  Json out = Json::object();
  for (const DictEntry& entry : entries) out.set(value_str(entry.first), to_json(entry.second, converting));
  return out;
}

Json container_to_json(const Value& v, NestedWalk& converting) {
  // This guard must live until the items are converted, since it marks the container as being
  // inside the walk. It comes before the borrow, so a refused container is never read.
  InsideContainer inside(converting, v);
  if (!inside.entered()) return Json::null();
  Json out;
  if (v.is(Kind::Dict)) {
    SharedBorrow borrow(v.dict().borrow);
    out = object_of(v.dict().entries, converting);
  } else if (v.is(Kind::Set)) {
    SharedBorrow borrow(v.set().borrow);
    out = array_of(v.set().items, converting);
  } else {
    SharedBorrow borrow(v.seq().borrow);
    out = array_of(v.seq().items, converting);
  }
  return out;
}

// The digits go out as number text rather than through a double, which would round a value this
// large. When no text can be made the result is null.
Json bigint_to_json(const ExactInt& n) {
  auto text = bigint_to_text(n);
  if (!text) return Json::null();
  return Json::number_text(std::move(*text));
}

Json to_json(const Value& v, NestedWalk& converting) {
  switch (v.kind()) {
    case Kind::Bool: return Json::boolean(v.as_bool());
    case Kind::Int: return Json::number(v.as_i64());
    case Kind::BigInt: return bigint_to_json(v.big());
    // Json::number gives null for NaN and the infinities and writes -0.0
    // as 0.0.
    case Kind::Float: return Json::number(v.as_f64());
    case Kind::Complex: return Json::object({{"re", Json::number(v.re())}, {"im", Json::number(v.im())}});
    // A fraction leaves as its float value, so 1/3 is written as a rounded decimal and is no
    // longer exact.
    case Kind::Fraction: return Json::number(fraction_to_f64(v.fraction()));
    case Kind::Mpf: return Json::number(mpf_to_f64(value_mpf(v)));
    case Kind::Str: return Json::string(v.text());
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: return container_to_json(v, converting);
    case Kind::SymExpr:
    case Kind::Poly: return extension_slots(v).to_json(v);
    // None, functions and the regular expression kinds end here as null, without an error.
    default: return Json::null();
  }
}

}  // namespace

// The kind must match the alternative the variant holds, because std::get throws on a mismatch. A
// kind outside the listed ones falls through to None.
Value value_from_input(const CoercedInput& input) {
  switch (coerced_kind(input)) {
    case CoercedKind::Number: return value_float(std::get<double>(input));
    case CoercedKind::Integer: return value_int(std::get<int64_t>(input));
    case CoercedKind::Text: return value_from_str(std::get<std::string>(input));
    case CoercedKind::Boolean: return value_bool(std::get<bool>(input));
    case CoercedKind::Vector: return value_list_from_floats(std::get<std::vector<double>>(input));
    case CoercedKind::Matrix: return list_of_rows(std::get<std::vector<std::vector<double>>>(input));
    case CoercedKind::Edges: return list_of_edges(std::get<std::vector<InputEdge>>(input));
  }
  return value_none();
}

Json value_to_json(const Value& v) {
  // The walk is new for each top-level value, so a container listed twice in values_to_json_array
  // is converted both times.
  NestedWalk converting(WalkKind::Json);
  return to_json(v, converting);
}

Json values_to_json_array(std::span<const Value> values) {
  Json out = Json::array();
  for (const Value& v : values) out.push(value_to_json(v));
  return out;
}

}  // namespace qo
