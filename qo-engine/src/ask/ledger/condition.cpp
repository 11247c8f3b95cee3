// The conditions a question states; see condition.h. A condition that holds
// a value a reading placed or an expression it read ("if a = 3", "x^2 - 1 if
// x >= 2", "if it moves at 4 m/s") is read with it.
#include "ask/ledger/condition.h"

namespace qo {

std::vector<ConditionClause> ledger_conditions(const QuestionTokens& question, const LedgerRules& rules) {
  return condition_clauses(question, rules.as_written);
}

std::vector<ConditionClause> ledger_unheld_conditions(const LedgerScan& scan,
                                                      std::span<const ConditionClause> conditions) {
  std::vector<ConditionClause> unheld;
  if (conditions.empty()) return unheld;
  // The held tokens before each position, counted once for every
  // condition: the conditions of one long clause each run to its end
  // ("assume ... assume ... x = 1").
  const std::vector<bool>& held = scan.held;
  std::vector<size_t> held_before(held.size() + 1, 0);
  for (size_t k = 0; k < held.size(); ++k) held_before[k + 1] = held_before[k] + (held[k] ? 1 : 0);
  for (const ConditionClause& condition : conditions) {
    if (held_before[condition.end] == held_before[condition.begin]) unheld.push_back(condition);
  }
  return unheld;
}

}  // namespace qo
