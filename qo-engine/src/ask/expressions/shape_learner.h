// The learner of one group of documented questions written alike, as the
// two halves of learning share it: shape_place.cpp places each input of the
// capability where the group's documented values are, and shape_learn.cpp
// makes the group's shape of what is placed and learns every group of each
// capability. It is used by those two files alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_learn.h"
#include "ask/expressions/shape_slots.h"

namespace qo {

// What one view of a group of alike documented questions makes of every
// input and every number: where each input is, which numbers are fixed.
class ShapeLearner {
 public:
  // Per input placed, its symbol and where its value is read.
  using Located = std::vector<std::pair<std::string, ExprLocator>>;
  // Per member of a group, its documented value of one input.
  using Values = std::vector<const DocumentedValue*>;

  // Places every input of the procedure in the group, each relation read as
  // its difference or the expressions side by side.
  ShapeLearner(DocumentedGroup group, const ProcedureToLearn& learned, bool difference);

  const DocumentedGroup& group() const { return group_; }
  const ProcedureToLearn& learned() const { return learned_; }
  const Located& located() const { return located_; }

  // A choice input that changes between the documented questions without a
  // place in their expressions: the group is learned once per value.
  const InputSpec* open_choice() const;
  // Takes the place another group of the same capability found for an input
  // this group did not place, when it holds the input's values here too.
  // The place may belong to another expression here ("f(x) = 3x - 6" first
  // there, second here): every expression is tried.
  void adopt(const Located& elsewhere);
  // A name (a relation, a function) that changes between the documented
  // questions without an input reading it: the group is learned once per name.
  std::optional<ExprPath> changing_name() const;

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

  // Placing the inputs (shape_place.cpp).
  void tabulate_numbers();
  double number(size_t key, size_t member) const { return numbers_[key * members_.size() + member]; }
  std::optional<size_t> input_position(std::string_view symbol) const;
  bool is_located(std::string_view symbol) const;
  Values values_of(size_t input) const;
  bool fits(const ExprLocator& l, const Values& values) const;
  bool number_fits(size_t key, double scale, bool inverse, const Values& values) const;
  bool ratio_fits(size_t top, size_t below, double scale, const Values& values) const;
  bool one_constant_kind(const ExprPath& path) const;
  std::vector<ExprLocator> fitting(const std::vector<ExprLocator>& tried, const Values& values) const;
  std::vector<ExprLocator> number_locators(const Values& values) const;
  std::vector<ExprLocator> ratio_locators(const Values& values) const;
  std::vector<ExprLocator> list_locators(const Values& values) const;
  std::vector<ExprLocator> text_locators(const Values& values) const;
  std::vector<ExprLocator> meaning_locators(size_t position, const Values& values) const;
  void take(const std::string& symbol, const ExprLocator& l);
  bool written_elsewhere(const DocumentedValue& value) const;
  void place_input(size_t position);

  // Making the shape (shape_learn.cpp).
  std::optional<ExprShape> make_shape() const;
  std::vector<NamedInput> visible_fixed() const;
  bool fix_numbers(ExprShape& shape, const ExprPathSet& free) const;
  bool fix_names(ExprShape& shape) const;
  void know_numbers(ExprShape& shape) const;
  void mark_written(ExprShape& shape) const;
  std::string free_kind(const ExprLocator& l) const;
};

}  // namespace qo
