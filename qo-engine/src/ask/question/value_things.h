// The thing each stated value is said of (value_things.cpp): the thing
// whose phrase holds the value, read over the story's phrases
// (story_phrases.h, thing_places.h) the first time a rule asks, and kept
// with them. The document reads no pack: a phrase that names a quantity
// ("a mass of 1200 kg") is kept as one place among the others, and the
// relation route, which knows the quantities a model names, takes the
// first place that names a thing. Where a value stands in no thing's
// phrase ("at 100 kPa and 300 K", "a current of 2 A is switched on for 30
// s") it has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/value_span.h"

namespace qo {

class StoryPhrases;

// How a value's phrase names its thing.
enum class ValueThingShape : uint8_t {
  NounAfter,  // "a 1200 kg satellite": the noun right after the value
  OfAfter,    // "2 kg of water": the words after its "of"
  OfBefore,   // "a rock of 3 kg": the words between an article and its "of"
  Across,     // "1.2 V across the cell"
  With,       // "a cell with an emf of 6 V", "a satellite with m = 1200 kg"
  // The subject of the verb before the value, past the value's quantity and
  // a preposition: "a car moving at 20 m/s", "the satellite has a mass of
  // 1200 kg", "a sound travels at 1500 m/s", "the cell's emf is 1.2 V". A
  // value the verb or the preposition follows names its own places instead
  // ("a block of 2 kg has a volume of 0.001 m^3", "travels for 3 s at 330
  // m/s"), each in its own shape.
  Subject,
};

// One place a value's thing may be named: the thing's words [first, end).
struct ValueThing {
  size_t value = 0;  // the value's place among the phrases' values
  size_t first = 0;
  size_t end = 0;
  ValueThingShape shape = ValueThingShape::NounAfter;
};

// The places where each value's thing may be named, by value in order,
// and for each value in the order of the shapes above.
std::vector<ValueThing> read_value_things(const StoryPhrases& phrases);

// Whether the words read around the value (value_context_span) write
// `text` as it is written, its case kept: a symbol's "M" is no "m".
bool value_context_writes(const QuestionTokens& question, const ValueSpan& value, std::string_view text);

// The places of the value at `value` among `things` (read_value_things).
std::span<const ValueThing> things_of_value(std::span<const ValueThing> things, size_t value);

// The three places a value's own phrase names its thing, which the story's
// things are read from too: the noun right after a value an article, a
// count or a possessive leads ("a 3 kg rock", "two 70 kg astronauts", "the
// planet's 1200 kg probe"), the "of" right after
// a value ("2 kg of water"), and the words between an article and the "of"
// right before one ("a heavy rock of 3 kg").
std::optional<size_t> noun_after_value(const StoryPhrases& phrases, const ValueSpan& value);
std::optional<size_t> of_after_value(const StoryPhrases& phrases, const ValueSpan& value);
std::optional<std::pair<size_t, size_t>> words_before_of(const StoryPhrases& phrases, const ValueSpan& value);

}  // namespace qo
