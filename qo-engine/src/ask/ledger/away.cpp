// The words that change a value away from the values; see away.h. Where a
// route reads a stop word as a preposition ("rolls over a table") no stop
// word changes a value there, whatever else the lexicon holds it for.
#include "ask/ledger/away.h"

#include "ask/tokens/tokens.h"

namespace qo {

std::vector<ChangingWord> ledger_changing_words(const QuestionTokens& question, const LedgerRules& rules) {
  std::vector<ChangingWord> changing;
  const bool stop_words = rules.stop_word_changes_away;
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    // Most words of a question are stop words: where none changes a value,
    // one probe passes them.
    if (question.tokens[i].kind != TokenKind::Word) continue;
    if (!stop_words && ledger_classes(question, rules, i).has(WordClass::StopWord)) continue;
    if (const WordPart* part = ledger_changing_part(question, rules, i, rules.changes_away, stop_words))
      changing.push_back({i, part, part->classes & rules.changes_away});
  }
  return changing;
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
