// The quantities a question names by the pack's labels (named_quantities.cpp),
// wherever it names them: "a car with a constant acceleration drives at 20
// m/s", "dropped with an initial velocity". A relation answers only for the
// quantities it has, so a quantity the story names that the relation does
// not read leaves its reading in doubt, as an unknown word would: it was
// answered as if the story had not named it. Found once per question, with
// where each stands; each relation reading asks only whether it reads them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/term_tables.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/condition_words.h"
#include "ask/relations/value_roles.h"
#include "ask/relations/story_rule.h"
#include "qo/pack/pack.h"

namespace qo {

// One label the question writes: the longest label phrase at its place,
// read as a noun, never as the verb that opens a sentence ("Heat a 2 m
// steel rod 50 K", "Work out the momentum").
struct NamedQuantity {
  const LabelEntry* label;
  std::string text;  // as written: "initial speed"
  size_t begin;      // its words among the question's words, [begin, end)
  size_t end;
  // It stands in the words an assumption of some relation sets aside, as
  // the question writes them ("with no air resistance", "with heat loss"):
  // those words are read, or doubted, by that assumption's rule.
  bool set_aside = false;
  // Its words heat or cool the story's body ("as heat flows in"), which
  // the rule of a temperature that changes reads (temperature_change.h): it
  // doubts the readings whose temperature the change would move, and no
  // other reading's quantities change.
  bool heats_or_cools = false;
  // The stated values it stands around whose dimension is its kind's, by
  // their place among the stated values: "temperature" of "raise the
  // temperature of 2 kg of water by 5 K" says what the 5 K is.
  std::vector<size_t> values = {};
  // The role a word right before a plain label names in its place, where
  // only the pack's quantities of that role are described by it:
  // "potential" of "24 J of potential energy", where the pack's elastic
  // energy is an "elastic potential energy". Null where none does.
  const std::string* role = nullptr;
};

// The labels the question writes, with the values the phrases are read
// around (each a stated number with its unit, in order, and `roles` the
// role each plays) and `assumed_away` (what the relations' assumptions set
// aside, as the question writes it) they stand among.
std::vector<NamedQuantity> read_named_quantities(const StoryPhrases& phrases, const Pack& pack, const AskIndex& index,
                                                 const RelationTerms& terms, std::span<const ValueRole> roles,
                                                 std::span<const AssumedAwayWritten> assumed_away);

// Whether a label of the kind and role names the quantity: of its kind, and
// of its role unless the label's is "plain", which names every role.
bool label_names_symbol(const std::string& kind, const std::string& role, const RelationSymbol& symbol);

// The doubt on the first quantity named that the relation reading does not
// read. One is read where it names a quantity of the relation; where it
// stands in a phrase the reading applies (`applied`: the words of each, as
// the question's `words` write them) or in words an assumption sets aside;
// or, where its kind is none of the relation's, around a stated value of
// its dimension the reading places (`filled`: per stated value, the name of
// the quantity it fills, or null). A label of a kind the relation has and
// a role it has not names another quantity of that kind, which no value
// beside it makes the relation's: "an initial speed of 20 m/s" is no
// constant speed. Nor is one read where the reading places a value it
// stands around in a quantity it does not name: "24 J of heat" is no
// kinetic energy, though heat warms a body.
std::optional<Doubt> named_quantity_doubt(std::span<const NamedQuantity> named, const Relation& relation,
                                          std::span<const std::string> words,
                                          std::span<const std::vector<std::string>* const> applied,
                                          std::span<const std::string* const> filled);

// The story rule of the quantities a question names (story_rules.h).
void named_quantities_read(const StoryInput& input, StoryFacts& facts);
void named_quantities_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                            std::vector<Doubt>& doubts);

}  // namespace qo
