// The conditions a question states; see condition.h. A condition that holds
// a value a reading placed or an expression it read ("if a = 3", "x^2 - 1 if
// x >= 2", "if it moves at 4 m/s") is read with it.
#include "ask/ledger/condition.h"

#include <optional>
#include <utility>

#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// A condition word, or "as long as" and "so long as".
bool opens_condition(std::span<const Token> tokens, size_t i, bool condition_word) {
  const Token& t = tokens[i];
  if (t.kind != TokenKind::Word) return false;
  if (condition_word) return true;
  return (t.lower == "as" || t.lower == "so") && i + 2 < tokens.size() && tokens[i + 1].lower == "long" &&
         tokens[i + 2].lower == "as";
}

// The clause a condition word stands in: from the word itself when it opens
// the clause ("if", "unless", "provided"), else ("must", "only") from the
// start of its clause, to the end of the clause.
std::pair<size_t, size_t> condition_clause(std::span<const Token> tokens, size_t i) {
  size_t begin = i;
  if (word_of_class(tokens[i], WordClass::ConditionWithin)) {
    while (begin > 0 && !ends_context(tokens, begin - 1)) --begin;
  }
  size_t end = i + 1;
  while (end < tokens.size() && !ends_context(tokens, end)) ++end;
  return {begin, end};
}

}  // namespace

std::vector<LedgerCondition> ledger_conditions(const QuestionTokens& question, const LedgerRules& rules) {
  std::vector<LedgerCondition> conditions;
  const std::span<const Token> tokens = question.tokens;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!opens_condition(tokens, i, ledger_classes(question, rules, i).has(WordClass::Condition))) continue;
    const auto [begin, end] = condition_clause(tokens, i);
    conditions.push_back({i, begin, end});
  }
  return conditions;
}

std::vector<LedgerCondition> ledger_unheld_conditions(const LedgerScan& scan,
                                                      std::span<const LedgerCondition> conditions) {
  std::vector<LedgerCondition> unheld;
  if (conditions.empty()) return unheld;
  // The held tokens before each position, counted once for every
  // condition: the conditions of one long clause each run to its end
  // ("assume ... assume ... x = 1").
  const std::vector<bool>& held = scan.held;
  std::vector<size_t> held_before(held.size() + 1, 0);
  for (size_t k = 0; k < held.size(); ++k) held_before[k + 1] = held_before[k] + (held[k] ? 1 : 0);
  for (const LedgerCondition& condition : conditions) {
    if (held_before[condition.end] == held_before[condition.begin]) unheld.push_back(condition);
  }
  return unheld;
}

}  // namespace qo
