// The guard of the recursive walks over nested containers: repr and JSON.
//
// A walk goes inside a container only when it is not inside it already (a
// container that holds itself, possible through in-place changes, would be
// walked without end) and is fewer than `max_nesting_depth` containers
// deep; the walk then writes what its contract says for a container it
// does not enter. Being inside is a mark in the container's payload, one
// bit per kind of walk, so the check costs the same at any depth and
// allocates nothing, and a walk of one kind may run inside a walk of the
// other (JSON prints the keys of a dict with repr).
#pragma once

#include <cstdint>

#include "qo/runtime/value.h"

namespace qo {

enum class WalkKind : uint8_t { Repr = 1, Json = 2 };

// One walk: its kind and how many containers deep it is.
struct NestedWalk {
  explicit NestedWalk(WalkKind kind) : mark(uint8_t(kind)) {}
  uint8_t mark;
  uint32_t depth = 0;
};

// Inside one container, when `entered()`, for as long as it lives.
class InsideContainer {
 public:
  InsideContainer(NestedWalk& walk, const Value& container) : walk_(walk), payload_(container.payload()) {
    entered_ = walk.depth < max_nesting_depth && (payload_->walks_inside & walk.mark) == 0;
    if (!entered_) return;
    payload_->walks_inside |= walk.mark;
    ++walk.depth;
  }
  ~InsideContainer() {
    if (!entered_) return;
    payload_->walks_inside &= uint8_t(~walk_.mark);
    --walk_.depth;
  }
  InsideContainer(const InsideContainer&) = delete;
  InsideContainer& operator=(const InsideContainer&) = delete;

  bool entered() const { return entered_; }

 private:
  NestedWalk& walk_;
  Shared* payload_;
  bool entered_ = false;
};

}  // namespace qo
