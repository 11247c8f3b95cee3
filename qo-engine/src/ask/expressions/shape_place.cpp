// Where the learner of a group of documented questions written alike
// places each input of the capability (shape_learner.h).
//
// An input is located at a path only when the path holds its value in every
// one of them and the documented questions change that value: a number that
// is the input's value by coincidence is never taken for it. An input that
// stays the same is located where its meaning puts it; failing that, one
// not written elsewhere in the question keeps its documented value. An
// input written outside the expressions, or that changes without a place,
// is left to the other readers.
//
// Each place tried for an input is compared with every documented value of
// it, so the numbers of a group stand in one table, by path and member, and
// a number or a ratio of two is tried on doubles alone.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_learn.h"
#include "ask/expressions/shape_learner.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

using Step = ExprStep::Kind;

bool is_x_plus_constant(const ExprSum& sum) {
  for (const ExprTerm& t : sum.terms) {
    if (!expr_is_monomial(t) || t.factors.size() > 1) return false;
    if (t.factors.size() == 1 && (t.factors[0].name != "x" || t.factors[0].power != 1 || t.coef != 1.0)) return false;
  }
  return true;
}

ExprLocator locator(ExprLocator::Kind kind, ExprPath slot, double scale = 1.0, bool inverse = false) {
  ExprLocator l;
  l.kind = kind;
  l.slot = std::move(slot);
  l.scale = scale;
  l.inverse = inverse;
  return l;
}

// How near each other two numbers stand in the expressions: the steps their
// paths share, then whether they part at steps of one kind (two monomials
// of one sum stand nearer than a monomial and a structured term's
// coefficient).
size_t nearness(const ExprPath& a, const ExprPath& b) {
  const size_t shared = a.shared_steps(b);
  const bool parted_alike =
      shared < a.steps().size() && shared < b.steps().size() && a.steps()[shared].kind == b.steps()[shared].kind;
  return 2 * shared + (parted_alike ? 1 : 0);
}

// Of the ratios that fit, those of two numbers nearest each other in the
// expressions: in "2cos(x) = 1 on [0, 2pi)" the value is 1 over the 2 of
// 2cos(x), not over the 2 of 2pi.
std::vector<ExprLocator> nearest_pairs(std::vector<ExprLocator> found) {
  auto shared = [](const ExprLocator& l) { return nearness(l.slot, l.other); };
  size_t best = 0;
  for (const ExprLocator& l : found) best = std::max(best, shared(l));
  std::erase_if(found, [&](const ExprLocator& l) { return shared(l) < best; });
  return found;
}

// Candidates that all read the same place (a value of 1 or -1 fits its
// number and its inverse alike) are one place, the simplest reading first.
bool one_place(const std::vector<ExprLocator>& found) {
  if (found.empty()) return false;
  return std::all_of(found.begin(), found.end(), [&](const ExprLocator& l) {
    return l.kind == found[0].kind && l.slot == found[0].slot && l.other == found[0].other;
  });
}

bool varies(const ShapeLearner::Values& values) {
  return std::any_of(values.begin(), values.end(),
                     [&](const DocumentedValue* v) { return !ask_json_equal(*v->json, *values[0]->json); });
}

}  // namespace

ShapeLearner::ShapeLearner(DocumentedGroup group, const ProcedureToLearn& learned, bool difference)
    : group_(std::move(group)), learned_(learned), procedure_(learned.procedure), difference_(difference) {
  members_.reserve(group_.members.size());
  for (const DocumentedQuestion* q : group_.members) members_.emplace_back(*q, difference);
  tabulate_numbers();
  names_ = members_[0].contents().names;
  std::sort(names_.begin(), names_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < procedure_.inputs.size(); ++i) place_input(i);
}

const InputSpec* ShapeLearner::open_choice() const {
  for (size_t i = 0; i < procedure_.inputs.size(); ++i) {
    const InputSpec& input = procedure_.inputs[i];
    if (input.type != "choice" || !open_.contains(input.symbol)) continue;
    if (varies(values_of(i))) return &input;
  }
  return nullptr;
}

void ShapeLearner::adopt(const Located& elsewhere) {
  for (const auto& [symbol, l] : elsewhere) {
    if (is_located(symbol)) continue;
    const std::optional<size_t> input = input_position(symbol);
    const Values values = input ? values_of(*input) : Values{};
    if (values.empty()) continue;
    for (size_t k = 0; k < group_.members[0]->exprs.size(); ++k) {
      ExprLocator moved = l;
      moved.slot = l.slot.in_expression(k);
      moved.other = l.other.in_expression(k);
      if (!fits(moved, values)) continue;
      std::erase_if(fixed_, [&](const NamedInput& f) { return f.name == symbol; });
      open_.erase(symbol);
      take(symbol, moved);
      break;
    }
  }
}

void ShapeLearner::tabulate_numbers() {
  std::vector<std::pair<const ExprNumber*, size_t>> all;  // each number of each member, and the member
  for (size_t i = 0; i < members_.size(); ++i) {
    for (const ExprNumber& n : members_[i].contents().numbers) all.emplace_back(&n, i);
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first->path < b.first->path; });
  std::vector<size_t> key_of(all.size());
  for (size_t j = 0; j < all.size(); ++j) {
    if (j == 0 || all[j].first->path != all[j - 1].first->path) keys_.push_back(all[j].first->path);
    key_of[j] = keys_.size() - 1;
  }
  numbers_.assign(keys_.size() * members_.size(), 0.0);
  for (size_t j = 0; j < all.size(); ++j) numbers_[key_of[j] * members_.size() + all[j].second] = all[j].first->value;
}

std::optional<size_t> ShapeLearner::input_position(std::string_view symbol) const {
  for (size_t i = 0; i < procedure_.inputs.size(); ++i) {
    if (procedure_.inputs[i].symbol == symbol) return i;
  }
  return std::nullopt;
}

bool ShapeLearner::is_located(std::string_view symbol) const {
  return std::any_of(located_.begin(), located_.end(), [&](const auto& l) { return l.first == symbol; });
}

// Every member's documented value of the input; none when one gives none.
ShapeLearner::Values ShapeLearner::values_of(size_t input) const {
  Values values;
  for (const DocumentedQuestion* q : group_.members) {
    if (!q->values[input].json) return {};
    values.push_back(&q->values[input]);
  }
  return values;
}

bool ShapeLearner::fits(const ExprLocator& l, const Values& values) const {
  if (l.kind == ExprLocator::Kind::Value && !one_constant_kind(l.slot)) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    std::optional<LocatedValue> got = shape_locate(l, members_[i].exprs(), members_[i].question().tokens);
    if (!got || !documented_agrees(*got, *values[i])) return false;
  }
  return true;
}

bool ShapeLearner::number_fits(size_t key, double scale, bool inverse, const Values& values) const {
  for (size_t i = 0; i < values.size(); ++i) {
    if (!documented_number_agrees(locator_scaled(number(key, i), scale, inverse), *values[i])) return false;
  }
  return true;
}

bool ShapeLearner::ratio_fits(size_t top, size_t below, double scale, const Values& values) const {
  for (size_t i = 0; i < values.size(); ++i) {
    if (number(below, i) == 0.0) return false;
    if (!documented_number_agrees(scale * number(top, i) / number(below, i), *values[i])) return false;
  }
  return true;
}

bool ShapeLearner::one_constant_kind(const ExprPath& path) const {
  std::string kind;
  for (const MemberView& m : members_) {
    const ExprSum* sum = expr_place(m.exprs(), path).sum;
    if (!sum) return false;
    if (kind.empty()) kind = expr_constant_kind(*sum);
    if (expr_constant_kind(*sum) != kind) return false;
  }
  return true;
}

std::vector<ExprLocator> ShapeLearner::fitting(const std::vector<ExprLocator>& tried, const Values& values) const {
  std::vector<ExprLocator> found;
  for (const ExprLocator& l : tried) {
    if (fits(l, values)) found.push_back(l);
  }
  return found;
}

// A number the documented questions change is one number of theirs, a
// constant read whole, or the ratio of two numbers, tried in that order.
std::vector<ExprLocator> ShapeLearner::number_locators(const Values& values) const {
  std::vector<ExprLocator> found;
  for (size_t key = 0; key < keys_.size(); ++key) {
    for (bool inverse : {false, true}) {
      for (double scale : {1.0, -1.0}) {
        if (number_fits(key, scale, inverse, values))
          found.push_back(locator(ExprLocator::Kind::Number, keys_[key], scale, inverse));
      }
    }
  }
  if (!found.empty()) return found;
  std::vector<ExprLocator> tried;
  for (const ExprPath& path : group_.free) {
    for (double scale : {1.0, -1.0, kDegreesPerRadian}) tried.push_back(locator(ExprLocator::Kind::Value, path, scale));
  }
  found = fitting(tried, values);
  if (!found.empty()) return found;
  return nearest_pairs(ratio_locators(values));
}

std::vector<ExprLocator> ShapeLearner::ratio_locators(const Values& values) const {
  std::vector<ExprLocator> found;
  for (size_t top = 0; top < keys_.size(); ++top) {
    for (size_t below = 0; below < keys_.size(); ++below) {
      if (top == below) continue;
      for (double scale : {1.0, -1.0}) {
        if (!ratio_fits(top, below, scale, values)) continue;
        found.push_back(locator(ExprLocator::Kind::Ratio, keys_[top], scale));
        found.back().other = keys_[below];
      }
    }
  }
  return found;
}

std::vector<ExprLocator> ShapeLearner::list_locators(const Values& values) const {
  std::vector<ExprLocator> tried;
  for (const ExprPath& path : group_.free) {
    tried.push_back(locator(ExprLocator::Kind::List, path));
    tried.push_back(locator(ExprLocator::Kind::Coefficients, path));
  }
  for (std::vector<std::string> variables : {std::vector<std::string>{"x", "y"}, {"x", "y", "z"}}) {
    tried.push_back(locator(ExprLocator::Kind::Rows, ExprPath()));
    tried.back().variables = std::move(variables);
  }
  return fitting(tried, values);
}

std::vector<ExprLocator> ShapeLearner::text_locators(const Values& values) const {
  std::vector<ExprLocator> tried;
  for (const ExprPath& path : group_.free) tried.push_back(locator(ExprLocator::Kind::Text, path));
  for (const auto& [path, name] : names_) tried.push_back(locator(ExprLocator::Kind::Name, path));
  return fitting(tried, values);
}

// Where an input that the documented questions never change is, when its
// meaning names its place: the coefficient of a power ("coefficient of
// x^2", "constant term", "imaginary part"), the number after x in "x - r1",
// the coefficients of a polynomial.
std::vector<ExprLocator> ShapeLearner::meaning_locators(size_t position, const Values& values) const {
  const InputSpec& input = procedure_.inputs[position];
  const MeaningPlace& meaning = learned_.meanings[position];
  std::vector<ExprLocator> tried;
  if (meaning.coefficients) {
    for (const ExprPath& path : group_.free) tried.push_back(locator(ExprLocator::Kind::Coefficients, path));
  }
  for (const auto& [path, sum] : members_[0].contents().sums) {
    if (path_within(path, group_.free) || !shape_numeric_input(input)) continue;
    if (meaning.monomial)
      tried.push_back(locator(ExprLocator::Kind::Number, path.then(Step::Monomial, *meaning.monomial)));
    if (meaning.sign_after_x && is_x_plus_constant(*sum))
      tried.push_back(locator(ExprLocator::Kind::Number, path.then(Step::Monomial, "1"), *meaning.sign_after_x));
  }
  return fitting(tried, values);
}

void ShapeLearner::take(const std::string& symbol, const ExprLocator& l) {
  if (l.kind == ExprLocator::Kind::Number || l.kind == ExprLocator::Kind::Ratio) {
    used_keys_.insert(l.slot);
    if (!l.other.empty()) used_keys_.insert(l.other);
  }
  rows_ = rows_ || l.kind == ExprLocator::Kind::Rows;
  located_.emplace_back(symbol, l);
  finished_.reset();
}

// Whether the documented value is written in the question outside its
// expressions, where a shape does not read it.
bool ShapeLearner::written_elsewhere(const DocumentedValue& value) const {
  for (const DocumentedQuestion* q : group_.members) {
    std::vector<bool> inside = expr_token_marks(q->tokens.size(), q->exprs);
    for (size_t i = 0; i < q->tokens.size(); ++i) {
      const Token& t = q->tokens[i];
      if (inside[i]) continue;
      if (t.kind == TokenKind::Number && value.number &&
          (shape_numbers_agree(t.value, *value.number) || shape_numbers_agree(t.value, *value.number * 100)))
        return true;
      if (t.kind == TokenKind::Word && value.json->is_string() && t.lower == value.lower) return true;
    }
  }
  return false;
}

// An input the documented questions change is located where its values
// are; one they never change is located where its meaning puts it, or
// keeps its value when the question does not write it elsewhere.
void ShapeLearner::place_input(size_t position) {
  const InputSpec& input = procedure_.inputs[position];
  const Values values = values_of(position);
  if (values.empty()) return;
  std::vector<ExprLocator> found;
  if (!varies(values)) {
    found = meaning_locators(position, values);
    if (one_place(found)) {
      take(input.symbol, found[0]);
    } else if (written_elsewhere(*values[0])) {
      open_.insert(input.symbol);
    } else {
      fixed_.push_back({input.symbol, json_to_input(*values[0]->json)});
    }
    return;
  }
  if (shape_numeric_input(input) && values[0]->json->is_number()) found = number_locators(values);
  if (shape_list_input(input) && values[0]->json->is_array()) found = list_locators(values);
  if (values[0]->json->is_string()) found = text_locators(values);
  if (one_place(found)) {
    take(input.symbol, found[0]);
  } else {
    open_.insert(input.symbol);
  }
}

}  // namespace qo
