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

// Where the clause of each token begins and ends (TokenEnds::context),
// found once for a question: the conditions of one long clause each run to
// its end ("if ... if ... if ...").
class ClauseBounds {
 public:
  explicit ClauseBounds(const QuestionTokens& question)
      : begin_(question.tokens.size() + 1, 0), end_(question.tokens.size() + 1) {
    const size_t n = question.tokens.size();
    for (size_t i = 1; i <= n; ++i) begin_[i] = question.ends.context(i - 1) ? i : begin_[i - 1];
    end_[n] = n;
    for (size_t i = n; i-- > 0;) end_[i] = question.ends.context(i) ? i : end_[i + 1];
  }
  // Just past the last end of a clause before `i`; 0 where none is.
  size_t begin(size_t i) const { return begin_[i]; }
  // The first end of a clause at `i` or after it; the token count where
  // none is.
  size_t end(size_t i) const { return end_[i]; }

 private:
  std::vector<size_t> begin_;
  std::vector<size_t> end_;
};

// The clause a condition word stands in: from the word itself when it opens
// the clause ("if", "unless", "provided"), else ("must", "only") from the
// start of its clause, to the end of the clause.
std::pair<size_t, size_t> condition_clause(std::span<const Token> tokens, const ClauseBounds& clauses, size_t i) {
  const size_t begin = word_of_class(tokens[i], WordClass::ConditionWithin) ? clauses.begin(i) : i;
  return {begin, clauses.end(i + 1)};
}

}  // namespace

std::vector<LedgerCondition> ledger_conditions(const QuestionTokens& question, const LedgerRules& rules) {
  std::vector<LedgerCondition> conditions;
  const std::span<const Token> tokens = question.tokens;
  std::optional<ClauseBounds> clauses;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!opens_condition(tokens, i, ledger_classes(question, rules, i).has(WordClass::Condition))) continue;
    if (!clauses) clauses.emplace(question);
    const auto [begin, end] = condition_clause(tokens, *clauses, i);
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
