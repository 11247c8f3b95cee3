// Reading a question's written expressions with the expression shapes.
//
// A shape reads a question only when the question writes expressions alike
// its pattern, in the written order or in one other, with "P = 0" written
// where the pattern writes P or the other way round: every number of them
// must then be an input's value or the number the shape fixes. What every
// shape reads of one question the same way (the differences and outlines of
// its expressions and of their arrangements) is read once, at the first
// shape that needs it; a shape finds the rest by following its paths, and
// walks the numbers itself, as far as the first one it does not read.
#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <memory>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

constexpr double kMaxIntegerInput = 9e15;

// The input's value from what a locator read: a number for a number input,
// a text for a text or a choice among its choices, JSON for anything else.
std::optional<InputValue> input_value(const InputSpec& input, const LocatedValue& value) {
  const bool number = value.kind == LocatedValue::Kind::Number;
  if (input.type == "integer") {
    const double v = value.number;
    if (!number || v != std::floor(v) || std::fabs(v) > kMaxIntegerInput) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  if (shape_numeric_input(input)) return number ? std::optional<InputValue>(value.number) : std::nullopt;
  if (value.kind == LocatedValue::Kind::Text) {
    if (input.type == "choice" &&
        std::find(input.choices.begin(), input.choices.end(), value.text) == input.choices.end())
      return std::nullopt;
    return value.text;
  }
  return number ? Json::number(value.number) : number_list_json(value.list);
}

double number_at(ShapedExprs q, const ExprPath& path) { return expr_place(q, path).number.value_or(0.0); }

// Every number of the question that the shape does not read whole is one it
// fixes, ties or reads, or 0 (not written); the fixed ones and the names
// hold what the shape fixes, and what must be written is.
bool fixed_parts_hold(const ExprShape& shape, ShapedExprs q) {
  // Within a free sum before among the known numbers: a number's path is as
  // long as it is deep, and only the free sums' few steps are compared.
  const bool numbers_hold =
      shape.reads_every_number || every_expr_number(q, [&](const ExprPath& path, double value) {
        return value == 0.0 || path_within(path, shape.free) || shape.known_numbers.contains(path);
      });
  if (!numbers_hold) return false;
  for (const auto& [key, value] : shape.fixed_numbers) {
    const double got = number_at(q, key);
    if (!shape_numbers_agree(got, value) && got != value) return false;
  }
  for (const std::vector<ExprPath>& tie : shape.tied) {
    const double first = number_at(q, tie[0]);
    for (const ExprPath& key : tie) {
      const double got = number_at(q, key);
      if (!shape_numbers_agree(got, first) && got != first) return false;
    }
  }
  for (const ExprPath& key : shape.written) {
    if (!expr_place(q, key).number) return false;
  }
  for (const auto& [key, name] : shape.fixed_names) {
    const std::string* got = expr_place(q, key).name;
    if (!got || *got != name) return false;
  }
  return true;
}

// A text read whole may use only the variables its documented texts use (a
// constant expression is no function of x); a value must be written as its
// documented values are (with a degree sign, with pi, or plainly).
bool free_kinds_hold(const ExprShape& shape, ShapedExprs q) {
  for (size_t i = 0; i < shape.free.size(); ++i) {
    const ExprSum* sum = expr_place(q, shape.free[i]).sum;
    const std::string& kind = shape.free_kinds[i];
    if (!sum) continue;
    if (kind.starts_with("#") && expr_constant_kind(*sum) != kind) return false;
    if (!kind.starts_with("=")) continue;
    std::string letters;
    expr_add_written_words(*sum, letters);
    const std::string allowed = " " + kind.substr(1);
    for (const std::string& v : shape_split_words(letters)) {
      if (allowed.find(" " + v + " ") == std::string::npos) return false;
    }
  }
  return true;
}

// A question writes "P = 0" where a documented question writes P, or the
// other way round, for a relation read as one difference.
enum class ZeroSide : uint8_t { Keep, Add, Drop };

bool is_one_equation(const std::vector<std::string>& relations) { return relations.size() == 1 && relations[0] == "="; }

ZeroSide zero_side(const WrittenExpr& pattern, const WrittenExpr& q, bool difference) {
  const bool bare = q.sides.size() == 1 && q.defines.empty();
  if (difference && is_one_equation(pattern.relations) && bare) return ZeroSide::Add;
  if (pattern.sides.size() == 1 && pattern.defines.empty() && is_one_equation(q.relations) &&
      q.sides[1].terms.size() <= 1 && expr_constant_value(q.sides[1]) == 0.0)
    return ZeroSide::Drop;
  return ZeroSide::Keep;
}

// Whether q, written as the pattern writes it, has the pattern's sides: a
// cheap test before the copy.
bool sides_as_pattern(const WrittenExpr& pattern, const WrittenExpr& q, ZeroSide zero) {
  const size_t sides = q.sides.size() + (zero == ZeroSide::Add ? 1 : 0) - (zero == ZeroSide::Drop ? 1 : 0);
  return sides == pattern.sides.size() && expr_same_definition(pattern.defines, q.defines);
}

WrittenExpr as_pattern_writes(const WrittenExpr& q, ZeroSide zero) {
  WrittenExpr out = q;
  switch (zero) {
    case ZeroSide::Add:
      out.sides.push_back(ExprSum{});
      out.relations = {"="};
      break;
    case ZeroSide::Drop:
      out.sides.pop_back();
      out.relations.clear();
      break;
    case ZeroSide::Keep: break;
  }
  return out;
}

}  // namespace

struct ArrangedAsShaped;
struct MatrixAsShaped;

// What every shape that reads the written expressions in their written
// order reads of them the same way, and the arrangements of them that shapes
// have read, each copied and walked once for all the shapes that arrange
// them alike: a question that writes "P = 0" is read as P by every shape of
// a bare P.
struct WrittenAsShaped {
  ExprDifferences differences;
  std::vector<ExprOutline> outlines;     // of each expression with its difference
  std::list<ArrangedAsShaped> arranged;  // a list: an element stays where it is as others are added
  // The matrix the expressions write, row by row, formed at the first shape
  // of as many expressions as it has rows; none when they write no matrix.
  bool matrix_read = false;
  std::unique_ptr<MatrixAsShaped> matrix;
};

// The written expressions in the order `order`, each with its "= 0" side
// added, dropped or kept as `zeros` says, and what is read of them.
struct ArrangedAsShaped {
  std::vector<size_t> order;
  std::vector<ZeroSide> zeros;
  std::vector<WrittenExpr> exprs;
  WrittenAsShaped read;
};

struct MatrixAsShaped {
  std::vector<WrittenExpr> rows;
  WrittenAsShaped read;
};

namespace {

WrittenAsShaped read_as_shaped(const std::vector<WrittenExpr>& exprs, bool difference) {
  WrittenAsShaped read;
  read.differences = expr_differences(exprs, difference);
  read.outlines = expr_outlines({exprs, read.differences});
  return read;
}

// `known`, when given, holds what is read of `written` whatever the shape.
std::optional<ExprReading> read_in_order(const ExprShape& shape, const Procedure& procedure,
                                         std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                         WrittenAsShaped* known) {
  if (written.size() != shape.pattern.size()) return std::nullopt;
  WrittenAsShaped formed;
  if (!known) formed = read_as_shaped(written, shape.difference);
  WrittenAsShaped& read = known ? *known : formed;
  if (!outlines_alike(shape.pattern_outlines, read.outlines)) return std::nullopt;
  const ShapedExprs q{written, read.differences};
  if (!free_kinds_hold(shape, q) || !fixed_parts_hold(shape, q)) return std::nullopt;
  ExprReading reading;
  for (const InputSpec& input : procedure.inputs) {
    for (const auto& [symbol, l] : shape.located) {
      if (symbol != input.symbol) continue;
      std::optional<LocatedValue> got = shape_locate(l, q, tokens);
      if (!got) return std::nullopt;
      std::optional<InputValue> value = input_value(input, *got);
      if (!value) return std::nullopt;
      reading.inputs.push_back({input.symbol, std::move(*value)});
    }
    for (const NamedInput& fixed : shape.fixed) {
      if (fixed.name == input.symbol) reading.inputs.push_back(fixed);
    }
  }
  for (const WrittenExpr& e : written) reading.spans.emplace_back(e.begin, e.end);
  reading.fixed = shape.fixed_numbers.size();
  reading.whole =
      shape.fixed_numbers.empty() && std::all_of(shape.located.begin(), shape.located.end(), [](const auto& l) {
        return l.second.kind == ExprLocator::Kind::Text || l.second.kind == ExprLocator::Kind::Value;
      });
  return reading;
}

bool same_reading(const ExprReading& a, const ExprReading& b) {
  if (a.inputs.size() != b.inputs.size()) return false;
  for (size_t i = 0; i < a.inputs.size(); ++i) {
    if (a.inputs[i].name != b.inputs[i].name ||
        !ask_json_equal(ask_input_to_json(a.inputs[i].value), ask_input_to_json(b.inputs[i].value)))
      return false;
  }
  return true;
}

// A matrix written whole, [[1, 2], [3, 4]], is its rows written one by one.
std::optional<std::vector<WrittenExpr>> matrix_rows(const std::vector<WrittenExpr>& written) {
  if (written.size() != 1 || written[0].sides.size() != 1 || !expr_is_lone_list(written[0].sides[0]))
    return std::nullopt;
  const std::vector<ExprSum>& items = written[0].sides[0].terms[0].factors[0].args;
  std::vector<WrittenExpr> out;
  for (const ExprSum& item : items) {
    if (!expr_is_lone_list(item)) return std::nullopt;
    WrittenExpr row;
    row.sides.push_back(item);
    row.begin = written[0].begin;
    row.end = written[0].end;
    out.push_back(std::move(row));
  }
  return out;
}

// The written matrix as rows, as `as_written` keeps it for every shape.
MatrixAsShaped* matrix_as_shaped(const std::vector<WrittenExpr>& written, bool difference,
                                 WrittenAsShaped& as_written) {
  if (!as_written.matrix_read) {
    as_written.matrix_read = true;
    if (std::optional<std::vector<WrittenExpr>> rows = matrix_rows(written)) {
      as_written.matrix = std::make_unique<MatrixAsShaped>();
      as_written.matrix->read = read_as_shaped(*rows, difference);
      as_written.matrix->rows = std::move(*rows);
    }
  }
  return as_written.matrix.get();
}

constexpr size_t kMaxReordered = 5;
constexpr size_t kMaxInlineExprs = 8;

// Whether the expressions that an arrangement keeps as written have the
// pattern's shape, judged on what is already read of them: most
// arrangements fail this before anything is copied.
bool kept_exprs_alike(const ExprShape& shape, std::span<const size_t> order, std::span<const ZeroSide> zeros,
                      const WrittenAsShaped& as_written) {
  for (size_t k = 0; k < order.size(); ++k) {
    if (zeros[k] == ZeroSide::Keep && !shape.pattern_outlines[k].reads_alike(as_written.outlines[order[k]]))
      return false;
  }
  return true;
}

std::vector<WrittenExpr> arranged_as_pattern(const std::vector<WrittenExpr>& written, std::span<const size_t> order,
                                             std::span<const ZeroSide> zeros) {
  std::vector<WrittenExpr> arranged;
  for (size_t k = 0; k < order.size(); ++k) arranged.push_back(as_pattern_writes(written[order[k]], zeros[k]));
  return arranged;
}

// The arrangement as the shape arranges the written expressions, formed at
// the first shape that arranges them so; `as_written` is what is read of
// them as the shape reads relations.
ArrangedAsShaped& arranged_as_shaped(const ExprShape& shape, const std::vector<WrittenExpr>& written,
                                     std::span<const size_t> order, std::span<const ZeroSide> zeros,
                                     WrittenAsShaped& as_written) {
  for (ArrangedAsShaped& known : as_written.arranged) {
    if (std::ranges::equal(known.order, order) && std::ranges::equal(known.zeros, zeros)) return known;
  }
  ArrangedAsShaped& formed = as_written.arranged.emplace_back();
  formed.order.assign(order.begin(), order.end());
  formed.zeros.assign(zeros.begin(), zeros.end());
  formed.exprs = arranged_as_pattern(written, order, zeros);
  formed.read = read_as_shaped(formed.exprs, shape.difference);
  return formed;
}

// The orders a shape may read the written expressions in: any, or the one
// the words of a division say.
enum class Orders : uint8_t { Any, AsWritten, Reversed };

bool order_allowed(Orders orders, std::span<const size_t> order) {
  switch (orders) {
    case Orders::Any: return true;
    case Orders::AsWritten: return std::is_sorted(order.begin(), order.end());
    case Orders::Reversed: return std::is_sorted(order.rbegin(), order.rend());
  }
  return false;
}

// A shape that divides one expression by the other reads them in the order
// the question's words divide them, as its documented question's words put
// them in its pattern; a question whose words do not say reads in any order
// and is marked for it.
Orders division_orders(const ExprShape& shape, const ExprJoins& joins) {
  if (shape.division == DivisionOrder::Unsaid || joins.division == DivisionOrder::Unsaid) return Orders::Any;
  return joins.division == shape.division ? Orders::AsWritten : Orders::Reversed;
}

// The expressions in the written order, or, when that order does not read,
// in the one other order that does: "if f(x) = 2x + 1, find f(3)" asks what
// "find f(3) for f(x) = 2x + 1" asks. Two orders that read differently give
// no reading. Only the orders `orders` allows are tried.
std::optional<ExprReading> read_any_order(const ExprShape& shape, const Procedure& procedure,
                                          std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                          WrittenAsShaped* as_written, Orders orders) {
  const size_t n = written.size();
  // Per pattern expression, the written expression arranged there and how
  // it is written as the pattern: on the stack for the few a question
  // writes, since every shape of as many expressions asks this.
  std::array<size_t, kMaxInlineExprs> order_inline;
  std::array<ZeroSide, kMaxInlineExprs> zeros_inline;
  std::vector<size_t> order_heap;
  std::vector<ZeroSide> zeros_heap;
  if (n > kMaxInlineExprs) {
    order_heap.resize(n);
    zeros_heap.resize(n);
  }
  const std::span<size_t> order = n > kMaxInlineExprs ? std::span(order_heap) : std::span(order_inline).first(n);
  const std::span<ZeroSide> zeros = n > kMaxInlineExprs ? std::span(zeros_heap) : std::span(zeros_inline).first(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::optional<ExprReading> found;
  do {
    if (!order_allowed(orders, order)) continue;
    bool fits = true;
    bool rewritten = false;
    for (size_t k = 0; k < n && fits; ++k) {
      zeros[k] = zero_side(shape.pattern[k], written[order[k]], shape.difference);
      fits = sides_as_pattern(shape.pattern[k], written[order[k]], zeros[k]);
      rewritten = rewritten || zeros[k] != ZeroSide::Keep;
    }
    if (!fits) continue;
    std::optional<ExprReading> reading;
    if (!rewritten && std::is_sorted(order.begin(), order.end())) {
      reading = read_in_order(shape, procedure, tokens, written, as_written);  // as written: nothing to copy
    } else {
      if (!as_written) {
        reading = read_in_order(shape, procedure, tokens, arranged_as_pattern(written, order, zeros), nullptr);
      } else if (kept_exprs_alike(shape, order, zeros, *as_written)) {
        ArrangedAsShaped& arranged = arranged_as_shaped(shape, written, order, zeros, *as_written);
        reading = read_in_order(shape, procedure, tokens, arranged.exprs, &arranged.read);
      }
    }
    if (reading) reading->rewritten = rewritten;
    if (reading && !found && std::is_sorted(order.begin(), order.end())) return reading;
    if (reading && found && !same_reading(*reading, *found)) return std::nullopt;
    if (reading && !found) found = std::move(reading);
  } while (n <= kMaxReordered && std::next_permutation(order.begin(), order.end()));
  return found;
}

}  // namespace

std::optional<ExprReading> read_with_shape(const ExprShape& shape, const Procedure& procedure,
                                           std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                           const ExprJoins& joins, WrittenAsShaped* as_written) {
  if (shape.operations_decide && joins.operations != shape.operations) return std::nullopt;
  // Expressions its documented questions join by an operation word ("divide
  // A by B") a question must join by one too: "the angles are x, 2x and 3x"
  // divides nothing.
  if (shape.pattern.size() >= 2 && shape.operations != 0 && (joins.operations & shape.operations) == 0)
    return std::nullopt;
  const Orders orders = division_orders(shape, joins);
  std::optional<ExprReading> reading;
  if (written.size() == shape.pattern.size()) {
    reading = read_any_order(shape, procedure, tokens, written, as_written, orders);
  } else if (as_written) {
    MatrixAsShaped* matrix = matrix_as_shaped(written, shape.difference, *as_written);
    if (!matrix || matrix->rows.size() != shape.pattern.size()) return std::nullopt;
    reading = read_any_order(shape, procedure, tokens, matrix->rows, &matrix->read, orders);
    if (reading) reading->rewritten = true;
  } else {
    std::optional<std::vector<WrittenExpr>> rows = matrix_rows(written);
    if (!rows || rows->size() != shape.pattern.size()) return std::nullopt;
    reading = read_any_order(shape, procedure, tokens, *rows, nullptr, orders);
    if (reading) reading->rewritten = true;
  }
  if (reading) reading->division_unsaid = shape.division != DivisionOrder::Unsaid && orders == Orders::Any;
  return reading;
}

ShapeReadings::ShapeReadings(const Pack& pack, const std::vector<ExprShape>& shapes, std::span<const Token> tokens,
                             const std::vector<WrittenExpr>& written)
    : pack_(pack),
      shapes_(shapes),
      tokens_(tokens),
      written_(written),
      joins_(written.empty() ? ExprJoins{} : expr_joins(tokens, written)),
      read_(shapes.size(), false),
      readings_(shapes.size()) {}

const std::optional<ExprReading>& ShapeReadings::of(size_t position) {
  if (!read_[position]) {
    const ExprShape& shape = shapes_[position];
    readings_[position] = read_with_shape(shape, pack_.procedures[shape.procedure], tokens_, written_, joins_,
                                          &as_written(shape.difference));
    read_[position] = true;
  }
  return readings_[position];
}

ShapeReadings::~ShapeReadings() = default;

WrittenAsShaped& ShapeReadings::as_written(bool difference) {
  std::unique_ptr<WrittenAsShaped>& formed = as_written_[difference ? 1 : 0];
  if (!formed) formed = std::make_unique<WrittenAsShaped>(read_as_shaped(written_, difference));
  return *formed;
}

}  // namespace qo
