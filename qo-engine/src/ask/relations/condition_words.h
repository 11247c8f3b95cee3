// A condition read whole (condition_words.cpp): the words of a condition
// the pack writes that a question writes apart from it, where the relation
// reading would read the condition and cannot read the words. A word of a
// "context" or "implied" phrase, or another form of it, written outside
// every such phrase the question writes ("on the moon's surface", "comes
// to rest", "and then accelerated"), the words a relation's assumption
// sets aside written without it ("falls with air resistance" of a fall
// that assumes none), and words that contradict what an assumption says
// holds ("whose mass changes", "a non-ohmic resistor"), leave the reading
// in doubt. Found once per question; each relation reading asks only
// whether they change it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/question/medium_phrases.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/story_rule.h"
#include "qo/pack/pack.h"

namespace qo {

// A word of the term tables' phrases written outside every one of them the
// question writes.
struct WordApart {
  std::string text;           // as written: "Moon's"
  const PhraseWord* phrases;  // the pack's phrases that hold it
};

// The words a relation's assumption sets aside, written where the
// question sets them aside too ("with no heat loss") or not ("with heat
// loss").
struct AssumedAwayWritten {
  size_t relation;  // its position among the pack's relations
  const AssumedAway* away;
  std::string text;                     // as written: "air resistance"
  std::optional<size_t> setting_aside;  // the question's word that sets them aside, if any
  std::pair<size_t, size_t> tokens;     // the tokens [first, end) that write them
};

// Words that contradict what an assumption of a relation says holds: the
// noun and a form of the verb of "the mass does not change" side by side
// ("whose mass changes", "changes its speed"), or the adjective of "the
// resistor is ohmic" with a negating prefix ("non-ohmic").
struct AssumptionContradicted {
  size_t relation;  // its position among the pack's relations
  const AssumedHeld* held;
  std::string text;  // as written: "mass changes", "non-ohmic"
};

// A word of a situation's phrase one letter off, written in the phrase's
// place with its other words ("on the noon" of "on the moon"): a story
// word that may be that phrase mistyped, and would set its situation.
struct WordNear {
  std::string text;   // as written: "noon"
  std::string meant;  // the phrase's word: "moon"
  const std::string* phrase;
  std::optional<size_t> context;  // the phrase's place among the "context" terms, or
  std::optional<size_t> implied;  // among the "implied" ones
};

struct ConditionWords {
  std::vector<WordApart> apart;
  std::vector<WordNear> near = {};
  std::vector<AssumedAwayWritten> assumed_away;
  std::vector<AssumptionContradicted> contradicted;
  std::vector<MediumPhrase> media = {};  // where a default of the pack is held for a stuff
};

ConditionWords read_condition_words(const QuestionTokens& question, const AskIndex& index, size_t relations);

// Whether the relation reads the situation: it assumes it, rules it out or
// cancels a default by it.
bool relation_reads_situation(const Relation& relation, const std::string& tag);

// Whether an implied value may fill the quantity: of its kind and role.
bool implied_fits(const ImpliedTerm& term, const RelationSymbol& symbol);

// The doubt on the first word written apart from a phrase that would change
// the reading: a situation the relation reads and the question does not
// state (`situations`), or a value implied for one of `unfilled`, the
// givens it has no value for.
std::optional<Doubt> word_apart_doubt(const ConditionWords& words, const RelationTerms& terms, const Relation& relation,
                                      const WordSet& situations, std::span<const RelationSymbol* const> unfilled);

// The doubt on the first words the relation's assumptions set aside that
// the question writes without setting them aside.
std::optional<Doubt> assumed_away_doubt(const ConditionWords& words, size_t relation);

// The doubt on the first words that contradict what an assumption of the
// relation says holds.
std::optional<Doubt> assumption_contradicted_doubt(const ConditionWords& words, size_t relation);

// The doubt on the first stuff the question writes that a default the
// reading takes is not held for: "in oil" where the fluid is held to be
// fresh water, "in water" where a sound is held to travel through air. A
// word the relation's own texts write is no other stuff ("in the fluid").
std::optional<Doubt> medium_contradicted_doubt(const ConditionWords& words, const RelationPlacement& placement);

// The words the relation's assumptions set aside where the question sets
// them aside too, added to the phrases its reading applies and marked
// read with the word that sets them aside: "if heat loss is neglected",
// "with no heat loss" are conditions the reading reads.
void apply_assumed_away(const ConditionWords& words, const QuestionTokens& question, size_t relation,
                        std::vector<const std::vector<std::string>*>& applied, ReadMarks& marks);

// Whether the question's word at `word` sets aside what an assumption of
// the relation sets aside ("with no heat loss"): its reading reads that
// word.
bool sets_aside_assumed(std::span<const AssumedAwayWritten> written, size_t relation, size_t word);

// The story rule of a condition read whole (story_rules.h).
void condition_words_read(const StoryInput& input, StoryFacts& facts);
void condition_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                           std::vector<Doubt>& doubts);

}  // namespace qo
