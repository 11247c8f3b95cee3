// Expression shapes: learned from the documented questions of each
// capability, and read from the expressions a question writes.
//
// Every number of a written expression has a path: the expression, its side
// (or its difference, left side minus right side, when a relation is read as
// one sum), the term (a monomial by its variables, or the n-th structured
// term), the factor and the sum inside it. Documented questions that write
// their expressions alike form one shape. An input is located at a path only
// when the path holds its value in every one of them and the documented
// questions change that value: a number that is the input's value by
// coincidence is never taken for it. Every other number must be the same in
// all of them and is fixed. An input that stays the same and is not written
// elsewhere in the question keeps its documented value; an input written
// outside the expressions, or that changes without a place, is left to the
// other readers.
#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>

#include "qo/ask/ask.h"
#include "ask/expression.h"
#include "qo/base/text.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;
using Paths = std::set<std::string>;

constexpr double kTolerance = 1e-9;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kMaxIntegerInput = 9e15;

bool agree(double a, double b) { return std::isfinite(a) && std::isfinite(b) && ask_numbers_agree(a, b, kTolerance); }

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

int monomial_degree(const ExprTerm& t) {
  int degree = 0;
  for (const ExprFactor& f : t.factors) degree += f.power;
  return degree;
}

bool under(const std::string& path, const Paths& free) {
  for (const std::string& f : free) {
    if (path == f || (path.size() > f.size() && path.starts_with(f) && path[f.size()] == '.')) return true;
  }
  return false;
}

// ---- Paths of the numbers, sums and names ----

struct Slots {
  std::map<std::string, double> numbers;
  Paths leading;  // monomials of the highest degree in their sum
  std::map<std::string, const ExprSum*> sums;
  std::map<std::string, std::string> names;
  std::unique_ptr<ExprDifferences> differences;  // what `sums` points to for a difference
};

void walk_sum(const ExprSum& sum, const std::string& path, Slots& slots);

void walk_factor(const ExprFactor& f, const std::string& path, Slots& slots) {
  if (f.kind == Kind::Func) slots.names[path + ".n"] = f.name;
  for (size_t k = 0; k < f.args.size(); ++k) walk_sum(f.args[k], path + ".a" + std::to_string(k), slots);
}

// A sum that is one power of one variable ("x^3" in "the coefficient of x^3")
// has its power as a number too.
bool walk_lone_power(const ExprSum& sum, const std::string& path, Slots& slots) {
  if (sum.terms.size() != 1 || sum.terms[0].factors.size() != 1 || !expr_is_monomial(sum.terms[0])) return false;
  const ExprFactor& f = sum.terms[0].factors[0];
  if (f.power < 2) return false;
  slots.numbers[path + ".v" + f.name] = sum.terms[0].coef;
  slots.numbers[path + ".e" + f.name] = f.power;
  slots.leading.insert(path + ".v" + f.name);
  return true;
}

void walk_sum(const ExprSum& sum, const std::string& path, Slots& slots) {
  slots.sums[path] = &sum;
  int top = -1;
  std::vector<std::string> top_keys;
  size_t structured = 0;
  for (const ExprTerm& t : sum.terms) {
    if (expr_is_monomial(t)) {
      std::string key = path + ".m" + monomial_key(t);
      slots.numbers[key] += t.coef;
      const int degree = monomial_degree(t);
      if (degree > top) top_keys.clear();
      top = std::max(top, degree);
      if (degree == top) top_keys.push_back(std::move(key));
      continue;
    }
    const std::string term = path + ".u" + std::to_string(structured++);
    slots.numbers[term + ".c"] = t.coef;
    for (size_t j = 0; j < t.factors.size(); ++j) walk_factor(t.factors[j], term + ".f" + std::to_string(j), slots);
  }
  slots.leading.insert(top_keys.begin(), top_keys.end());
}

bool reads_as_difference(const WrittenExpr& e, bool difference) { return difference && e.sides.size() == 2; }

// Per expression, the difference it is read as, or none.
ExprDifferences differences_of(const std::vector<WrittenExpr>& exprs, bool difference) {
  ExprDifferences out;
  for (const WrittenExpr& e : exprs) {
    out.push_back(reads_as_difference(e, difference) ? std::optional(expr_difference(e.sides[0], e.sides[1]))
                                                     : std::nullopt);
  }
  return out;
}

// The slots of the expressions, each read as its difference where it has
// one; the slots of a difference point into `differences`, which outlives
// them.
Slots walk_with(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences) {
  Slots slots;
  for (size_t k = 0; k < exprs.size(); ++k) {
    const WrittenExpr& e = exprs[k];
    const std::string path = std::to_string(k);
    for (size_t j = 0; j < e.relations.size(); ++j) slots.names[path + ".r" + std::to_string(j)] = e.relations[j];
    if (e.sides.size() == 1 && e.defines.empty() && walk_lone_power(e.sides[0], path + ".s0", slots)) {
      slots.sums[path + ".s0"] = &e.sides[0];
      continue;
    }
    if (differences[k]) {
      walk_sum(*differences[k], path + ".d", slots);
      continue;
    }
    for (size_t j = 0; j < e.sides.size(); ++j) walk_sum(e.sides[j], path + ".s" + std::to_string(j), slots);
  }
  return slots;
}

Slots walk(const std::vector<WrittenExpr>& exprs, bool difference) {
  auto differences = std::make_unique<ExprDifferences>(differences_of(exprs, difference));
  Slots slots = walk_with(exprs, *differences);
  slots.differences = std::move(differences);
  return slots;
}

double number_at(const Slots& slots, const std::string& key) {
  auto it = slots.numbers.find(key);
  return it == slots.numbers.end() ? 0.0 : it->second;
}

// ---- Alike shapes ----

bool same_sum(const ExprSum& p, const ExprSum& q, const std::string& path, const Paths& free);

// The path of a part of the sum or factor at `path`: the paths serve only to
// find the free sums, so none is built when no sum is free.
std::string part_path(const std::string& path, std::string_view part, const Paths& free) {
  return free.empty() ? std::string() : path + std::string(part);
}
std::string part_path(const std::string& path, std::string_view part, size_t k, const Paths& free) {
  return free.empty() ? std::string() : path + std::string(part) + std::to_string(k);
}

bool same_factor(const ExprFactor& p, const ExprFactor& q, const std::string& path, const Paths& free) {
  if (p.kind != q.kind || p.args.size() != q.args.size()) return false;
  if (p.kind != Kind::Func && (p.name != q.name || p.power != q.power)) return false;
  for (size_t k = 0; k < p.args.size(); ++k) {
    if (!same_sum(p.args[k], q.args[k], part_path(path, ".a", k, free), free)) return false;
  }
  return true;
}

// The first term at or after `from` that is no monomial.
std::vector<ExprTerm>::const_iterator next_structured(std::vector<ExprTerm>::const_iterator from,
                                                      std::vector<ExprTerm>::const_iterator end) {
  return std::find_if(from, end, [](const ExprTerm& t) { return !expr_is_monomial(t); });
}

// The terms that are no monomials pair up in order, with the same factors.
bool same_sum(const ExprSum& p, const ExprSum& q, const std::string& path, const Paths& free) {
  if (free.contains(path)) return true;
  auto pt = next_structured(p.terms.begin(), p.terms.end());
  auto qt = next_structured(q.terms.begin(), q.terms.end());
  for (size_t i = 0; pt != p.terms.end() && qt != q.terms.end(); ++i) {
    const std::string term = part_path(path, ".u", i, free);
    if (pt->factors.size() != qt->factors.size()) return false;
    for (size_t j = 0; j < pt->factors.size(); ++j) {
      if (!same_factor(pt->factors[j], qt->factors[j], part_path(term, ".f", j, free), free)) return false;
    }
    pt = next_structured(pt + 1, p.terms.end());
    qt = next_structured(qt + 1, q.terms.end());
  }
  return pt == p.terms.end() && qt == q.terms.end();
}

bool same_relation_kind(const std::string& a, const std::string& b) { return (a == "=") == (b == "="); }

// "f" is the one function a question may also write without a name: "y =
// 2x - 6", "f(x) = 2x - 6" and "2x - 6" read alike.
bool same_definition(const std::string& a, const std::string& b) {
  return a == b || (a == "f" && b.empty()) || (a.empty() && b == "f");
}

// Two expressions of the same sides have a difference each or none.
bool same_expr(const WrittenExpr& p, const std::optional<ExprSum>& p_difference, const WrittenExpr& q,
               const std::optional<ExprSum>& q_difference, size_t k, const Paths& free) {
  if (!same_definition(p.defines, q.defines) || p.sides.size() != q.sides.size()) return false;
  for (size_t j = 0; j < p.relations.size(); ++j) {
    if (!same_relation_kind(p.relations[j], q.relations[j])) return false;
  }
  const std::string path = part_path("", "", k, free);
  if (p_difference) return same_sum(*p_difference, *q_difference, part_path(path, ".d", free), free);
  for (size_t j = 0; j < p.sides.size(); ++j) {
    if (!same_sum(p.sides[j], q.sides[j], part_path(path, ".s", j, free), free)) return false;
  }
  return true;
}

bool same_exprs_with(const std::vector<WrittenExpr>& p, const ExprDifferences& p_differences,
                     const std::vector<WrittenExpr>& q, const ExprDifferences& q_differences, const Paths& free) {
  if (p.size() != q.size()) return false;
  for (size_t k = 0; k < p.size(); ++k) {
    if (!same_expr(p[k], p_differences[k], q[k], q_differences[k], k, free)) return false;
  }
  return true;
}

bool same_exprs(const std::vector<WrittenExpr>& p, const std::vector<WrittenExpr>& q, bool difference,
                const Paths& free) {
  if (p.size() != q.size()) return false;
  return same_exprs_with(p, differences_of(p, difference), q, differences_of(q, difference), free);
}

// One step of FNV-1a over whole words.
uint64_t skeleton_mix(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x100000001b3ULL; }

uint64_t sum_skeleton(const ExprSum& sum, uint64_t hash);

// What same_factor compares: the kind, the arguments, and the name and
// power of any factor but a function's.
uint64_t factor_skeleton(const ExprFactor& f, uint64_t hash) {
  hash = skeleton_mix(skeleton_mix(hash, static_cast<uint64_t>(f.kind)), f.args.size());
  if (f.kind != Kind::Func) {
    hash = skeleton_mix(hash, std::hash<std::string>{}(f.name));
    hash = skeleton_mix(hash, static_cast<uint64_t>(static_cast<int64_t>(f.power)));
  }
  for (const ExprSum& arg : f.args) hash = sum_skeleton(arg, hash);
  return hash;
}

// What same_sum compares: the terms that are no monomials, in order.
uint64_t sum_skeleton(const ExprSum& sum, uint64_t hash) {
  for (const ExprTerm& t : sum.terms) {
    if (expr_is_monomial(t)) continue;
    hash = skeleton_mix(skeleton_mix(hash, 't'), t.factors.size());
    for (const ExprFactor& f : t.factors) hash = factor_skeleton(f, hash);
  }
  return skeleton_mix(hash, 'e');
}

// The skeleton a shape keeps for a pattern expression that holds a free sum:
// every written expression may be alike it.
constexpr uint64_t kFreeSkeleton = 0;

// The skeletons of the expressions, each as read with its difference.
std::vector<uint64_t> skeletons_of(const std::vector<WrittenExpr>& exprs, const ExprDifferences& differences) {
  std::vector<uint64_t> skeletons;
  skeletons.reserve(exprs.size());
  for (size_t k = 0; k < exprs.size(); ++k) skeletons.push_back(expr_skeleton(exprs[k], differences[k]));
  return skeletons;
}

// The skeletons of a shape's pattern expressions, kFreeSkeleton for each
// that holds a free sum: the paths in expression k begin "k.".
std::vector<uint64_t> pattern_skeletons(const ExprShape& shape) {
  std::vector<uint64_t> skeletons = skeletons_of(shape.pattern, shape.pattern_differences);
  for (size_t k = 0; k < skeletons.size(); ++k) {
    const std::string in_k = std::to_string(k) + ".";
    if (std::any_of(shape.free.begin(), shape.free.end(),
                    [&](const std::string& path) { return path.starts_with(in_k); }))
      skeletons[k] = kFreeSkeleton;
  }
  return skeletons;
}

// ---- Values read at a path ----

std::string written_text(std::span<const Token> tokens, const ExprSum& sum) {
  std::string text;
  for (size_t i = sum.begin; i < sum.end && i < tokens.size(); ++i) {
    if (!text.empty() && tokens[i].space_before) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

bool same_text(std::string_view a, std::string_view b) { return ask_remove_spaces(a) == ask_remove_spaces(b); }

bool is_lone_list(const ExprSum& sum) {
  return sum.terms.size() == 1 && sum.terms[0].coef == 1.0 && sum.terms[0].factors.size() == 1 &&
         sum.terms[0].factors[0].kind == Kind::List;
}

std::optional<Json> list_value(const ExprSum& sum) {
  if (!is_lone_list(sum)) return std::nullopt;
  Json out = Json::array();
  for (const ExprSum& element : sum.terms[0].factors[0].args) {
    if (is_lone_list(element)) {
      std::optional<Json> inner = list_value(element);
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
std::optional<Json> coefficient_list(const ExprSum& sum) {
  std::map<int, double> by_power;
  for (const ExprTerm& t : sum.terms) {
    if (!expr_is_monomial(t) || t.factors.size() > 1) return std::nullopt;
    if (t.factors.size() == 1 && t.factors[0].name != "x") return std::nullopt;
    by_power[monomial_degree(t)] += t.coef;
  }
  if (by_power.empty() || by_power.rbegin()->first < 1 || by_power.begin()->first < 0) return std::nullopt;
  Json out = Json::array();
  for (int power = by_power.rbegin()->first; power >= 0; --power) out.push(Json::number(by_power[power]));
  return out;
}

// One row per relation a x + b y + c z = d, in the variables given.
std::optional<Json> relation_rows(const std::vector<WrittenExpr>& exprs, const std::vector<std::string>& variables) {
  Json rows = Json::array();
  for (const WrittenExpr& e : exprs) {
    if (e.relations != std::vector<std::string>{"="}) return std::nullopt;
    Slots slots;
    walk_sum(e.sides[0], "l", slots);
    walk_sum(e.sides[1], "r", slots);
    Json row = Json::array();
    Paths read;
    for (const std::string& v : variables) {
      row.push(Json::number(number_at(slots, "l.m" + v)));
      read.insert("l.m" + v);
    }
    row.push(Json::number(number_at(slots, "r.m1")));
    read.insert("r.m1");
    for (const auto& [key, value] : slots.numbers) {
      if (!read.contains(key) && value != 0.0) return std::nullopt;
    }
    rows.push(std::move(row));
  }
  return rows;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    const size_t cut = std::min(text.find(' ', start), text.size());
    if (cut > start) words.emplace_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  return words;
}

// What a sum is written with, as words: each variable, and a mark for each
// structure other than parentheses, powers and fractions ("[" a list, "|"
// bars, "sqrt", "sin", "log"...): a text of numbers is no list, no root.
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

void add_variables(const ExprSum& sum, std::string& letters) {
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) {
      const std::string mark = written_with(f);
      if (!mark.empty() && (" " + letters).find(" " + mark + " ") == std::string::npos) letters += mark + " ";
      for (const ExprSum& arg : f.args) add_variables(arg, letters);
    }
  }
}

bool numbers_agree_json(const Json& a, const Json& b) {
  if (a.is_array() != b.is_array()) return false;
  if (!a.is_array()) {
    double x = 0, y = 0;
    return a.number_as_f64(x) && b.number_as_f64(y) && agree(x, y);
  }
  if (a.items().size() != b.items().size()) return false;
  for (size_t i = 0; i < a.items().size(); ++i) {
    if (!numbers_agree_json(a.items()[i], b.items()[i])) return false;
  }
  return true;
}

double scaled(double x, const ExprLocator& l) {
  return l.inverse ? (x == 0.0 ? std::nan("") : l.scale / x) : l.scale * x;
}

double constant_scaled(const ExprSum& sum, const ExprLocator& l) {
  const double v = expr_constant_value(sum);
  return l.scale == kDegreesPerRadian && !expr_uses_pi(sum) ? std::nan("") : l.scale * v;
}

// The value an input's locator reads from a question, as JSON; none when
// the question does not hold one there.
std::optional<Json> locate(const ExprLocator& l, const Slots& slots, std::span<const Token> tokens,
                           const std::vector<WrittenExpr>& exprs) {
  auto sum = slots.sums.find(l.slot);
  switch (l.kind) {
    case ExprLocator::Kind::Number: {
      const double v = scaled(number_at(slots, l.slot), l);
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Ratio: {
      const double below = number_at(slots, l.other);
      if (below == 0.0) return std::nullopt;
      const double v = l.scale * number_at(slots, l.slot) / below;
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Value: {
      if (sum == slots.sums.end()) return std::nullopt;
      const double v = constant_scaled(*sum->second, l);
      return std::isfinite(v) ? std::optional<Json>(Json::number(v)) : std::nullopt;
    }
    case ExprLocator::Kind::Text:
      if (sum == slots.sums.end()) return std::nullopt;
      return Json::string(written_text(tokens, *sum->second));
    case ExprLocator::Kind::List:
      if (sum == slots.sums.end()) return std::nullopt;
      return list_value(*sum->second);
    case ExprLocator::Kind::Coefficients:
      if (sum == slots.sums.end()) return std::nullopt;
      return coefficient_list(*sum->second);
    case ExprLocator::Kind::Rows: return relation_rows(exprs, split_words(l.slot));
    case ExprLocator::Kind::Name: {
      auto name = slots.names.find(l.slot);
      if (name == slots.names.end()) return std::nullopt;
      return Json::string(name->second);
    }
  }
  return std::nullopt;
}

// ---- Operation words ----

enum OperationBit : uint8_t { kAdd = 1, kSubtract = 2, kMultiply = 4, kDivide = 8 };

}  // namespace

uint8_t expr_operation_bit(std::string_view word) {
  static const std::unordered_map<std::string_view, uint8_t> kWords = {
      {"add", kAdd},        {"adding", kAdd},        {"added", kAdd},
      {"plus", kAdd},       {"subtract", kSubtract}, {"subtracting", kSubtract},
      {"minus", kSubtract}, {"multiply", kMultiply}, {"multiplied", kMultiply},
      {"times", kMultiply}, {"product", kMultiply},  {"divide", kDivide},
      {"divided", kDivide}, {"quotient", kDivide}};
  auto it = kWords.find(word);
  return it == kWords.end() ? 0 : it->second;
}

namespace {

std::vector<bool> expression_marks(size_t count, const std::vector<WrittenExpr>& written) {
  std::vector<bool> marks(count, false);
  for (const WrittenExpr& e : written) {
    for (size_t i = e.begin; i < e.end && i < count; ++i) marks[i] = true;
  }
  return marks;
}

// ---- Learning ----

// One documented question of a capability: its expressions and inputs.
struct Instance {
  std::vector<Token> tokens;
  std::vector<WrittenExpr> exprs;
  const Json* inputs = nullptr;
  uint8_t operations = 0;
};

bool is_numeric_input(const InputSpec& input) {
  return input.type == "number" || input.type == "integer" || input.type.empty();
}

bool is_list_type(const InputSpec& input) {
  return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}

// How a constant is written: with a degree sign, with pi, or plainly.
std::string constant_kind(const ExprSum& sum) {
  bool degree = false;
  for (const ExprTerm& t : sum.terms) {
    for (const ExprFactor& f : t.factors) degree = degree || f.kind == Kind::Degree;
  }
  if (degree) return "#deg";
  return expr_uses_pi(sum) ? "#pi" : "#";
}

// Whether a constant written with more than a number ("1/2", "3pi/4",
// "60 degrees") has the value v, or v degrees when it is written with pi.
bool constant_reads(const ExprSum& sum, double v) {
  if (sum.terms.size() == 1 && sum.terms[0].factors.empty()) return false;
  const double value = expr_constant_value(sum);
  return agree(value, v) || agree(-value, v) || (expr_uses_pi(sum) && agree(value * kDegreesPerRadian, v));
}

// The monomial whose coefficient an input's meaning names: "coefficient of
// x^2 (not 0)" gives x^2; "constant term", "constant inside the bars" and
// "real part" give 1; "imaginary part of z1" gives i.
std::optional<std::string> meaning_monomial(std::string_view meaning) {
  std::vector<Token> words = ask_tokenize(meaning);
  size_t i = !words.empty() && words[0].lower == "the" ? 1 : 0;
  if (i < words.size() && words[i].lower == "constant") return "1";
  if (i + 1 < words.size() && words[i + 1].lower == "part") {
    if (words[i].lower == "real") return "1";
    if (words[i].lower == "imaginary") return "i";
  }
  if (i + 2 >= words.size() || words[i].lower != "coefficient" || words[i + 1].lower != "of") return std::nullopt;
  const Token& variable = words[i + 2];
  if (variable.kind != TokenKind::Word || (variable.lower != "x" && variable.lower != "y" && variable.lower != "z"))
    return std::nullopt;
  if (i + 4 < words.size() && words[i + 3].text == "^" && words[i + 4].kind == TokenKind::Number &&
      !words[i + 4].space_before)
    return variable.lower + "^" + words[i + 4].text;
  return variable.lower;
}

// The sign with which an input's meaning writes it after x: "root of the
// first factor x - r1" gives -1, "constant in the left denominator x + b" 1.
std::optional<double> meaning_sign_after_x(std::string_view meaning, std::string_view symbol) {
  std::vector<Token> words = ask_tokenize(meaning);
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    if (words[i].lower != "x" || words[i + 2].text != symbol) continue;
    if (words[i + 1].text == "+") return 1.0;
    if (words[i + 1].text == "-") return -1.0;
  }
  return std::nullopt;
}

bool meaning_says_coefficients(std::string_view meaning) {
  for (const std::string& w : index_words(meaning)) {
    if (w == "coefficient") return true;
  }
  return false;
}

// Sums whose structure may differ between documented questions because an
// input is read from them whole: a text, a constant's value, a list.
Paths free_candidates(const Instance& inst, const Procedure& procedure) {
  Paths free;
  Slots slots = walk(inst.exprs, false);
  for (const auto& [path, sum] : slots.sums) {
    for (const InputSpec& input : procedure.inputs) {
      const Json* value = inst.inputs->find(input.symbol);
      if (!value) continue;
      double v = 0;
      if (value->is_string() && same_text(written_text(inst.tokens, *sum), value->text())) free.insert(path);
      if (value->number_as_f64(v) && constant_reads(*sum, v)) free.insert(path);
      if (!value->is_array()) continue;
      std::optional<Json> list = list_value(*sum);
      std::optional<Json> coefficients = coefficient_list(*sum);
      if ((list && numbers_agree_json(*list, *value)) || (coefficients && numbers_agree_json(*coefficients, *value)))
        free.insert(path);
    }
  }
  return free;
}

struct Group {
  std::vector<const Instance*> members;
  Paths free;
};

std::vector<Group> group_alike(const std::vector<const Instance*>& instances, const Procedure& procedure) {
  std::vector<Group> groups;
  for (const Instance* inst : instances) {
    if (inst->exprs.empty()) continue;
    Paths mine = free_candidates(*inst, procedure);
    bool placed = false;
    for (Group& g : groups) {
      Paths both;
      std::set_intersection(g.free.begin(), g.free.end(), mine.begin(), mine.end(), std::inserter(both, both.end()));
      if (!same_exprs(g.members[0]->exprs, inst->exprs, false, both)) continue;
      g.members.push_back(inst);
      g.free = std::move(both);
      placed = true;
      break;
    }
    if (!placed) groups.push_back({{inst}, std::move(mine)});
  }
  return groups;
}

using Located = std::vector<std::pair<std::string, ExprLocator>>;

// Whether an input's value is read from the name at `path`.
bool locates_name(const Located& located, const std::string& path) {
  return std::any_of(located.begin(), located.end(),
                     [&](const auto& l) { return l.second.kind == ExprLocator::Kind::Name && l.second.slot == path; });
}

// A path moved to expression k: "0.s0.m1" in expression 1 is "1.s0.m1".
std::string in_expression(const std::string& path, size_t k) {
  const size_t dot = path.find('.');
  return std::to_string(k) + (dot == std::string::npos ? std::string() : path.substr(dot));
}

// What one view of a group of alike documented questions makes of every
// input and every number: where each input is, which numbers are fixed.
class ShapeLearner {
 public:
  ShapeLearner(const Group& group, const Procedure& procedure, bool difference)
      : group_(group), procedure_(procedure), difference_(difference) {
    for (const Instance* inst : group.members) slots_.push_back(walk(inst->exprs, difference));
    for (const Slots& s : slots_) {
      for (const auto& [key, value] : s.numbers) keys_.insert(key);
    }
    for (const InputSpec& input : procedure_.inputs) place_input(input);
  }

  const Located& located() const { return located_; }

  // A choice input that changes between the documented questions without a
  // place in their expressions: the group is learned once per value.
  const InputSpec* open_choice() const {
    for (const InputSpec& input : procedure_.inputs) {
      if (input.type != "choice" || !open_.contains(input.symbol)) continue;
      if (varies(values_of(input))) return &input;
    }
    return nullptr;
  }

  // Takes the place another group of the same capability found for an input
  // this group did not place, when it holds the input's values here too.
  // The place may belong to another expression here ("f(x) = 3x - 6" first
  // there, second here): every expression is tried.
  void adopt(const Located& elsewhere) {
    for (const auto& [symbol, l] : elsewhere) {
      if (is_located(symbol)) continue;
      const InputSpec* input = input_named(symbol);
      std::vector<Json> values = input ? values_of(*input) : std::vector<Json>{};
      if (values.empty()) continue;
      for (size_t k = 0; k < group_.members[0]->exprs.size(); ++k) {
        ExprLocator moved = l;
        moved.slot = in_expression(l.slot, k);
        if (!moved.other.empty()) moved.other = in_expression(l.other, k);
        if (!fits(moved, values)) continue;
        std::erase_if(fixed_, [&](const NamedInput& f) { return f.name == symbol; });
        open_.erase(symbol);
        take(symbol, moved);
        break;
      }
    }
  }

  // A name (a relation, a function) that changes between the documented
  // questions without an input reading it: the group is learned once per name.
  std::optional<std::string> changing_name() const {
    for (const auto& [path, name] : slots_[0].names) {
      if (locates_name(located_, path)) continue;
      for (const Slots& s : slots_) {
        auto other = s.names.find(path);
        if (other != s.names.end() && other->second != name) return path;
      }
    }
    return std::nullopt;
  }

  std::optional<ExprShape> finish() const {
    ExprShape shape;
    shape.key = procedure_.key;
    shape.pattern = group_.members[0]->exprs;
    shape.difference = difference_;
    shape.located = located_;
    shape.fixed = visible_fixed();
    for (const auto& [symbol, l] : located_) {
      if (!group_.free.contains(l.slot)) continue;
      shape.free.push_back(l.slot);
      shape.free_kinds.push_back(free_kind(l));
    }
    const Paths used(shape.free.begin(), shape.free.end());
    if (!fix_numbers(shape, used) || !fix_names(shape)) return std::nullopt;
    mark_written(shape);
    for (const Instance* inst : group_.members) {
      if (!same_exprs(shape.pattern, inst->exprs, difference_, used)) return std::nullopt;
    }
    shape.operations = group_.members[0]->operations;
    shape.operations_decide = std::any_of(shape.fixed.begin(), shape.fixed.end(), [&](const NamedInput& f) {
      const InputSpec* input = input_named(f.name);
      return input && input->type == "choice";
    });
    return shape;
  }

 private:
  const Group& group_;
  const Procedure& procedure_;
  bool difference_;
  std::vector<Slots> slots_;
  Paths keys_;
  Paths used_keys_;
  bool rows_ = false;  // one input reads every number of the relations
  Located located_;
  std::vector<NamedInput> fixed_;
  std::set<std::string> open_;

  const InputSpec* input_named(std::string_view symbol) const {
    for (const InputSpec& input : procedure_.inputs) {
      if (input.symbol == symbol) return &input;
    }
    return nullptr;
  }

  bool is_located(std::string_view symbol) const {
    return std::any_of(located_.begin(), located_.end(), [&](const auto& l) { return l.first == symbol; });
  }

  std::vector<Json> values_of(const InputSpec& input) const {
    std::vector<Json> values;
    for (const Instance* inst : group_.members) {
      const Json* v = inst->inputs->find(input.symbol);
      if (!v) return {};
      values.push_back(*v);
    }
    return values;
  }

  static bool varies(const std::vector<Json>& values) {
    return std::any_of(values.begin(), values.end(), [&](const Json& v) { return !ask_json_equal(v, values[0]); });
  }

  bool fits(const ExprLocator& l, const std::vector<Json>& values) const {
    if (l.kind == ExprLocator::Kind::Value && !one_constant_kind(l.slot)) return false;
    for (size_t i = 0; i < values.size(); ++i) {
      std::optional<Json> got = locate(l, slots_[i], group_.members[i]->tokens, group_.members[i]->exprs);
      if (!got) return false;
      const bool same = values[i].is_string() ? got->is_string() && same_text(got->text(), values[i].text())
                                              : numbers_agree_json(*got, values[i]);
      if (!same) return false;
    }
    return true;
  }

  bool one_constant_kind(const std::string& path) const {
    std::string kind;
    for (const Slots& s : slots_) {
      auto sum = s.sums.find(path);
      if (sum == s.sums.end()) return false;
      if (kind.empty()) kind = constant_kind(*sum->second);
      if (constant_kind(*sum->second) != kind) return false;
    }
    return true;
  }

  std::vector<ExprLocator> fitting(const std::vector<ExprLocator>& tried, const std::vector<Json>& values) const {
    std::vector<ExprLocator> found;
    for (const ExprLocator& l : tried) {
      if (fits(l, values)) found.push_back(l);
    }
    return found;
  }

  std::vector<ExprLocator> number_locators(const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    for (const std::string& key : keys_) {
      for (bool inverse : {false, true}) {
        for (double scale : {1.0, -1.0}) tried.push_back({ExprLocator::Kind::Number, key, "", scale, inverse});
      }
    }
    std::vector<ExprLocator> found = fitting(tried, values);
    if (!found.empty()) return found;
    tried.clear();
    for (const std::string& path : group_.free) {
      for (double scale : {1.0, -1.0, kDegreesPerRadian})
        tried.push_back({ExprLocator::Kind::Value, path, "", scale, false});
    }
    found = fitting(tried, values);
    if (!found.empty()) return found;
    tried.clear();
    for (const std::string& top : keys_) {
      for (const std::string& below : keys_) {
        if (top == below) continue;
        for (double scale : {1.0, -1.0}) tried.push_back({ExprLocator::Kind::Ratio, top, below, scale, false});
      }
    }
    return nearest_pairs(fitting(tried, values));
  }

  // Of the ratios that fit, those of two numbers nearest each other in the
  // expressions: in "2cos(x) = 1 on [0, 2pi)" the value is 1 over the 2 of
  // 2cos(x), not over the 2 of 2pi.
  static std::vector<ExprLocator> nearest_pairs(std::vector<ExprLocator> found) {
    auto shared = [](const ExprLocator& l) {
      size_t n = 0;
      while (n < l.slot.size() && n < l.other.size() && l.slot[n] == l.other[n]) ++n;
      return n;
    };
    size_t best = 0;
    for (const ExprLocator& l : found) best = std::max(best, shared(l));
    std::erase_if(found, [&](const ExprLocator& l) { return shared(l) < best; });
    return found;
  }

  std::vector<ExprLocator> list_locators(const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    for (const std::string& path : group_.free) {
      tried.push_back({ExprLocator::Kind::List, path, "", 1.0, false});
      tried.push_back({ExprLocator::Kind::Coefficients, path, "", 1.0, false});
    }
    tried.push_back({ExprLocator::Kind::Rows, "x y", "", 1.0, false});
    tried.push_back({ExprLocator::Kind::Rows, "x y z", "", 1.0, false});
    return fitting(tried, values);
  }

  std::vector<ExprLocator> text_locators(const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    for (const std::string& path : group_.free) tried.push_back({ExprLocator::Kind::Text, path, "", 1.0, false});
    for (const auto& [path, name] : slots_[0].names) tried.push_back({ExprLocator::Kind::Name, path, "", 1.0, false});
    return fitting(tried, values);
  }

  // Where an input that the documented questions never change is, when its
  // meaning names its place: the coefficient of a power ("coefficient of
  // x^2", "constant term", "imaginary part"), the number after x in "x - r1",
  // the coefficients of a polynomial.
  std::vector<ExprLocator> meaning_locators(const InputSpec& input, const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    if (is_list_type(input) && meaning_says_coefficients(input.meaning)) {
      for (const std::string& path : group_.free)
        tried.push_back({ExprLocator::Kind::Coefficients, path, "", 1.0, false});
    }
    std::optional<std::string> monomial = meaning_monomial(input.meaning);
    std::optional<double> sign = meaning_sign_after_x(input.meaning, input.symbol);
    for (const auto& [path, sum] : slots_[0].sums) {
      if (under(path, group_.free) || !is_numeric_input(input)) continue;
      if (monomial) tried.push_back({ExprLocator::Kind::Number, path + ".m" + *monomial, "", 1.0, false});
      if (sign && is_x_plus_constant(*sum))
        tried.push_back({ExprLocator::Kind::Number, path + ".m1", "", *sign, false});
    }
    return fitting(tried, values);
  }

  static bool is_x_plus_constant(const ExprSum& sum) {
    for (const ExprTerm& t : sum.terms) {
      if (!expr_is_monomial(t) || t.factors.size() > 1) return false;
      if (t.factors.size() == 1 && (t.factors[0].name != "x" || t.factors[0].power != 1 || t.coef != 1.0)) return false;
    }
    return true;
  }

  // Candidates that all read the same place (a value of 1 or -1 fits its
  // number and its inverse alike) are one place, the simplest reading first.
  static bool one_place(const std::vector<ExprLocator>& found) {
    if (found.empty()) return false;
    return std::all_of(found.begin(), found.end(), [&](const ExprLocator& l) {
      return l.kind == found[0].kind && l.slot == found[0].slot && l.other == found[0].other;
    });
  }

  void take(const std::string& symbol, const ExprLocator& l) {
    if (l.kind == ExprLocator::Kind::Number || l.kind == ExprLocator::Kind::Ratio) {
      used_keys_.insert(l.slot);
      if (!l.other.empty()) used_keys_.insert(l.other);
    }
    rows_ = rows_ || l.kind == ExprLocator::Kind::Rows;
    located_.emplace_back(symbol, l);
  }

  // Whether the documented value is written in the question outside its
  // expressions, where a shape does not read it.
  bool written_elsewhere(const Json& value) const {
    for (const Instance* inst : group_.members) {
      std::vector<bool> inside = expression_marks(inst->tokens.size(), inst->exprs);
      for (size_t i = 0; i < inst->tokens.size(); ++i) {
        const Token& t = inst->tokens[i];
        if (inside[i]) continue;
        double v = 0;
        if (t.kind == TokenKind::Number && value.number_as_f64(v) && (agree(t.value, v) || agree(t.value, v * 100)))
          return true;
        if (t.kind == TokenKind::Word && value.is_string() && t.lower == text_lower(value.text())) return true;
      }
    }
    return false;
  }

  // An input the documented questions change is located where its values
  // are; one they never change is located where its meaning puts it, or
  // keeps its value when the question does not write it elsewhere.
  void place_input(const InputSpec& input) {
    std::vector<Json> values = values_of(input);
    if (values.empty()) return;
    std::vector<ExprLocator> found;
    if (!varies(values)) {
      found = meaning_locators(input, values);
      if (one_place(found)) {
        take(input.symbol, found[0]);
      } else if (written_elsewhere(values[0])) {
        open_.insert(input.symbol);
      } else {
        fixed_.push_back({input.symbol, json_to_input(values[0])});
      }
      return;
    }
    if (is_numeric_input(input) && values[0].is_number()) found = number_locators(values);
    if (is_list_type(input) && values[0].is_array()) found = list_locators(values);
    if (values[0].is_string()) found = text_locators(values);
    if (one_place(found)) {
      take(input.symbol, found[0]);
    } else {
      open_.insert(input.symbol);
    }
  }

  // A number input keeps its documented value only when the expression
  // shows it (a fixed number, a constant written in it) or it is 0, 1 or -1,
  // as a missing term and a coefficient not written are: "the cube roots of
  // 8i" does not show the 3 it means.
  std::vector<NamedInput> visible_fixed() const {
    std::vector<double> shown = {1.0};
    for (const auto& [key, value] : slots_[0].numbers) shown.push_back(value);
    for (const auto& [path, sum] : slots_[0].sums) {
      const double v = expr_constant_value(*sum);
      if (std::isfinite(v)) shown.push_back(v);
    }
    std::vector<NamedInput> kept = fixed_;
    std::erase_if(kept, [&](const NamedInput& input) {
      const Json value = ask_input_to_json(input.value);
      double v = 0;
      if (!value.number_as_f64(v) || v == 0.0) return false;
      return std::none_of(shown.begin(), shown.end(), [&](double s) { return agree(s, v) || agree(-s, v); });
    });
    return kept;
  }

  // Every number no input reads is the same in all the documented
  // questions (fixed), or changes together with others that stay equal to
  // it (tied: the two denominators of a sum of fractions with one
  // denominator). A number that changes alone is read by nothing: no shape.
  bool fix_numbers(ExprShape& shape, const Paths& free) const {
    std::map<std::vector<double>, std::vector<std::string>> changing;
    for (const std::string& key : keys_) {
      if (used_keys_.contains(key) || under(key, free) || (rows_ && key.find(".s") != std::string::npos)) continue;
      std::vector<double> values;
      for (const Slots& s : slots_) values.push_back(number_at(s, key));
      if (std::all_of(values.begin(), values.end(), [&](double v) { return agree(v, values[0]) || v == values[0]; })) {
        shape.fixed_numbers.emplace_back(key, values[0]);
      } else {
        changing[values].push_back(key);
      }
    }
    for (auto& [values, keys] : changing) {
      if (keys.size() < 2) return false;
      shape.tied.push_back(std::move(keys));
    }
    return true;
  }

  bool fix_names(ExprShape& shape) const {
    for (const auto& [path, name] : slots_[0].names) {
      if (locates_name(located_, path)) continue;
      for (const Slots& s : slots_) {
        auto other = s.names.find(path);
        if (other == s.names.end() || other->second != name) return false;
      }
      shape.fixed_names.emplace_back(path, name);
    }
    return true;
  }

  // A located monomial that every documented question writes as the highest
  // power of its sum must be written: "2x + 3 = 11" is no quadratic.
  void mark_written(ExprShape& shape) const {
    for (const auto& [symbol, l] : located_) {
      if (l.kind != ExprLocator::Kind::Number || l.slot.find(".e") != std::string::npos) continue;
      const bool always = std::all_of(slots_.begin(), slots_.end(), [&](const Slots& s) {
        return s.numbers.contains(l.slot) && s.leading.contains(l.slot);
      });
      if (always) shape.written.push_back(l.slot);
    }
  }

  std::string free_kind(const ExprLocator& l) const {
    auto sum = slots_[0].sums.find(l.slot);
    if (l.kind == ExprLocator::Kind::Value && sum != slots_[0].sums.end()) return constant_kind(*sum->second);
    if (l.kind != ExprLocator::Kind::Text) return "";
    std::string letters;
    for (const Slots& s : slots_) {
      auto at = s.sums.find(l.slot);
      if (at != s.sums.end()) add_variables(*at->second, letters);
    }
    return "=" + letters;
  }
};

// The view of a group that places most inputs: a relation read as one
// difference (so "x^2 = 5x + 14" is the quadratic it is), or side by side.
std::unique_ptr<ShapeLearner> better_view(const Group& group, const Procedure& procedure) {
  auto sides = std::make_unique<ShapeLearner>(group, procedure, false);
  const bool relations = std::any_of(group.members[0]->exprs.begin(), group.members[0]->exprs.end(),
                                     [](const WrittenExpr& e) { return e.sides.size() == 2; });
  if (!relations) return sides;
  auto difference = std::make_unique<ShapeLearner>(group, procedure, true);
  if (!difference->finish()) return sides;
  if (!sides->finish() || difference->located().size() >= sides->located().size()) return difference;
  return sides;
}

// The parts of a group whose members agree on `key`.
template <typename Key>
std::vector<Group> split_by(const Group& group, const Procedure& procedure, Key key) {
  std::vector<const Instance*> members = group.members;
  std::vector<Group> parts;
  while (!members.empty()) {
    const std::string value = key(*members[0]);
    std::vector<const Instance*> same;
    std::erase_if(members, [&](const Instance* inst) {
      if (key(*inst) != value) return false;
      same.push_back(inst);
      return true;
    });
    for (Group& g : group_alike(same, procedure)) parts.push_back(std::move(g));
  }
  return parts;
}

// Splits a group whose choice input, or a name of whose expressions,
// changes without a place: one group per value, so that each keeps its value
// where its expressions show it.
std::vector<Group> split_changing(const Group& group, const Procedure& procedure) {
  ShapeLearner learner(group, procedure, false);
  if (const InputSpec* choice = learner.open_choice()) {
    return split_by(group, procedure, [&](const Instance& inst) {
      const Json* v = inst.inputs->find(choice->symbol);
      return v ? json_write(*v) : std::string();
    });
  }
  if (std::optional<std::string> path = learner.changing_name()) {
    return split_by(group, procedure, [&](const Instance& inst) {
      Slots slots = walk(inst.exprs, false);
      auto name = slots.names.find(*path);
      return name == slots.names.end() ? std::string() : name->second;
    });
  }
  return {group};
}

std::vector<ExprShape> learn_procedure(const std::vector<Instance>& instances, const Procedure& procedure) {
  std::vector<const Instance*> all;
  for (const Instance& inst : instances) all.push_back(&inst);
  std::vector<Group> groups;
  for (const Group& g : group_alike(all, procedure)) {
    for (Group& part : split_changing(g, procedure)) groups.push_back(std::move(part));
  }
  std::vector<std::unique_ptr<ShapeLearner>> learners;
  for (const Group& g : groups) learners.push_back(better_view(g, procedure));
  for (auto& learner : learners) {
    for (const auto& other : learners) {
      if (other != learner) learner->adopt(other->located());
    }
  }
  std::vector<ExprShape> shapes;
  for (const auto& learner : learners) {
    if (std::optional<ExprShape> shape = learner->finish()) shapes.push_back(std::move(*shape));
  }
  return shapes;
}

Instance make_instance(std::string_view question, const Json* inputs) {
  Instance inst;
  inst.tokens = ask_tokenize(question);
  inst.exprs = read_written_expressions(inst.tokens);
  inst.inputs = inputs;
  inst.operations = expr_operation_words(inst.tokens, inst.exprs);
  return inst;
}

std::vector<Instance> documented_instances(const std::vector<const Json*>& forms) {
  std::vector<Instance> instances;
  for (const Json* form : forms) {
    const Json* inputs = form->find("inputs");
    const std::string* q = form->find_string("q");
    if (!q || !inputs || !inputs->is_object()) continue;
    instances.push_back(make_instance(*q, inputs));
    const Json* checks = form->find("checks");
    if (!checks || !checks->is_array()) continue;
    for (const Json& check : checks->items()) {
      const std::string* cq = check.find_string("q");
      const Json* ci = check.find("inputs");
      if (cq && ci && ci->is_object()) instances.push_back(make_instance(*cq, ci));
    }
  }
  return instances;
}

// ---- Reading a question ----

std::optional<InputValue> input_value(const InputSpec& input, const Json& value) {
  if (input.type == "integer") {
    double v = 0;
    if (!value.number_as_f64(v) || v != std::floor(v) || std::fabs(v) > kMaxIntegerInput) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  if (is_numeric_input(input)) {
    double v = 0;
    if (!value.number_as_f64(v)) return std::nullopt;
    return v;
  }
  if (value.is_string()) {
    if (input.type == "choice" &&
        std::find(input.choices.begin(), input.choices.end(), value.text()) == input.choices.end())
      return std::nullopt;
    return value.text();
  }
  return value;
}

bool known_number(const ExprShape& shape, const std::string& key) {
  for (const auto& [slot, v] : shape.fixed_numbers) {
    if (slot == key) return true;
  }
  for (const std::vector<std::string>& tie : shape.tied) {
    if (std::find(tie.begin(), tie.end(), key) != tie.end()) return true;
  }
  for (const auto& [symbol, l] : shape.located) {
    if ((l.kind == ExprLocator::Kind::Number || l.kind == ExprLocator::Kind::Ratio) &&
        (l.slot == key || l.other == key))
      return true;
    if (l.kind == ExprLocator::Kind::Rows) return true;
  }
  return false;
}

bool fixed_parts_hold(const ExprShape& shape, const Slots& q, const Paths& free) {
  for (const auto& [key, value] : q.numbers) {
    if (!under(key, free) && value != 0.0 && !known_number(shape, key)) return false;
  }
  for (const auto& [key, value] : shape.fixed_numbers) {
    const double got = number_at(q, key);
    if (!agree(got, value) && got != value) return false;
  }
  for (const std::vector<std::string>& tie : shape.tied) {
    const double first = number_at(q, tie[0]);
    for (const std::string& key : tie) {
      if (!agree(number_at(q, key), first) && number_at(q, key) != first) return false;
    }
  }
  for (const std::string& key : shape.written) {
    if (!q.numbers.contains(key)) return false;
  }
  for (const auto& [key, name] : shape.fixed_names) {
    auto got = q.names.find(key);
    if (got == q.names.end() || got->second != name) return false;
  }
  return true;
}

// A text read whole may use only the variables its documented texts use (a
// constant expression is no function of x); a value must be written as its
// documented values are (with a degree sign, with pi, or plainly).
bool free_kinds_hold(const ExprShape& shape, const Slots& q) {
  for (size_t i = 0; i < shape.free.size(); ++i) {
    auto sum = q.sums.find(shape.free[i]);
    const std::string& kind = shape.free_kinds[i];
    if (sum == q.sums.end()) continue;
    if (kind.starts_with("#") && constant_kind(*sum->second) != kind) return false;
    if (!kind.starts_with("=")) continue;
    std::string letters;
    add_variables(*sum->second, letters);
    const std::string allowed = " " + kind.substr(1);
    for (const std::string& v : split_words(letters)) {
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
  return sides == pattern.sides.size() && same_definition(pattern.defines, q.defines);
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
  std::vector<uint64_t> skeletons;       // expr_skeleton of each expression with its difference
  std::optional<Slots> slots;            // walked at the first shape that gets that far; points into `differences`
  std::list<ArrangedAsShaped> arranged;  // a list: each element's slots point into it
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
  read.differences = differences_of(exprs, difference);
  read.skeletons = skeletons_of(exprs, read.differences);
  return read;
}

// Whether the written expression can be alike the pattern's at `k`: always
// where a free sum lies in the pattern's, whose structure is free.
bool skeletons_allow(const ExprShape& shape, size_t k, uint64_t skeleton) {
  return shape.pattern_skeletons[k] == kFreeSkeleton || shape.pattern_skeletons[k] == skeleton;
}

// `known`, when given, holds what is read of `written` whatever the shape.
std::optional<ExprReading> read_in_order(const ExprShape& shape, const Procedure& procedure,
                                         std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                         WrittenAsShaped* known) {
  if (written.size() != shape.pattern.size()) return std::nullopt;
  for (size_t k = 0; known && k < written.size(); ++k) {
    if (!skeletons_allow(shape, k, known->skeletons[k])) return std::nullopt;
  }
  const Paths& free = shape.free_paths;
  WrittenAsShaped formed;
  if (!known) formed.differences = differences_of(written, shape.difference);
  WrittenAsShaped& read = known ? *known : formed;
  if (!same_exprs_with(shape.pattern, shape.pattern_differences, written, read.differences, free)) return std::nullopt;
  if (!read.slots) read.slots = walk_with(written, read.differences);
  const Slots& q = *read.slots;
  if (!free_kinds_hold(shape, q) || !fixed_parts_hold(shape, q, free)) return std::nullopt;
  ExprReading reading;
  for (const InputSpec& input : procedure.inputs) {
    for (const auto& [symbol, l] : shape.located) {
      if (symbol != input.symbol) continue;
      std::optional<Json> got = locate(l, q, tokens, written);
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
  if (written.size() != 1 || written[0].sides.size() != 1 || !is_lone_list(written[0].sides[0])) return std::nullopt;
  const std::vector<ExprSum>& items = written[0].sides[0].terms[0].factors[0].args;
  std::vector<WrittenExpr> out;
  for (const ExprSum& item : items) {
    if (!is_lone_list(item)) return std::nullopt;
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
bool kept_exprs_alike(const ExprShape& shape, const std::vector<WrittenExpr>& written, std::span<const size_t> order,
                      std::span<const ZeroSide> zeros, const WrittenAsShaped& as_written) {
  const Paths& free = shape.free_paths;
  for (size_t k = 0; k < order.size(); ++k) {
    const WrittenExpr& q = written[order[k]];
    if (zeros[k] != ZeroSide::Keep) continue;
    if (!skeletons_allow(shape, k, as_written.skeletons[order[k]])) return false;
    if (!same_expr(shape.pattern[k], shape.pattern_differences[k], q, as_written.differences[order[k]], k, free))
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

// The expressions in the written order, or, when that order does not read,
// in the one other order that does: "if f(x) = 2x + 1, find f(3)" asks what
// "find f(3) for f(x) = 2x + 1" asks. Two orders that read differently give
// no reading.
std::optional<ExprReading> read_any_order(const ExprShape& shape, const Procedure& procedure,
                                          std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                          WrittenAsShaped* as_written) {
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
      } else if (kept_exprs_alike(shape, written, order, zeros, *as_written)) {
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

uint8_t expr_operation_words(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  std::vector<bool> inside = expression_marks(tokens.size(), written);
  uint8_t bits = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!inside[i] && tokens[i].kind == TokenKind::Word) bits |= expr_operation_bit(tokens[i].lower);
  }
  return bits;
}

uint64_t expr_skeleton(const WrittenExpr& expr, const std::optional<ExprSum>& difference) {
  // same_definition reads "f" as no name.
  const std::string_view defines = expr.defines == "f" ? std::string_view() : std::string_view(expr.defines);
  uint64_t hash = skeleton_mix(0xcbf29ce484222325ULL, std::hash<std::string_view>{}(defines));
  hash = skeleton_mix(hash, expr.sides.size());
  for (const std::string& relation : expr.relations) hash = skeleton_mix(hash, relation == "=" ? 1 : 2);
  if (difference) return sum_skeleton(*difference, skeleton_mix(hash, 'd'));
  for (const ExprSum& side : expr.sides) hash = sum_skeleton(side, skeleton_mix(hash, 's'));
  return hash;
}

std::vector<ExprShape> learn_expression_shapes(const Pack& pack) {
  std::unordered_map<std::string, std::vector<const Json*>> forms_by_key;
  for (const Json& form : pack.forms) {
    const std::string* key = form.find_string("key");
    const std::string* outcome = form.find_string("outcome");
    if (key && outcome && *outcome == "SOLVED") forms_by_key[*key].push_back(&form);
  }
  std::vector<ExprShape> shapes;
  for (const Procedure& procedure : pack.procedures) {
    auto forms = forms_by_key.find(procedure.key);
    if (forms == forms_by_key.end()) continue;
    const auto position =
        static_cast<size_t>(pack_find_procedure(pack.procedures, procedure.key) - pack.procedures.data());
    for (ExprShape& shape : learn_procedure(documented_instances(forms->second), procedure)) {
      shape.procedure = position;
      shape.pattern_differences = differences_of(shape.pattern, shape.difference);
      shape.free_paths = Paths(shape.free.begin(), shape.free.end());
      shape.pattern_skeletons = pattern_skeletons(shape);
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

std::optional<ExprReading> read_with_shape(const ExprShape& shape, const Procedure& procedure,
                                           std::span<const Token> tokens, const std::vector<WrittenExpr>& written,
                                           uint8_t operations, WrittenAsShaped* as_written) {
  if (shape.operations_decide && operations != shape.operations) return std::nullopt;
  if (written.size() == shape.pattern.size()) return read_any_order(shape, procedure, tokens, written, as_written);
  std::optional<ExprReading> reading;
  if (as_written) {
    MatrixAsShaped* matrix = matrix_as_shaped(written, shape.difference, *as_written);
    if (!matrix || matrix->rows.size() != shape.pattern.size()) return std::nullopt;
    reading = read_any_order(shape, procedure, tokens, matrix->rows, &matrix->read);
  } else {
    std::optional<std::vector<WrittenExpr>> rows = matrix_rows(written);
    if (!rows || rows->size() != shape.pattern.size()) return std::nullopt;
    reading = read_any_order(shape, procedure, tokens, *rows, nullptr);
  }
  if (reading) reading->rewritten = true;
  return reading;
}

ShapeReadings::ShapeReadings(const Pack& pack, const std::vector<ExprShape>& shapes, std::span<const Token> tokens,
                             const std::vector<WrittenExpr>& written)
    : pack_(pack),
      shapes_(shapes),
      tokens_(tokens),
      written_(written),
      operations_(written.empty() ? 0 : expr_operation_words(tokens, written)),
      read_(shapes.size(), false),
      readings_(shapes.size()) {}

const std::optional<ExprReading>& ShapeReadings::of(size_t position) {
  if (!read_[position]) {
    const ExprShape& shape = shapes_[position];
    readings_[position] = read_with_shape(shape, pack_.procedures[shape.procedure], tokens_, written_, operations_,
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
