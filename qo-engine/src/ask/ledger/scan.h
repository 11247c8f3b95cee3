// The ledger's scan (scan.cpp): what both routes' ledgers read of the words
// around a reading's values, each rule once. Beside a value (beside.h) the
// ledger finds the words that say what the value is; away from the values
// (away.h) the words that change one wherever they stand; and the
// conditions (condition.h), with whether each holds a value. It says what
// stands where, with its class; what accounts for a word is the route's,
// which turns what nothing accounts for into its doubts. It reads the
// question's tokens with the facts of their words (QuestionTokens, read
// once per question), the values' spans and what the reading read, and
// nothing of a capability, a relation or a pack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/value_span.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

// Where the two routes read the words around a value apart, one value per
// route.
struct LedgerRules {
  // Whether a word's classes are those the lexicon gives it as written, a
  // hyphened word's by its parts, or as written and as normalised, the word
  // whole: whether "gets" carries no value as "get" does, and whether "3
  // half-lives" halves anything.
  bool as_written = false;
  // The classes by which a word beside a value, or a second part of it
  // ("4 m/s and a half"), changes it.
  WordClasses changes_beside;
  // The classes by which a word away from the values changes one, and
  // whether a stop word may: "a year after 3 years", never "rolls over a
  // table".
  WordClasses changes_away;
  bool stop_word_changes_away = true;
  // Whether the phrase before a value takes the noun it is said of by "of":
  // the hypotenuse of "the hypotenuse of a right triangle is 25".
  bool noun_before_of = false;
  // Whether the word right after "per" or "each" after a value ("3 per
  // mille", "6 years each month"), or after a letter of a read expression,
  // stands beside the value too.
  bool word_after_per = false;
};

// One scan of the ledger: the question, the route's rules, the values, and
// per token whether it is held (in a value, or read by a step of the
// reading), where every scan beside a value stops.
struct LedgerScan {
  const QuestionTokens& question;
  const LedgerRules& rules;
  std::span<const ValueSpan> values;
  std::vector<bool> held;
  // Per token, a word after which the word beside a value reads on: a
  // letter of a read expression ("t" of "sin(t) = 4/5 and t thousandths");
  // null for none.
  const std::vector<bool>* reads_on = nullptr;
};

// `read` is per token what a step of the reading read, empty where no
// step reads a token.
LedgerScan ledger_scan(const QuestionTokens& question, const LedgerRules& rules, std::span<const ValueSpan> values,
                       const std::vector<bool>& read = {}, const std::vector<bool>* reads_on = nullptr);

// Whether the word at `i` carries no value of its own ("the", "of"), as
// the rules read its classes.
bool ledger_function_word(const LedgerScan& scan, size_t i);
// The first part of the word at `i` that changes a value by one of
// `changes`, the word whole where it has no dash; none where none does.
// A stop word's part counts only where `stop_words` says it may.
const WordPart* ledger_changing_part(const QuestionTokens& question, const LedgerRules& rules, size_t i,
                                     WordClasses changes, bool stop_words = true);

// What a word, or a part of one, beside a value says of it by its classes
// alone, in the order of what it leaves unread: a word the lexicon knows
// by a class that leaves the value as it is ("the", "bank") or a stop
// word; a word it does not know, which may name another quantity; a
// letter ("500k", "u = 4 m/s"); a word that changes the value ("squared",
// "third", "over").
enum class BesideWordKind : uint8_t { Leaves, Unknown, Letter, Changes };
BesideWordKind ledger_word_kind(const WordPart& part, WordClasses changes);

// The first token from `from` in the direction `step` that says something
// of a value: a word past the function words, or a mark that does
// something to it; none where the scan stops first, at a held token, a
// number, a list or the end of a clause.
std::optional<size_t> ledger_nearest(const LedgerScan& scan, size_t from, int step);
bool ledger_stops(const LedgerScan& scan, size_t i);

}  // namespace qo
