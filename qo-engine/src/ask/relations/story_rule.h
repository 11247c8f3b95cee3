// The shape of a story rule of the relation route (the table of them is
// story_rules.h): a read over the question's document, once per question,
// that keeps what it finds among the story's facts, and a check per
// relation reading that weighs those facts against where the reading
// placed the values, and adds its doubts. What a read takes and what a
// check weighs against are here; the rules themselves live in their own
// files beside this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/question/question_document.h"
#include "qo/pack/pack.h"

namespace qo {

struct QuestionAnalysis;
struct StoryFacts;

// What a read takes: the question's document, the pack with its index, the
// story's subjects ("Tom invests"), who are no thing of the story, and the
// question's analysis as it stands before the rules read (its stated
// values, situations and asked label).
struct StoryInput {
  const QuestionDocument& doc;
  const Pack& pack;
  const AskIndex& index;
  const QuestionAnalysis& analysis;
  std::span<const size_t> story_subjects;
};

// Where one relation reading placed what the question states: what a
// check weighs the story's facts against.
struct RelationPlacement {
  const Pack& pack;
  size_t position;  // of the relation among the pack's relations
  const Relation& relation;
  const RelationRecord& record;  // the index's record of it
  const RelationSymbol& target;  // the quantity asked
  // The words of the quantity asked (its description, kind and role) and
  // those of the givens the stated values fill.
  const WordSet& target_words;
  const WordSet& stated_words;
  // Per stated value, the name of the quantity the reading fills with it,
  // or null.
  std::span<const std::string* const> filled;
  std::span<const RelationSymbol* const> unfilled;   // the givens no value fills
  std::span<const RelationSymbol* const> defaulted;  // of those, the ones taken at their default
  // The phrases of the term tables the reading applies, as the question's
  // words: a situation it reads, a value implied, words an assumption sets
  // aside.
  std::span<const std::vector<std::string>* const> applied;
  // Where a check applies a word, it marks it here, the reading's record of
  // what read each word.
  ReadMarks& marks;
};

// Adds the doubt, if there is one.
inline void add_doubt(std::optional<Doubt> doubt, std::vector<Doubt>& doubts) {
  if (doubt) doubts.push_back(std::move(*doubt));
}

using StoryRead = void (*)(const StoryInput& input, StoryFacts& facts);
using StoryCheck = void (*)(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                            std::vector<Doubt>& doubts);

// The rows of the story rules' table, each named by the facts its read
// keeps.
enum class StoryRow : uint8_t {
  Things,
  ThingCounts,
  ThingVerbs,
  ThingKinds,
  AskedWords,
  SecondAsked,
  AskedUnit,
  Ledger,
  ValueRoles,
  TemperatureChange,
  Conditions,
  NamedQuantities,
  ChangeWords,
};

struct StoryRule {
  std::string_view name;
  StoryRow row;                     // the facts its read keeps
  std::span<const StoryRow> reads;  // the rows whose facts its read and its check read
  // The kinds of phrase its check applies or doubts (word_owners.h): a mark
  // it makes on a word to read of another kind is no mark.
  PhraseKinds applies;
  std::span<const DoubtId> doubts;  // every doubt its check may raise
  // Where its check runs among the rows' checks, from 0: the order in
  // which a reading's doubts are reported.
  size_t checked;
  StoryRead read;
  StoryCheck check;
};

}  // namespace qo
