// The reading's ledger (ledger.cpp, ledger_accounts.cpp, ledger_clauses.cpp): what a reading
// placed and read, and the doubts on what it leaves unread beside its values
// and away from them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/procedure/procreader.h"

namespace qo {

// What a reading placed or read: the tokens [begin, end) of a value with
// its unit and the words a step read with it, of an expression, of a list,
// or of a letter of an expression named again; and the input a stated
// number went into.
struct LedgerAnchor {
  size_t begin = 0;
  size_t end = 0;
  std::optional<size_t> input;
};
std::vector<LedgerAnchor> ledger_anchors(const ProcedureRead& r);
bool ledger_anchored(const std::vector<LedgerAnchor>& anchors, size_t i);

// Whether a choice of the capability is the word, as its choices write it:
// "radians" of the choice "radians" (ledger_accounts.cpp).
bool ledger_names_choice(const ProcedureRead& r, std::string_view word);

// What a reading accounts for beside a value (ledger_accounts.cpp):
// whether the capability accounts for the word at `i` beside the anchor;
// whether the word at `i` applies to the anchor's value, written close to
// it or by "of"; whether a letter is one a read expression holds; whether
// the word at `i` names a rate's period, and whether the anchor's input
// accounts for such a period there.
bool ledger_accounts_for(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i, const std::string& word);
bool ledger_applies_to(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i);
bool ledger_expression_letter(const ProcedureRead& r, const Token& letter);
bool ledger_names_period(const QuestionFacts& q, size_t i);
bool ledger_period_accounted(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i);

// The question's ledger marks, from its tokens and their word classes
// (ledger_clauses.cpp).
LedgerMarks read_ledger_marks(const QuestionFacts& question);
// Where the clause of each token begins and ends (ends_context), found once
// for a question: the conditions of one long clause each run to its end
// ("if ... if ... if ...").
class ClauseBounds {
 public:
  explicit ClauseBounds(std::span<const Token> tokens);
  // Just past the last end of a clause before `i`; 0 where none is.
  size_t begin(size_t i) const { return begin_[i]; }
  // The first end of a clause at `i` or after it; the token count where
  // none is.
  size_t end(size_t i) const { return end_[i]; }

 private:
  std::vector<size_t> begin_;
  std::vector<size_t> end_;
};

// The condition the word at `i` opens, with the clause it stands in, if it
// opens one ("if", "unless", "as long as"); `condition_word` is whether the
// lexicon gives the word the class of one, as the caller reads the word's
// classes (ledger_clauses.cpp).
std::optional<LedgerMarks::Condition> ledger_condition_at(std::span<const Token> tokens, const ClauseBounds& clauses,
                                                          size_t i, bool condition_word);
// A condition that holds none of the reading's values (ledger_clauses.cpp).
std::optional<Doubt> ledger_condition_doubt(const ProcedureRead& r, const std::vector<LedgerAnchor>& anchors);
// What the reading leaves unread away from its values: a sentence after
// what is asked, a word that changes a value and that the capability never
// names, an operation written twice, a unit with no value. `beside` marks
// the tokens already read beside a value.
std::optional<Doubt> ledger_away_doubt(const ProcedureRead& r, const std::vector<LedgerAnchor>& anchors,
                                       const std::vector<bool>& beside);

}  // namespace qo
