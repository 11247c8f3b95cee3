// The values a shape's locators read from written expressions: numbers, the
// texts of sums, lists, coefficients and the rows of a system, as numbers
// and texts rather than JSON, so that learning compares doubles; only a
// list a question is read into becomes JSON.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_slots.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;
using Step = ExprStep::Kind;

// A scale of exactly kDegreesPerRadian turns radians into degrees, and only a sum that writes pi
// is taken as radians: pi/6 gives 30, while a plain 2 gives NaN, which located_number turns into
// no value. Other scales multiply whatever the sum is worth.
double constant_scaled(const ExprSum& sum, double scale) {
  const double v = expr_constant_value(sum);
  return scale == kDegreesPerRadian && !expr_uses_pi(sum) ? std::nan("") : scale * v;
}

// Flattens depth first, an opening entry before its items, which counts direct items only: [[1,
// 2], 3] becomes five entries, open 2, open 2, 1, 2, 3. On false the list is left half filled, so
// the caller must drop it.
bool add_json_items(const Json& value, NumberList& list) {
  list.push_back({true, static_cast<uint32_t>(value.items().size()), 0.0});
  for (const Json& item : value.items()) {
    double v = 0;
    if (item.is_array()) {
      if (!add_json_items(item, list)) return false;
    } else if (item.is_number() && item.number_as_f64(v)) {
      list.push_back({false, 0, v});
    } else {
      return false;
    }
  }
  return true;
}

// The list whose opening entry is at `at`, as JSON; `at` moves past it.
Json list_json_at(const NumberList& list, size_t& at) {
  Json out = Json::array();
  // Stepping past the opening entry here leaves `at` on the first item, or on whatever follows an
  // empty list.
  const uint32_t items = list[at++].items;
  // One turn uses up one item, not one entry: the recursive call moves `at` past a whole inner
  // list. The second bound stops a count larger than the entries that are left.
  for (uint32_t i = 0; i < items && at < list.size(); ++i) {
    if (list[at].opens) {
      out.push(list_json_at(list, at));
    } else {
      out.push(Json::number(list[at++].number));
    }
  }
  return out;
}

// The sum must have passed expr_is_lone_list, since its first term and factor are read unchecked.
bool add_list_items(const ExprSum& sum, NumberList& list) {
  const std::vector<ExprSum>& elements = sum.terms[0].factors[0].args;
  list.push_back({true, static_cast<uint32_t>(elements.size()), 0.0});
  for (const ExprSum& element : elements) {
    if (expr_is_lone_list(element)) {
      if (!add_list_items(element, list)) return false;
      continue;
    }
    const double v = expr_constant_value(element);
    // One element without a finite value refuses the whole list, as dropping it would shift the
    // later items and break the count already stored.
    if (!std::isfinite(v)) return false;
    list.push_back({false, 0, v});
  }
  return true;
}

// One row per relation a x + b y + c z = d, in the variables given: every
// other number of the relations must be 0, and every variable written in
// one of them at least. A variable no relation writes is no unknown of the
// question: "2x + 3y = 13, 4x + 5y = 23, x - y = -1" is three equations in
// two unknowns, never a system in x, y and z whose z is free.
std::optional<NumberList> relation_rows(std::span<const WrittenExpr> exprs, const std::vector<std::string>& variables) {
  NumberList rows{{true, static_cast<uint32_t>(exprs.size()), 0.0}};
  std::vector<bool> written(variables.size(), false);
  // The views hold only spans, so this must outlive each of them. Being empty, it makes the walk
  // and the paths go by sides, whatever difference the caller's view has.
  const std::optional<ExprSum> none;
  for (const WrittenExpr& e : exprs) {
    // Exactly one "=" is accepted, so an inequality and a chain such as "a = b = c" are both
    // refused.
    if (e.relations != std::vector<std::string>{"="}) return std::nullopt;
    const ShapedExprs relation{std::span(&e, 1), std::span(&none, 1)};
    std::vector<ExprPath> read;
    // The view holds a single expression, hence index 0 in every row. Variables are read on the
    // left side and the constant, whose monomial key is "1", on the right: "2x + 3y = 13" gives 2,
    // 3, 13.
    for (const std::string& v : variables) read.push_back(ExprPath(0).then(Step::Side, 0).then(Step::Monomial, v));
    read.push_back(ExprPath(0).then(Step::Side, 1).then(Step::Monomial, "1"));
    // A nonzero number anywhere else refuses the system: in "2x + 3 = 13" the 3 is a constant on
    // the left side, a path that is not in `read`.
    const bool only_read = every_expr_number(relation, [&](const ExprPath& path, double value) {
      return value == 0.0 || std::find(read.begin(), read.end(), path) != read.end();
    });
    if (!only_read) return std::nullopt;
    rows.push_back({true, static_cast<uint32_t>(read.size()), 0.0});
    for (size_t k = 0; k < read.size(); ++k) {
      const std::optional<double> number = expr_place(relation, read[k]).number;
      // The last column is the constant and has no entry in `written`. A variable absent from this
      // row puts 0 in it but is not marked: "x = 3, y = 4" gives the rows 1, 0, 3 and 0, 1, 4.
      if (k < written.size() && number) written[k] = true;
      rows.push_back({false, 0, number.value_or(0.0)});
    }
  }
  if (std::find(written.begin(), written.end(), false) != written.end()) return std::nullopt;
  return rows;
}

std::string written_with(const ExprFactor& f) {
  switch (f.kind) {
    case Kind::Var: return f.name;
    case Kind::List: return "[";
    case Kind::Interval: return "[)";
    case Kind::Abs: return "|";
    case Kind::Root: return "sqrt";
    case Kind::Log: return "log";
    case Kind::Func: return f.name;
    // The parentheses keep a call of f apart from a variable named f.
    case Kind::Call: return f.name + "()";
    case Kind::Constant: return f.name;
    case Kind::Degree: return "deg";
    default: return "";
  }
}

// The tokens [first, second) of an argument.
using TokenSpan = std::pair<size_t, size_t>;

// The arguments of the functions in the sum that are written without
// parentheses ("sqrt x", "√x", "sin 2x"): a capability reads a function's
// argument in parentheses alone, so their text gives each the parentheses
// the grammar read it with, and "√x + 1" is never the name "sqrtx".
void add_bare_arguments(std::span<const Token> tokens, const ExprSum& sum, std::vector<TokenSpan>& bare) {
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) {
      const bool function = f.kind == Kind::Root || f.kind == Kind::Func || f.kind == Kind::Log;
      const ExprSum* argument = function && !f.args.empty() ? &f.args.back() : nullptr;
      // An argument that already follows "(" is left alone, and so is an empty span, which would
      // get a closing mark without text.
      if (argument && argument->end > argument->begin && argument->begin < tokens.size() &&
          (argument->begin == 0 || !is_one_char(tokens[argument->begin - 1], '(')))
        bare.emplace_back(argument->begin, argument->end);
      // Arguments nest, so several spans may end at one token: "sin sqrt x" needs two closing
      // parentheses after x.
      for (const ExprSum& arg : f.args) add_bare_arguments(tokens, arg, bare);
    }
  }
}

// The NaN that constant_scaled and locator_scaled return for "no answer" ends here as none, so a
// located number is finite.
std::optional<LocatedValue> located_number(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  LocatedValue out;
  out.number = v;
  return out;
}

std::optional<LocatedValue> located_text(std::string text) {
  LocatedValue out;
  out.kind = LocatedValue::Kind::Text;
  out.text = std::move(text);
  return out;
}

std::optional<LocatedValue> located_list(std::optional<NumberList> list) {
  if (!list) return std::nullopt;
  LocatedValue out;
  out.kind = LocatedValue::Kind::List;
  out.list = std::move(*list);
  return out;
}

}  // namespace

// Comparing the flat entries also compares the nesting: [[1], 2] and [1, [2]] both have four
// entries but differ at the second, where only one opens a list. A number that is not finite
// agrees with nothing, not even itself.
bool number_lists_agree(const NumberList& a, const NumberList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].opens != b[i].opens || a[i].items != b[i].items) return false;
    if (!a[i].opens && !shape_numbers_agree(a[i].number, b[i].number)) return false;
  }
  return true;
}

std::optional<NumberList> json_number_list(const Json& value) {
  NumberList list;
  if (!value.is_array() || !add_json_items(value, list)) return std::nullopt;
  return list;
}

Json number_list_json(const NumberList& list) {
  size_t at = 0;
  // list_json_at reads the opening entry unchecked, so a list without one is answered here.
  return list.empty() ? Json::array() : list_json_at(list, at);
}

double locator_scaled(double x, double scale, bool inverse) {
  // With scale 180 and x = 4 this gives 45 inverse and 720 otherwise. An inverse of 0 is NaN
  // rather than infinity.
  return inverse ? (x == 0.0 ? std::nan("") : scale / x) : scale * x;
}

std::optional<LocatedValue> shape_locate(const ExprLocator& l, ShapedExprs exprs, std::span<const Token> tokens) {
  const ExprPlace place = expr_place(exprs, l.slot);
  switch (l.kind) {
    case ExprLocator::Kind::Number:
      // A path that leads to no number counts as 0, the coefficient of a term the sum does not
      // write; read inverse, that gives no value.
      return located_number(locator_scaled(place.number.value_or(0.0), l.scale, l.inverse));
    case ExprLocator::Kind::Ratio: {
      const double below = expr_place(exprs, l.other).number.value_or(0.0);
      // A divisor that is absent or 0 gives no value. With scale -0.5, 6 over 3 reads as -1.
      if (below == 0.0) return std::nullopt;
      return located_number(l.scale * place.number.value_or(0.0) / below);
    }
    case ExprLocator::Kind::Value:
      if (!place.sum) return std::nullopt;
      return located_number(constant_scaled(*place.sum, l.scale));
    case ExprLocator::Kind::Text:
      if (!place.sum) return std::nullopt;
      return located_text(expr_written_text(tokens, *place.sum));
    case ExprLocator::Kind::List: return place.sum ? located_list(expr_list_value(*place.sum)) : std::nullopt;
    case ExprLocator::Kind::Coefficients:
      return place.sum ? located_list(expr_coefficient_list(*place.sum)) : std::nullopt;
    // Rows uses every expression and neither the slot's place nor the differences.
    case ExprLocator::Kind::Rows: return located_list(relation_rows(exprs.exprs, l.variables));
    case ExprLocator::Kind::Name: return place.name ? located_text(*place.name) : std::nullopt;
  }
  return std::nullopt;
}

std::string expr_written_text(std::span<const Token> tokens, const ExprSum& sum) {
  std::vector<TokenSpan> bare;
  add_bare_arguments(tokens, sum, bare);
  auto opening = [&](size_t i) {
    return std::count_if(bare.begin(), bare.end(), [&](auto s) { return s.first == i; });
  };
  auto closing = [&](size_t i) {
    return std::count_if(bare.begin(), bare.end(), [&](auto s) { return s.second == i; });
  };
  std::string text;
  for (size_t i = sum.begin; i < sum.end && i < tokens.size(); ++i) {
    const auto opens = opening(i);
    // The "*" takes the place of any space between the two tokens. The first token of the sum is
    // exempt, since the token before it lies outside the sum.
    if (i > sum.begin && expr_factor_word(tokens[i - 1]) && tokens[i].kind == TokenKind::Word) {
      text += '*';
    } else if (!text.empty() && tokens[i].space_before && opens == 0) {
      text += ' ';
    }
    text.append(static_cast<size_t>(opens), '(');
    text += tokens[i].text;
    // Spans end one past their last token, so the parentheses due after token i belong to spans
    // ending at i + 1.
    text.append(static_cast<size_t>(closing(i + 1)), ')');
  }
  return text;
}

bool expr_is_lone_list(const ExprSum& sum) {
  // The coefficient must be exactly 1, because add_list_items ignores it: a list times 2 would
  // otherwise be read as the plain list.
  return sum.terms.size() == 1 && sum.terms[0].coef == 1.0 && sum.terms[0].factors.size() == 1 &&
         sum.terms[0].factors[0].kind == Kind::List;
}

std::optional<NumberList> expr_list_value(const ExprSum& sum) {
  NumberList list;
  if (!expr_is_lone_list(sum) || !add_list_items(sum, list)) return std::nullopt;
  return list;
}

std::optional<NumberList> expr_coefficient_list(const ExprSum& sum) {
  std::map<int, double> by_power;
  for (const ExprTerm& t : sum.terms) {
    // A product of two variables has no place in a list by powers of x, so it refuses the whole
    // sum.
    if (!expr_is_monomial(t) || t.factors.size() > 1) return std::nullopt;
    if (t.factors.size() == 1 && t.factors[0].name != "x") return std::nullopt;
    int degree = 0;
    for (const ExprFactor& f : t.factors) degree += f.power;
    by_power[degree] += t.coef;
  }
  // A constant alone is refused, as is any negative power, which the countdown to 0 would silently
  // leave out.
  if (by_power.empty() || by_power.rbegin()->first < 1 || by_power.begin()->first < 0) return std::nullopt;
  const int top = by_power.rbegin()->first;
  NumberList list{{true, static_cast<uint32_t>(top + 1), 0.0}};
  // Indexing the map supplies 0 for a power that is not written, so positions match powers: x^2 -
  // 3 gives 1, 0, -3.
  for (int power = top; power >= 0; --power) list.push_back({false, 0, by_power[power]});
  return list;
}

void expr_add_written_words(const ExprSum& sum, std::string& letters) {
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) {
      const std::string mark = written_with(f);
      // The spaces on both sides make this a whole-word search, so "sin" is not found inside
      // "asin". It relies on `letters` being empty or ending in a space, and keeps each mark once
      // even over several calls with the same string.
      if (!mark.empty() && (" " + letters).find(" " + mark + " ") == std::string::npos) letters += mark + " ";
      for (const ExprSum& arg : f.args) expr_add_written_words(arg, letters);
    }
  }
}

std::vector<std::string> shape_split_words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    // Without a further space, find gives npos and the minimum makes the end of the text the cut.
    // Spaces in a row give empty pieces, which are skipped.
    const size_t cut = std::min(text.find(' ', start), text.size());
    if (cut > start) words.emplace_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  return words;
}

std::string expr_constant_kind(const ExprSum& sum) {
  bool degree = false;
  for (const ExprTerm& t : sum.terms) {
    // Only the sum's own factors are searched for a degree sign, not their arguments. A degree
    // sign wins over pi when both are written.
    for (const ExprFactor& f : t.factors) degree = degree || f.kind == Kind::Degree;
  }
  if (degree) return "#deg";
  return expr_uses_pi(sum) ? "#pi" : "#";
}

bool shape_numeric_input(const InputSpec& input) {
  // An input that declares no type counts as numeric.
  return input.type == "number" || input.type == "integer" || input.type.empty();
}

bool shape_list_input(const InputSpec& input) {
  return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}

std::vector<bool> expr_token_marks(size_t count, const std::vector<WrittenExpr>& written) {
  std::vector<bool> marks(count, false);
  for (const WrittenExpr& e : written) {
    // Token ranges exclude their end, and a range reaching past `count` is cut off there.
    for (size_t i = e.begin; i < e.end && i < count; ++i) marks[i] = true;
  }
  return marks;
}

}  // namespace qo
