// What stands beside each value (beside.cpp): the words that say what the
// value is, each with what it says by its place and its classes. Whether a
// reading accounts for it is the route's to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ask/ledger/scan.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

// What a token beside a value says of it, the first that holds.
enum class BesideKind : uint8_t {
  Word,        // a word that says what the value is, or nothing of it ("15 cm long", "the", "bank")
  Changes,     // a word of a class that changes the value ("8 squared", "more than 4 m/s")
  Letter,      // a letter ("500k", "u = 4 m/s")
  Mark,        // a mark that does something to it ("3 * 4 m/s", "4!")
  SecondPart,  // a second part joined by "and" ("6 years and a month", "4 m/s and a half")
  Per,         // a "per" after its unit that joins nothing ("10 N per kg", "2% per gram")
  TimeOffset,  // a time it is moved by ("a year after 3 years", "a minute after 4 s")
};

struct BesideToken {
  size_t value = 0;  // the value's place among the scan's
  size_t token = 0;
  BesideKind kind = BesideKind::Word;
  // The part of the word by which it changes the value, with the classes
  // it changes it by: a word that changes it, or the first part of a
  // second part; null otherwise.
  const WordPart* part = nullptr;
  WordClasses changes = {};
};

// Beside each value stand the noun phrase before it, past the words that
// carry no value of their own ("the third term is 3", "more than 4 m/s"),
// and the word after it ("15 cm long", "3 half-lives"), where the scan
// reaches them. A word between two values stands beside both.
struct LedgerBeside {
  // Value by value, each value's phrase before it first, nearest first,
  // then what stands after it.
  std::vector<BesideToken> tokens;
  std::vector<bool> beside;  // per token, whether it stands beside a value
  // The same, token by token: a word is weighed against the few values it
  // stands beside, not against every value of a question that holds many.
  std::vector<BesideToken> by_token;

  // What stands beside the value at `value`.
  std::span<const BesideToken> of_value(size_t value) const;
  // The values the token at `token` stands beside, each as it stands there.
  std::span<const BesideToken> of_token(size_t token) const;
};
// `joins_nothing` are the question's "per"s that join nothing (ledger_pers_joining_nothing).
LedgerBeside ledger_beside(const LedgerScan& scan, const std::vector<bool>& joins_nothing);

// Per token, whether it is a "per" right after a value's unit, rate,
// percentage or sum of money, or after a bare number and before a unit,
// that joins no unit to it ("6 years per dollar", "2% per year per gram",
// "10 N per kg", "0.02 per gram"): it says per what the value is, which no
// reading reads. Read once per question, of the values it states (`stated`:
// each number with the words that write its unit, "3% per year" whole).
std::vector<bool> ledger_pers_joining_nothing(const QuestionTokens& question, std::span<const ValueSpan> stated);

}  // namespace qo
