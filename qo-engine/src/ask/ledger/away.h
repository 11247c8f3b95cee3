// What stands away from the values (away.cpp): the words that change a
// value wherever they stand ("a population shrinks ... how long to
// double", "the kinetic energy of a dozen such balls"), which a reading
// applies or is doubted for. Whether a reading applies one is the route's
// to say.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ask/ledger/scan.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

// A word that changes a value by the rules' classes away from the values:
// the part of it that does, and the classes it changes one by.
struct ChangingWord {
  size_t token = 0;
  const WordPart* part = nullptr;
  WordClasses changes = {};
};

// The question's words that change a value wherever they stand, in
// question order: read once per question, whatever reading asks.
std::vector<ChangingWord> ledger_changing_words(const QuestionTokens& question, const LedgerRules& rules);

// Those of `changing` that stand away from the scan's values: in no value,
// read by no step, and beside no value (`beside`, per token).
std::vector<ChangingWord> ledger_away(const LedgerScan& scan, std::span<const ChangingWord> changing,
                                      const std::vector<bool>& beside);

}  // namespace qo
