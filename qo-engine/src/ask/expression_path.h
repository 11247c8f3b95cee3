// A path into written expressions: where a number, a sum or a name stands,
// as the expression shapes find it again in another question.
//
// A path is a short sequence of steps, each a kind with an index or a name:
// expression 0, its side 1, the monomial "x^2" of that side's sum; or the
// second structured term of a sum, its first factor, that factor's first
// argument. Paths are compared step by step (kind, then index, then name),
// and hashed from the same steps.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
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
    Monomial,     // the coefficient of the monomial `name` of a sum ("x^2*y"; "1", the constant term)
    Name,         // the name of a function
    Power,        // the power of a sum that is one power of the variable `name`
    Relation,     // the index-th relation of an expression
    Side,         // the index-th side of an expression
    Structured,   // the index-th term of a sum that is no monomial
    Variable,     // the coefficient of a sum that is one power of the variable `name`
  };
  Kind kind = Kind::Expression;
  uint32_t index = 0;
  std::string name;

  friend bool operator==(const ExprStep&, const ExprStep&) = default;
  friend std::strong_ordering operator<=>(const ExprStep&, const ExprStep&) = default;
};

class ExprPath {
 public:
  ExprPath() = default;  // no path: where a locator reads no second number
  explicit ExprPath(size_t expression) { push(ExprStep::Kind::Expression, expression); }

  bool empty() const { return steps_.empty(); }
  const std::vector<ExprStep>& steps() const { return steps_; }

  // The path one step further.
  ExprPath then(ExprStep::Kind kind, size_t index = 0) const;
  ExprPath then(ExprStep::Kind kind, std::string name) const;
  void push(ExprStep::Kind kind, size_t index = 0);
  void push(ExprStep::Kind kind, std::string name);
  void pop() { steps_.pop_back(); }

  // The same place in written expression k.
  ExprPath in_expression(size_t k) const;
  // Whether this path is `outer` or lies inside what `outer` leads to.
  bool within(const ExprPath& outer) const;
  // Whether a step of this kind is on the path.
  bool passes(ExprStep::Kind kind) const;
  // How many steps two paths share from their first.
  size_t shared_steps(const ExprPath& other) const;

  size_t hash() const;
  friend bool operator==(const ExprPath&, const ExprPath&) = default;
  friend std::strong_ordering operator<=>(const ExprPath&, const ExprPath&) = default;

 private:
  std::vector<ExprStep> steps_;
};

struct ExprPathHash {
  size_t operator()(const ExprPath& path) const { return path.hash(); }
};

}  // namespace qo
