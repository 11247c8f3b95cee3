// What learning the expression shapes (shape_place.cpp, shape_learn.cpp)
// and reading a question with them (shape_read.cpp) share: written
// expressions as a shape reads them, what a path leads to in them, every
// number, sum and name they hold, whether two lists of them are written
// alike, and the values a shape's locators read there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/tokens/tokens.h"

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

// Per expression, the difference it is read as, or none.
ExprDifferences expr_differences(const std::vector<WrittenExpr>& exprs, bool difference);

// Written expressions as a shape reads them: each expression, or its
// difference where the shape reads its relation as one sum.
struct ShapedExprs {
  std::span<const WrittenExpr> exprs;
  std::span<const std::optional<ExprSum>> differences;
};

// What a path leads to in written expressions: the sum, the number or the
// name there; none of them where it leads nowhere.
struct ExprPlace {
  const ExprSum* sum = nullptr;
  std::optional<double> number;
  const std::string* name = nullptr;
};
ExprPlace expr_place(ShapedExprs exprs, const ExprPath& path);

// A number of written expressions: the coefficient of a monomial (leading
// when no monomial of its sum has a higher degree) or of a structured term,
// or the coefficient (leading) or power of a sum that is one power of one
// variable ("x^3" in "the coefficient of x^3").
struct ExprNumber {
  ExprPath path;
  double value = 0.0;
  bool leading = false;
};

// Every number, sum and name of written expressions, each with its path,
// in the order written.
struct ExprContents {
  std::vector<ExprNumber> numbers;
  std::vector<std::pair<ExprPath, const ExprSum*>> sums;
  std::vector<std::pair<ExprPath, const std::string*>> names;  // the relations and the functions' names
};
ExprContents expr_contents(ShapedExprs exprs);
// Whether every number of written expressions passes the test, asked of
// each in the order written until one fails. The path it is given changes
// as the walk goes on, and is copied only by a test that keeps it.
using ExprNumberTest = std::function<bool(const ExprPath& path, double value)>;
bool every_expr_number(ShapedExprs exprs, const ExprNumberTest& holds);

// "f" is the one function a question may also write without a name: "y =
// 2x - 6", "f(x) = 2x - 6" and "2x - 6" read alike.
bool expr_same_definition(const std::string& a, const std::string& b);
// The outlines of the expressions, each read with its difference where it
// has one, the sums at the paths in `free` read whole.
std::vector<ExprOutline> expr_outlines(ShapedExprs exprs, const ExprPathSet& free = {});
// Whether each written expression reads alike the pattern's in its place.
bool outlines_alike(const std::vector<ExprOutline>& pattern, const std::vector<ExprOutline>& written);

// A list of numbers and of lists, in the order written: each entry is a
// number, or opens a list of the `items` entries after it (a list inside
// counting as one).
struct NumberListEntry {
  bool opens = false;
  uint32_t items = 0;
  double number = 0.0;
};
using NumberList = std::vector<NumberListEntry>;
// Whether two lists have the same shape and agreeing numbers.
bool number_lists_agree(const NumberList& a, const NumberList& b);
// A JSON array of numbers and arrays as a list; none for anything else.
std::optional<NumberList> json_number_list(const Json& value);
// The list as a JSON array, as a list input holds it.
Json number_list_json(const NumberList& list);

// What a locator reads from written expressions.
struct LocatedValue {
  enum class Kind : uint8_t { Number, Text, List };
  Kind kind = Kind::Number;
  double number = 0.0;
  std::string text;
  NumberList list;
};
// The value a locator reads from written expressions, or none when they do
// not hold one there.
std::optional<LocatedValue> shape_locate(const ExprLocator& l, ShapedExprs exprs, std::span<const Token> tokens);
// The number a Number locator reads from `x`: scaled, or `scale` over it.
double locator_scaled(double x, double scale, bool inverse);

// The tokens of the sum as written, one space where one was, and as a
// capability reads them: a function's argument written bare in the
// parentheses the grammar read it with ("√x + 1" is sqrt(x) + 1), and a
// word after a variable or a constant joined to it by "*", as the other
// factor it is ("x√x" is x*sqrt(x), never the name "xsqrt").
std::string expr_written_text(std::span<const Token> tokens, const ExprSum& sum);
// The list a sum writes; none when it writes none.
std::optional<NumberList> expr_list_value(const ExprSum& sum);
// The coefficients of a sum of powers of x, highest first.
std::optional<NumberList> expr_coefficient_list(const ExprSum& sum);
bool expr_is_lone_list(const ExprSum& sum);
// What a sum is written with, as words: each variable, and a mark for each
// structure other than parentheses, powers and fractions ("[" a list, "|"
// bars, "sqrt", "sin", "log"...): a text of numbers is no list, no root.
void expr_add_written_words(const ExprSum& sum, std::string& letters);
std::vector<std::string> shape_split_words(std::string_view text);
// How a constant is written: with a degree sign, with pi, or plainly.
std::string expr_constant_kind(const ExprSum& sum);

bool shape_numeric_input(const InputSpec& input);
bool shape_list_input(const InputSpec& input);
// Per token, whether one of the expressions holds it.
std::vector<bool> expr_token_marks(size_t count, const std::vector<WrittenExpr>& written);

}  // namespace qo
