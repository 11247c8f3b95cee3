// Outlining written expressions, comparing outlines and hashing them into
// skeletons. One walk of an expression writes its outline; the comparison
// and the skeleton both read those marks and nothing else, so two
// expressions a shape reads alike always share their skeleton.
#include <functional>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"

namespace qo {

namespace {

using Mark = ExprOutline::Mark;
using Step = ExprStep::Kind;

// One step of FNV-1a over whole words.
uint64_t hash_mix(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x100000001b3ULL; }

// Writes the outline of one expression. The path of each sum is followed
// only when some sum is free: it serves only to find them.
class Outliner {
 public:
  Outliner(size_t k, const std::set<ExprPath>& free) : free_(free), path_(k) {}

  // Writes the head, then the relations, then the sums. With a difference given, its one sum
  // stands in place of the sides, though the head still counts the sides: "x^2 = 4" read so gives
  // a head of count 2, one relation and one sum. The result is moved out, so an Outliner serves
  // for one outline.
  ExprOutline outline(const WrittenExpr& expr, const std::optional<ExprSum>& difference) {
    Mark head{Mark::Kind::Expression};
    head.what = difference ? 1 : 0;
    head.count = static_cast<uint32_t>(expr.sides.size());
    out_.add(head, expr.defines == "f" ? std::string_view() : std::string_view(expr.defines));
    for (const std::string& relation : expr.relations) {
      Mark mark{Mark::Kind::Relation};
      mark.what = relation == "=" ? 1 : 2;
      out_.add(mark);
    }
    if (difference) {
      sum_at(*difference, Step::Difference, 0);
    } else {
      for (size_t j = 0; j < expr.sides.size(); ++j) sum_at(expr.sides[j], Step::Side, j);
    }
    out_.finish();
    return std::move(out_);
  }

 private:
  const std::set<ExprPath>& free_;
  ExprPath path_;
  ExprOutline out_;

  // Must be paired with leave(). Both test the same unchanging set, so pushes and pops balance.
  void enter(Step kind, size_t index) {
    if (!free_.empty()) path_.push(kind, index);
  }
  void leave() {
    if (!free_.empty()) path_.pop();
  }

  void sum_at(const ExprSum& sum, Step kind, size_t index) {
    enter(kind, index);
    outline_sum(sum);
    leave();
  }

  // The count goes into the mark before it is added, but the extent is known only after the terms
  // are written, so close_sum fills it in. "3x^2 + sin(x) + 5" has count 1, and only sin(x) is
  // outlined.
  void outline_sum(const ExprSum& sum) {
    Mark mark{Mark::Kind::Sum};
    mark.free = !free_.empty() && free_.contains(path_);
    for (const ExprTerm& t : sum.terms) mark.count += expr_is_monomial(t) ? 0 : 1;
    const size_t position = out_.add(mark);
    size_t structured = 0;
    for (const ExprTerm& t : sum.terms) {
      if (expr_is_monomial(t)) continue;
      // The index is the place among the structured terms: in "x + sin(x)" the sine is 0, not 1.
      enter(Step::Structured, structured++);
      outline_term(t);
      leave();
    }
    out_.close_sum(position);
  }

  // The coefficient is left out, so 3sin(x) and 5sin(x) are alike. A variable beside a structured
  // factor is written with its power, so x sin(x) and x^2 sin(x) differ.
  void outline_term(const ExprTerm& term) {
    Mark mark{Mark::Kind::Term};
    mark.count = static_cast<uint32_t>(term.factors.size());
    out_.add(mark);
    for (size_t j = 0; j < term.factors.size(); ++j) {
      enter(Step::Factor, j);
      outline_factor(term.factors[j]);
      leave();
    }
  }

  // A function's name is free: "sin(2x)" and "cos(x)" read alike.
  void outline_factor(const ExprFactor& f) {
    Mark mark{Mark::Kind::Factor};
    mark.what = static_cast<uint8_t>(f.kind);
    mark.count = static_cast<uint32_t>(f.args.size());
    const bool named = f.kind != ExprFactor::Kind::Func;
    mark.power = named ? f.power : 0;
    out_.add(mark, named ? std::string_view(f.name) : std::string_view());
    for (size_t k = 0; k < f.args.size(); ++k) sum_at(f.args[k], Step::Argument, k);
  }
};

}  // namespace

// Names are kept as offsets, since appending may move the text and would leave views dangling.
size_t ExprOutline::add(Mark mark, std::string_view name) {
  mark.name_begin = static_cast<uint32_t>(names_.size());
  mark.name_size = static_cast<uint32_t>(name.size());
  names_ += name;
  marks_.push_back(mark);
  return marks_.size() - 1;
}

// Call this once all nested sums are written and before any mark that follows the sum. For a sum
// at position 1 with five marks so far, 5 - 1 - 1 = 3 are inside.
void ExprOutline::close_sum(size_t position) {
  marks_[position].inside = static_cast<uint32_t>(marks_.size() - position - 1);
}

void ExprOutline::finish() {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const Mark& mark : marks_) {
    if (mark.free) {
      skeleton_.reset();
      return;
    }
    hash = hash_mix(hash, static_cast<uint64_t>(mark.kind));
    hash = hash_mix(hash, mark.what);
    hash = hash_mix(hash, mark.count);
    hash = hash_mix(hash, static_cast<uint64_t>(static_cast<int64_t>(mark.power)));
    // Hashes the name's text, not its offset. std::hash may differ between builds, so a skeleton
    // is comparable only within one program.
    hash = hash_mix(hash, std::hash<std::string_view>{}(name_of(mark)));
  }
  skeleton_ = hash;
}

std::string_view ExprOutline::name_of(const Mark& mark) const {
  return std::string_view(names_).substr(mark.name_begin, mark.name_size);
}

bool ExprOutline::same_mark(const Mark& mine, const ExprOutline& other, const Mark& theirs) const {
  return mine.kind == theirs.kind && mine.what == theirs.what && mine.count == theirs.count &&
         mine.power == theirs.power && name_of(mine) == other.name_of(theirs);
}

// Unequal skeletons settle the answer at once. Equal ones may be a collision, so the marks are
// still compared.
bool ExprOutline::reads_alike(const ExprOutline& written) const {
  if (skeleton_ && written.skeleton_ && *skeleton_ != *written.skeleton_) return false;
  size_t j = 0;
  for (size_t i = 0; i < marks_.size(); ++i, ++j) {
    if (j == written.marks_.size()) return false;
    const Mark& mine = marks_[i];
    const Mark& theirs = written.marks_[j];
    // Tested before same_mark, as the counts may differ. Each index moves to its sum's last inner
    // mark and the loop steps past it: with 0 marks inside mine at 1 and 3 inside theirs at 1,
    // marks 2 and 5 are compared next.
    if (mine.free && theirs.kind == Mark::Kind::Sum) {
      i += mine.inside;
      j += theirs.inside;
      continue;
    }
    if (!same_mark(mine, written, theirs)) return false;
  }
  // Marks left over in the written outline mean it holds more than the pattern.
  return j == written.marks_.size();
}

ExprOutline expr_outline(const WrittenExpr& expr, const std::optional<ExprSum>& difference, size_t k,
                         const std::set<ExprPath>& free) {
  return Outliner(k, free).outline(expr, difference);
}

}  // namespace qo
