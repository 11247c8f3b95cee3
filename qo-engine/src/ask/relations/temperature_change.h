// A story that heats or cools its body (temperature_change.cpp): "2 mol of
// gas is warmed in 0.05 m^3", "the gas cools", "heat up". A relation whose
// temperature has a default assumes the body stands at it (room
// temperature); where the story changes that temperature and no phrase of
// the model cancels the default, the reading that takes it would answer
// for a body that was never heated, and is left in doubt. So is a reading
// that takes a temperature the story states before the change for the
// body's temperature: "2 mol of gas at 300 K is warmed" says where the
// warming starts, not where it leaves the gas. Found once per question;
// each relation reading asks only whether it takes such a default or such
// a value.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/story_rule.h"
#include "qo/pack/pack.h"

namespace qo {

// What a story that heats or cools its body says of its temperatures.
struct TemperatureChange {
  // The first word of the question that heats or cools, as written:
  // "warmed"; none where the story changes no temperature.
  std::optional<std::string> word;
  // Per stated value, as written, where it may be the body's temperature
  // before the change: all but a value after that word that a word right
  // before it says the change ends at or the body then stands at ("heated
  // to 400 K", "cooled to 250 K", "is now 400 K"), which are left empty.
  // Empty where no word changes one.
  std::vector<std::string> before;
  // Every word that heats or cools as a verb or a verb's form: the rule
  // reads each with its verb phrase ("warms up") for each reading whose
  // temperature they leave as the reading takes it, as for any reading that
  // takes none; and a verb's form that modifies a thing's noun ("heating
  // oil", "2 kg of cooled water") only for a reading that places a
  // temperature or a change of one.
  std::vector<size_t> words = {};
};

// The change a question's story makes to its body's temperature, of the
// values the phrases are read around (each its number and its unit).
TemperatureChange read_temperature_change(const StoryPhrases& phrases);

// The doubt on the first of `defaulted`, the givens a reading takes at
// their default, that is a temperature the body stands at, where the story
// heats or cools. A change of temperature ("by 10 K") is no state of the
// body: a kind that is a difference does not count.
std::optional<Doubt> temperature_default_doubt(const TemperatureChange& change, const Pack& pack,
                                               std::span<const RelationSymbol* const> defaulted);

// The doubt on the first stated value a reading places into a temperature
// the body stands at that may be its temperature before the change.
// `filled` is per stated value the name of the quantity the reading fills
// with it, or null.
std::optional<Doubt> temperature_before_doubt(const TemperatureChange& change, const Pack& pack,
                                              const Relation& relation, std::span<const std::string* const> filled);

// The story rule of a story that heats or cools its body (story_rules.h).
void temperature_change_read(const StoryInput& input, StoryFacts& facts);
void temperature_change_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                              std::vector<Doubt>& doubts);

}  // namespace qo
