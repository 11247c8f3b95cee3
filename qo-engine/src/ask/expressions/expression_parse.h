// The grammar of a written expression (expression_parse.cpp, with its
// primaries in expression_primaries.cpp), as the reader of a question's
// expressions (expression_read.cpp) asks it for one expression at a time,
// and asks where relations written with no separator between them split
// (relation_split.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {

// The letters read as variables. They are written in lower case: "X" is
// another letter, as the documented questions are read.
inline constexpr std::array<std::string_view, 6> kExprVariables = {"x", "y", "z", "t", "\u03b8", "i"};

// Whether a word's first letter may begin a word read alone: a variable, or
// a word of the lexicon's ReadsAlone class ("log_2" with "log"). The ASCII
// letters are those such words begin with; the others ("θ") begin beyond
// ASCII. Every word of the question is asked whether it reads alone, and
// most begin with another letter, so most are never looked up. A variable
// is written in lower case, so its lower-case first letter is its own.
constexpr bool expr_may_read_alone(std::string_view lower) {
  constexpr std::string_view kAloneFirstLetters = "cilpstxyz";
  if (lower.empty()) return false;
  return static_cast<unsigned char>(lower[0]) >= 0x80 || kAloneFirstLetters.find(lower[0]) != std::string_view::npos;
}

template <size_t N>
bool expr_word_in(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// What the grammar learns of one question's tokens while it reads their
// expressions, kept from one expression to the next. What is read from a
// token depends on that token's position alone, so a structure that failed
// to read from it fails at once when tried there again: without that, every
// "^|" of "x^9^9^||9^9^9..." read the rest twice over. And it counts the
// grammar's steps (one for each primary tried) against the budget.
class ExprParseWork {
 public:
  // What may fail to read from a token, remembered apart: a primary, and a
  // "(" read as a function's argument, which reads no tuple.
  enum Failure : uint8_t { kPrimary = 1, kGroup = 2 };

  ExprParseWork(size_t tokens, ExprSteps& steps)
      : failed_(tokens + 1, 0), steps_(steps), budget_(steps.per_token * tokens + kExprBaseSteps) {}

  // One step more; false once the budget is spent.
  bool step() {
    if (steps_.taken >= budget_) steps_.spent = true;
    if (steps_.spent) return false;
    ++steps_.taken;
    return true;
  }
  bool spent() const { return steps_.spent; }
  bool failed(size_t pos, Failure what) const { return (failed_[pos] & what) != 0; }
  void fail(size_t pos, Failure what) { failed_[pos] = static_cast<uint8_t>(failed_[pos] | what); }

 private:
  std::vector<uint8_t> failed_;  // per token, and past the last one, where nothing reads
  ExprSteps& steps_;
  size_t budget_;
};

// The expression written from `pos` in the tokens, those marked in `skip`
// (when it is not empty) not read, and `pos` moved past it; none when no
// expression begins there, or when the budget of `work` runs out while it
// is read.
std::optional<WrittenExpr> expr_parse(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos,
                                      ExprParseWork& work);
// The same, as if the tokens ended at `end`: a part of the question read
// apart from the rest, with a work of its own, since what fails to read
// from a token before the cut may read when the tokens go on. Its steps
// count against the question's budget in `steps`.
std::optional<WrittenExpr> expr_parse_before(std::span<const Token> tokens, const std::vector<bool>& skip, size_t& pos,
                                             size_t end, ExprSteps& steps);

// The last relation of an expression as the grammar read it: where its left
// side begins, where its right side begins, and where the expression ends.
struct RelationTail {
  size_t left = 0;
  size_t side = 0;
  size_t end = 0;
};
std::optional<RelationTail> expr_relation_tail(const WrittenExpr& expr);

// Whether relations written with no separator between them may split at
// another place than the one the grammar read (relation_split.cpp): a side
// between two of their signs may end at more than one place. `before` is
// the last relation of the expression read just before `expr`.
bool expr_split_unsaid(std::span<const Token> tokens, const std::vector<bool>& skip,
                       const std::optional<RelationTail>& before, const WrittenExpr& expr, ExprSteps& steps);

}  // namespace qo
