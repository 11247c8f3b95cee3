// What learning the expression shapes (shape_learn.cpp) and reading a
// question with them (shape_read.cpp) share: the path of every number, sum
// and name of written expressions, whether two lists of expressions are
// written alike, and the values a shape's locators read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/expression.h"

namespace qo {

using ExprPathSet = std::set<ExprPath>;

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Whether two finite numbers agree within the shapes' tolerance.
bool shape_numbers_agree(double a, double b);
// Whether the path is one of `free` or lies in one of them.
template <typename Paths>
bool path_within(const ExprPath& path, const Paths& free) {
  return std::any_of(free.begin(), free.end(), [&](const ExprPath& f) { return path.within(f); });
}

// Every number, sum and name of written expressions, by its path.
struct ExprSlots {
  std::map<ExprPath, double> numbers;
  ExprPathSet leading;  // monomials of the highest degree in their sum
  std::map<ExprPath, const ExprSum*> sums;
  std::map<ExprPath, std::string> names;
  std::unique_ptr<ExprDifferences> differences;  // what `sums` points to for a difference
};

// Per expression, the difference it is read as, or none.
ExprDifferences expr_differences(const std::vector<WrittenExpr>& exprs, bool difference);
// The slots of the expressions, each read as its difference where it has
// one; the slots of a difference point into `differences`, which outlives
// them.
ExprSlots expr_slots_with(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences);
// The slots of the expressions, read as differences when `difference` says so.
ExprSlots expr_slots(const std::vector<WrittenExpr>& exprs, bool difference);
// The number at the path, 0 where there is none: a term not written.
double slot_number(const ExprSlots& slots, const ExprPath& key);

// "f" is the one function a question may also write without a name: "y =
// 2x - 6", "f(x) = 2x - 6" and "2x - 6" read alike.
bool expr_same_definition(const std::string& a, const std::string& b);
// The outlines of the expressions, each read with its difference where it
// has one, the sums at the paths in `free` read whole.
std::vector<ExprOutline> expr_outlines(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences,
                                       const ExprPathSet& free = {});
// Whether each written expression reads alike the pattern's in its place.
bool outlines_alike(const std::vector<ExprOutline>& pattern, const std::vector<ExprOutline>& written);

// The tokens of the sum as written, one space where one was.
std::string expr_written_text(std::span<const Token> tokens, const ExprSum& sum);
bool same_spaceless_text(std::string_view a, std::string_view b);
bool expr_is_lone_list(const ExprSum& sum);
// The list a sum writes, as a JSON array; none when it writes none.
std::optional<Json> expr_list_value(const ExprSum& sum);
// The coefficients of a sum of powers of one variable, highest first.
std::optional<Json> expr_coefficient_list(const ExprSum& sum);
std::vector<std::string> shape_split_words(std::string_view text);
// What a sum is written with, as words: each variable, and a mark for each
// structure other than parentheses, powers and fractions ("[" a list, "|"
// bars, "sqrt", "sin", "log"...): a text of numbers is no list, no root.
void add_written_marks(const ExprSum& sum, std::string& letters);
// How a constant is written: with a degree sign, with pi, or plainly.
std::string expr_constant_kind(const ExprSum& sum);
bool numbers_agree_json(const Json& a, const Json& b);

// The value an input's locator reads from a question, as JSON; none when
// the question does not hold one there.
std::optional<Json> shape_locate(const ExprLocator& l, const ExprSlots& slots, std::span<const Token> tokens,
                                 const std::vector<WrittenExpr>& exprs);

bool shape_numeric_input(const InputSpec& input);
// Per token, whether one of the expressions holds it.
std::vector<bool> expr_token_marks(size_t count, const std::vector<WrittenExpr>& written);

}  // namespace qo
