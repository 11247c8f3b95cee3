// The role each stated value plays in the story (value_roles.cpp). A
// quantity whose kind is a difference, a temperature change or a spring's
// extension, is read from a value only where the words say that the value
// is a change: a temperature a body is at, starts from or is brought to is
// a state, and "warm 2 kg of water to 40 °C" read as warmed by 40 K, or a
// spring "stretched to 0.1 m" read as extended by 0.1 m, answers another
// question. What the words say of each value is read once per question,
// from what the ledger finds beside it (ask/ledger/beside.h); a relation
// reading asks only whether the quantity it fills with a value is a
// difference and, where the words say no change, whether they name the
// value by that quantity's own label, description or symbol. It reads no
// pack text but the relation's and its labels, and holds no words of its
// own: the words of change are the lexicon's classes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/term_tables.h"
#include "ask/ledger/beside.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"
#include "ask/question/value_span.h"
#include "ask/relations/story_rule.h"
#include "qo/pack/pack.h"

namespace qo {

// What the words around one stated value say of its role.
struct ValueRole {
  std::string value;  // as written: "40 °C"
  // The words say that it is a change, whatever quantity it fills: "by" or
  // "through" right before it ("warms by 10 K"), a change word in the words
  // naming it ("a rise of 10 K", "raised 10 °C", "the change in temperature
  // is 10 K") or right after it ("a 10 K rise"), or it stands right after
  // a verb that heats, cools, raises, stretches or compresses, or after the
  // body the verb acts on ("warm 2 kg of water 10 K", "is stretched 0.1 m",
  // "stretches a spring 0.1 m").
  bool change = false;
  // Nothing stands between it and the words naming it but "of", an
  // article, a form of "be", "=" or ":", no word close before it says what
  // a quantity is at some time, and it says what no word right after it
  // is, so that those words name it: "a temperature change of 10 K", "dT =
  // 10 K"; never "to", "from" or "at" ("a rise to 40 °C"), "now" or
  // "reaching" ("heated now 50 K"), nor "the 20 °C water".
  bool named = false;
  // The phrases naming it, nearest first, as the question's words: the words
  // written close before it, and each phrase that names the one after it by
  // "of", "in" or "for", past an article or a value ("the temperature change
  // of a 2 m steel rod is 50 K").
  std::vector<std::span<const std::string>> naming;
  // The word "=" or ":" assigns it to, as written: "dT" of "dT = 10 K".
  std::string_view assigned;
  // The words right after it that it says how much of, where an article
  // stands before it: "temperature rise" of "a 50 K temperature rise".
  std::span<const std::string> measures;
  // The verb that heats, cools, raises, stretches or compresses what the
  // value is a change of, where one acts on it: "raise" of "raise the
  // temperature of 2 kg of water 10 K", "lifted" of "is lifted 10 m"; none
  // otherwise.
  std::optional<size_t> verb = {};
  // The value stands right after "to" right after that verb or its
  // particle, where the verb leaves what it changes: "is lifted to 3 m",
  // "heated to 350 K". It is no change, whatever else the words say.
  bool reached = false;
};

// Per stated value the phrases are read around (each its number and its
// unit), its role; `beside` is what the ledger found beside those values.
std::vector<ValueRole> read_value_roles(const StoryPhrases& phrases, const LedgerBeside& beside);

// The doubt on the first value a relation reading places into a quantity
// against what its words say of its role: into a quantity whose kind is a
// difference where they neither say that it is a change nor name it by
// that quantity's own label, description or symbol (before it, or after
// it: "a 50 K temperature rise"); or, where they say a change, into a
// quantity of a kind that is no difference while a label of the pack names
// a difference of its dimension as that quantity's change ("1 mol of gas
// heated by 10 K" read as at 10 K, beside a "temperature change"; never a
// box "lifted by 3 m" beside a spring's extension).
// `filled` is per stated value the name of the quantity the reading fills
// with it, or null.
// A value placed into a quantity that is no difference reads the verb
// that raises what it is of, where the value is the change the verb makes
// ("is lifted 10 m", "rises 10 m"), the height it brings the body to ("is
// lifted to 3 m"), or is named by the quantity ("is lifted to a height of
// 10 m"), whatever the relation's examples tell.
// Each value it reads marks the verb phrase that acts on it, and the one it
// doubts is doubted with it (`marks`, by the phrases of `doc`).
std::optional<Doubt> value_role_doubt(const QuestionDocument& doc, std::span<const ValueRole> roles,
                                      std::span<const std::string* const> filled, const Relation& relation,
                                      const Pack& pack, std::span<const LabelEntry> labels, ReadMarks& marks);

// The story rule of the role each stated value plays (story_rules.h).
void value_roles_read(const StoryInput& input, StoryFacts& facts);
void value_roles_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts);

}  // namespace qo
