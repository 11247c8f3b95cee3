// The relation route's ledger. A relation reading places each value as
// written and applies no word to it: "more than 4 m/s", "twice 4 m/s", "4
// m/s and a half", "half of 4 s" read as 4 m/s and 4 s, and "the kinetic
// energy of a dozen such balls" as that of one, answer another question. So
// every word of the question that changes a value, beside a value or away
// from the values, is doubted unless the relation applies it: its own texts
// write it ("falls" of the free fall), a phrase of the pack's term tables
// that the reading applies holds it ("dropped"), or it is the particle of a
// verb phrase that says what a verb its examples tell says ("warm up 3 kg"
// of "warms 2 kg", "goes up 3 m" of "is lifted 3 m"; never "goes down 3 m"
// of it, nor "is switched off for 30 s" of "is switched on for 30 s", nor
// "is turned off for 60 s" where no example tells it). Its
// own texts write it as the same word only where it changes a value there
// too: "fall" of "falls", never "time" of "three times". A verb's form that
// modifies a thing's noun says what the thing is, and changes no value: "2
// kg of cooled water", "a falling stone". A mark
// beside a value, a "per" that joins nothing to one and a time it is moved
// by ("a minute after 4 s") no relation reads; a letter beside one only
// where it names the quantity the value fills ("if g = 3.7 m/s^2", never
// "u = 4 m/s" of a speed v); a condition where it holds a value or a
// wording the reading applies.
#include <algorithm>

#include "ask/index/term_tables.h"
#include "ask/ledger/away.h"
#include "ask/ledger/beside.h"
#include "ask/ledger/condition.h"
#include "ask/ledger/scan.h"
#include "ask/question/verb_phrases.h"
#include "ask/relations/relation_ledger.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

// "after" written right before a time in the sentence that asks says when,
// the time a relation reads: "its final speed after 4 s" is its speed at
// 4 s. In a statement it says when the story starts ("After 4 s, a stone is
// dropped"), and before any other value ("after 3 kg") it places the value
// in an order.
bool says_when(const QuestionTokens& q, size_t i, const ValueSpan& value) {
  return value.of_time && value.asked && i + 1 == value.begin && q.typed_as(i, WordClass::Later);
}

// Per token, the value it stands before, if any: a letter there may name
// the quantity the value fills ("if g = 3.7 m/s^2"), though it stands after
// another value too ("falls for 3 s if g = 3.7 m/s^2"). After a value a
// letter scales it or is a unit no step read ("4 m/s k").
std::vector<std::optional<size_t>> values_after(const QuestionTokens& q, std::span<const ValueSpan> values,
                                                const LedgerBeside& beside) {
  std::vector<std::optional<size_t>> after(q.tokens.size());
  for (const BesideToken& b : beside.tokens) {
    if (b.token < values[b.value].begin) after[b.token] = b.value;
  }
  return after;
}

// The ledger's word for what stands beside a value, where it changes it;
// `after` is the value the token stands before, if any.
std::optional<RelationLedgerWord> beside_word(const QuestionTokens& q, std::span<const ValueSpan> values,
                                              const BesideToken& b, std::optional<size_t> after) {
  const ValueSpan& value = values[b.value];
  const size_t i = b.token;
  RelationLedgerWord word{DoubtId::ChangingWordBesideValue, i, q.tokens[i].text,
                          tokens_written(q.tokens, value.begin, value.end)};
  switch (b.kind) {
    case BesideKind::Word: return std::nullopt;
    case BesideKind::Mark: word.id = DoubtId::MarkBesideValue; return word;
    case BesideKind::Per: word.id = DoubtId::WordBesideValue; return word;
    case BesideKind::Letter:
      word.id = DoubtId::LetterAfterNumber;
      word.names_value = after;
      return word;
    case BesideKind::TimeOffset: return word;
    case BesideKind::Changes:
      if (says_when(q, i, value)) return std::nullopt;
      break;
    case BesideKind::SecondPart: break;
  }
  word.forms = word_part_forms(*b.part);
  word.changes = b.changes;
  return word;
}

// The ledger's word for a particle read with its verb before a value.
RelationLedgerWord particle_word(const QuestionTokens& q, std::span<const ValueSpan> values, VerbPhrase phrase,
                                 const WordOwners& owners) {
  const ValueSpan& value = values[phrase.value];
  return {.id = DoubtId::ChangingWordBesideValue,
          .token = phrase.particle,
          .text = q.tokens[phrase.particle].text,
          .value = tokens_written(q.tokens, value.begin, value.end),
          .forms = word_part_forms(q.token_words[phrase.particle]),
          .opens_thing = owners.owned_by(phrase.particle, PhraseKind::Thing),
          .phrase = std::move(phrase)};
}

RelationLedgerWord away_word(const QuestionTokens& q, const ChangingWord& w) {
  return {DoubtId::WordUnmentioned, w.token, q.tokens[w.token].lower, {}, word_part_forms(*w.part), w.changes};
}

RelationLedgerWord condition_word(const QuestionTokens& q, const ConditionClause& c) {
  return {.id = DoubtId::ConditionNotRead,
          .token = c.word,
          .text = q.tokens[c.word].text,
          .value = {},
          .clause = q.words_of(c.begin, c.end)};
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

// Whether the letter names the quantity the value after it fills: "g" of
// "if g = 3.7 m/s^2" where the value is the gravity g.
bool names_filled(const RelationLedgerWord& letter, std::span<const std::string* const> filled) {
  if (!letter.names_value || *letter.names_value >= filled.size()) return false;
  const std::string* symbol = filled[*letter.names_value];
  return symbol != nullptr && *symbol == letter.text;
}

// Whether the relation reads the verb phrase: an example tells a verb that
// says what it says ("heat up" of "warms", "go up" of "is lifted"). A
// particle of no direction that opens a thing's or a value's phrase ("acts
// on a 2 kg body") is that phrase's, and the relation reads it unless an
// example tells the verb with another particle ("switched on" of "switches
// off a 2 A current").
bool reads_phrase(const RelationLedgerWord& word, const RelationRecord& record) {
  const VerbSense& sense = word.phrase->sense;
  const std::vector<VerbSense>& told = record.example_verbs;
  if (std::find(told.begin(), told.end(), sense) != told.end()) return true;
  return word.opens_thing &&
         std::none_of(told.begin(), told.end(), [&](const VerbSense& verb) { return told_otherwise(sense, verb); });
}

bool applies(const RelationLedgerWord& word, const RelationRecord& record,
             std::span<const std::vector<std::string>* const> applied, std::span<const std::string* const> filled) {
  if (!word.clause.empty()) return holds_phrase(word.clause, applied);
  if (word.id == DoubtId::LetterAfterNumber) return names_filled(word, filled);
  if (word.forms.empty()) return false;
  if (in_phrases(word.forms.front(), applied)) return true;
  if (word.phrase) return reads_phrase(word, record);
  return names(record.words, word.forms, word.changes);
}

// A verb's form that modifies a thing's noun: "2 kg of cooled water", "a
// cooling fan draws 0.5 A", "a 2 kg cooling block". Right after a value, a
// word that says a quantity changes is the value's own change ("a 3 K drop
// occurs").
bool modifies_thing(const StoryPhrases& phrases, size_t i) {
  if (!phrases.is_thing_modifier(i)) return false;
  return !phrases.ends_value(i) || !phrases.question().token_words[i].classes.has(WordClass::Change);
}

}  // namespace

RelationLedgerRead read_relation_ledger(const StoryPhrases& phrases, const WordOwners& owners) {
  const QuestionTokens& question = phrases.question();
  const std::span<const ValueSpan> values = phrases.values();
  const LedgerScan scan = ledger_scan(question, kRelationLedger, values);
  RelationLedgerRead found{{}, ledger_beside(scan, ledger_pers_joining_nothing(question, values))};
  const LedgerBeside& beside = found.beside;
  std::vector<RelationLedgerWord>& ledger = found.words;
  const std::vector<std::optional<size_t>> after = values_after(question, values, beside);
  // A word beside two values is read with the first, and a particle with
  // its verb, first among the words beside the value it stands before.
  std::vector<bool> read(question.tokens.size(), false);
  const std::vector<VerbPhrase>& verb_phrases = phrases.verb_phrases();
  for (const VerbPhrase& verb_phrase : verb_phrases) read[verb_phrase.particle] = true;
  auto verb_phrase = verb_phrases.begin();
  for (const BesideToken& b : beside.tokens) {
    for (; verb_phrase != verb_phrases.end() && verb_phrase->value <= b.value; ++verb_phrase)
      ledger.push_back(particle_word(question, values, *verb_phrase, owners));
    if (read[b.token] || (b.kind == BesideKind::Changes && modifies_thing(phrases, b.token))) continue;
    read[b.token] = true;
    if (std::optional<RelationLedgerWord> word = beside_word(question, values, b, after[b.token]))
      ledger.push_back(std::move(*word));
  }
  for (; verb_phrase != verb_phrases.end(); ++verb_phrase)
    ledger.push_back(particle_word(question, values, *verb_phrase, owners));
  const std::vector<ConditionClause> conditions =
      ledger_unheld_conditions(scan, ledger_conditions(question, kRelationLedger));
  const std::vector<ChangingWord> away =
      ledger_away(scan, ledger_changing_words(question, kRelationLedger), beside.beside);
  // Away from the values, in question order, a condition before a word
  // that changes a value at its place.
  auto condition = conditions.begin();
  for (const ChangingWord& word : away) {
    for (; condition != conditions.end() && condition->word <= word.token; ++condition)
      ledger.push_back(condition_word(question, *condition));
    if (!modifies_thing(phrases, word.token)) ledger.push_back(away_word(question, word));
  }
  for (; condition != conditions.end(); ++condition) ledger.push_back(condition_word(question, *condition));
  return found;
}

std::optional<Doubt> relation_ledger_doubt(std::span<const RelationLedgerWord> ledger, const RelationRecord& record,
                                           std::span<const std::vector<std::string>* const> applied,
                                           std::span<const std::string* const> filled, ReadMarks& marks) {
  for (const RelationLedgerWord& word : ledger) {
    const ReadRule rule = word.phrase ? ReadRule::VerbParticle : ReadRule::LedgerApplied;
    if (applies(word, record, applied, filled)) {
      marks.add(rule, word.token, word.token + 1);
      continue;
    }
    marks.doubt(rule, word.token, word.token + 1);
    if (word.value.empty()) return doubt(word.id, {word.text});
    return doubt(word.id, {word.text, word.value});
  }
  return std::nullopt;
}

void relation_ledger_read(const StoryInput& input, StoryFacts& facts) {
  RelationLedgerRead read = read_relation_ledger(input.doc.story(), input.doc.word_owners());
  facts.ledger = std::move(read.words);
  facts.beside = std::move(read.beside);
}

void relation_ledger_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                           std::vector<Doubt>& doubts) {
  add_doubt(relation_ledger_doubt(analysis.facts.ledger, placement.record, placement.applied, placement.filled,
                                  placement.marks),
            doubts);
}

}  // namespace qo
