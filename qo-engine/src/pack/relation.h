// Relations: one equation among named quantities, solved for whichever one is
// not given.
//
// The solver (`solve_relation`) evaluates the pack's closed forms for the
// asked quantity, keeps the variant that loses the least precision, polishes
// it by a few Newton steps on the relation's residual and filters it by the
// quantity's sign; it says exactly why when there is no single admissible
// value. The relation runner (`run_relation`) reads the request's quantities
// with their units, applies defaults, picks the target, calls the solver and
// builds the outcome. Everything is a pure function of the pack and the
// request: no state, no locks, no exceptions; every failure is a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "qo/pack/expr.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
#include "qo/pack/runner.h"

namespace qo {

// ---- The solver's result ----

struct SolveSolved {
  double value = 0;
  double error = 0;  // an estimate of the absolute error; may be +inf
};
struct RefusalGivenSign {  // a given value violates its sign
  double value = 0;
  std::string symbol;
};
struct RefusalTargetSign {  // every candidate violates the target's sign
  std::string target;
  std::vector<double> rejected;
};
struct RefusalNoRealValue {
  std::string target;
};
struct RefusalSeveral {  // several admissible values
  std::string target;
  std::vector<double> values;
};
struct RefusalOutOfRange {  // the value lies beyond the range of doubles
  double magnitude = 0;
  std::string target;
};
struct RefusalUnreliable {  // no digit survives in double precision
  std::string target;
};
struct RefusalImpossibleSign {  // out of range, and with a sign the target cannot have
  double sign = 1;
  double magnitude = 0;
  std::string target;
};
using SolveResult = std::variant<SolveSolved, RefusalGivenSign, RefusalTargetSign, RefusalNoRealValue, RefusalSeveral,
                                 RefusalOutOfRange, RefusalUnreliable, RefusalImpossibleSign>;

// ---- The solver ----

// `bindings` hold every quantity of the relation but `target`.
SolveResult solve_relation(const Relation& relation, const std::string& target, const Bindings& bindings);

// The relative residual r of the relation and its rounding bound s.
struct RelationResidual {
  double r = 0;
  double s = 0;
};
std::optional<RelationResidual> relation_residual(const Relation& relation, const Bindings& bindings);
// r ≤ 1e-9, or r ≤ 4·s for a finite s: an infinite bound proves nothing.
bool relation_residual_passes(const RelationResidual& residual);

// The signed residual with the target bound to `trial`, and its rounding bound.
struct SignedResidual {
  double f = 0;
  double bound = 0;
};
std::optional<SignedResidual> solve_scan(const Relation& relation, const Bindings& bindings, const std::string& target,
                                         double trial);

// Whether `value` satisfies a symbol's sign text ("positive", "nonnegative",
// anything else allows every value).
bool relation_sign_allows(std::string_view sign, double value);

// Predicates on a node under the bindings.
bool solve_value_certain(const ExprNode& node, const Bindings& bindings);
std::optional<double> expr_sign(const ExprNode& node, const Bindings& bindings);
bool solve_branch_ok(const ExprNode& node, const Bindings& bindings);
bool expr_has_log1p(const ExprNode& node);

// ---- The runner ----

// The relation section of `run`; never fails otherwise.
Outcome run_relation(const Pack& pack, const Relation& relation, std::string_view key,
                     const std::vector<NamedInput>& inputs, const std::optional<std::string>& target);

// The name of the one symbol that a user's text names, or none.
std::optional<std::string> relation_find_symbol(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                                std::string_view text);

// The sentence that explains a refusal of the solver; empty when the refusal
// names no symbol of the relation or carries nothing to show.
std::string check_admissible(const std::vector<RelationSymbol>& symbols, const Pack& pack, const SolveResult& refusal,
                             const std::unordered_map<std::string, std::string>& notes);

}  // namespace qo
