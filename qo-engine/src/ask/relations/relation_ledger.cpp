// The relation route's ledger. A relation reading places each value as
// written and applies no word to it: "more than 4 m/s", "twice 4 m/s", "4
// m/s and a half", "half of 4 s" read as 4 m/s and 4 s, and "the kinetic
// energy of a dozen such balls" as that of one, answer another question. So
// every word of the question that changes a value, beside a value or away
// from the values, is doubted unless the relation applies it: its own texts
// write it ("falls" of the free fall), a phrase of the pack's term tables
// that the reading applies holds it ("dropped"), or it is the direction a
// verb its examples write before a value takes ("warm up 3 kg" of "warms 2
// kg"). Its own texts write it as the same word only where it changes a
// value there too: "fall" of "falls", never "time" of "three times". A
// letter after a value, a mark beside one and a "per" its unit did not take
// in no relation reads; a condition is read where it holds a value or a
// wording the reading applies.
//
// Beside a value stand the word nearest it on its left past the function
// words, with the words written close before that one ("more than"), the
// word nearest on its right, and a second part joined by "and" ("and a
// half"); every class of word that changes a value counts there. Away from
// the values a place relative to another tells the story's time ("After a
// discount, ...") and a stop word is a preposition ("rolls over a table"):
// neither changes a value there.
#include <algorithm>
#include <array>

#include "ask/index/term_tables.h"
#include "ask/procedure/ledger.h"
#include "ask/relations/relation_ledger.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr WordClasses kChangesBeside = kValueChanging | WordClass::Hedge;
constexpr WordClasses kChangesAway = WordClass::Operation | WordClass::Relation | WordClass::Order | WordClass::Part |
                                     WordClass::Scale | WordClass::Bound | WordClass::Repetition | WordClass::Decrease |
                                     WordClass::Comparative | WordClass::Hedge;
// The words of the phrase before a value: the nearest and two written close
// before it.
constexpr size_t kPhraseWords = 3;

struct Scan {
  const QuestionTokens& question;
  std::span<const Token> tokens;
  std::vector<bool> in_value;         // per token, a value's number or unit
  std::vector<size_t> values_before;  // per position, the tokens of values before it
  ClauseBounds clauses;
};

Scan read_scan(const QuestionTokens& question, std::span<const ValueSpan> values) {
  Scan s{question, question.tokens, std::vector<bool>(question.tokens.size(), false),
         std::vector<size_t>(question.tokens.size() + 1, 0), ClauseBounds(question.tokens)};
  for (const ValueSpan& v : values) {
    for (size_t i = v.begin; i < v.end && i < s.tokens.size(); ++i) s.in_value[i] = true;
  }
  for (size_t i = 0; i < s.tokens.size(); ++i) s.values_before[i + 1] = s.values_before[i] + (s.in_value[i] ? 1 : 0);
  return s;
}

bool is_word(const Scan& s, size_t i) { return s.tokens[i].kind == TokenKind::Word; }
// The classes the lexicon gives the word at `i` as written, which pass the
// function and stop words every scan meets most.
WordClasses own(const Scan& s, size_t i) { return s.question.token_words[i].own; }
bool function_word(const Scan& s, size_t i) { return own(s, i).has(WordClass::Function); }
bool stop_word(const Scan& s, size_t i) { return own(s, i).has(WordClass::StopWord); }

// Whether the word at `i` may change a value: the lexicon gives it, as
// written or without an inflection, a class that changes one. A plural in
// "-ies" ("multiplies"), a hyphened word and one with an apostrophe may
// change one by their normal form or a part, which their parts say.
bool may_change(const Scan& s, size_t i) {
  const std::string& lower = s.tokens[i].lower;
  if (lower.ends_with("ies") || lower.find_first_of("-'") != std::string::npos) return true;
  return (own(s, i) | lexicon_inflection_classes(lower)).has(kChangesBeside);
}

// The first part of the word at `i` that `wanted` takes: the word itself, or
// one between its dashes ("half-full").
const WordPart* changing_part(const Scan& s, size_t i, bool (*wanted)(const WordPart&)) {
  for (const WordPart& part : s.question.parts(i)) {
    if (wanted(part)) return &part;
  }
  return nullptr;
}

bool changes_beside(const WordPart& part) { return part.classes.has(kChangesBeside); }
bool changes_away(const WordPart& part) { return !part.stop_word && part.classes.has(kChangesAway); }
bool any_part(const WordPart&) { return true; }

// Whether the words beside a value end at the token: another value, a
// number, a list or the end of a clause.
bool stops(const Scan& s, size_t i) {
  const Token& t = s.tokens[i];
  return s.in_value[i] || t.kind == TokenKind::Number || t.kind == TokenKind::List || ends_clause(s.tokens, i);
}

// The first token from `from` in the direction `step` that says something of
// the value, if the words beside it reach one: a word past the function
// words, or a mark that does something to it.
std::optional<size_t> nearest(const Scan& s, size_t from, int step) {
  for (size_t i = from; i < s.tokens.size(); i += static_cast<size_t>(step)) {
    if (stops(s, i)) return std::nullopt;
    if (is_word(s, i) ? !function_word(s, i) : is_operation_mark(s.tokens, i)) return i;
  }
  return std::nullopt;
}

// The tokens beside a value, the nearest on its left first where there is
// one: at most the phrase before it, the word after it and a second part.
struct BesideTokens {
  std::array<size_t, kPhraseWords + 2> at{};
  size_t size = 0;
  void add(size_t i) { at[size++] = i; }
};

// The word nearest the value on its left and the words written close
// before it: "more than 4 m/s".
void add_phrase_before(const Scan& s, size_t value, BesideTokens& beside) {
  std::optional<size_t> nearest_left = value > 0 ? nearest(s, value - 1, -1) : std::nullopt;
  if (!nearest_left) return;
  beside.add(*nearest_left);
  if (!is_word(s, *nearest_left)) return;
  for (size_t k = *nearest_left; k > 0 && beside.size < kPhraseWords;) {
    --k;
    if (stops(s, k) || !is_word(s, k) || function_word(s, k)) break;
    beside.add(k);
  }
}

// The word that speaks a second part of the value, joined to it by "and"
// and a count: "4 m/s and a half", "3 kg and a gram", "4 m/s and three".
std::optional<size_t> second_part(const Scan& s, const ValueSpan& value) {
  if (!word_at(s.tokens, value.end, "and")) return std::nullopt;
  size_t k = value.end + 1;
  while (k < s.tokens.size() && ask_counts_part(s.tokens[k].lower)) ++k;
  if (k == value.end + 2 && word_has_class(s.tokens[value.end + 1].lower, WordClass::Digits)) return value.end + 1;
  if (k == value.end + 1 || k >= s.tokens.size() || !is_word(s, k)) return std::nullopt;
  if (s.question.token_words[k].unit || (may_change(s, k) && changing_part(s, k, changes_beside))) return k;
  return std::nullopt;
}

// The word normalised, then its other forms without an inflection, each
// once: "falls" is "fall", "dropped" "dropped" and "dropp".
std::vector<std::string> forms_of(const WordPart& part) {
  std::vector<std::string> forms = {part.normal};
  for (std::string& lemma : word_lemmas(part.written)) {
    if (std::find(forms.begin(), forms.end(), lemma) == forms.end()) forms.push_back(std::move(lemma));
  }
  return forms;
}

// The verb a direction word right before the value follows, or before its
// article: "warm" of "warm up 3 kg", "warm up a 3 kg ball"; never of "fill
// up to 3 litres", which bounds it.
std::vector<std::string> verb_before(const Scan& s, size_t i, const ValueSpan& value) {
  if (!own(s, i).has(WordClass::RoundingDirection) || i == 0 || !is_word(s, i - 1) || function_word(s, i - 1))
    return {};
  for (size_t k = i + 1; k < value.begin; ++k) {
    if (!own(s, k).has(WordClass::Article)) return {};
  }
  return forms_of(s.question.token_words[i - 1]);
}

// "after" written right before a time in the sentence that asks says when,
// the time a relation reads: "its final speed after 4 s" is its speed at
// 4 s. In a statement it says when the story starts ("After 4 s, a stone is
// dropped"), and before any other value ("after 3 kg") it places the value
// in an order.
bool says_when(const Scan& s, size_t i, const ValueSpan& value) {
  return value.of_time && value.asked && i + 1 == value.begin && s.tokens[i].lower == "after";
}

// The ledger's word for the token beside a value, where it changes it: a
// mark that does something to it, and a second part whatever it is.
std::optional<RelationLedgerWord> beside_word(const Scan& s, size_t i, const ValueSpan& value, bool second) {
  if (!is_word(s, i))
    return RelationLedgerWord{DoubtId::MarkBesideValue, s.tokens[i].text,
                              tokens_written(s.tokens, value.begin, value.end)};
  if (!second && (!may_change(s, i) || says_when(s, i, value))) return std::nullopt;
  const WordPart* part = changing_part(s, i, second ? any_part : changes_beside);
  if (!part) return std::nullopt;
  return RelationLedgerWord{DoubtId::ChangingWordBesideValue,
                            s.tokens[i].text,
                            tokens_written(s.tokens, value.begin, value.end),
                            forms_of(*part),
                            part->classes & kChangesBeside,
                            verb_before(s, i, value)};
}

// "per" right after a value, which its unit did not take in: "10 N per kg"
// and "2 kg per litre" are no value a relation reads as written.
std::optional<RelationLedgerWord> per_after(const Scan& s, const ValueSpan& value) {
  if (!word_at(s.tokens, value.end, "per")) return std::nullopt;
  return RelationLedgerWord{DoubtId::WordBesideValue, s.tokens[value.end].text,
                            tokens_written(s.tokens, value.begin, value.end)};
}

// A letter right after the value: "4 m/s k" is no speed a relation reads.
std::optional<RelationLedgerWord> letter_after(const Scan& s, const ValueSpan& value) {
  if (value.end >= s.tokens.size() || !is_word(s, value.end) || function_word(s, value.end)) return std::nullopt;
  const Token& t = s.tokens[value.end];
  if (text_length(t.text) != 1) return std::nullopt;
  return RelationLedgerWord{DoubtId::LetterAfterNumber, t.text, tokens_written(s.tokens, value.begin, value.end)};
}

void read_beside(const Scan& s, const ValueSpan& value, std::vector<bool>& beside,
                 std::vector<RelationLedgerWord>& ledger) {
  if (std::optional<RelationLedgerWord> letter = letter_after(s, value)) ledger.push_back(std::move(*letter));
  if (std::optional<RelationLedgerWord> per = per_after(s, value)) ledger.push_back(std::move(*per));
  BesideTokens tokens;
  add_phrase_before(s, value.begin, tokens);
  if (std::optional<size_t> right = nearest(s, value.end, 1)) tokens.add(*right);
  const std::optional<size_t> second = second_part(s, value);
  if (second) tokens.add(*second);
  for (size_t k = 0; k < tokens.size; ++k) {
    const size_t i = tokens.at[k];
    if (beside[i]) continue;
    beside[i] = true;
    if (std::optional<RelationLedgerWord> word = beside_word(s, i, value, second && *second == i))
      ledger.push_back(std::move(*word));
  }
}

// A condition that holds no value says what the relation does not read:
// "if it is oil" of the heat to warm 2 kg of water. One that holds a value
// is read with it ("if it moves at 4 m/s").
std::optional<RelationLedgerWord> unread_condition(const Scan& s, size_t i) {
  const std::optional<LedgerMarks::Condition> condition =
      ledger_condition_at(s.tokens, s.clauses, i, own(s, i).has(WordClass::Condition));
  if (!condition || s.values_before[condition->end] != s.values_before[condition->begin]) return std::nullopt;
  return RelationLedgerWord{.id = DoubtId::ConditionNotRead,
                            .text = s.tokens[i].text,
                            .value = {},
                            .clause = s.question.words_of(condition->begin, condition->end)};
}

std::optional<RelationLedgerWord> away_word(const Scan& s, size_t i) {
  if (!may_change(s, i)) return std::nullopt;
  const WordPart* part = changing_part(s, i, changes_away);
  if (!part) return std::nullopt;
  return RelationLedgerWord{
      DoubtId::WordUnmentioned, s.tokens[i].lower, {}, forms_of(*part), part->classes & kChangesAway};
}

// Whether the words hold one of the forms, or a word of the normal form's
// stem ("falling" of "fall"): every reading of the question asks this, and
// most words it asks of are held as written or not at all. With `changes`,
// only a word that changes a value by one of those classes counts.
bool names(const WordSet& words, const std::vector<std::string>& forms, WordClasses changes = {}) {
  auto counts = [&](std::string_view word) { return changes.empty() || lexicon_word_classes(word).has(changes); };
  if (std::any_of(forms.begin(), forms.end(),
                  [&](const std::string& form) { return words.contains(form) && counts(form); }))
    return true;
  const std::string* stem = word_set_find_stem(words, forms.front());
  return stem != nullptr && counts(*stem);
}

bool in_phrases(const std::string& word, std::span<const std::vector<std::string>* const> phrases) {
  return std::any_of(phrases.begin(), phrases.end(), [&](const std::vector<std::string>* phrase) {
    return std::any_of(phrase->begin(), phrase->end(),
                       [&](const std::string& w) { return ask_normalize_word(w) == word; });
  });
}

bool holds_phrase(std::span<const std::string> words, std::span<const std::vector<std::string>* const> phrases) {
  return std::any_of(phrases.begin(), phrases.end(),
                     [&](const std::vector<std::string>* phrase) { return phrase_occurs(*phrase, words); });
}

bool applies(const RelationLedgerWord& word, const RelationRecord& record,
             std::span<const std::vector<std::string>* const> applied) {
  if (!word.clause.empty()) return holds_phrase(word.clause, applied);
  if (word.forms.empty()) return false;
  if (in_phrases(word.forms.front(), applied) || names(record.words, word.forms, word.changes)) return true;
  return !word.verb.empty() && names(record.value_verbs, word.verb);
}

}  // namespace

std::vector<RelationLedgerWord> read_relation_ledger(const QuestionTokens& question,
                                                     std::span<const ValueSpan> values) {
  const Scan s = read_scan(question, values);
  const std::span<const Token> tokens = s.tokens;
  std::vector<RelationLedgerWord> ledger;
  std::vector<bool> beside(tokens.size(), false);
  for (const ValueSpan& value : values) read_beside(s, value, beside, ledger);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (std::optional<RelationLedgerWord> condition = unread_condition(s, i)) ledger.push_back(std::move(*condition));
    // Most words of a question are stop words, which change no value away
    // from the values: one probe passes them.
    if (beside[i] || s.in_value[i] || !is_word(s, i) || stop_word(s, i)) continue;
    if (std::optional<RelationLedgerWord> word = away_word(s, i)) ledger.push_back(std::move(*word));
  }
  return ledger;
}

std::optional<Doubt> relation_ledger_doubt(std::span<const RelationLedgerWord> ledger, const RelationRecord& record,
                                           std::span<const std::vector<std::string>* const> applied) {
  for (const RelationLedgerWord& word : ledger) {
    if (applies(word, record, applied)) continue;
    if (word.value.empty()) return doubt(word.id, {word.text});
    return doubt(word.id, {word.text, word.value});
  }
  return std::nullopt;
}

}  // namespace qo
