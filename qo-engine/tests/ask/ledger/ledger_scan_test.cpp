// The question's ledger: what stands beside each value a question states
// and what stands away from the values, as each route's rules read them.
// Each value is written with the words beside it ("4 m/s: than
// more=changes half=second;"), a word with what it says of the value (a
// word alone says what the value is, or nothing of it), then the words
// that change a value away from the values ("away dozen;") and the
// conditions that hold no value ("unheld if;").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ledger/away.h"
#include "ask/ledger/beside.h"
#include "ask/ledger/condition.h"
#include "ask/ledger/scan.h"
#include "ask/procedure/ledger.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/relation_ledger.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"

namespace qo {
namespace {

// Each number the question states with the unit written after it.
std::vector<ValueSpan> stated_values(std::span<const Token> tokens) {
  std::vector<ValueSpan> values;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    const std::optional<UnitSpan> unit = read_unit_after(tokens, i);
    const size_t end = i + 1 + (unit ? unit->tokens : 0);
    values.push_back({.begin = i, .end = end, .bare = !unit});
    i = end - 1;
  }
  return values;
}

const char* kind_name(BesideKind kind) {
  switch (kind) {
    case BesideKind::Word: return "";
    case BesideKind::Changes: return "=changes";
    case BesideKind::Letter: return "=letter";
    case BesideKind::Mark: return "=mark";
    case BesideKind::SecondPart: return "=second";
    case BesideKind::Per: return "=per";
    case BesideKind::TimeOffset: return "=offset";
  }
  return "?";
}

void add(std::string& text, const std::string& word) { text += (text.empty() ? "" : " ") + word; }

// What the ledger finds in the question by the rules, where a reading read
// the tokens at `read` and reads on after those at `reads_on`.
std::string read_ledger(const std::string& question, const LedgerRules& rules, const std::vector<size_t>& read = {},
                        const std::vector<size_t>& reads_on = {}) {
  const QuestionTokens q = read_question_tokens(ask_tokenize(question));
  const std::vector<ValueSpan> values = stated_values(q.tokens);
  std::vector<bool> read_mask(q.tokens.size(), false);
  std::vector<bool> reads_on_mask(q.tokens.size(), false);
  for (size_t i : read) read_mask[i] = true;
  for (size_t i : reads_on) reads_on_mask[i] = true;
  const LedgerScan scan = ledger_scan(q, rules, values, read_mask, &reads_on_mask);
  const LedgerBeside beside = ledger_beside(scan, ledger_pers_joining_nothing(q, values));
  std::string text;
  for (size_t v = 0; v < values.size(); ++v) {
    std::string value = tokens_written(q.tokens, values[v].begin, values[v].end) + ":";
    for (const BesideToken& b : beside.of_value(v)) add(value, q.tokens[b.token].text + kind_name(b.kind));
    add(text, value + ";");
  }
  for (const ChangingWord& w : ledger_away(scan, ledger_changing_words(q, rules), beside.beside))
    add(text, "away " + q.tokens[w.token].text + ";");
  for (const ConditionClause& c : ledger_unheld_conditions(scan, ledger_conditions(q, rules)))
    add(text, "unheld " + q.tokens[c.word].text + ";");
  return text;
}

struct Case {
  const char* question;
  const char* procedure;  // as the procedure route's rules read it
  const char* relation;   // as the relation route's rules read it; the same where empty
};

void expect_read(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(read_ledger(c.question, kProcedureLedger), c.procedure) << c.question;
    EXPECT_EQ(read_ledger(c.question, kRelationLedger), *c.relation ? c.relation : c.procedure) << c.question;
  }
}

// Beside a value stand the phrase before it, past the words of no value of
// their own, and the word after it; a word between two values stands
// beside both. Both routes find there a word that changes the value, a
// second part, a time it is moved by, a "per" that joins nothing, a letter
// and a mark alike; they part where their rules do.
TEST(LedgerScan, BesideAValueStandTheWordsThatSayWhatItIs) {
  expect_read({
      {"A ball moves at more than 4 m/s and a half.", "4 m/s: than more=changes half=second;", ""},
      {"It weighs 3 kg and a gram, or 3 kg and three.", "3 kg: weighs gram=second; 3 kg: gram three=second;", ""},
      {"A box is 15 cm long and 6 cm wide.", "15 cm: box long; 6 cm: long wide;", ""},
      {"What is the amount a year after 3 years?", "3: after=changes year=offset years;", ""},
      {"It moves at u = 4 m/s k.", "4 m/s: u=letter k=letter;", ""},
      {"It moves at 3 * 4 m/s.", "3: moves *=mark; 4 m/s: *=mark;", ""},
      // A "per" after a unit, a percentage or before a unit joins nothing;
      // after a bare number it may say per what ("3 per mille"), which the
      // procedure route reads beside the value as it reads "each month".
      {"It grows at 2% per gram, or 3 per mille.", "2%: grows per=per gram; 3: gram per=per per mille;",
       "2%: grows per=per; 3: gram per=per per;"},
      {"It costs 3 per mille; 5 kg each month.", "3: costs per mille; 5 kg: each month;", "3: costs per; 5 kg: each;"},
      // The noun a phrase is said of by "of".
      {"The hypotenuse of a right triangle is 25.", "25: triangle right hypotenuse;", "25: triangle right;"},
      // Classes as written, the dashed parts apart, or as normalised.
      {"3 half-lives pass.", "3: half-lives;", "3: half-lives=changes;"},
      {"The speed gets 4 m/s.", "4 m/s: speed;", "4 m/s: gets speed;"},
      {"The ball moves maybe 4 m/s.", "4 m/s: maybe moves ball;", "4 m/s: maybe=changes moves ball;"},
  });
}

// Away from the values, past the end of a clause, each route reads the
// words that change a value by its own classes; a condition holds a value
// or is left unheld.
TEST(LedgerScan, AwayFromTheValuesEachRouteReadsItsOwnClasses) {
  expect_read({
      {"A 3 kg ball moves at 4 m/s. What is the kinetic energy of a dozen such balls?",
       "3 kg: ball; 4 m/s: moves ball;", "3 kg: ball; 4 m/s: moves ball; away dozen;"},
      {"After a while, a ball rolls over a table at 4 m/s.", "4 m/s: table; away After;", "4 m/s: table;"},
      {"A ball moves at 4 m/s. Twice as fast, how far does it go in 3 s?", "4 m/s: moves ball; 3 s: go; away Twice;",
       ""},
      {"If it moves at 4 m/s, what is its energy if it is oil?", "4 m/s: moves energy; unheld if;", ""},
  });
}

// What a reading read holds a condition and stops every scan beside a
// value; after a letter of an expression it read, the word beside a value
// reads on to the next.
TEST(LedgerScan, WhatAReadingReadStopsTheScanAndHoldsACondition) {
  const char* side = "The side a = 8 cm is long.";
  EXPECT_EQ(read_ledger(side, kProcedureLedger), "8 cm: side long;");
  EXPECT_EQ(read_ledger(side, kProcedureLedger, {2, 3}), "8 cm: long;");
  const char* sign = "Find y if x is positive.";
  EXPECT_EQ(read_ledger(sign, kProcedureLedger), "unheld if;");
  EXPECT_EQ(read_ledger(sign, kProcedureLedger, {3}), "");
  const char* letter = "It is 4 m/s and t thousandths.";
  EXPECT_EQ(read_ledger(letter, kProcedureLedger), "4 m/s: t=letter;");
  EXPECT_EQ(read_ledger(letter, kProcedureLedger, {}, {7}), "4 m/s: t=letter thousandths=changes;");
  EXPECT_EQ(read_ledger(letter, kRelationLedger, {}, {7}), "4 m/s: t=letter; away thousandths;");
}

}  // namespace
}  // namespace qo
