// Learning the expression shapes from the documented questions of each
// capability.
//
// Documented questions that write their expressions alike form one shape.
// An input is located at a path only when the path holds its value in every
// one of them and the documented questions change that value: a number that
// is the input's value by coincidence is never taken for it. Every other
// number must be the same in all of them and is fixed. An input that stays
// the same and is not written elsewhere in the question keeps its
// documented value; an input written outside the expressions, or that
// changes without a place, is left to the other readers.
//
// Each place tried for an input is compared with every documented value of
// it, so the numbers of a group stand in one table, by path and member, and
// a number or a ratio of two is tried on doubles alone.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_learn.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

using Step = ExprStep::Kind;
using Located = std::vector<std::pair<std::string, ExprLocator>>;
// Per member of a group, its documented value of one input.
using Values = std::vector<const DocumentedValue*>;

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

// Whether an input's value is read from the name at `path`.
bool locates_name(const Located& located, const ExprPath& path) {
  return std::any_of(located.begin(), located.end(),
                     [&](const auto& l) { return l.second.kind == ExprLocator::Kind::Name && l.second.slot == path; });
}

bool varies(const Values& values) {
  return std::any_of(values.begin(), values.end(),
                     [&](const DocumentedValue* v) { return !ask_json_equal(*v->json, *values[0]->json); });
}

// A documented question as one view of its group reads it: side by side,
// or each relation as its difference.
class MemberView {
 public:
  MemberView(const DocumentedQuestion& q, bool difference) : q_(&q) {
    if (!difference) return;
    differences_ = expr_differences(q.exprs, true);
    if (std::none_of(differences_->begin(), differences_->end(), [](const auto& d) { return d.has_value(); })) {
      differences_.reset();
      return;
    }
    contents_ = expr_contents(exprs());
    outlines_ = expr_outlines(exprs());
  }

  const DocumentedQuestion& question() const { return *q_; }
  ShapedExprs exprs() const { return differences_ ? ShapedExprs{q_->exprs, *differences_} : q_->side_by_side(); }
  const ExprContents& contents() const { return contents_ ? *contents_ : q_->contents; }
  const std::vector<ExprOutline>& outlines() const { return outlines_ ? *outlines_ : q_->outlines; }

 private:
  const DocumentedQuestion* q_;
  std::optional<ExprDifferences> differences_;  // none when every expression is read as written
  std::optional<ExprContents> contents_;        // points into `differences_`, whose sums stay where they are
  std::optional<std::vector<ExprOutline>> outlines_;
};

// What one view of a group of alike documented questions makes of every
// input and every number: where each input is, which numbers are fixed.
class ShapeLearner {
 public:
  ShapeLearner(DocumentedGroup group, const ProcedureToLearn& learned, bool difference)
      : group_(std::move(group)), learned_(learned), procedure_(learned.procedure), difference_(difference) {
    members_.reserve(group_.members.size());
    for (const DocumentedQuestion* q : group_.members) members_.emplace_back(*q, difference);
    tabulate_numbers();
    names_ = members_[0].contents().names;
    std::sort(names_.begin(), names_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < procedure_.inputs.size(); ++i) place_input(i);
  }

  const DocumentedGroup& group() const { return group_; }
  const ProcedureToLearn& learned() const { return learned_; }
  const Located& located() const { return located_; }

  // A choice input that changes between the documented questions without a
  // place in their expressions: the group is learned once per value.
  const InputSpec* open_choice() const {
    for (size_t i = 0; i < procedure_.inputs.size(); ++i) {
      const InputSpec& input = procedure_.inputs[i];
      if (input.type != "choice" || !open_.contains(input.symbol)) continue;
      if (varies(values_of(i))) return &input;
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

  // A name (a relation, a function) that changes between the documented
  // questions without an input reading it: the group is learned once per name.
  std::optional<ExprPath> changing_name() const {
    for (const auto& [path, name] : names_) {
      if (locates_name(located_, path)) continue;
      for (const MemberView& m : members_) {
        const std::string* other = expr_place(m.exprs(), path).name;
        if (other && *other != *name) return path;
      }
    }
    return std::nullopt;
  }

  // The shape the group makes, or none; kept until the learner places
  // another input.
  const std::optional<ExprShape>& finish() const {
    if (!finished_) finished_ = make_shape();
    return *finished_;
  }
  // The shape moved out, once the learner places no more inputs.
  std::optional<ExprShape> take_shape() {
    finish();
    return std::move(*finished_);
  }

 private:
  DocumentedGroup group_;
  const ProcedureToLearn& learned_;
  const Procedure& procedure_;
  bool difference_;
  std::vector<MemberView> members_;
  std::vector<ExprPath> keys_;   // the path of every number of any member, in order
  std::vector<double> numbers_;  // per key, per member: its number there, 0 where it writes none
  std::vector<std::pair<ExprPath, const std::string*>> names_;  // the first member's, in the order of their paths
  ExprPathSet used_keys_;
  bool rows_ = false;  // one input reads every number of the relations
  Located located_;
  std::vector<NamedInput> fixed_;
  std::set<std::string> open_;
  mutable std::optional<std::optional<ExprShape>> finished_;

  std::optional<ExprShape> make_shape() const {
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
    const ExprPathSet used(shape.free.begin(), shape.free.end());
    if (!fix_numbers(shape, used) || !fix_names(shape)) return std::nullopt;
    mark_written(shape);
    know_numbers(shape);
    shape.pattern_outlines = expr_outlines(members_[0].exprs(), used);
    for (const MemberView& m : members_) {
      if (!outlines_alike(shape.pattern_outlines, m.outlines())) return std::nullopt;
    }
    const DocumentedQuestion& first = *group_.members[0];
    const ExprJoins joins = expr_joins(first.tokens, first.exprs);
    shape.operations = joins.operations;
    shape.division = joins.division;
    shape.operations_decide = std::any_of(shape.fixed.begin(), shape.fixed.end(), [&](const NamedInput& f) {
      const std::optional<size_t> input = input_position(f.name);
      return input && procedure_.inputs[*input].type == "choice";
    });
    return shape;
  }

  void tabulate_numbers() {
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

  double number(size_t key, size_t member) const { return numbers_[key * members_.size() + member]; }

  std::optional<size_t> input_position(std::string_view symbol) const {
    for (size_t i = 0; i < procedure_.inputs.size(); ++i) {
      if (procedure_.inputs[i].symbol == symbol) return i;
    }
    return std::nullopt;
  }

  bool is_located(std::string_view symbol) const {
    return std::any_of(located_.begin(), located_.end(), [&](const auto& l) { return l.first == symbol; });
  }

  // Every member's documented value of the input; none when one gives none.
  Values values_of(size_t input) const {
    Values values;
    for (const DocumentedQuestion* q : group_.members) {
      if (!q->values[input].json) return {};
      values.push_back(&q->values[input]);
    }
    return values;
  }

  bool fits(const ExprLocator& l, const Values& values) const {
    if (l.kind == ExprLocator::Kind::Value && !one_constant_kind(l.slot)) return false;
    for (size_t i = 0; i < values.size(); ++i) {
      std::optional<LocatedValue> got = shape_locate(l, members_[i].exprs(), members_[i].question().tokens);
      if (!got || !documented_agrees(*got, *values[i])) return false;
    }
    return true;
  }

  bool number_fits(size_t key, double scale, bool inverse, const Values& values) const {
    for (size_t i = 0; i < values.size(); ++i) {
      if (!documented_number_agrees(locator_scaled(number(key, i), scale, inverse), *values[i])) return false;
    }
    return true;
  }

  bool ratio_fits(size_t top, size_t below, double scale, const Values& values) const {
    for (size_t i = 0; i < values.size(); ++i) {
      if (number(below, i) == 0.0) return false;
      if (!documented_number_agrees(scale * number(top, i) / number(below, i), *values[i])) return false;
    }
    return true;
  }

  bool one_constant_kind(const ExprPath& path) const {
    std::string kind;
    for (const MemberView& m : members_) {
      const ExprSum* sum = expr_place(m.exprs(), path).sum;
      if (!sum) return false;
      if (kind.empty()) kind = expr_constant_kind(*sum);
      if (expr_constant_kind(*sum) != kind) return false;
    }
    return true;
  }

  std::vector<ExprLocator> fitting(const std::vector<ExprLocator>& tried, const Values& values) const {
    std::vector<ExprLocator> found;
    for (const ExprLocator& l : tried) {
      if (fits(l, values)) found.push_back(l);
    }
    return found;
  }

  // A number the documented questions change is one number of theirs, a
  // constant read whole, or the ratio of two numbers, tried in that order.
  std::vector<ExprLocator> number_locators(const Values& values) const {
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
      for (double scale : {1.0, -1.0, kDegreesPerRadian})
        tried.push_back(locator(ExprLocator::Kind::Value, path, scale));
    }
    found = fitting(tried, values);
    if (!found.empty()) return found;
    return nearest_pairs(ratio_locators(values));
  }

  std::vector<ExprLocator> ratio_locators(const Values& values) const {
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

  std::vector<ExprLocator> list_locators(const Values& values) const {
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

  std::vector<ExprLocator> text_locators(const Values& values) const {
    std::vector<ExprLocator> tried;
    for (const ExprPath& path : group_.free) tried.push_back(locator(ExprLocator::Kind::Text, path));
    for (const auto& [path, name] : names_) tried.push_back(locator(ExprLocator::Kind::Name, path));
    return fitting(tried, values);
  }

  // Where an input that the documented questions never change is, when its
  // meaning names its place: the coefficient of a power ("coefficient of
  // x^2", "constant term", "imaginary part"), the number after x in "x - r1",
  // the coefficients of a polynomial.
  std::vector<ExprLocator> meaning_locators(size_t position, const Values& values) const {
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

  void take(const std::string& symbol, const ExprLocator& l) {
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
  bool written_elsewhere(const DocumentedValue& value) const {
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
  void place_input(size_t position) {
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

  // A number input keeps its documented value only when the expression
  // shows it (a fixed number, a constant written in it) or it is 0, 1 or -1,
  // as a missing term and a coefficient not written are: "the cube roots of
  // 8i" does not show the 3 it means.
  std::vector<NamedInput> visible_fixed() const {
    std::vector<double> shown = {1.0};
    for (const ExprNumber& n : members_[0].contents().numbers) shown.push_back(n.value);
    for (const auto& [path, sum] : members_[0].contents().sums) {
      const double v = expr_constant_value(*sum);
      if (std::isfinite(v)) shown.push_back(v);
    }
    std::vector<NamedInput> kept = fixed_;
    std::erase_if(kept, [&](const NamedInput& input) {
      const Json value = ask_input_to_json(input.value);
      double v = 0;
      if (!value.number_as_f64(v) || v == 0.0) return false;
      return std::none_of(shown.begin(), shown.end(),
                          [&](double s) { return shape_numbers_agree(s, v) || shape_numbers_agree(-s, v); });
    });
    return kept;
  }

  // Every number no input reads is the same in all the documented
  // questions (fixed), or changes together with others that stay equal to
  // it (tied: the two denominators of a sum of fractions with one
  // denominator). A number that changes alone is read by nothing: no shape.
  bool fix_numbers(ExprShape& shape, const ExprPathSet& free) const {
    std::map<std::vector<double>, std::vector<ExprPath>> changing;
    for (size_t key = 0; key < keys_.size(); ++key) {
      const ExprPath& path = keys_[key];
      if (used_keys_.contains(path) || path_within(path, free) || (rows_ && path.passes(Step::Side))) continue;
      std::vector<double> values;
      for (size_t i = 0; i < members_.size(); ++i) values.push_back(number(key, i));
      if (std::all_of(values.begin(), values.end(),
                      [&](double v) { return shape_numbers_agree(v, values[0]) || v == values[0]; })) {
        shape.fixed_numbers.emplace_back(path, values[0]);
      } else {
        changing[values].push_back(path);
      }
    }
    for (auto& [values, keys] : changing) {
      if (keys.size() < 2) return false;
      shape.tied.push_back(std::move(keys));
    }
    return true;
  }

  bool fix_names(ExprShape& shape) const {
    for (const auto& [path, name] : names_) {
      if (locates_name(located_, path)) continue;
      for (const MemberView& m : members_) {
        const std::string* other = expr_place(m.exprs(), path).name;
        if (!other || *other != *name) return false;
      }
      shape.fixed_names.emplace_back(path, *name);
    }
    return true;
  }

  void know_numbers(ExprShape& shape) const {
    for (const auto& [path, value] : shape.fixed_numbers) shape.known_numbers.insert(path);
    for (const std::vector<ExprPath>& tie : shape.tied) shape.known_numbers.insert(tie.begin(), tie.end());
    for (const auto& [symbol, l] : located_) {
      shape.reads_every_number = shape.reads_every_number || l.kind == ExprLocator::Kind::Rows;
      if (l.kind != ExprLocator::Kind::Number && l.kind != ExprLocator::Kind::Ratio) continue;
      shape.known_numbers.insert(l.slot);
      if (!l.other.empty()) shape.known_numbers.insert(l.other);
    }
  }

  // A located monomial that every documented question writes as the highest
  // power of its sum must be written: "2x + 3 = 11" is no quadratic.
  void mark_written(ExprShape& shape) const {
    for (const auto& [symbol, l] : located_) {
      if (l.kind != ExprLocator::Kind::Number || l.slot.passes(Step::Power)) continue;
      const bool always = std::all_of(members_.begin(), members_.end(), [&](const MemberView& m) {
        const std::vector<ExprNumber>& numbers = m.contents().numbers;
        return std::any_of(numbers.begin(), numbers.end(),
                           [&](const ExprNumber& n) { return n.path == l.slot && n.leading; });
      });
      if (always) shape.written.push_back(l.slot);
    }
  }

  std::string free_kind(const ExprLocator& l) const {
    const ExprSum* first = expr_place(members_[0].exprs(), l.slot).sum;
    if (l.kind == ExprLocator::Kind::Value && first) return expr_constant_kind(*first);
    if (l.kind != ExprLocator::Kind::Text) return "";
    std::string letters;
    for (const MemberView& m : members_) {
      if (const ExprSum* sum = expr_place(m.exprs(), l.slot).sum) expr_add_written_words(*sum, letters);
    }
    return "=" + letters;
  }
};

// The view of a group that places most inputs: a relation read as one
// difference (so "x^2 = 5x + 14" is the quadratic it is), or side by side,
// whose learner is given.
std::unique_ptr<ShapeLearner> better_view(std::unique_ptr<ShapeLearner> sides) {
  const std::vector<WrittenExpr>& exprs = sides->group().members[0]->exprs;
  const bool relations =
      std::any_of(exprs.begin(), exprs.end(), [](const WrittenExpr& e) { return e.sides.size() == 2; });
  if (!relations) return sides;
  auto difference = std::make_unique<ShapeLearner>(sides->group(), sides->learned(), true);
  if (!difference->finish()) return sides;
  if (!sides->finish() || difference->located().size() >= sides->located().size()) return difference;
  return sides;
}

// The parts of a group whose members agree on `key`.
template <typename Key>
std::vector<DocumentedGroup> split_by(const DocumentedGroup& group, Key key) {
  std::vector<const DocumentedQuestion*> members = group.members;
  std::vector<DocumentedGroup> parts;
  while (!members.empty()) {
    const std::string value = key(*members[0]);
    std::vector<const DocumentedQuestion*> same;
    std::erase_if(members, [&](const DocumentedQuestion* q) {
      if (key(*q) != value) return false;
      same.push_back(q);
      return true;
    });
    for (DocumentedGroup& g : group_alike(same)) parts.push_back(std::move(g));
  }
  return parts;
}

// The parts of a group whose choice input, or a name of whose expressions,
// changes without a place, as its learner side by side finds: one group
// per value, so that each keeps its value where its expressions show it.
// None when the group stays whole.
std::optional<std::vector<DocumentedGroup>> split_changing(const ShapeLearner& learner) {
  if (const InputSpec* choice = learner.open_choice()) {
    return split_by(learner.group(), [&](const DocumentedQuestion& q) {
      const Json* v = q.inputs->find(choice->symbol);
      return v ? json_write(*v) : std::string();
    });
  }
  if (std::optional<ExprPath> path = learner.changing_name()) {
    return split_by(learner.group(), [&](const DocumentedQuestion& q) {
      const std::string* name = expr_place(q.side_by_side(), *path).name;
      return name ? *name : std::string();
    });
  }
  return std::nullopt;
}

std::vector<ExprShape> learn_procedure(const std::vector<DocumentedQuestion>& questions, const Procedure& procedure,
                                       const PackTexts& texts) {
  const ProcedureToLearn learned = procedure_to_learn(procedure, texts);
  std::vector<const DocumentedQuestion*> all;
  for (const DocumentedQuestion& q : questions) all.push_back(&q);
  std::vector<std::unique_ptr<ShapeLearner>> learners;
  for (DocumentedGroup& g : group_alike(all)) {
    auto sides = std::make_unique<ShapeLearner>(std::move(g), learned, false);
    std::optional<std::vector<DocumentedGroup>> parts = split_changing(*sides);
    if (!parts) {
      learners.push_back(better_view(std::move(sides)));
      continue;
    }
    for (DocumentedGroup& part : *parts)
      learners.push_back(better_view(std::make_unique<ShapeLearner>(std::move(part), learned, false)));
  }
  for (auto& learner : learners) {
    for (const auto& other : learners) {
      if (other != learner) learner->adopt(other->located());
    }
  }
  std::vector<ExprShape> shapes;
  for (const auto& learner : learners) {
    if (std::optional<ExprShape> shape = learner->take_shape()) shapes.push_back(std::move(*shape));
  }
  return shapes;
}

}  // namespace

std::vector<ExprShape> learn_expression_shapes(const Pack& pack, const PackTexts& texts) {
  std::unordered_map<std::string, std::vector<const Json*>> forms_by_key;
  for (const Json& form : pack.forms) {
    const std::string* key = form.find_string("key");
    const std::string* outcome = form.find_string("outcome");
    if (key && outcome && *outcome == "SOLVED") forms_by_key[*key].push_back(&form);
  }
  std::unordered_map<std::string_view, size_t> first_with_key;
  std::vector<ExprShape> shapes;
  for (size_t position = 0; position < pack.procedures.size(); ++position) {
    const Procedure& procedure = pack.procedures[position];
    const size_t first = first_with_key.try_emplace(procedure.key, position).first->second;
    auto forms = forms_by_key.find(procedure.key);
    if (forms == forms_by_key.end()) continue;
    for (ExprShape& shape : learn_procedure(documented_questions(forms->second, procedure, texts), procedure, texts)) {
      shape.procedure = first;
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

}  // namespace qo
