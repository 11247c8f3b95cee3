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
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "ask/shape_slots.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;

// One documented question of a capability: its expressions and inputs.
struct Instance {
  std::vector<Token> tokens;
  std::vector<WrittenExpr> exprs;
  std::vector<ExprOutline> outlines;  // of the expressions side by side
  const Json* inputs = nullptr;
  uint8_t operations = 0;
};

bool is_list_type(const InputSpec& input) {
  return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}

// Whether a constant written with more than a number ("1/2", "3pi/4",
// "60 degrees") has the value v, or v degrees when it is written with pi.
bool constant_reads(const ExprSum& sum, double v) {
  if (sum.terms.size() == 1 && sum.terms[0].factors.empty()) return false;
  const double value = expr_constant_value(sum);
  return shape_numbers_agree(value, v) || shape_numbers_agree(-value, v) ||
         (expr_uses_pi(sum) && shape_numbers_agree(value * kDegreesPerRadian, v));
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
ExprPathSet free_candidates(const Instance& inst, const Procedure& procedure) {
  ExprPathSet free;
  ExprSlots slots = expr_slots(inst.exprs, false);
  for (const auto& [path, sum] : slots.sums) {
    for (const InputSpec& input : procedure.inputs) {
      const Json* value = inst.inputs->find(input.symbol);
      if (!value) continue;
      double v = 0;
      if (value->is_string() && same_spaceless_text(expr_written_text(inst.tokens, *sum), value->text()))
        free.insert(path);
      if (value->number_as_f64(v) && constant_reads(*sum, v)) free.insert(path);
      if (!value->is_array()) continue;
      std::optional<Json> list = expr_list_value(*sum);
      std::optional<Json> coefficients = expr_coefficient_list(*sum);
      if ((list && numbers_agree_json(*list, *value)) || (coefficients && numbers_agree_json(*coefficients, *value)))
        free.insert(path);
    }
  }
  return free;
}

struct Group {
  std::vector<const Instance*> members;
  ExprPathSet free;
};

std::vector<Group> group_alike(const std::vector<const Instance*>& instances, const Procedure& procedure) {
  std::vector<Group> groups;
  for (const Instance* inst : instances) {
    if (inst->exprs.empty()) continue;
    ExprPathSet mine = free_candidates(*inst, procedure);
    bool placed = false;
    for (Group& g : groups) {
      ExprPathSet both;
      std::set_intersection(g.free.begin(), g.free.end(), mine.begin(), mine.end(), std::inserter(both, both.end()));
      const std::vector<WrittenExpr>& first = g.members[0]->exprs;
      if (!outlines_alike(expr_outlines(first, ExprDifferences(first.size()), both), inst->outlines)) continue;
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

// Whether an input's value is read from the name at `path`.
bool locates_name(const Located& located, const ExprPath& path) {
  return std::any_of(located.begin(), located.end(),
                     [&](const auto& l) { return l.second.kind == ExprLocator::Kind::Name && l.second.slot == path; });
}

// What one view of a group of alike documented questions makes of every
// input and every number: where each input is, which numbers are fixed.
class ShapeLearner {
 public:
  ShapeLearner(const Group& group, const Procedure& procedure, bool difference)
      : group_(group), procedure_(procedure), difference_(difference) {
    for (const Instance* inst : group.members) slots_.push_back(expr_slots(inst->exprs, difference));
    for (const ExprSlots& s : slots_) {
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
    for (const auto& [path, name] : slots_[0].names) {
      if (locates_name(located_, path)) continue;
      for (const ExprSlots& s : slots_) {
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
    const ExprPathSet used(shape.free.begin(), shape.free.end());
    if (!fix_numbers(shape, used) || !fix_names(shape)) return std::nullopt;
    mark_written(shape);
    const std::vector<ExprOutline> pattern = expr_outlines(shape.pattern, *slots_[0].differences, used);
    for (size_t i = 0; i < slots_.size(); ++i) {
      const std::vector<ExprOutline> member = expr_outlines(group_.members[i]->exprs, *slots_[i].differences);
      if (!outlines_alike(pattern, member)) return std::nullopt;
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
  std::vector<ExprSlots> slots_;
  ExprPathSet keys_;
  ExprPathSet used_keys_;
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
      std::optional<Json> got = shape_locate(l, slots_[i], group_.members[i]->tokens, group_.members[i]->exprs);
      if (!got) return false;
      const bool same = values[i].is_string() ? got->is_string() && same_spaceless_text(got->text(), values[i].text())
                                              : numbers_agree_json(*got, values[i]);
      if (!same) return false;
    }
    return true;
  }

  bool one_constant_kind(const ExprPath& path) const {
    std::string kind;
    for (const ExprSlots& s : slots_) {
      auto sum = s.sums.find(path);
      if (sum == s.sums.end()) return false;
      if (kind.empty()) kind = expr_constant_kind(*sum->second);
      if (expr_constant_kind(*sum->second) != kind) return false;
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
    for (const ExprPath& key : keys_) {
      for (bool inverse : {false, true}) {
        for (double scale : {1.0, -1.0}) tried.push_back(locator(ExprLocator::Kind::Number, key, scale, inverse));
      }
    }
    std::vector<ExprLocator> found = fitting(tried, values);
    if (!found.empty()) return found;
    tried.clear();
    for (const ExprPath& path : group_.free) {
      for (double scale : {1.0, -1.0, kDegreesPerRadian})
        tried.push_back(locator(ExprLocator::Kind::Value, path, scale));
    }
    found = fitting(tried, values);
    if (!found.empty()) return found;
    tried.clear();
    for (const ExprPath& top : keys_) {
      for (const ExprPath& below : keys_) {
        if (top == below) continue;
        for (double scale : {1.0, -1.0}) {
          ExprLocator ratio = locator(ExprLocator::Kind::Ratio, top, scale);
          ratio.other = below;
          tried.push_back(std::move(ratio));
        }
      }
    }
    return nearest_pairs(fitting(tried, values));
  }

  // Of the ratios that fit, those of two numbers nearest each other in the
  // expressions: in "2cos(x) = 1 on [0, 2pi)" the value is 1 over the 2 of
  // 2cos(x), not over the 2 of 2pi.
  static std::vector<ExprLocator> nearest_pairs(std::vector<ExprLocator> found) {
    auto shared = [](const ExprLocator& l) { return nearness(l.slot, l.other); };
    size_t best = 0;
    for (const ExprLocator& l : found) best = std::max(best, shared(l));
    std::erase_if(found, [&](const ExprLocator& l) { return shared(l) < best; });
    return found;
  }

  std::vector<ExprLocator> list_locators(const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    for (const ExprPath& path : group_.free) {
      tried.push_back(locator(ExprLocator::Kind::List, path));
      tried.push_back(locator(ExprLocator::Kind::Coefficients, path));
    }
    for (std::vector<std::string> variables : {std::vector<std::string>{"x", "y"}, {"x", "y", "z"}}) {
      ExprLocator rows = locator(ExprLocator::Kind::Rows, ExprPath());
      rows.variables = std::move(variables);
      tried.push_back(std::move(rows));
    }
    return fitting(tried, values);
  }

  std::vector<ExprLocator> text_locators(const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    for (const ExprPath& path : group_.free) tried.push_back(locator(ExprLocator::Kind::Text, path));
    for (const auto& [path, name] : slots_[0].names) tried.push_back(locator(ExprLocator::Kind::Name, path));
    return fitting(tried, values);
  }

  // Where an input that the documented questions never change is, when its
  // meaning names its place: the coefficient of a power ("coefficient of
  // x^2", "constant term", "imaginary part"), the number after x in "x - r1",
  // the coefficients of a polynomial.
  std::vector<ExprLocator> meaning_locators(const InputSpec& input, const std::vector<Json>& values) const {
    std::vector<ExprLocator> tried;
    if (is_list_type(input) && meaning_says_coefficients(input.meaning)) {
      for (const ExprPath& path : group_.free) tried.push_back(locator(ExprLocator::Kind::Coefficients, path));
    }
    std::optional<std::string> monomial = meaning_monomial(input.meaning);
    std::optional<double> sign = meaning_sign_after_x(input.meaning, input.symbol);
    for (const auto& [path, sum] : slots_[0].sums) {
      if (path_within(path, group_.free) || !shape_numeric_input(input)) continue;
      if (monomial) tried.push_back(locator(ExprLocator::Kind::Number, path.then(ExprStep::Kind::Monomial, *monomial)));
      if (sign && is_x_plus_constant(*sum))
        tried.push_back(locator(ExprLocator::Kind::Number, path.then(ExprStep::Kind::Monomial, "1"), *sign));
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
      std::vector<bool> inside = expr_token_marks(inst->tokens.size(), inst->exprs);
      for (size_t i = 0; i < inst->tokens.size(); ++i) {
        const Token& t = inst->tokens[i];
        if (inside[i]) continue;
        double v = 0;
        if (t.kind == TokenKind::Number && value.number_as_f64(v) &&
            (shape_numbers_agree(t.value, v) || shape_numbers_agree(t.value, v * 100)))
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
    if (shape_numeric_input(input) && values[0].is_number()) found = number_locators(values);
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
    for (const ExprPath& key : keys_) {
      if (used_keys_.contains(key) || path_within(key, free) || (rows_ && key.passes(ExprStep::Kind::Side))) continue;
      std::vector<double> values;
      for (const ExprSlots& s : slots_) values.push_back(slot_number(s, key));
      if (std::all_of(values.begin(), values.end(),
                      [&](double v) { return shape_numbers_agree(v, values[0]) || v == values[0]; })) {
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
      for (const ExprSlots& s : slots_) {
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
      if (l.kind != ExprLocator::Kind::Number || l.slot.passes(ExprStep::Kind::Power)) continue;
      const bool always = std::all_of(slots_.begin(), slots_.end(), [&](const ExprSlots& s) {
        return s.numbers.contains(l.slot) && s.leading.contains(l.slot);
      });
      if (always) shape.written.push_back(l.slot);
    }
  }

  std::string free_kind(const ExprLocator& l) const {
    auto sum = slots_[0].sums.find(l.slot);
    if (l.kind == ExprLocator::Kind::Value && sum != slots_[0].sums.end()) return expr_constant_kind(*sum->second);
    if (l.kind != ExprLocator::Kind::Text) return "";
    std::string letters;
    for (const ExprSlots& s : slots_) {
      auto at = s.sums.find(l.slot);
      if (at != s.sums.end()) add_written_marks(*at->second, letters);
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
  if (std::optional<ExprPath> path = learner.changing_name()) {
    return split_by(group, procedure, [&](const Instance& inst) {
      ExprSlots slots = expr_slots(inst.exprs, false);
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
  inst.outlines = expr_outlines(inst.exprs, ExprDifferences(inst.exprs.size()));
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

}  // namespace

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
      shape.pattern_outlines = expr_outlines(shape.pattern, expr_differences(shape.pattern, shape.difference),
                                             ExprPathSet(shape.free.begin(), shape.free.end()));
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

}  // namespace qo
