// A path into written expressions: where a number, a sum or a name stands,
// as the expression shapes find it again in another question.
//
// A path is a short sequence of steps, each a kind with an index: expression
// 0, its side 1; or the second structured term of a sum, its first factor,
// that factor's first argument. The last step may lead to a place by name
// instead: the monomial "x^2" of a sum, the power of "x" in "x^3". Paths are
// compared step by step (kind, then index), then by that name, and hashed
// from the same. A path of a few steps is kept in place, so that walking a
// question's expressions allocates nothing for most of its paths.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qo {

struct ExprStep {
  enum class Kind : uint8_t {
    Argument,     // the index-th sum a factor holds
    Coefficient,  // the coefficient of a structured term
    Difference,   // a relation read as its left side minus its right side
    Expression,   // the index-th written expression: the first step of every path
    Factor,       // the index-th factor of a structured term
    Monomial,     // by name: the coefficient of that monomial of a sum ("x^2*y"; "1", the constant term)
    Name,         // the name of a function
    Power,        // by name: the power of a sum that is one power of that variable
    Relation,     // the index-th relation of an expression
    Side,         // the index-th side of an expression
    Structured,   // the index-th term of a sum that is no monomial
    Variable,     // by name: the coefficient of a sum that is one power of that variable
  };
  Kind kind = Kind::Expression;
  uint32_t index = 0;

  friend bool operator==(const ExprStep&, const ExprStep&) = default;
  friend std::strong_ordering operator<=>(const ExprStep&, const ExprStep&) = default;
};

class ExprPath {
 public:
  ExprPath() = default;  // no path: where a locator reads no second number
  explicit ExprPath(size_t expression) { push(ExprStep::Kind::Expression, expression); }

  bool empty() const { return size_ == 0; }
  std::span<const ExprStep> steps() const { return {size_ > kInPlace ? more_.data() : in_place_.data(), size_}; }
  // The name the last step leads by; empty when it leads by its index.
  const std::string& name() const { return name_; }

  // The path one step further.
  ExprPath then(ExprStep::Kind kind, size_t index = 0) const;
  // The path one step further, to the number of that name: a step by name
  // ends a path.
  ExprPath then(ExprStep::Kind kind, std::string name) const;
  void push(ExprStep::Kind kind, size_t index = 0);
  // One step further by name, which ends the path until it is popped.
  void push(ExprStep::Kind kind, std::string name);
  void pop();

  // The same place in written expression k.
  ExprPath in_expression(size_t k) const;
  // Whether this path is `outer` or lies inside what `outer` leads to.
  bool within(const ExprPath& outer) const;
  // Whether a step of this kind is on the path.
  bool passes(ExprStep::Kind kind) const;
  // How many steps two paths share from their first, a step by name
  // counting only when the names are the same.
  size_t shared_steps(const ExprPath& other) const;

  size_t hash() const;
  friend bool operator==(const ExprPath& a, const ExprPath& b) {
    const std::span<const ExprStep> mine = a.steps();
    const std::span<const ExprStep> theirs = b.steps();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end()) && a.name_ == b.name_;
  }
  friend std::strong_ordering operator<=>(const ExprPath& a, const ExprPath& b) {
    const std::span<const ExprStep> mine = a.steps();
    const std::span<const ExprStep> theirs = b.steps();
    const std::strong_ordering steps =
        std::lexicographical_compare_three_way(mine.begin(), mine.end(), theirs.begin(), theirs.end());
    return steps != 0 ? steps : a.name_ <=> b.name_;
  }

 private:
  static constexpr size_t kInPlace = 7;
  std::array<ExprStep, kInPlace> in_place_{};
  std::vector<ExprStep> more_;  // every step, once there are more than kInPlace
  uint32_t size_ = 0;
  std::string name_;

  ExprStep* data() { return size_ > kInPlace ? more_.data() : in_place_.data(); }
};

struct ExprPathHash {
  size_t operator()(const ExprPath& path) const { return path.hash(); }
};

}  // namespace qo
