// The words that change a value away from the values; see away.h. Where a
// route reads a stop word as a preposition ("rolls over a table") no stop
// word changes a value there, whatever else the lexicon holds it for.
#include "ask/ledger/away.h"

namespace qo {

std::vector<ChangingWord> ledger_changing_words(const QuestionTokens& question, const LedgerRules& rules) {
  return changing_words(question, {rules.as_written, rules.changes_away, rules.changes_beside | rules.changes_away,
                                   rules.stop_word_changes_away});
}

std::vector<ChangingWord> ledger_away(const LedgerScan& scan, std::span<const ChangingWord> changing,
                                      const std::vector<bool>& beside) {
  std::vector<ChangingWord> away;
  for (const ChangingWord& word : changing) {
    if (!scan.held[word.token] && !beside[word.token]) away.push_back(word);
  }
  return away;
}

}  // namespace qo
