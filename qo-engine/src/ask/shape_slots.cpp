// The paths of the numbers, sums and names of written expressions, and
// what the shapes read there.
//
// Every number of a written expression has a path: the expression, its side
// (or its difference, left side minus right side, when a relation is read as
// one sum), the term (a monomial by its variables, or the n-th structured
// term), the factor and the sum inside it.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "qo/ask/ask.h"
#include "ask/shape_slots.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;

// Closeness limit that shape_numbers_agree passes on for each comparison of two numbers here.
constexpr double kShapeTolerance = 1e-9;

// Names a monomial by its variables and powers, leaving the coefficient out, so like terms share a
// key: 3x^2y gives "x^2*y". The factors are taken in the order they stand. A constant gives "1",
// the key relation_rows looks up for the right side.
std::string monomial_key(const ExprTerm& t) {
  if (t.factors.empty()) return "1";
  std::string key;
  for (const ExprFactor& f : t.factors) {
    if (!key.empty()) key += '*';
    key += f.name;
    if (f.power != 1) key += "^" + std::to_string(f.power);
  }
  return key;
}

// Adds up the powers: x^2*y has degree 3, a constant 0.
int monomial_degree(const ExprTerm& t) {
  int degree = 0;
  for (const ExprFactor& f : t.factors) degree += f.power;
  return degree;
}

using Step = ExprStep::Kind;

// Declared ahead because walk_sum, walk_term and walk_factor call each other in a circle.
void walk_sum(const ExprSum& sum, ExprPath& path, ExprSlots& slots);

// Records a name for functions only, then walks each argument as a sum of its own. Each push has
// its pop, so the caller gets its path back unchanged.
void walk_factor(const ExprFactor& f, ExprPath& path, ExprSlots& slots) {
  if (f.kind == Kind::Func) slots.names[path.then(Step::Name)] = f.name;
  for (size_t k = 0; k < f.args.size(); ++k) {
    path.push(Step::Argument, k);
    walk_sum(f.args[k], path, slots);
    path.pop();
  }
}

// A sum that is one power of one variable ("x^3" in "the coefficient of x^3")
// has its power as a number too.
bool walk_lone_power(const ExprSum& sum, const ExprPath& path, ExprSlots& slots) {
  // Nothing has been stored yet when this or the next test fails, so the caller can go on with the
  // ordinary walk.
  if (sum.terms.size() != 1 || sum.terms[0].factors.size() != 1 || !expr_is_monomial(sum.terms[0])) return false;
  const ExprFactor& f = sum.terms[0].factors[0];
  if (f.power < 2) return false;
  // The paths carry the variable but not the power, so x^3 and x^5 fill the same two paths and
  // differ only in the number at Step::Power. A monomial key would have given them different
  // paths.
  slots.numbers[path.then(Step::Variable, f.name)] = sum.terms[0].coef;
  slots.numbers[path.then(Step::Power, f.name)] = f.power;
  slots.leading.insert(path.then(Step::Variable, f.name));
  return true;
}

// Used for structured terms only. The coefficient gets a path beside the factors, and every factor
// is numbered by its place, variables included.
void walk_term(const ExprTerm& t, ExprPath& path, ExprSlots& slots) {
  slots.numbers[path.then(Step::Coefficient)] = t.coef;
  for (size_t j = 0; j < t.factors.size(); ++j) {
    path.push(Step::Factor, j);
    walk_factor(t.factors[j], path, slots);
    path.pop();
  }
}

void walk_sum(const ExprSum& sum, ExprPath& path, ExprSlots& slots) {
  // Stores a pointer, not a copy: the sum must outlive the slots.
  slots.sums[path] = &sum;
  // Starts below the degree of a constant, so in a sum with no variables the constant itself is
  // the leading monomial.
  int top = -1;
  std::vector<ExprPath> top_keys;
  size_t structured = 0;
  for (const ExprTerm& t : sum.terms) {
    if (expr_is_monomial(t)) {
      ExprPath key = path.then(Step::Monomial, monomial_key(t));
      // Adds rather than assigns, so 2x + 3x is held as 5 under the one path of x.
      slots.numbers[key] += t.coef;
      const int degree = monomial_degree(t);
      // Compared before top is raised; the other way round the keys of lower degree would never be
      // dropped. In x + x^2 + 3 the x is cleared when x^2 comes, and in x*y + x^2 both stay, with
      // degree 2.
      if (degree > top) top_keys.clear();
      top = std::max(top, degree);
      if (degree == top) top_keys.push_back(std::move(key));
      continue;
    }
    // Counts structured terms only, so monomials written between them do not shift their paths.
    path.push(Step::Structured, structured++);
    walk_term(t, path, slots);
    path.pop();
  }
  slots.leading.insert(top_keys.begin(), top_keys.end());
}

// Walks the sum at the path one step further.
void walk_sum_at(const ExprSum& sum, ExprPath& path, Step kind, size_t index, ExprSlots& slots) {
  path.push(kind, index);
  walk_sum(sum, path, slots);
  path.pop();
}

// A relation with more than two sides, such as a < b < c, has no single difference and keeps its
// sides.
bool reads_as_difference(const WrittenExpr& e, bool difference) { return difference && e.sides.size() == 2; }

}  // namespace

bool shape_numbers_agree(double a, double b) {
  // NaN and infinity agree with nothing, not even with themselves.
  return std::isfinite(a) && std::isfinite(b) && ask_numbers_agree(a, b, kShapeTolerance);
}

ExprDifferences expr_differences(const std::vector<WrittenExpr>& exprs, bool difference) {
  ExprDifferences out;
  for (const WrittenExpr& e : exprs) {
    // An entry is added even where there is no difference, so that entry k belongs to expression
    // k.
    out.push_back(reads_as_difference(e, difference) ? std::optional(expr_difference(e.sides[0], e.sides[1]))
                                                     : std::nullopt);
  }
  return out;
}

// Expects one entry in differences for each expression. Paths start with the expression's index,
// so equal terms of two expressions stay apart.
ExprSlots expr_slots_with(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences) {
  ExprSlots slots;
  for (size_t k = 0; k < exprs.size(); ++k) {
    const WrittenExpr& e = exprs[k];
    ExprPath path(k);
    // Relation signs are recorded before the branches below, so an expression read as a difference
    // keeps its sign too.
    for (size_t j = 0; j < e.relations.size(); ++j) slots.names[path.then(Step::Relation, j)] = e.relations[j];
    if (e.sides.size() == 1 && e.defines.empty() && walk_lone_power(e.sides[0], path.then(Step::Side, 0), slots)) {
      // walk_lone_power stores numbers only; without this line locators that look up the sum would
      // find none.
      slots.sums[path.then(Step::Side, 0)] = &e.sides[0];
      continue;
    }
    // The sides get no paths of their own here: 2x = 6 has its numbers under Step::Difference
    // alone.
    if (differences[k]) {
      walk_sum_at(*differences[k], path, Step::Difference, 0, slots);
      continue;
    }
    for (size_t j = 0; j < e.sides.size(); ++j) walk_sum_at(e.sides[j], path, Step::Side, j, slots);
  }
  return slots;
}

ExprSlots expr_slots(const std::vector<WrittenExpr>& exprs, bool difference) {
  // Kept on the heap because slots.sums points into it: the address stays the same when the
  // ExprSlots is returned or moved.
  auto differences = std::make_unique<ExprDifferences>(expr_differences(exprs, difference));
  ExprSlots slots = expr_slots_with(exprs, *differences);
  slots.differences = std::move(differences);
  return slots;
}

double slot_number(const ExprSlots& slots, const ExprPath& key) {
  auto it = slots.numbers.find(key);
  return it == slots.numbers.end() ? 0.0 : it->second;
}

bool expr_same_definition(const std::string& a, const std::string& b) {
  return a == b || (a == "f" && b.empty()) || (a.empty() && b == "f");
}

// Outline k takes difference k, so both lists must be of the same length and order.
std::vector<ExprOutline> expr_outlines(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences,
                                       const ExprPathSet& free) {
  std::vector<ExprOutline> outlines;
  outlines.reserve(exprs.size());
  for (size_t k = 0; k < exprs.size(); ++k) outlines.push_back(expr_outline(exprs[k], differences[k], k, free));
  return outlines;
}

bool outlines_alike(const std::vector<ExprOutline>& pattern, const std::vector<ExprOutline>& written) {
  if (pattern.size() != written.size()) return false;
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (!pattern[k].reads_alike(written[k])) return false;
  }
  return true;
}

std::string expr_written_text(std::span<const Token> tokens, const ExprSum& sum) {
  std::string text;
  // The sum's begin and end are token positions, end not included; the second test stops at the
  // last token when the range reaches further.
  for (size_t i = sum.begin; i < sum.end && i < tokens.size(); ++i) {
    if (!text.empty() && tokens[i].space_before) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

bool same_spaceless_text(std::string_view a, std::string_view b) {
  return ask_remove_spaces(a) == ask_remove_spaces(b);
}

// The coefficient must be 1 and nothing may be added to the list: neither 2[1, 2] nor [1, 2] + 3
// counts.
bool expr_is_lone_list(const ExprSum& sum) {
  return sum.terms.size() == 1 && sum.terms[0].coef == 1.0 && sum.terms[0].factors.size() == 1 &&
         sum.terms[0].factors[0].kind == Kind::List;
}

// Nested lists become nested arrays. One element without a finite value voids the whole result, so
// a caller never gets a shortened list.
std::optional<Json> expr_list_value(const ExprSum& sum) {
  if (!expr_is_lone_list(sum)) return std::nullopt;
  Json out = Json::array();
  for (const ExprSum& element : sum.terms[0].factors[0].args) {
    if (expr_is_lone_list(element)) {
      std::optional<Json> inner = expr_list_value(element);
      if (!inner) return std::nullopt;
      out.push(std::move(*inner));
      continue;
    }
    const double v = expr_constant_value(element);
    if (!std::isfinite(v)) return std::nullopt;
    out.push(Json::number(v));
  }
  return out;
}

// The coefficients of a sum of powers of one variable, highest first.
std::optional<Json> expr_coefficient_list(const ExprSum& sum) {
  std::map<int, double> by_power;
  for (const ExprTerm& t : sum.terms) {
    if (!expr_is_monomial(t) || t.factors.size() > 1) return std::nullopt;
    // The variable has to be x; a polynomial in t gives none.
    if (t.factors.size() == 1 && t.factors[0].name != "x") return std::nullopt;
    by_power[monomial_degree(t)] += t.coef;
  }
  // A plain constant and a sum with a negative power have no list. Emptiness is tested first,
  // since the other two tests read the map's ends.
  if (by_power.empty() || by_power.rbegin()->first < 1 || by_power.begin()->first < 0) return std::nullopt;
  Json out = Json::array();
  // Powers not written are filled in as 0: 2x^3 - x gives 2, 0, -1, 0.
  for (int power = by_power.rbegin()->first; power >= 0; --power) out.push(Json::number(by_power[power]));
  return out;
}

namespace {

// One row per relation a x + b y + c z = d, in the variables given.
std::optional<Json> relation_rows(const std::vector<WrittenExpr>& exprs, const std::vector<std::string>& variables) {
  Json rows = Json::array();
  for (const WrittenExpr& e : exprs) {
    // One "=" and no other relation, since each row is read from side 0 and side 1.
    if (e.relations != std::vector<std::string>{"="}) return std::nullopt;
    // Walked afresh with expression index 0, because the caller's slots may hold the equation as a
    // difference, without paths for its sides.
    ExprSlots slots;
    ExprPath path(0);
    walk_sum_at(e.sides[0], path, Step::Side, 0, slots);
    walk_sum_at(e.sides[1], path, Step::Side, 1, slots);
    Json row = Json::array();
    ExprPathSet read;
    for (const std::string& v : variables) {
      const ExprPath left = path.then(Step::Side, 0).then(Step::Monomial, v);
      // A variable missing from the equation reads as 0: 2x + 3z = 7 in x, y, z gives the row 2,
      // 0, 3, 7.
      row.push(Json::number(slot_number(slots, left)));
      read.insert(left);
    }
    const ExprPath right = path.then(Step::Side, 1).then(Step::Monomial, "1");
    row.push(Json::number(slot_number(slots, right)));
    read.insert(right);
    // Any other nonzero number means the equation is not in this form, as with a constant on the
    // left, a variable on the right or a variable not listed. 2x = 5 + y is refused, while a
    // written 0 does no harm.
    for (const auto& [key, value] : slots.numbers) {
      if (!read.contains(key) && value != 0.0) return std::nullopt;
    }
    rows.push(std::move(row));
  }
  return rows;
}

// The "()" keeps a call of f apart from a variable f. An empty result means the factor gets no
// mark.
std::string written_with(const ExprFactor& f) {
  switch (f.kind) {
    case Kind::Var: return f.name;
    case Kind::List: return "[";
    case Kind::Interval: return "[)";
    case Kind::Abs: return "|";
    case Kind::Root: return "sqrt";
    case Kind::Log: return "log";
    case Kind::Func: return f.name;
    case Kind::Call: return f.name + "()";
    case Kind::Constant: return f.name;
    case Kind::Degree: return "deg";
    default: return "";
  }
}

// The inverse of 0 becomes NaN, which shape_locate turns into no value. With scale 1, an inverse
// locator reads 4 as 0.25.
double scaled(double x, const ExprLocator& l) {
  return l.inverse ? (x == 0.0 ? std::nan("") : l.scale / x) : l.scale * x;
}

double constant_scaled(const ExprSum& sum, const ExprLocator& l) {
  const double v = expr_constant_value(sum);
  // Turning radians into degrees needs a constant written with pi: pi/6 gives 30, while a plain
  // 0.5 gives NaN and so no value. The scale is compared exactly, so the locator must hold this
  // very constant.
  return l.scale == kDegreesPerRadian && !expr_uses_pi(sum) ? std::nan("") : l.scale * v;
}

}  // namespace

std::vector<std::string> shape_split_words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    const size_t cut = std::min(text.find(' ', start), text.size());
    // Runs of spaces and spaces at either end give no empty words.
    if (cut > start) words.emplace_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  return words;
}

void add_written_marks(const ExprSum& sum, std::string& letters) {
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) {
      const std::string mark = written_with(f);
      // Spaces on both sides make this a match of whole words, so "x" is not found inside "max".
      // It needs letters to be empty or to end in a space when passed in.
      if (!mark.empty() && (" " + letters).find(" " + mark + " ") == std::string::npos) letters += mark + " ";
      for (const ExprSum& arg : f.args) add_written_marks(arg, letters);
    }
  }
}

bool numbers_agree_json(const Json& a, const Json& b) {
  if (a.is_array() != b.is_array()) return false;
  if (!a.is_array()) {
    double x = 0, y = 0;
    // Values that cannot be read as numbers do not agree, even when they are equal.
    return a.number_as_f64(x) && b.number_as_f64(y) && shape_numbers_agree(x, y);
  }
  if (a.items().size() != b.items().size()) return false;
  for (size_t i = 0; i < a.items().size(); ++i) {
    if (!numbers_agree_json(a.items()[i], b.items()[i])) return false;
  }
  return true;
}

std::optional<Json> shape_locate(const ExprLocator& l, const ExprSlots& slots, std::span<const Token> tokens,
                                 const std::vector<WrittenExpr>& exprs) {
  // Looked up once for all kinds; those that read a sum must test for the end before using it.
  auto sum = slots.sums.find(l.slot);
  switch (l.kind) {
    case ExprLocator::Kind::Number: {
      // A missing term counts as 0, so the constant of y = 2x is read as 0 and not refused.
      const double v = scaled(slot_number(slots, l.slot), l);
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Ratio: {
      // With scale -1, 6 over 3 gives -2. A divisor that is 0 or not written gives no value.
      const double below = slot_number(slots, l.other);
      if (below == 0.0) return std::nullopt;
      const double v = l.scale * slot_number(slots, l.slot) / below;
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Value: {
      if (sum == slots.sums.end()) return std::nullopt;
      const double v = constant_scaled(*sum->second, l);
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Text:
      if (sum == slots.sums.end()) return std::nullopt;
      return Json::string(expr_written_text(tokens, *sum->second));
    case ExprLocator::Kind::List:
      if (sum == slots.sums.end()) return std::nullopt;
      return expr_list_value(*sum->second);
    case ExprLocator::Kind::Coefficients:
      if (sum == slots.sums.end()) return std::nullopt;
      return expr_coefficient_list(*sum->second);
    // Reads the expressions again and uses neither the slot nor the slots.
    case ExprLocator::Kind::Rows: return relation_rows(exprs, l.variables);
    case ExprLocator::Kind::Name: {
      auto name = slots.names.find(l.slot);
      if (name == slots.names.end()) return std::nullopt;
      return Json::string(name->second);
    }
  }
  return std::nullopt;
}

bool shape_numeric_input(const InputSpec& input) {
  // An input without a declared type counts as a number.
  return input.type == "number" || input.type == "integer" || input.type.empty();
}

std::string expr_constant_kind(const ExprSum& sum) {
  bool degree = false;
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) degree = degree || f.kind == Kind::Degree;
  }
  // A degree sign on a factor of the sum itself wins over pi.
  if (degree) return "#deg";
  return expr_uses_pi(sum) ? "#pi" : "#";
}

std::vector<bool> expr_token_marks(size_t count, const std::vector<WrittenExpr>& written) {
  std::vector<bool> marks(count, false);
  for (const WrittenExpr& e : written) {
    // Positions past count are skipped, so ranges reaching beyond the tokens are harmless.
    for (size_t i = e.begin; i < e.end && i < count; ++i) marks[i] = true;
  }
  return marks;
}

}  // namespace qo
