// The relation route's ledger. A relation reading places each value as
// written and applies no word to it: "more than 4 m/s", "twice 4 m/s", "4
// m/s and a half", "half of 4 s" read as 4 m/s and 4 s, and "the kinetic
// energy of a dozen such balls" as that of one, answer another question. So
// every word of the question that changes a value, beside a value or away
// from the values, is doubted unless the relation applies it: its own texts
// write it ("falls" of the free fall), a phrase of the pack's term tables
// that the reading applies holds it ("dropped"), or it is the particle of a
// verb its examples write before a value ("warm up 3 kg" of "warms 2 kg").
//
// Beside a value stand the word nearest it on its left past the function
// words, with the words written close before that one ("more than"), the
// word nearest on its right, and a second part joined by "and" ("and a
// half"); every class of word that changes a value counts there. Away from
// the values a place relative to another tells the story's time ("After a
// discount, ...") and a stop word is a preposition ("rolls over a table"):
// neither changes a value there.
#include <algorithm>

#include "ask/relations/relation_ledger.h"
#include "ask/tokens/lexicon.h"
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
  std::span<const Token> tokens;
  std::vector<std::vector<WordPart>> parts;  // per token, its word's parts; none for a token that is no word
  std::vector<bool> in_value;                // per token, a value's number or unit
};

Scan read_scan(std::span<const Token> tokens, std::span<const ValueSpan> values) {
  Scan s{tokens, std::vector<std::vector<WordPart>>(tokens.size()), std::vector<bool>(tokens.size(), false)};
  for (const ValueSpan& v : values) {
    for (size_t i = v.begin; i < v.end && i < tokens.size(); ++i) s.in_value[i] = true;
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const std::string written = ask_remove_apostrophes(tokens[i].lower);
    for (std::string_view part : ask_split_dashes(written)) s.parts[i].push_back(read_word_part(std::string(part)));
  }
  return s;
}

bool is_word(const Scan& s, size_t i) { return !s.parts[i].empty(); }
bool function_word(const Scan& s, size_t i) { return s.parts[i].size() == 1 && s.parts[i].front().function_word; }

// Whether the words beside a value end at the token: another value, a
// number, a list or the end of a clause.
bool stops(const Scan& s, size_t i) {
  const Token& t = s.tokens[i];
  return s.in_value[i] || t.kind == TokenKind::Number || t.kind == TokenKind::List || ends_clause(s.tokens, i);
}

// The first word from `from` in the direction `step` past the function words
// and the marks, if the words beside the value reach it.
std::optional<size_t> nearest(const Scan& s, size_t from, int step) {
  for (size_t i = from; i < s.tokens.size(); i += static_cast<size_t>(step)) {
    if (stops(s, i)) return std::nullopt;
    if (is_word(s, i) && !function_word(s, i)) return i;
  }
  return std::nullopt;
}

// The word nearest the value on its left and the words written close
// before it: "more than 4 m/s".
std::vector<size_t> phrase_before(const Scan& s, size_t value) {
  std::optional<size_t> nearest_left = value > 0 ? nearest(s, value - 1, -1) : std::nullopt;
  if (!nearest_left) return {};
  std::vector<size_t> phrase = {*nearest_left};
  for (size_t k = *nearest_left; k > 0 && phrase.size() < kPhraseWords;) {
    --k;
    if (stops(s, k) || !is_word(s, k) || function_word(s, k)) break;
    phrase.push_back(k);
  }
  return phrase;
}

bool counts_part(const Scan& s, size_t i) {
  const std::string& w = s.tokens[i].lower;
  return w == "a" || w == "an" || word_has_class(w, WordClass::Digits);
}

bool changes_beside(const Scan& s, size_t i) {
  return std::any_of(s.parts[i].begin(), s.parts[i].end(),
                     [](const WordPart& part) { return part.classes.has(kChangesBeside); });
}

// The word that speaks a second part of the value, joined to it by "and"
// and a count: "4 m/s and a half", "3 kg and a gram", "4 m/s and three".
std::optional<size_t> second_part(const Scan& s, const ValueSpan& value) {
  if (!word_at(s.tokens, value.end, "and")) return std::nullopt;
  size_t k = value.end + 1;
  while (k < s.tokens.size() && counts_part(s, k)) ++k;
  if (k == value.end + 2 && word_has_class(s.tokens[value.end + 1].lower, WordClass::Digits)) return value.end + 1;
  if (k == value.end + 1 || k >= s.tokens.size() || !is_word(s, k)) return std::nullopt;
  if (ask_is_unit_word(s.tokens[k].text) || changes_beside(s, k)) return k;
  return std::nullopt;
}

std::vector<std::string> forms_of(const WordPart& part) {
  std::vector<std::string> forms = word_lemmas(part.written);
  forms.insert(forms.begin(), part.normal);
  return forms;
}

std::string value_text(std::span<const Token> tokens, const ValueSpan& value) {
  std::string text;
  for (size_t i = value.begin; i < value.end && i < tokens.size(); ++i) {
    if (i > value.begin && tokens[i].space_before) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

// The word a stop word nearest the value on its left follows: "warm" of
// "warm up 3 kg", "warm up a 3 kg ball".
std::vector<std::string> verb_before(const Scan& s, size_t i) {
  if (!s.parts[i].front().stop_word || i == 0 || !is_word(s, i - 1) || function_word(s, i - 1)) return {};
  return forms_of(s.parts[i - 1].front());
}

// The ledger's word for the token beside a value, where it changes it.
std::optional<RelationLedgerWord> beside_word(const Scan& s, size_t i, const ValueSpan& value, bool second,
                                              bool nearest_left) {
  for (const WordPart& part : s.parts[i]) {
    if (!second && !part.classes.has(kChangesBeside)) continue;
    return RelationLedgerWord{s.tokens[i].text, forms_of(part), value_text(s.tokens, value), false,
                              nearest_left ? verb_before(s, i) : std::vector<std::string>{}};
  }
  return std::nullopt;
}

// A letter right after the value: "4 m/s k" is no speed a relation reads.
std::optional<RelationLedgerWord> letter_after(const Scan& s, const ValueSpan& value) {
  if (value.end >= s.tokens.size() || !is_word(s, value.end) || function_word(s, value.end)) return std::nullopt;
  const Token& t = s.tokens[value.end];
  if (text_length(t.text) != 1) return std::nullopt;
  return RelationLedgerWord{t.text, {}, value_text(s.tokens, value), true, {}};
}

void read_beside(const Scan& s, const ValueSpan& value, std::vector<bool>& beside,
                 std::vector<RelationLedgerWord>& ledger) {
  if (std::optional<RelationLedgerWord> letter = letter_after(s, value)) ledger.push_back(std::move(*letter));
  std::vector<size_t> tokens = phrase_before(s, value.begin);
  const bool left = !tokens.empty();  // the first of them is the nearest on the left
  if (std::optional<size_t> right = nearest(s, value.end, 1)) tokens.push_back(*right);
  const std::optional<size_t> second = second_part(s, value);
  if (second) tokens.push_back(*second);
  for (size_t k = 0; k < tokens.size(); ++k) {
    const size_t i = tokens[k];
    if (beside[i]) continue;
    beside[i] = true;
    const bool second_at = second && *second == i;
    if (std::optional<RelationLedgerWord> word = beside_word(s, i, value, second_at, left && k == 0))
      ledger.push_back(std::move(*word));
  }
}

std::optional<RelationLedgerWord> away_word(const Scan& s, size_t i) {
  for (const WordPart& part : s.parts[i]) {
    if (part.stop_word || !part.classes.has(kChangesAway)) continue;
    return RelationLedgerWord{s.tokens[i].lower, forms_of(part), {}, false, {}};
  }
  return std::nullopt;
}

bool names(const WordSet& words, const std::vector<std::string>& forms) {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const std::string& form) { return word_set_find_stem(words, form) != nullptr; });
}

bool applies(const RelationLedgerWord& word, const RelationRecord& record, const WordSet& applied) {
  if (word.letter) return false;
  if (names(record.words, word.forms) || applied.contains(word.forms.front())) return true;
  return !word.verb.empty() && names(record.value_verbs, word.verb);
}

}  // namespace

std::vector<RelationLedgerWord> read_relation_ledger(std::span<const Token> tokens, std::span<const ValueSpan> values) {
  const Scan s = read_scan(tokens, values);
  std::vector<RelationLedgerWord> ledger;
  std::vector<bool> beside(tokens.size(), false);
  for (const ValueSpan& value : values) read_beside(s, value, beside, ledger);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (beside[i] || s.in_value[i] || !is_word(s, i)) continue;
    if (std::optional<RelationLedgerWord> word = away_word(s, i)) ledger.push_back(std::move(*word));
  }
  return ledger;
}

std::optional<Doubt> relation_ledger_doubt(std::span<const RelationLedgerWord> ledger, const RelationRecord& record,
                                           const WordSet& applied) {
  for (const RelationLedgerWord& word : ledger) {
    if (applies(word, record, applied)) continue;
    if (word.letter) return doubt(DoubtId::LetterAfterNumber, {word.text, word.value});
    if (word.value.empty()) return doubt(DoubtId::WordUnmentioned, {word.text});
    return doubt(DoubtId::ChangingWordBesideValue, {word.text, word.value});
  }
  return std::nullopt;
}

}  // namespace qo
