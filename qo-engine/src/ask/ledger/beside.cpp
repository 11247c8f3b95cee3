// What stands beside each value; see beside.h. A word left over beside a
// value is what a reading that drops it answers without: "the reciprocal
// of 8/3 is what" read as 8/3, "3 thousandths" as 3, "4 m/s and a half" as
// 4 m/s. So the ledger finds, for both routes alike, the phrase before the
// value, the word after it, a second part joined by "and", a mark, a
// letter, a "per" that joins nothing and a time the value is moved by.
#include "ask/ledger/beside.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ask/tokens/tokens.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// The words of the phrase before a value: the nearest and two written close
// before it.
constexpr size_t kPhraseWords = 3;

// The noun phrase that ends at the word `i` left of a value: the words
// written close before it ("the third term", "decays continuously", "more
// than"), and, where the rules take it and that phrase qualifies a noun by
// "of", that noun: the hypotenuse is 25 in "the hypotenuse of a right
// triangle is 25", and the square in "the square of the hypotenuse is 25".
void add_phrase_before(const LedgerScan& s, size_t i, std::vector<size_t>& phrase) {
  phrase.push_back(i);
  size_t k = i;
  while (k > 0 && phrase.size() < kPhraseWords) {
    --k;
    if (ledger_stops(s, k) || !s.question.is_word(k) || ledger_function_word(s, k)) break;
    phrase.push_back(k);
  }
  if (!s.rules.noun_before_of) return;
  // Past the articles between the phrase and "of", the noun before "of".
  while (k > 0 && s.question.is_word(k) && !s.question.is_of(k) && ledger_function_word(s, k)) --k;
  if (k == 0 || !s.question.is_of(k)) return;
  if (std::optional<size_t> head = ledger_nearest(s, k - 1, -1); head && s.question.is_word(*head))
    phrase.push_back(*head);
}

// The tokens beside the value: the phrase before it, or the mark nearest
// it; the word after it; and, where the rules take it, after "per" or
// "each" the word it is per ("3 per mille", "6 years each month") and
// after a letter of a read expression the word after it ("sin(t) = 4/5
// and t thousandths").
std::vector<size_t> tokens_beside(const LedgerScan& s, const ValueSpan& value) {
  std::vector<size_t> tokens;
  if (std::optional<size_t> left = value.begin > 0 ? ledger_nearest(s, value.begin - 1, -1) : std::nullopt) {
    if (s.question.is_word(*left)) {
      add_phrase_before(s, *left, tokens);
    } else {
      tokens.push_back(*left);
    }
  }
  const std::optional<size_t> right = ledger_nearest(s, value.end, 1);
  if (!right) return tokens;
  tokens.push_back(*right);
  const bool per = word_has_class(s.question.token_words[*right].normal, WordClass::PerTime);
  const bool letter = s.reads_on != nullptr && (*s.reads_on)[*right];
  if (s.rules.word_after_per && (per || letter)) {
    if (std::optional<size_t> next = ledger_nearest(s, *right + 1, 1)) tokens.push_back(*next);
  }
  return tokens;
}

// Whether the word at `i` after the value speaks a second part of it, joined
// to it by "and" and a count: "6 years and a month", "6 years and three
// months", "6 and a quarter of an hour", "4 m/s and a half". A reading that
// places the first part alone reads another value.
bool second_part(const LedgerScan& s, const ValueSpan& value, size_t i) {
  const QuestionTokens& q = s.question;
  if (i <= value.end || !q.typed_as(value.end, WordClass::ListJoin)) return false;
  for (size_t k = value.end + 1; k < i; ++k) {
    if (!ask_counts_part(q.tokens[k].lower)) return false;
  }
  if (i == value.end + 1) return q.typed_as(i, WordClass::Digits);
  return q.is_unit_word(i) || ledger_changing_part(s.question, s.rules, i, s.rules.changes_beside) != nullptr;
}

// Whether the word at `i` is a unit of time written right before "after"
// or "before" and the value: "the amount a year after 3 years" asks of
// another time than the value, which no reading adds to it.
bool offsets_time(const LedgerScan& s, const ValueSpan& value, size_t i) {
  if (i + 2 != value.begin) return false;
  if (!s.question.written_as(i + 1, WordClass::TimeLink)) return false;
  const std::optional<UnitValue> unit = unit_name_lookup(s.question.token_words[i].normal);
  return unit && unit->dim.exps[kTimeDim].num != 0;
}

// Orders what stands beside the values by the value, as the ledger finds it.
struct ValueOrder {
  bool operator()(const BesideToken& b, size_t value) const { return b.value < value; }
  bool operator()(size_t value, const BesideToken& b) const { return value < b.value; }
};

// Orders what stands beside the values by the token, then by the value.
struct TokenOrder {
  bool operator()(const BesideToken& b, size_t token) const { return b.token < token; }
  bool operator()(size_t token, const BesideToken& b) const { return token < b.token; }
  bool operator()(const BesideToken& a, const BesideToken& b) const {
    return a.token != b.token ? a.token < b.token : a.value < b.value;
  }
};

BesideToken read_token(const LedgerScan& s, const std::vector<bool>& joins_nothing, size_t v, size_t i, bool second) {
  const ValueSpan& value = s.values[v];
  if (s.question.tokens[i].kind == TokenKind::Symbol) return {v, i, BesideKind::Mark};
  if (joins_nothing[i]) return {v, i, BesideKind::Per};
  const WordClasses changes = s.rules.changes_beside;
  if (second) {
    const WordPart& first = s.question.parts(i).front();
    return {v, i, BesideKind::SecondPart, &first, first.classes & changes};
  }
  if (offsets_time(s, value, i)) return {v, i, BesideKind::TimeOffset};
  if (const WordPart* part = ledger_changing_part(s.question, s.rules, i, changes))
    return {v, i, BesideKind::Changes, part, part->classes & changes};
  if (ledger_word_kind(s.question.token_words[i], changes) == BesideWordKind::Letter) return {v, i, BesideKind::Letter};
  return {v, i, BesideKind::Word};
}

}  // namespace

std::span<const BesideToken> LedgerBeside::of_value(size_t value) const {
  const auto [first, last] = std::equal_range(tokens.begin(), tokens.end(), value, ValueOrder{});
  return {first, last};
}

std::span<const BesideToken> LedgerBeside::of_token(size_t token) const {
  const auto [first, last] = std::equal_range(by_token.begin(), by_token.end(), token, TokenOrder{});
  return {first, last};
}

LedgerBeside ledger_beside(const LedgerScan& scan, const std::vector<bool>& joins_nothing) {
  LedgerBeside beside{{}, std::vector<bool>(scan.question.tokens.size(), false), {}};
  for (size_t v = 0; v < scan.values.size(); ++v) {
    const ValueSpan& value = scan.values[v];
    for (size_t i : tokens_beside(scan, value)) {
      beside.tokens.push_back(read_token(scan, joins_nothing, v, i, second_part(scan, value, i)));
      beside.beside[i] = true;
    }
  }
  beside.by_token = beside.tokens;
  std::sort(beside.by_token.begin(), beside.by_token.end(), TokenOrder{});
  return beside;
}

// A bare number is per a time only, which its unit words take in ("0.35
// per hour"), and the word it is per is beside it ("3 per mille").
std::vector<bool> ledger_pers_joining_nothing(const QuestionTokens& question, std::span<const ValueSpan> stated) {
  std::vector<bool> joins(question.tokens.size(), false);
  for (const ValueSpan& value : stated) {
    const size_t per = value.end;
    if (!question.typed_as(per, WordClass::PerUnit)) continue;
    if (!value.bare || question.is_unit_word(per + 1)) joins[per] = true;
  }
  return joins;
}

}  // namespace qo
