// Where two relations written one after the other with no separator split
// ("2x + 3y = 13 4x + 5y = 23"). The grammar reads greedily and takes a
// letter written after a space as a factor, as it must in "3 x + 2 = 11",
// so in "2x + 3y = 13 x 4x + 5y = 23" it read 13x and began the second
// equation at 4x, and where a student wrote "y" for "and" it read 13y.
// Between two signs a side may end at a space where what stands before it
// reads as one whole side and a number or a word follows. Two numbers
// never multiply, so "= 13 4x" ends only at 13, where the grammar ends it;
// "= 13 x 4x" may end at 13 or at 13 x, and "= 10 x - y =" at 10 or, as
// one side 10x - y, at the next sign. Where a side may end at another
// place than the grammar's, the question does not say which relations it
// writes. A place counts only where the relations on both sides of it are
// in a letter: "0 < 2 x < 6" is one inequality in x, never 0 < 2. A sign or
// a bracket after the space joins what stands on either side ("1 < 2x + 1
// < 5", "x < 2 (x + 1)"), so it makes no place.
#include <algorithm>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_parse.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// The tokens of two relations that meet at a side: the first relation's
// left side begins at `left`, the side between the two signs is [begin,
// end), and the second relation's right side ends at `right`. The grammar
// ended the side at `read`, where the second relation's left side begins
// (`end` when it read one side up to the sign).
struct RelationStretch {
  size_t left = 0;
  size_t begin = 0;
  size_t end = 0;
  size_t right = 0;
  size_t read = 0;
};

// A letter read as a variable; "i" is the imaginary unit.
bool letter_token(const Token& t) {
  return t.kind == TokenKind::Word && t.text != "i" && expr_word_in(kExprVariables, t.text);
}

bool holds_letter(std::span<const Token> tokens, size_t begin, size_t end) {
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                     tokens.begin() + static_cast<std::ptrdiff_t>(end), letter_token);
}

// Whether a new side may begin at the token: a number written without a
// sign, or a word, after a space.
bool side_may_begin(const Token& t) {
  if (!t.space_before) return false;
  if (t.kind == TokenKind::Number) return t.text.front() != '-' && t.text.front() != '+';
  return t.kind == TokenKind::Word;
}

// Whether the tokens from `begin` read as one whole side ending at `end`.
bool reads_one_side(std::span<const Token> tokens, const std::vector<bool>& skip, size_t begin, size_t end,
                    ExprSteps& steps) {
  size_t pos = begin;
  const std::optional<WrittenExpr> side = expr_parse_before(tokens, skip, pos, end, steps);
  return side && side->relations.empty() && pos == end;
}

// Whether the side between the signs may end at a place other than the
// one the grammar read, with a relation in a letter on either side of it.
bool ends_elsewhere(std::span<const Token> tokens, const std::vector<bool>& skip, const RelationStretch& stretch,
                    ExprSteps& steps) {
  for (size_t at = stretch.begin + 1; at < stretch.end; ++at) {
    if (at == stretch.read || !side_may_begin(tokens[at]) || !holds_letter(tokens, stretch.left, at) ||
        !holds_letter(tokens, at, stretch.right))
      continue;
    if (reads_one_side(tokens, skip, stretch.begin, at, steps)) return true;
  }
  return false;
}

}  // namespace

std::optional<RelationTail> expr_relation_tail(const WrittenExpr& expr) {
  if (expr.relations.empty()) return std::nullopt;
  return RelationTail{expr.sides[expr.sides.size() - 2].begin, expr.sides.back().begin, expr.end};
}

bool expr_split_unsaid(std::span<const Token> tokens, const std::vector<bool>& skip,
                       const std::optional<RelationTail>& before, const WrittenExpr& expr, ExprSteps& steps) {
  if (expr.relations.empty()) return false;
  // The relation read just before ends where this one begins: the grammar
  // ended the side between their signs there.
  if (before && before->end == expr.begin &&
      ends_elsewhere(tokens, skip, {before->left, before->side, expr.sides[0].end, expr.sides[1].end, expr.begin},
                     steps))
    return true;
  for (size_t k = 1; k + 1 < expr.sides.size(); ++k) {
    const ExprSum& side = expr.sides[k];
    if (ends_elsewhere(tokens, skip, {expr.sides[k - 1].begin, side.begin, side.end, expr.sides[k + 1].end, side.end},
                       steps))
      return true;
  }
  return false;
}

}  // namespace qo
