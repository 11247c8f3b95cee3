// The outline of a written expression: what a shape compares of two
// expressions to read one as the other, and the skeleton hashed from it.
//
// The outline is what the expression defines ("f" and no name are one), its
// relations ("=" or another), whether it is read as its difference, and in
// each of its sums the terms that are no monomials, in order: each term's
// factors, and each factor's kind, arguments and, but for a function's,
// name and power. Monomials and numbers are not in it: they are what a
// shape reads. Two expressions are alike when their outlines are equal,
// except inside the sums a shape reads whole (its free sums), whose outline
// may be anything. The skeleton is a hash of the outline's marks, so alike
// expressions without free sums share it; an outline with a free sum has
// none, and any expression may be alike it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

class ExprOutline {
 public:
  // One mark of the outline, in the order written.
  struct Mark {
    enum class Kind : uint8_t { Expression, Relation, Sum, Term, Factor };
    Kind kind = Kind::Expression;
    // Expression: 1 when read as its difference; Relation: 1 for "=", 2 for
    // another; Factor: its ExprFactor::Kind.
    uint8_t what = 0;
    bool free = false;   // Sum: read whole by the shape, whatever its outline
    uint32_t count = 0;  // Expression: sides; Sum: terms that are no monomials; Term: factors; Factor: arguments
    int32_t power = 0;   // Factor, but a function: its power
    // Expression: the name it defines; Factor, but a function: its name.
    // Both are kept in the outline's own text.
    uint32_t name_begin = 0;
    uint32_t name_size = 0;
    uint32_t inside = 0;  // Sum: the marks inside it, which a free sum passes over
  };

  // Adds a mark with its name, and returns its position.
  size_t add(Mark mark, std::string_view name = {});
  // Counts the marks added after the sum at `position` as inside it.
  void close_sum(size_t position);
  // Hashes the marks into the skeleton: none when a sum is free.
  void finish();

  std::optional<uint64_t> skeleton() const { return skeleton_; }
  // Whether the written expression's outline is alike this one, a pattern's
  // whose free sums are marked.
  bool reads_alike(const ExprOutline& written) const;

 private:
  std::vector<Mark> marks_;
  std::string names_;
  std::optional<uint64_t> skeleton_;

  std::string_view name_of(const Mark& mark) const;
  bool same_mark(const Mark& mine, const ExprOutline& other, const Mark& theirs) const;
};

}  // namespace qo
