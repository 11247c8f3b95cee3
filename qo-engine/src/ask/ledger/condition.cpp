// The conditions a question states; see condition.h. A condition that holds
// a value a reading placed or an expression it read ("if a = 3", "x^2 - 1 if
// x >= 2", "if it moves at 4 m/s") is read with it.
#include "ask/ledger/condition.h"

#include <algorithm>

#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// A condition word by the rules' classes, or "as long as" and "so long as".
bool opens_condition(const QuestionTokens& question, const LedgerRules& rules, size_t i) {
  if (!question.is_word(i)) return false;
  if (ledger_classes(question, rules, i).has(WordClass::Condition)) return true;
  const std::span<const Token> tokens = question.tokens;
  const std::string& lower = tokens[i].lower;
  return (lower == "as" || lower == "so") && word_at(tokens, i + 1, "long") && word_at(tokens, i + 2, "as");
}

}  // namespace

// A condition word stands in its clause from the word itself when it opens
// the clause ("if", "unless", "provided"), else ("must", "only") from the
// start of its clause, to the end of the clause. The clause ends are the
// question's own (TokenEnds::context), read on from where the last
// condition's were found, and only where a condition is: the conditions of
// one long clause ("if ... if ... if ...") read it once, and a question
// without one reads none.
std::vector<LedgerCondition> ledger_conditions(const QuestionTokens& question, const LedgerRules& rules) {
  std::vector<LedgerCondition> conditions;
  const TokenEnds& ends = question.ends;
  const size_t n = question.tokens.size();
  size_t read_to = 0;       // the clause ends before this token are read
  size_t clause_begin = 0;  // just past the last end of a clause before `read_to`
  size_t clause_end = 0;    // the first end of a clause after the last condition word; `n` where none is
  for (size_t i = 0; i < n; ++i) {
    if (!opens_condition(question, rules, i)) continue;
    for (; read_to < i; ++read_to) {
      if (ends.context(read_to)) clause_begin = read_to + 1;
    }
    clause_end = std::max(clause_end, i + 1);
    while (clause_end < n && !ends.context(clause_end)) ++clause_end;
    const size_t begin = question.typed_as(i, WordClass::ConditionWithin) ? clause_begin : i;
    conditions.push_back({i, begin, clause_end});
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
