// The relation route's ledger (relation_ledger.cpp): the words of a question
// that change a value, which a relation reading reads only where the
// relation applies them. Found once per question; each reading asks only
// whether its relation applies them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/ledger/question_tokens.h"
#include "ask/relations/story_things.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

// A word that changes a value ("more than 4 m/s", "half of 4 s", "4 m/s and
// a half", "a dozen such balls"), a letter after a value ("4 m/s k"), a
// mark beside one ("3 * 4 m/s"), a "per" after one ("10 N per kg") or a
// condition that holds none ("if it is oil"), with the doubt it raises
// where the relation does not apply it. A relation applies no letter, no
// mark and no "per"; a condition it reads where it applies a wording the
// condition holds ("if it is on the moon").
struct RelationLedgerWord {
  DoubtId id;
  std::string text;                     // as written
  std::string value;                    // the value it stands beside, as written; empty away from the values
  std::vector<std::string> forms = {};  // a word's: normalised, and without its inflections
  WordClasses changes = {};             // the classes by which the word changes a value
  // The forms of the verb a direction word follows right before the value
  // ("warm" of "warm up 3 kg"); empty otherwise.
  std::vector<std::string> verb = {};
  // A condition's words among the question's, as the term tables' phrases
  // are matched; empty otherwise.
  std::span<const std::string> clause = {};
};

// The words beside each value, value by value, then those away from the
// values, in question order, read by the classes the lexicon gives each
// word as written.
std::vector<RelationLedgerWord> read_relation_ledger(const QuestionTokens& question, std::span<const ValueSpan> values);

// The doubt on the first word the relation does not apply: none of its own
// texts writes it, no phrase of the term tables the reading applies holds
// it (`applied`: the words of each), and no verb its examples write before
// a value takes it as its particle.
std::optional<Doubt> relation_ledger_doubt(std::span<const RelationLedgerWord> ledger, const RelationRecord& record,
                                           std::span<const std::vector<std::string>* const> applied);

}  // namespace qo
