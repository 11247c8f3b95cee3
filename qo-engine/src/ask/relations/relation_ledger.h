// The relation route's ledger (relation_ledger.cpp): of what the question's
// ledger finds beside the values and away from them (ask/ledger/), the
// words a relation reading reads only where the relation applies them.
// Found once per question; each reading asks only whether its relation
// applies them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/ledger/beside.h"
#include "ask/ledger/scan.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"
#include "ask/question/verb_phrases.h"
#include "ask/question/value_span.h"
#include "ask/question/word_owners.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/relations/story_rule.h"

namespace qo {

// How the relation route reads the words around a value: by the classes a
// word has as written, and beside a value by every class that changes one,
// taking what may stand in doubt too ("maybe 4 m/s"). Away from the values
// a scale, a part or an order changes one ("the kinetic energy of a dozen
// such balls"), while a place relative to another tells the story's time
// ("After a discount, ...") and a stop word is a preposition ("rolls over
// a table"): neither changes a value there.
inline constexpr LedgerRules kRelationLedger = {
    .as_written = true,
    .changes_beside = kValueChanging | WordClass::Hedge,
    .changes_away = WordClass::Operation | WordClass::Relation | WordClass::Order | WordClass::Part | WordClass::Scale |
                    WordClass::Bound | WordClass::Repetition | WordClass::Decrease | WordClass::Comparative |
                    WordClass::Hedge,
    .stop_word_changes_away = false,
    .noun_before_of = false,
    .word_after_per = false,
};

// A word that changes a value ("more than 4 m/s", "half of 4 s", "4 m/s and
// a half", "a minute after 4 s", "a dozen such balls"), a letter beside a
// value ("4 m/s k", "u = 4 m/s"), a mark beside one ("3 * 4 m/s"), a "per"
// that joins nothing to one ("10 N per kg") or a condition that holds none
// ("if it is oil"), or a particle read with its verb before a value ("goes
// down 3 m", "is switched off for 30 s"), with the doubt it raises where
// the relation does not apply it. A relation applies no mark, no "per" and
// no time a value is moved by; a letter written before a value where it
// names the quantity the value fills ("if g = 3.7 m/s^2"); a condition
// where it applies a wording the condition holds ("if it is on the moon").
struct RelationLedgerWord {
  DoubtId id;
  size_t token;                         // where it stands
  std::string text;                     // as written
  std::string value;                    // the value it stands beside, as written; empty away from the values
  std::vector<std::string> forms = {};  // a word's: normalised, and without its inflections
  WordClasses changes = {};             // the classes by which the word changes a value
  // Of a particle, whether it opens a thing's or a value's phrase, whose
  // word it is (word_owners.h): "on" of "acts on a 2 kg body".
  bool opens_thing = false;
  // Of a particle read with its verb ("down" of "goes down 3 m"), the verb
  // phrase; none otherwise.
  std::optional<VerbPhrase> phrase = {};
  // A condition's words among the question's, as the term tables' phrases
  // are matched; empty otherwise.
  std::span<const std::string> clause = {};
  // The stated value a letter written before it may name; none otherwise.
  std::optional<size_t> names_value = {};
};

// What the ledger reads of the values the question states (each its number
// and its unit), by the relation route's rules, once per question.
struct RelationLedgerRead {
  // The words beside each value, value by value, then those away from the
  // values, in question order.
  std::vector<RelationLedgerWord> words;
  // What stands beside the values, for the roles they play too
  // (value_roles.h).
  LedgerBeside beside;
};

// Of the values the phrases are read around (each its number and its
// unit). A verb's form that modifies a thing's noun changes no value ("2 kg
// of cooled water", "A cooling fan draws 0.5 A"), but a word that says a
// quantity changes right after a value, which is that value's own change
// ("a 3 K drop").
RelationLedgerRead read_relation_ledger(const StoryPhrases& phrases, const WordOwners& owners);

// The doubt on the first word the relation does not apply: no phrase of
// the term tables the reading applies holds it (`applied`: the words of
// each); none of its own texts writes it, or of a particle read with its
// verb, none of its examples tells a verb that says what the verb phrase
// says, or, of a particle that opens a thing's or a value's phrase ("acts
// on a 2 kg body"), one tells the verb with another particle ("switched
// on" of "switches off a 2 A current"); and, of a letter, the value after
// it fills no quantity of that symbol (`filled`: per stated value, the
// symbol of the quantity the reading fills with it, or null). Each word the
// relation applies before that one is marked read, and that one doubted
// (`marks`).
std::optional<Doubt> relation_ledger_doubt(std::span<const RelationLedgerWord> ledger, const RelationRecord& record,
                                           std::span<const std::vector<std::string>* const> applied,
                                           std::span<const std::string* const> filled, ReadMarks& marks);

// The story rule of the words that change a value, beside a value and away (story_rules.h).
void relation_ledger_read(const StoryInput& input, StoryFacts& facts);
void relation_ledger_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                           std::vector<Doubt>& doubts);

}  // namespace qo
