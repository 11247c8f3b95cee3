// Paths into written expressions: building them a step at a time, moving
// them to another expression, and comparing and hashing their steps.
#include <algorithm>
#include <functional>
#include <string_view>

#include "ask/expressions/expression_path.h"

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

void ExprPath::push(ExprStep::Kind kind, size_t index) {
  const ExprStep step{kind, static_cast<uint32_t>(index)};
  // The eighth step moves the path out of place: the seven steps so far are copied to `more_`
  // first, since `steps()` reads only from there once `size_` passes kInPlace.
  if (size_ == kInPlace) more_.assign(in_place_.begin(), in_place_.end());
  if (size_ >= kInPlace) {
    more_.push_back(step);
  } else {
    in_place_[size_] = step;
  }
  ++size_;
}

void ExprPath::push(ExprStep::Kind kind, std::string name) {
  // Takes index 0, so two steps by name of one kind differ only in `name_`.
  push(kind);
  name_ = std::move(name);
}

// The path must not be empty: `size_` is unsigned and would wrap.
void ExprPath::pop() {
  // Only the last step can own the name, so it goes with that step.
  name_.clear();
  --size_;
  if (size_ < kInPlace) return;
  more_.pop_back();
  if (size_ > kInPlace) return;
  // Back from eight steps to seven. The copy is needed because `in_expression` on a long path
  // changes the first step in `more_` alone, leaving `in_place_` with the old index.
  std::copy(more_.begin(), more_.end(), in_place_.begin());
  more_.clear();
}

ExprPath ExprPath::in_expression(size_t k) const {
  ExprPath out = *this;
  if (!out.empty()) out.data()[0].index = static_cast<uint32_t>(k);
  return out;
}

bool ExprPath::within(const ExprPath& outer) const {
  const std::span<const ExprStep> mine = steps();
  const std::span<const ExprStep> theirs = outer.steps();
  // The size test comes first, or `std::equal` could read past the end of `mine`.
  if (theirs.size() > mine.size() || !std::equal(theirs.begin(), theirs.end(), mine.begin())) return false;
  // A name leads to a single place, so nothing longer lies within it.
  return outer.name_.empty() || (theirs.size() == mine.size() && outer.name_ == name_);
}

bool ExprPath::passes(ExprStep::Kind kind) const {
  const std::span<const ExprStep> mine = steps();
  return std::any_of(mine.begin(), mine.end(), [&](const ExprStep& s) { return s.kind == kind; });
}

size_t ExprPath::shared_steps(const ExprPath& other) const {
  const std::span<const ExprStep> mine = steps();
  const std::span<const ExprStep> theirs = other.steps();
  // Gives the name to the last step only: expression 0 then Monomial "x" shares one step with
  // expression 0 then Monomial "y", not two.
  auto name_at = [](const ExprPath& path, size_t i) {
    return i + 1 == path.size_ ? std::string_view(path.name_) : std::string_view();
  };
  size_t shared = 0;
  while (shared < mine.size() && shared < theirs.size() && mine[shared] == theirs[shared] &&
         name_at(*this, shared) == name_at(other, shared))
    ++shared;
  return shared;
}

size_t ExprPath::hash() const {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const ExprStep& step : steps()) {
    hash = hash_mix(hash, static_cast<uint64_t>(step.kind));
    hash = hash_mix(hash, step.index);
  }
  // Equal paths have equal steps and names, so they hash alike wherever their steps are stored.
  if (!name_.empty()) hash = hash_mix(hash, std::hash<std::string_view>{}(name_));
  return static_cast<size_t>(hash);
}

}  // namespace qo
