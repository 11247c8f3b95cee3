// The frame of the compiled procedures of the algebra and function topics.
//
// Every such procedure is a solve body, a check and a result wrapper: the
// solve body validates its inputs and returns the Dict of outputs keyed by
// the pack's output symbols, or refuses with a ScriptError of kind Value
// whose message is a lower-case clause without a final full stop; the
// wrapper (proc_wrap) recomputes the answer through the check. This header
// gathers what those procedures share beyond that wrapper: named values in
// declaration order, the finite-number check over them, and the mapping of
// a list item by item. Nothing here keeps state.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/helpers.h"
#include "qo/runtime/operations.h"
#include "helpers/wrap.h"

namespace tessary {

// Symbols with their values, in declaration order.
using ProcNamed = std::initializer_list<std::pair<std::string_view, qo::Value>>;

// A Dict with a Str key per symbol, in the order given: a solve body's
// outputs, or the named inputs of a finite-number check.
qo::Value proc_dict(ProcNamed named);

// proc_number_input over the named values: None, or the refusal "{symbol}
// must be a finite number" of the first value that is a Bool, not a number
// or not finite.
qo::PyResult proc_finite_inputs(ProcNamed named);

// [f(item) for item in iterable], in order; the first failure ends it.
template <class F>
qo::Result<std::vector<qo::Value>> proc_map(const qo::Value& iterable, F f) {
  PROC_TRY(items, qo::value_collect(iterable));
  std::vector<qo::Value> mapped;
  mapped.reserve(items.size());
  for (const qo::Value& item : items) {
    PROC_TRY(value, f(item));
    mapped.push_back(std::move(value));
  }
  return mapped;
}

// [dict[key] for key in keys]: a check's inputs or outputs by name; a
// missing key fails with a Key error.
qo::Result<std::vector<qo::Value>> proc_subscripts(const qo::Value& dict, std::initializer_list<std::string_view> keys);

// [float(item) for item in iterable] as a List: a Fraction rounds once to
// the nearest double.
qo::PyResult proc_floats(const qo::Value& iterable);

}  // namespace tessary
