// The conditions a question states (condition.cpp): a condition word ("if",
// "unless", "must", "as long as") and the clause it stands in, read by the
// question's document (question/class_words.h) with a word's classes as
// the route reads them, and which of them hold no value. A condition that
// holds no value a reading reads says something the reading does not read
// ("if Sam must be on it", "if it is oil"); whether a wording the reading
// applies reads it is the route's to say.
#pragma once

#include <span>
#include <vector>

#include "ask/ledger/scan.h"
#include "ask/question/class_words.h"
#include "ask/question/question_tokens.h"

namespace qo {

// The question's conditions, in question order: read once per question,
// whatever reading asks.
std::vector<ConditionClause> ledger_conditions(const QuestionTokens& question, const LedgerRules& rules);

// Those of `conditions` that hold no value of the scan and no token its
// reading read.
std::vector<ConditionClause> ledger_unheld_conditions(const LedgerScan& scan,
                                                      std::span<const ConditionClause> conditions);

}  // namespace qo
