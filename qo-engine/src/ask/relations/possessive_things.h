// The things a story names by a possessive (possessive_things.cpp): "a
// ball's mass" names a ball as "the mass of a ball" does, "the cart's
// speed" a cart, and a possessive pronoun before a thing's noun names that
// thing, "the kinetic energy of its cart". So "A ball's mass is 2 kg. A
// cart's speed is 3 m/s." is a story of two things, whose values no
// relation reads as one's. Read once per question, beside the other things
// the story names (story_things.h).
#pragma once

#include <vector>

#include "ask/index/index.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/story_things.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"

namespace qo {

// Adds to `things` each thing a possessive names that no thing found holds
// already, known where a thing the story makes known has its noun. None is
// named by a possessive before a role with a default of its own, which is
// no thing's ("the moon's gravity"), by one the model's texts write ("Ohm's
// law", "the Earth's surface"), by one of a word the model writes only in
// its condition phrases, which says where the story is ("the moon's
// surface" of "on the moon"), or by a possessive pronoun before a
// quantity, which is the one thing's ("its kinetic energy").
void add_possessive_things(const StoryPhrases& phrases, const Pack& pack, const AskIndex& index,
                           std::vector<StoryThing>& things);

// The normal forms of the possessives that name a thing ("cart" of "the
// cart's momentum"): what the asked quantity is of, no word of it.
WordSet possessive_thing_words(const QuestionTokens& question, std::span<const StoryThing> things);

}  // namespace qo
