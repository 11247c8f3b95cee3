// What stands away from the values (away.cpp): the words that change a
// value wherever they stand ("a population shrinks ... how long to
// double", "the kinetic energy of a dozen such balls"), read by the
// question's document (question/class_words.h) by the classes the route
// reads there, which a reading applies or is doubted for. Whether a
// reading applies one is the route's to say.
#pragma once

#include <span>
#include <vector>

#include "ask/ledger/scan.h"
#include "ask/question/class_words.h"
#include "ask/question/question_tokens.h"

namespace qo {

// The question's words that change a value wherever they stand, in
// question order: read once per question, whatever reading asks.
std::vector<ChangingWord> ledger_changing_words(const QuestionTokens& question, const LedgerRules& rules);

// Those of `changing` that stand away from the scan's values: in no value,
// read by no step, and beside no value (`beside`, per token).
std::vector<ChangingWord> ledger_away(const LedgerScan& scan, std::span<const ChangingWord> changing,
                                      const std::vector<bool>& beside);

}  // namespace qo
