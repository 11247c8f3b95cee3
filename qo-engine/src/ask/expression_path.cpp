// Paths into written expressions: building them a step at a time, moving
// them to another expression, and comparing and hashing their steps.
#include <algorithm>
#include <functional>
#include <string_view>

#include "ask/expression_path.h"

namespace qo {

namespace {

// One step of FNV-1a over whole words.
uint64_t hash_mix(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x100000001b3ULL; }

}  // namespace

ExprPath ExprPath::then(ExprStep::Kind kind, size_t index) const {
  ExprPath out = *this;
  out.push(kind, index);
  return out;
}

ExprPath ExprPath::then(ExprStep::Kind kind, std::string name) const {
  ExprPath out = *this;
  out.push(kind, std::move(name));
  return out;
}

// The index is narrowed to 32 bits; the name stays empty, which hash() skips.
void ExprPath::push(ExprStep::Kind kind, size_t index) { steps_.push_back({kind, static_cast<uint32_t>(index), {}}); }

void ExprPath::push(ExprStep::Kind kind, std::string name) { steps_.push_back({kind, 0, std::move(name)}); }

ExprPath ExprPath::in_expression(size_t k) const {
  ExprPath out = *this;
  // Only the first step's index changes; an empty path has no first step and comes back empty.
  if (!out.empty()) out.steps_[0].index = static_cast<uint32_t>(k);
  return out;
}

bool ExprPath::within(const ExprPath& outer) const {
  // The size test must come first: std::equal gets no end for this path and would read past it if
  // outer were longer. An empty outer holds every path.
  return outer.steps_.size() <= steps_.size() && std::equal(outer.steps_.begin(), outer.steps_.end(), steps_.begin());
}

bool ExprPath::passes(ExprStep::Kind kind) const {
  return std::any_of(steps_.begin(), steps_.end(), [&](const ExprStep& s) { return s.kind == kind; });
}

// Stops at the first difference, even if later steps match: expression 0, side 1, monomial "x" and
// expression 0, side 0, monomial "x" share 1.
size_t ExprPath::shared_steps(const ExprPath& other) const {
  size_t shared = 0;
  while (shared < steps_.size() && shared < other.steps_.size() && steps_[shared] == other.steps_[shared]) ++shared;
  return shared;
}

size_t ExprPath::hash() const {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const ExprStep& step : steps_) {
    hash = hash_mix(hash, static_cast<uint64_t>(step.kind));
    hash = hash_mix(hash, step.index);
    // std::hash promises equal values only within one run, so the result must not be stored.
    if (!step.name.empty()) hash = hash_mix(hash, std::hash<std::string_view>{}(step.name));
  }
  return static_cast<size_t>(hash);
}

}  // namespace qo
