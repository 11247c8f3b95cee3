// The ledger's scan; see scan.h. Every scan beside a value stops where the
// words beside it end: at another value or a token the reading read, at a
// number or a list, and at the end of a clause.
#include "ask/ledger/scan.h"

#include "ask/question/class_words.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "qo/base/text.h"

namespace qo {

// Builds the per-token map of held positions, then lets the other functions walk the words around
// a value and class them. The returned scan keeps references to the question and the rules and a
// view of the values, so all three must outlive it. A non-empty `read` needs one entry per token,
// since the walk indexes `held` unchecked.
LedgerScan ledger_scan(const QuestionTokens& question, const LedgerRules& rules, std::span<const ValueSpan> values,
                       const std::vector<bool>& read, const std::vector<bool>* reads_on) {
  LedgerScan scan{question, rules, values, read.empty() ? std::vector<bool>(question.tokens.size(), false) : read,
                  reads_on};
  for (const ValueSpan& v : values) {
    for (size_t i = v.begin; i < v.end && i < scan.held.size(); ++i) scan.held[i] = true;
  }
  return scan;
}

bool ledger_function_word(const LedgerScan& scan, size_t i) {
  const TokenWord& word = scan.question.token_words[i];
  return scan.rules.as_written ? word.own.has(WordClass::Function) : word.function_word;
}

const WordPart* ledger_changing_part(const QuestionTokens& question, const LedgerRules& rules, size_t i,
                                     WordClasses changes, bool stop_words) {
  return changing_part(question, i, {rules.as_written, changes, rules.changes_beside | changes, stop_words});
}

// The order of the tests decides: a change wins over a known class, and a one-character stop word
// leaves the value as it is instead of counting as a letter.
BesideWordKind ledger_word_kind(const WordPart& part, WordClasses changes) {
  if (part.classes.has(changes)) return BesideWordKind::Changes;
  if (part.classes.has(kKnownClasses) || part.stop_word) return BesideWordKind::Leaves;
  if (text_length(part.normal) == 1) return BesideWordKind::Letter;
  return BesideWordKind::Unknown;
}

bool ledger_stops(const LedgerScan& scan, size_t i) {
  const std::span<const Token> tokens = scan.question.tokens;
  const Token& t = tokens[i];
  return scan.held[i] || t.kind == TokenKind::Number || t.kind == TokenKind::List || scan.question.ends.clause(i);
}

// The stop is tested before the token itself, so a word that ends the clause is not returned.
// Stepping by -1 from token 0 wraps to the largest size_t, which fails the bound and ends the
// loop.
std::optional<size_t> ledger_nearest(const LedgerScan& scan, size_t from, int step) {
  const std::span<const Token> tokens = scan.question.tokens;
  for (size_t i = from; i < tokens.size(); i += static_cast<size_t>(step)) {
    if (ledger_stops(scan, i)) return std::nullopt;
    if (tokens[i].kind == TokenKind::Symbol) {
      if (is_operation_mark(tokens, i)) return i;
      continue;
    }
    if (!ledger_function_word(scan, i)) return i;
  }
  return std::nullopt;
}

}  // namespace qo
