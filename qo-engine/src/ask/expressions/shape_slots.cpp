// The places of written expressions: what a path leads to, and every
// number, sum and name with its path.
//
// Every number of a written expression has a path: the expression, its side
// (or its difference, left side minus right side, when a relation is read as
// one sum), the term (a monomial by its variables, or the n-th structured
// term), the factor and the sum inside it. A walk of the expressions gives
// every place with its path; a path given leads through the expressions
// step by step to its place, so that a shape finds what it reads in a
// question without listing what the question holds.
#include <algorithm>
#include <cmath>
#include <string>

#include "ask/expressions/expression.h"
#include "ask/expressions/expression_outline.h"
#include "ask/expressions/expression_path.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"

namespace qo {

namespace {

using Kind = ExprFactor::Kind;
using Step = ExprStep::Kind;

constexpr double kShapeTolerance = 1e-9;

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

// The power of one variable that an expression is ("x^3" in "the
// coefficient of x^3"), whose power is a number too; or null.
const ExprFactor* lone_power(const WrittenExpr& e) {
  if (e.sides.size() != 1 || !e.defines.empty()) return nullptr;
  const ExprSum& sum = e.sides[0];
  if (sum.terms.size() != 1 || sum.terms[0].factors.size() != 1 || !expr_is_monomial(sum.terms[0])) return nullptr;
  const ExprFactor& f = sum.terms[0].factors[0];
  return f.power < 2 ? nullptr : &f;
}

bool reads_as_difference(const WrittenExpr& e, bool difference) { return difference && e.sides.size() == 2; }

// ---- Walking every place ----

// What a walk of written expressions meets, each at its path. The path is
// the walk's own, a step longer or shorter as it goes on, and only what a
// visitor keeps of it is copied: a function of a function of a function...
// is walked in time proportional to its depth.
class ExprPlaces {
 public:
  virtual ~ExprPlaces() = default;
  // False stops the walk.
  virtual bool number(const ExprPath& path, double value, bool leading) = 0;
  virtual void sum(const ExprPath& path, const ExprSum& sum) = 0;
  virtual void name(const ExprPath& path, const std::string& text) = 0;
};

class ExprWalk {
 public:
  explicit ExprWalk(ExprPlaces& places) : places_(places) {}

  void exprs(ShapedExprs view) {
    for (size_t k = 0; k < view.exprs.size() && !stopped_; ++k) {
      const WrittenExpr& e = view.exprs[k];
      path_ = ExprPath(k);
      for (size_t j = 0; j < e.relations.size(); ++j) name(Step::Relation, j, e.relations[j]);
      if (const ExprFactor* power = lone_power(e)) {
        path_.push(Step::Side, 0);
        places_.sum(path_, e.sides[0]);
        number(Step::Variable, power->name, e.sides[0].terms[0].coef, true);
        number(Step::Power, power->name, power->power, false);
        continue;
      }
      if (view.differences[k]) {
        sum_at(*view.differences[k], Step::Difference, 0);
        continue;
      }
      for (size_t j = 0; j < e.sides.size(); ++j) sum_at(e.sides[j], Step::Side, j);
    }
  }

 private:
  ExprPlaces& places_;
  ExprPath path_;
  bool stopped_ = false;

  // The number one step further, by its name where it has one.
  void number(Step kind, std::string by, double value, bool leading) {
    if (stopped_) return;
    path_.push(kind, std::move(by));
    stopped_ = !places_.number(path_, value, leading);
    path_.pop();
  }
  void name(Step kind, size_t index, const std::string& text) {
    path_.push(kind, index);
    places_.name(path_, text);
    path_.pop();
  }

  void sum_at(const ExprSum& sum, Step kind, size_t index) {
    path_.push(kind, index);
    walk_sum(sum);
    path_.pop();
  }

  void walk_sum(const ExprSum& sum) {
    if (stopped_) return;
    places_.sum(path_, sum);
    int top = -1;
    for (const ExprTerm& t : sum.terms) {
      if (expr_is_monomial(t)) top = std::max(top, monomial_degree(t));
    }
    size_t structured = 0;
    for (const ExprTerm& t : sum.terms) {
      if (expr_is_monomial(t)) {
        // Added up as like terms are where a path leads (place_of_monomial):
        // a coefficient of -0 reads as 0.
        number(Step::Monomial, monomial_key(t), 0.0 + t.coef, monomial_degree(t) == top);
        continue;
      }
      path_.push(Step::Structured, structured++);
      walk_term(t);
      path_.pop();
    }
  }

  void walk_term(const ExprTerm& t) {
    number(Step::Coefficient, {}, t.coef, false);
    for (size_t j = 0; j < t.factors.size() && !stopped_; ++j) {
      path_.push(Step::Factor, j);
      const ExprFactor& f = t.factors[j];
      if (f.kind == Kind::Func) name(Step::Name, 0, f.name);
      for (size_t k = 0; k < f.args.size(); ++k) sum_at(f.args[k], Step::Argument, k);
      path_.pop();
    }
  }
};

// Every place, each path copied.
class ContentsList : public ExprPlaces {
 public:
  explicit ContentsList(ExprContents& out) : out_(out) {}
  bool number(const ExprPath& path, double value, bool leading) override {
    out_.numbers.push_back({path, value, leading});
    return true;
  }
  void sum(const ExprPath& path, const ExprSum& sum) override { out_.sums.emplace_back(path, &sum); }
  void name(const ExprPath& path, const std::string& text) override { out_.names.emplace_back(path, &text); }

 private:
  ExprContents& out_;
};

// The numbers alone, asked of `holds` one by one.
class EveryNumber : public ExprPlaces {
 public:
  explicit EveryNumber(const ExprNumberTest& holds) : holds_(holds) {}
  bool number(const ExprPath& path, double value, bool) override {
    held_ = holds_(path, value);
    return held_;
  }
  void sum(const ExprPath&, const ExprSum&) override {}
  void name(const ExprPath&, const std::string&) override {}
  bool held() const { return held_; }

 private:
  const ExprNumberTest& holds_;
  bool held_ = true;
};

// ---- Following a path ----

ExprPlace number_place(double value) { return {nullptr, value, nullptr}; }

// The steps of a path still to follow, and the name its last step leads by.
struct PathRest {
  std::span<const ExprStep> steps;
  const std::string& name;

  PathRest after_first() const { return {steps.subspan(1), name}; }
};

ExprPlace place_in_sum(const ExprSum& sum, PathRest rest);

ExprPlace place_in_factor(const ExprFactor& f, PathRest rest) {
  const std::span<const ExprStep> steps = rest.steps;
  if (steps.empty()) return {};
  if (steps[0].kind == Step::Name) {
    return steps.size() == 1 && f.kind == Kind::Func ? ExprPlace{{}, {}, &f.name} : ExprPlace{};
  }
  if (steps[0].kind != Step::Argument || steps[0].index >= f.args.size()) return {};
  return place_in_sum(f.args[steps[0].index], rest.after_first());
}

ExprPlace place_in_term(const ExprTerm& t, PathRest rest) {
  const std::span<const ExprStep> steps = rest.steps;
  if (steps.size() == 1 && steps[0].kind == Step::Coefficient) return number_place(t.coef);
  if (steps.empty() || steps[0].kind != Step::Factor || steps[0].index >= t.factors.size()) return {};
  return place_in_factor(t.factors[steps[0].index], rest.after_first());
}

// The coefficient of a monomial adds up every term of the sum with its
// variables; a sum merges like terms as it is read, so there is one.
ExprPlace place_of_monomial(const ExprSum& sum, const std::string& key) {
  std::optional<double> total;
  for (const ExprTerm& t : sum.terms) {
    if (expr_is_monomial(t) && monomial_key(t) == key) total = total.value_or(0.0) + t.coef;
  }
  return {nullptr, total, nullptr};
}

ExprPlace place_in_sum(const ExprSum& sum, PathRest rest) {
  const std::span<const ExprStep> steps = rest.steps;
  if (steps.empty()) return {&sum, {}, nullptr};
  if (steps[0].kind == Step::Monomial) return steps.size() == 1 ? place_of_monomial(sum, rest.name) : ExprPlace{};
  if (steps[0].kind != Step::Structured) return {};
  size_t structured = 0;
  for (const ExprTerm& t : sum.terms) {
    if (expr_is_monomial(t)) continue;
    if (structured++ == steps[0].index) return place_in_term(t, rest.after_first());
  }
  return {};
}

ExprPlace place_in_lone_power(const WrittenExpr& e, const ExprFactor& power, PathRest rest) {
  const std::span<const ExprStep> steps = rest.steps;
  if (steps.empty()) return {&e.sides[0], {}, nullptr};
  if (steps.size() != 1 || rest.name != power.name) return {};
  if (steps[0].kind == Step::Variable) return number_place(e.sides[0].terms[0].coef);
  if (steps[0].kind == Step::Power) return number_place(power.power);
  return {};
}

}  // namespace

bool shape_numbers_agree(double a, double b) {
  return std::isfinite(a) && std::isfinite(b) && ask_numbers_agree(a, b, kShapeTolerance);
}

ExprDifferences expr_differences(const std::vector<WrittenExpr>& exprs, bool difference) {
  ExprDifferences out;
  for (const WrittenExpr& e : exprs) {
    out.push_back(reads_as_difference(e, difference) ? std::optional(expr_difference(e.sides[0], e.sides[1]))
                                                     : std::nullopt);
  }
  return out;
}

ExprPlace expr_place(ShapedExprs exprs, const ExprPath& path) {
  const std::span<const ExprStep> steps = path.steps();
  if (steps.size() < 2 || steps[0].kind != Step::Expression || steps[0].index >= exprs.exprs.size()) return {};
  const WrittenExpr& e = exprs.exprs[steps[0].index];
  const std::optional<ExprSum>& difference = exprs.differences[steps[0].index];
  const ExprStep& step = steps[1];
  const PathRest rest{steps.subspan(2), path.name()};
  switch (step.kind) {
    case Step::Relation:
      return steps.size() == 2 && step.index < e.relations.size() ? ExprPlace{{}, {}, &e.relations[step.index]}
                                                                  : ExprPlace{};
    case Step::Difference: return difference ? place_in_sum(*difference, rest) : ExprPlace{};
    case Step::Side:
      if (const ExprFactor* power = lone_power(e)) {
        return step.index == 0 ? place_in_lone_power(e, *power, rest) : ExprPlace{};
      }
      if (difference || step.index >= e.sides.size()) return {};
      return place_in_sum(e.sides[step.index], rest);
    default: return {};
  }
}

ExprContents expr_contents(ShapedExprs exprs) {
  ExprContents out;
  ContentsList list(out);
  ExprWalk(list).exprs(exprs);
  return out;
}

bool every_expr_number(ShapedExprs exprs, const ExprNumberTest& holds) {
  EveryNumber every(holds);
  ExprWalk(every).exprs(exprs);
  return every.held();
}

bool expr_same_definition(const std::string& a, const std::string& b) {
  return a == b || (a == "f" && b.empty()) || (a.empty() && b == "f");
}

std::vector<ExprOutline> expr_outlines(ShapedExprs exprs, const ExprPathSet& free) {
  std::vector<ExprOutline> outlines;
  outlines.reserve(exprs.exprs.size());
  for (size_t k = 0; k < exprs.exprs.size(); ++k)
    outlines.push_back(expr_outline(exprs.exprs[k], exprs.differences[k], k, free));
  return outlines;
}

bool outlines_alike(const std::vector<ExprOutline>& pattern, const std::vector<ExprOutline>& written) {
  if (pattern.size() != written.size()) return false;
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (!pattern[k].reads_alike(written[k])) return false;
  }
  return true;
}

}  // namespace qo
