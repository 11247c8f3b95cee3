// Reading the items of an iterable without copying them where that is
// safe. Engine-internal.
#pragma once

#include <span>
#include <vector>

#include "qo/runtime/operations.h"

namespace qo {

// Calls `use` with the items of `iterable` as value_collect lists them.
// A List or Tuple lends its own items under a shared borrow for the length
// of the call, so `use` must not write to that container (reading, and
// operations that build new values, are fine); every other iterable is
// collected first. Returns what `use` returns, or the collection error.
template <class Use>
auto with_items(const Value& iterable, Use use) -> decltype(use(std::span<const Value>())) {
  if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) {
    SeqData& data = iterable.seq();
    SharedBorrow borrow(data.borrow);
    return use(std::span<const Value>(data.items));
  }
  auto items = value_collect(iterable);
  if (!items) return Fail(items.error());
  return use(std::span<const Value>(*items));
}

}  // namespace qo
