// The reading's ledger (ledger.cpp, ledger_accounts.cpp, ledger_clauses.cpp): what a reading
// placed and read, what it accounts for of what the question's ledger finds
// beside its values and away from them (ask/ledger/), and the doubts on what
// it leaves unread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/ledger/scan.h"
#include "ask/procedure/procreader.h"
#include "ask/question/value_span.h"

namespace qo {

// How the procedure route reads the words around a value: by the classes a
// word has as written or normalised; beside a value, by every class that
// changes one, with the noun a phrase is said of by "of" and the word a
// value is per; away from the values, by what changes a value wherever it
// stands, a stop word too ("a year after 3 years").
inline constexpr LedgerRules kProcedureLedger = {
    .as_written = false,
    .changes_beside = kValueChanging,
    .changes_away =
        WordClass::Operation | WordClass::Relation | WordClass::Decrease | WordClass::Repetition | WordClass::Position,
    .stop_word_changes_away = true,
    .noun_before_of = true,
    .word_after_per = true,
};

// What a reading placed or read: the tokens [begin, end) of a value with
// its unit and the words a step read with it, of an expression, of a list,
// or of a letter of an expression named again; and the input a stated
// number went into.
struct LedgerAnchor : ValueSpan {
  std::optional<size_t> input;
};
std::vector<LedgerAnchor> ledger_anchors(const ProcedureRead& r);

// Whether a choice of the capability is the word, as its choices write it:
// "radians" of the choice "radians" (ledger_accounts.cpp).
bool ledger_names_choice(const ProcedureRead& r, std::string_view word);

// What a reading accounts for beside a value (ledger_accounts.cpp):
// whether the capability accounts for the word at `i` beside the anchor;
// whether the word at `i` applies to the anchor's value, written close to
// it or by "of"; whether the word at `i` names a rate's period, and whether
// the anchor's input accounts for such a period there.
bool ledger_accounts_for(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i, const std::string& word);
bool ledger_applies_to(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i);
bool ledger_names_period(const QuestionFacts& q, size_t i);
bool ledger_period_accounted(const ProcedureRead& r, const LedgerAnchor& anchor, size_t i);

// The question's ledger marks, from its tokens and their word classes
// (ledger_clauses.cpp).
LedgerMarks read_ledger_marks(const QuestionFacts& question);
// A condition that holds none of the reading's values (ledger_clauses.cpp).
std::optional<Doubt> ledger_condition_doubt(const ProcedureRead& r, const LedgerScan& scan);
// What the reading leaves unread away from its values: a sentence after
// what is asked, a word that changes a value and that the capability never
// names, an operation written twice, a unit with no value. `beside` marks
// the tokens already read beside a value.
std::optional<Doubt> ledger_away_doubt(const ProcedureRead& r, const LedgerScan& scan, const std::vector<bool>& beside);

}  // namespace qo
