// Learning the expression shapes from the documented questions of each
// capability.
//
// Documented questions that write their expressions alike form one shape,
// once the learner of their group has placed the capability's inputs
// (shape_place.cpp). Every number no input reads must be the same in all of
// them and is fixed, or change together with others that stay equal to it;
// every name no input reads must be the same; and each of them must write
// the outline of the shape's pattern. A group whose choice input, or a
// name of whose expressions, changes without a place is learned once per
// value. A group of relations is read as their differences when that makes
// a shape that places as many inputs as reading them side by side does, and
// a group takes the place another group of its capability found for an
// input it did not place, when that place holds its values too.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_learn.h"
#include "ask/expressions/shape_learner.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"
#include "ask/tokens/pack_texts.h"

namespace qo {

namespace {

using Step = ExprStep::Kind;

// Whether an input's value is read from the name at `path`.
bool locates_name(const ShapeLearner::Located& located, const ExprPath& path) {
  return std::any_of(located.begin(), located.end(),
                     [&](const auto& l) { return l.second.kind == ExprLocator::Kind::Name && l.second.slot == path; });
}

}  // namespace

std::optional<ExprPath> ShapeLearner::changing_name() const {
  for (const auto& [path, name] : names_) {
    if (locates_name(located_, path)) continue;
    for (const MemberView& m : members_) {
      const std::string* other = expr_place(m.exprs(), path).name;
      if (other && *other != *name) return path;
    }
  }
  return std::nullopt;
}

std::optional<ExprShape> ShapeLearner::make_shape() const {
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

// A number input keeps its documented value only when the expression
// shows it (a fixed number, a constant written in it) or it is 0, 1 or -1,
// as a missing term and a coefficient not written are: "the cube roots of
// 8i" does not show the 3 it means.
std::vector<NamedInput> ShapeLearner::visible_fixed() const {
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
bool ShapeLearner::fix_numbers(ExprShape& shape, const ExprPathSet& free) const {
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

bool ShapeLearner::fix_names(ExprShape& shape) const {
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

void ShapeLearner::know_numbers(ExprShape& shape) const {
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
void ShapeLearner::mark_written(ExprShape& shape) const {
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

std::string ShapeLearner::free_kind(const ExprLocator& l) const {
  const ExprSum* first = expr_place(members_[0].exprs(), l.slot).sum;
  if (l.kind == ExprLocator::Kind::Value && first) return expr_constant_kind(*first);
  if (l.kind != ExprLocator::Kind::Text) return "";
  std::string letters;
  for (const MemberView& m : members_) {
    if (const ExprSum* sum = expr_place(m.exprs(), l.slot).sum) expr_add_written_words(*sum, letters);
  }
  return "=" + letters;
}

namespace {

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
