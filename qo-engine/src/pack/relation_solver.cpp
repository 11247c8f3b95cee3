// The relation solver: the closed forms of the asked quantity, evaluated,
// compared, polished and checked, and the relation's residual.
//
// The solver never searches for roots from scratch: the pack gives closed
// forms. It owns the choice among mathematically equal variants, the Newton
// polish, the sign filter and the verdict; it never reads units or requests
// (the runner does) and keeps nothing between calls.
#include <algorithm>
#include <cmath>
#include <limits>

#include "pack/relation.h"

namespace qo {

namespace {

// Doubles as "no error estimate": an error of kInf marks a value whose uncertainty is unknown.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kResidualLimit = 1e-9;
constexpr double kResidualBoundFactor = 4;
constexpr double kComplexTolerance = 1e-9;
constexpr double kDuplicateTolerance = 1e-6;
// The finite-difference step is relative to the point, so at x = 2 the residual is sampled at 2 ±
// 2e-7.
constexpr double kStepFraction = 1e-7;
constexpr double kSmallestStepScale = 1e-300;
constexpr double kLargestNewtonStep = 1e-3;
constexpr int kNewtonSteps = 6;
// In decades. Doubles end near 1.8e308 and lose precision below about 2.2e-308, so magnitudes past
// ±307 count as out of range.
constexpr double kRangeExponent = 307;
constexpr double kTrustedDecades = 0.5;
constexpr double kLn10 = 2.302585092994046;
constexpr double kSmallestNormal = 2.2250738585072014e-308;

bool cx_finite(Cx z) { return std::isfinite(z.re) && std::isfinite(z.im); }

std::optional<Cx> finite_value(const ExprNode& node, const Bindings& bindings) {
  auto value = eval_expr(node, bindings);
  if (!value || !cx_finite(*value)) return std::nullopt;
  return *value;
}

// A real, finite, non-zero value's sign.
std::optional<double> value_sign(const ExprNode& node, const Bindings& bindings) {
  auto value = eval_expr(node, bindings);
  // Zero gets no sign, because a computed zero may be an underflow; the caller then has to reason
  // from the parts.
  if (!value || value->im != 0 || !std::isfinite(value->re) || value->re == 0) return std::nullopt;
  return value->re > 0 ? 1.0 : -1.0;
}

// The sign of a node, reasoned through the operators and exp where its value
// overflows or underflows a double.
struct SignWalk {
  const Bindings& bindings;

  std::optional<double> leaf(const ExprNode& node) const { return value_sign(node, bindings); }
  std::optional<double> call(const ExprNode& node) const { return value_sign(node, bindings); }
  // exp of a real argument is positive even where the double result has become 0, so the argument
  // is not looked at.
  std::optional<double> exp(const ExprNode&) const { return 1.0; }

  // A sum too large or too small for a double has the sign of the term that
  // alone sets its magnitude.
  std::optional<double> sum(const ExprNode& node) const {
    if (auto direct = value_sign(node, bindings)) return direct;
    auto magnitude = expr_magnitude(node, bindings);
    if (!magnitude) return std::nullopt;
    for (const ExprNode& child : node.children) {
      auto size = expr_magnitude(child, bindings);
      // If no child's magnitude equals the sum's exactly, no single term can be said to decide the
      // sign, and it stays unknown.
      if (size && *size == *magnitude) return expr_sign(child, bindings);
    }
    return std::nullopt;
  }

  std::optional<double> product(const ExprNode& node) const {
    double sign = 1;
    for (const ExprNode& child : node.children) {
      // Signs are multiplied instead of values, so the product cannot overflow here. One factor of
      // unknown sign makes the whole sign unknown.
      auto factor = expr_sign(child, bindings);
      if (!factor) return std::nullopt;
      sign *= *factor;
    }
    return sign;
  }

  std::optional<double> power(const ExprNode& node) const {
    if (node.children.size() < 2) return std::nullopt;
    auto base = expr_sign(node.children[0], bindings);
    if (!base) return std::nullopt;
    // A positive base gives a positive power for a real exponent, so the exponent's value is not
    // needed.
    if (*base > 0) return 1.0;
    auto exponent = eval_expr(node.children[1], bindings);
    if (!exponent || exponent->im != 0 || !std::isfinite(exponent->re)) return std::nullopt;
    double n = exponent->re;
    // A negative base raised to a non-integer exponent has no real value, hence no sign.
    if (n != std::trunc(n)) return std::nullopt;
    // fmod keeps the sign of n, so -3 gives -1, not 1. Comparing with 0 handles negative odd
    // exponents too: (-2)^-3 is negative.
    return std::fmod(n, 2.0) == 0 ? 1.0 : -1.0;
  }
};

// A real exponent or argument with a finite value and bound.
std::optional<BoundedValue> real_bounded(const ExprNode& node, const Bindings& bindings) {
  auto bounded = expr_eval_bounds(node, bindings);
  if (!bounded || bounded->value.im != 0 || !std::isfinite(bounded->value.re) || !std::isfinite(bounded->error))
    return std::nullopt;
  return *bounded;
}

// Whether a node's order of magnitude can be trusted: its value is certain,
// or the operators and exp that carry it past a double's range are.
struct TrustWalk {
  const Bindings& bindings;

  bool leaf(const ExprNode& node) const { return solve_value_certain(node, bindings); }
  bool call(const ExprNode& node) const { return solve_value_certain(node, bindings); }

  bool sum(const ExprNode& node) const {
    if (solve_value_certain(node, bindings)) return true;
    // An uncertain or overflowed sum still passes if it has a magnitude and each term is trusted
    // in its own right.
    return expr_magnitude(node, bindings).has_value() && children(node);
  }

  // The product's own value is not tested, since it can leave a double's range while its factors
  // are all well known.
  bool product(const ExprNode& node) const { return children(node); }

  // A power is trusted to its order of magnitude when the uncertainty of the
  // exponent, carried through the base's decades, stays under half a decade.
  bool power(const ExprNode& node) const {
    if (node.children.size() < 2) return false;
    auto exponent = real_bounded(node.children[1], bindings);
    if (!exponent || !solve_branch_ok(node.children[0], bindings)) return false;
    double b = expr_magnitude(node.children[0], bindings).value_or(0);
    // With base 1e3 (b = 3) and exponent 200 ± 0.1, the result is uncertain by 0.3 decades, which
    // passes. The relative allowance of 1e-9 takes over once the result spans more than 5e8
    // decades.
    return exponent->error * std::fabs(b) <= std::max(kTrustedDecades, 1e-9 * std::fabs(exponent->value.re * b));
  }

  bool exp(const ExprNode& node) const {
    auto argument = real_bounded(node.children[0], bindings);
    if (!argument) return false;
    // exp(x) is 10^(x / ln 10), so an argument error e shifts the result by e / 2.3026 decades.
    // Half a decade therefore allows an argument error of about 1.15.
    return argument->error / kLn10 <= std::max(kTrustedDecades, 1e-9 * std::fabs(argument->value.re / kLn10));
  }

  bool children(const ExprNode& node) const {
    return std::all_of(node.children.begin(), node.children.end(),
                       [&](const ExprNode& child) { return solve_branch_ok(child, bindings); });
  }
};

// ---- One closed form ----

// What the closed forms have found so far.
struct SolveState {
  // The references borrow from the arguments and locals of solve_relation, so a state must not
  // outlive that call.
  const Relation& relation;
  const std::string& target;
  const std::string& target_sign;
  const Bindings& bindings;
  std::vector<double> accepted;
  // Runs parallel to `accepted`: errors[i] belongs to accepted[i], so the two are pushed together.
  std::vector<double> errors;
  // Values that failed the target's sign rule, kept so that the refusal can show them.
  std::vector<double> rejected;
  // Holds one finding; a later closed form overwrites an earlier one.
  std::optional<double> tiny_or_huge;                        // its magnitude
  std::optional<std::pair<double, double>> impossible_sign;  // (sign, magnitude)
  bool unreliable = false;
};

struct Choice {
  // Points into the relation's own expression tree and owns nothing. It must change together with
  // `value`, because later steps re-evaluate the node for its bound.
  const ExprNode* node = nullptr;
  Cx value;
};

const ExprNode* first_trusted(const RelationForm& closed, const Bindings& bindings) {
  if (solve_branch_ok(closed.form, bindings)) return &closed.form;
  for (const ExprNode& variant : closed.variants) {
    if (solve_branch_ok(variant, bindings)) return &variant;
  }
  return nullptr;
}

// Steps 1 and 2: the first finite expression; `form_failed` when the form
// itself cannot be evaluated, which passes over the whole closed form.
std::optional<Choice> finite_candidate(const RelationForm& closed, const Bindings& bindings, bool& form_failed) {
  auto form = eval_expr(closed.form, bindings);
  // A failed evaluation differs from an infinite or NaN result: failure drops the closed form,
  // while a non-finite value lets the variants and `alt` be tried.
  if (!form) {
    form_failed = true;
    return std::nullopt;
  }
  if (cx_finite(*form)) return Choice{&closed.form, *form};
  std::optional<Choice> kept;
  for (const ExprNode& variant : closed.variants) {
    if (auto value = finite_value(variant, bindings)) {
      kept = Choice{&variant, *value};
      break;
    }
  }
  // A finite `alt` wins even when a finite variant was found above; the variant is the fallback.
  if (closed.alt) {
    if (auto value = finite_value(*closed.alt, bindings)) return Choice{&*closed.alt, *value};
  }
  return kept;
}

// Step 3: no expression has a finite value; what the trusted one says.
void note_non_finite(SolveState& s, const RelationForm& closed) {
  const ExprNode* trusted = first_trusted(closed, s.bindings);
  if (trusted == nullptr) {
    // With nothing trusted, the form leaves a trace only if it contains log1p. Otherwise it is
    // passed over silently.
    if (expr_has_log1p(closed.form)) s.unreliable = true;
    return;
  }
  auto magnitude = expr_magnitude(*trusted, s.bindings);
  // Only the huge side is recorded here, and the negated comparison also turns away a NaN
  // magnitude.
  if (!magnitude || !(*magnitude > kRangeExponent)) return;
  auto sign = expr_sign(*trusted, s.bindings);
  // Three outcomes for an overflow: unknown sign is unreliable, a sign the target forbids is
  // impossible, and an allowed sign is simply out of range.
  if (!sign) {
    s.unreliable = true;
  } else if (!relation_sign_allows(s.target_sign, *sign)) {
    s.impossible_sign = std::pair{*sign, *magnitude};
  } else {
    s.tiny_or_huge = *magnitude;
  }
}

double relative_bound(const BoundedValue& bounded) {
  double size = cx_abs(bounded.value);
  // A zero has no relative precision; infinity makes it lose to a variant with a finite relative
  // bound.
  return size == 0 ? kInf : bounded.error / size;
}

// Step 4: among equal variants, the one with the smallest relative bound.
void prefer_tighter_variant(const RelationForm& closed, const Bindings& bindings, Choice& choice) {
  for (const ExprNode& variant : closed.variants) {
    auto bounded = expr_eval_bounds(variant, bindings);
    // Recomputed on each pass because the choice may have been replaced by the previous variant.
    auto current = expr_eval_bounds(*choice.node, bindings);
    if (!bounded || !current || !cx_finite(bounded->value)) continue;
    if (cx_abs(bounded->value) == 0) continue;
    // An error of 1e-15 on 2 (5e-16) beats 1e-12 on 2 (5e-13). The strict comparison keeps the
    // earlier expression on a tie.
    if (relative_bound(*bounded) < relative_bound(*current)) choice = Choice{&variant, bounded->value};
  }
}

// Step 5: an untrusted candidate gives way to the first trusted finite variant.
void prefer_trusted_variant(const RelationForm& closed, const Bindings& bindings, Choice& choice) {
  // Trust outranks tightness: this runs after the bound comparison and may undo its choice. If no
  // variant is trusted and finite, the choice stands.
  if (solve_branch_ok(*choice.node, bindings)) return;
  for (const ExprNode& variant : closed.variants) {
    if (!solve_branch_ok(variant, bindings)) continue;
    if (auto value = finite_value(variant, bindings)) {
      choice = Choice{&variant, *value};
      return;
    }
  }
}

// Step 7: a zero that may only be a value too small for a double. True
// when the closed form is passed over.
bool zero_is_out_of_range(SolveState& s, const RelationForm& closed, const Choice& choice) {
  const bool positive = s.target_sign == "positive";
  if (!solve_branch_ok(*choice.node, s.bindings) && expr_has_log1p(*choice.node)) {
    const ExprNode* trusted = first_trusted(closed, s.bindings);
    if (trusted == nullptr) {
      s.unreliable = true;
      return true;
    }
    // Zero cannot answer a positive target, so both branches below pass over the form: a trusted
    // magnitude of -400 is reported as out of range, one of -5 as unreliable.
    if (positive) {
      auto magnitude = expr_magnitude(*trusted, s.bindings);
      if (magnitude && *magnitude < -kRangeExponent) {
        s.tiny_or_huge = *magnitude;
      } else {
        s.unreliable = true;
      }
      return true;
    }
  }
  // For other signs zero is a legitimate solution and goes on to the residual check.
  if (!positive) return false;
  auto magnitude = expr_magnitude(*choice.node, s.bindings);
  // A positive target whose zero is no underflow returns false here and is turned away later by
  // the sign filter.
  if (!magnitude || !(*magnitude < -kRangeExponent)) return false;
  s.tiny_or_huge = *magnitude;
  return true;
}

struct Polished {
  double value = 0;
  double error = kInf;
};

// Newton steps on the relation's residual, each accepted only when it
// shrinks the residual and stays within 1e-3 of the scale: a polish, never
// a search. Any failed evaluation leaves the closed form's own value.
Polished newton_polish(const SolveState& s, double start) {
  auto scan = [&](double t) { return solve_scan(s.relation, s.bindings, s.target, t); };
  // Returned when a scan fails, even after some steps succeeded, so a half-finished polish is
  // discarded.
  const Polished unpolished{start, kInf};
  auto at = scan(start);
  if (!at) return unpolished;
  double x = start;
  double f = at->f;
  double bound = at->bound;
  double slope = std::nan("");
  for (int step = 0; step < kNewtonSteps; ++step) {
    // The floor keeps the step non-zero for extremely small x, so the slope is not divided by
    // zero.
    const double h = std::max(std::fabs(x), kSmallestStepScale);
    const double delta = kStepFraction * h;
    auto above = scan(x + delta);
    auto below = scan(x - delta);
    if (!above || !below) return unpolished;
    slope = (above->f - below->f) / (2 * delta);
    // Tested after the slope is computed, because the error estimate needs a slope even if no step
    // is taken. A residual within twice its own bound is rounding noise, and another step would
    // chase it.
    if (f == 0 || std::fabs(f) <= 2 * bound || slope == 0 || !std::isfinite(slope)) break;
    const double next = x - f / slope;
    // At x = 200 a step longer than 0.2 is refused, which stops a flat slope from throwing x
    // towards another root.
    if (!std::isfinite(next) || !(std::fabs(next - x) <= kLargestNewtonStep * h)) break;
    auto there = scan(next);
    if (!there) return unpolished;
    if (!(std::fabs(there->f) < std::fabs(f))) break;
    x = next;
    f = there->f;
    bound = there->bound;
  }
  if (slope == 0 || !std::isfinite(slope)) return {x, kInf};
  // Turns residual uncertainty into uncertainty of x: a bound of 3e-12 plus a residual of 1e-12
  // over a slope of 4 gives 1e-12. If all six steps were taken, the slope is the one from just
  // before the last.
  return {x, (bound + std::fabs(f)) / std::fabs(slope)};
}

bool is_duplicate(const std::vector<double>& accepted, double x) {
  // The tolerance is relative above 1 and absolute below: 0.002 around 2000, but 1e-6 around 0.5.
  return std::any_of(accepted.begin(), accepted.end(),
                     [x](double a) { return std::fabs(x - a) <= kDuplicateTolerance * std::max(1.0, std::fabs(a)); });
}

void solve_closed_form(SolveState& s, const RelationForm& closed) {
  bool form_failed = false;
  std::optional<Choice> found = finite_candidate(closed, s.bindings, form_failed);
  if (form_failed) return;
  if (!found) {
    note_non_finite(s, closed);
    return;
  }
  Choice choice = *found;
  prefer_tighter_variant(closed, s.bindings, choice);
  prefer_trusted_variant(closed, s.bindings, choice);
  const double a = choice.value.re;
  const double b = choice.value.im;
  // Subnormal values have lost significant bits, so they are reported by magnitude, for instance
  // -310 for 1e-310, and not solved.
  if (b == 0 && a != 0 && std::fabs(a) < kSmallestNormal) {
    s.tiny_or_huge = std::log10(std::fabs(a));
    return;
  }
  if (a == 0 && b == 0 && zero_is_out_of_range(s, closed, choice)) return;
  // A tiny imaginary part is treated as rounding and dropped; a larger one means this form has no
  // real root here, and it is skipped without a note.
  if (std::fabs(b) > kComplexTolerance * std::max(1.0, std::fabs(a))) return;

  // Also turns -0.0 into +0.0.
  double x = a == 0 ? 0.0 : a;
  double error = kInf;
  auto bounded = expr_eval_bounds(*choice.node, s.bindings);
  // A value no larger than its own error bound, such as 1e-17 ± 1e-16, cannot be told from zero,
  // so it becomes zero and is not polished.
  if (bounded && x != 0 && bounded->error >= std::fabs(x)) {
    x = 0;
  } else if (x != 0) {
    Polished polished = newton_polish(s, x);
    x = polished.value;
    error = polished.error;
  }
  // Applied after the polish and the snap to zero, so the value judged is the one that would be
  // returned.
  if (!relation_sign_allows(s.target_sign, x)) {
    s.rejected.push_back(x);
    return;
  }
  // The check works on a copy, leaving the shared bindings unchanged for the closed forms still to
  // come.
  Bindings checked = bindings_clone(s.bindings);
  bindings_set(checked, s.target, x);
  auto residual = relation_residual(s.relation, checked);
  if (!residual || !relation_residual_passes(*residual)) return;
  if (is_duplicate(s.accepted, x)) return;
  const double value_bound = bounded ? bounded->error : kInf;
  s.accepted.push_back(x);
  // The NaN test must come first: std::min with NaN as its first argument returns NaN.
  s.errors.push_back(std::isnan(error) ? value_bound : std::min(error, value_bound));
}

SolveResult verdict(const SolveState& s) {
  if (s.accepted.size() == 1) {
    const double x = s.accepted.front();
    const double e = s.errors.front();
    // An infinite error means no estimate, and x is kept. A finite error at least as large as |x|
    // means the answer cannot be told from zero, so zero is returned, or refused for a positive
    // target.
    if (e < std::fabs(x) || !std::isfinite(e)) return SolveSolved{x, e};
    if (s.target_sign == "positive") return RefusalTargetSign{s.target, {0.0}};
    return SolveSolved{0.0, e};
  }
  if (s.accepted.size() > 1) return RefusalSeveral{s.target, s.accepted};
  // The order is the precedence of the explanations: accepted values beat all notes, and a range
  // problem beats a wrong sign or an unreliable form.
  if (s.tiny_or_huge) return RefusalOutOfRange{*s.tiny_or_huge, s.target};
  if (s.impossible_sign) return RefusalImpossibleSign{s.impossible_sign->first, s.impossible_sign->second, s.target};
  if (s.unreliable) return RefusalUnreliable{s.target};
  if (!s.rejected.empty()) return RefusalTargetSign{s.target, s.rejected};
  return RefusalNoRealValue{s.target};
}

}  // namespace

bool relation_sign_allows(std::string_view sign, double value) {
  if (sign == "positive") return value > 0;
  if (sign == "nonnegative") return value >= 0;
  // Any other sign text, including "any", puts no limit on the value.
  return true;
}

bool solve_value_certain(const ExprNode& node, const Bindings& bindings) {
  auto bounded = expr_eval_bounds(node, bindings);
  if (!bounded || !cx_finite(bounded->value) || !std::isfinite(bounded->error)) return false;
  const double size = cx_abs(bounded->value);
  // A zero is certain only when its bound is exactly zero; the relative test below has no meaning
  // at size 0.
  if (size == 0) return bounded->error == 0;
  // A value of 10 passes with an error of up to 5, enough to fix its rough size and keep it away
  // from zero.
  return bounded->error <= 0.5 * size;
}

std::optional<double> expr_sign(const ExprNode& node, const Bindings& bindings) {
  // SignWalk calls back into this function for child nodes, so the two recurse together down the
  // tree.
  return expr_visit(node, SignWalk{bindings});
}

bool solve_branch_ok(const ExprNode& node, const Bindings& bindings) { return expr_visit(node, TrustWalk{bindings}); }

bool expr_has_log1p(const ExprNode& node) {
  if (node.type == ExprNode::Type::Call && node.fn == ExprFn::Log1p) return true;
  return std::any_of(node.children.begin(), node.children.end(), [](const ExprNode& c) { return expr_has_log1p(c); });
}

std::optional<RelationResidual> relation_residual(const Relation& relation, const Bindings& bindings) {
  Cx total;
  double moduli = 0;
  double bounds = 0;
  for (const ExprNode& term : relation.residual_terms) {
    auto bounded = expr_eval_bounds(term, bindings);
    if (!bounded || !cx_finite(bounded->value)) return std::nullopt;
    total = {total.re + bounded->value.re, total.im + bounded->value.im};
    moduli += cx_abs(bounded->value);
    bounds += bounded->error;
  }
  double bounded_moduli = 0;
  for (const ExprNode& term : relation.residual_bounded) {
    auto value = finite_value(term, bindings);
    if (!value) return std::nullopt;
    bounded_moduli += cx_abs(*value);
  }
  // The sum is judged against the size of what was added. Terms 5 and -4 leave 1 on a scale of 9,
  // so r = 1/9; bounded terms totalling 20 would make it 1/20.
  const double scale = std::isnan(bounded_moduli) ? moduli : std::max(moduli, bounded_moduli);
  if (!(scale > 0)) return RelationResidual{0, 0};
  return RelationResidual{cx_abs(total) / scale, bounds / scale};
}

bool relation_residual_passes(const RelationResidual& residual) {
  if (residual.r <= kResidualLimit) return true;
  // A residual above 1e-9 can still pass if rounding explains it: r = 3e-9 with s = 1e-9 is within
  // the factor of 4.
  return std::isfinite(residual.s) && residual.r <= kResidualBoundFactor * residual.s;
}

std::optional<SignedResidual> solve_scan(const Relation& relation, const Bindings& bindings, const std::string& target,
                                         double trial) {
  Bindings at = bindings_clone(bindings);
  bindings_set(at, target, trial);
  SignedResidual sum;
  for (const ExprNode& term : relation.residual_terms) {
    auto bounded = expr_eval_bounds(term, at);
    // Newton needs a real, signed function, so an imaginary part fails the scan. Unlike
    // relation_residual, the sum is not scaled.
    if (!bounded || !cx_finite(bounded->value) || bounded->value.im != 0) return std::nullopt;
    sum.f += bounded->value.re;
    sum.bound += bounded->error;
  }
  return sum;
}

SolveResult solve_relation(const Relation& relation, const std::string& target, const Bindings& bindings) {
  // Given values are checked before any form is evaluated, so a forbidden input is reported as
  // such and not as a failed solve.
  for (const RelationSymbol& symbol : relation.symbols) {
    auto given = bindings.find(symbol.name);
    if (given == bindings.end()) continue;
    if (!relation_sign_allows(symbol.sign, given->second)) return RefusalGivenSign{given->second, symbol.name};
  }
  std::string target_sign = "any";
  for (const RelationSymbol& symbol : relation.symbols) {
    if (symbol.name != target) continue;
    target_sign = symbol.sign;
    break;
  }
  auto forms = relation.forms.find(target);
  if (forms == relation.forms.end() || forms->second.empty()) return RefusalNoRealValue{target};
  // Positional initialisation: the order must follow the fields of SolveState.
  SolveState state{relation, target, target_sign, bindings, {}, {}, {}, std::nullopt, std::nullopt, false};
  // The loop does not stop at the first solution, because the verdict must know whether several
  // distinct values exist.
  for (const RelationForm& closed : forms->second) solve_closed_form(state, closed);
  return verdict(state);
}

}  // namespace qo
