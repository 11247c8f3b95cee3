// The things a question's story names (story_things.cpp): the bodies whose
// quantities a relation reads. A thing is named by a value's phrase, "a 3 kg
// rock", "a rock of 3 kg", "2 kg of salt water", or by the noun that opens a
// sentence, "A rock is dropped ...", "Oil is heated ...". Read once per
// question; the relation readings look them up.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

struct StoryThing {
  size_t begin = 0;                // the token of its first word
  size_t noun = 0;                 // the token of its noun
  std::vector<std::string> words;  // its words, lower case, one a token from `begin`
  // Whether the story makes its noun known, a word no table need hold: the
  // noun of a value's phrase, or the noun after the article that opens a
  // sentence stating a value. A sentence's other opening noun only says
  // what the story is of.
  bool known = false;
};

// The tokens [begin, end) of a value the question states: its number and
// its unit.
struct ValueSpan {
  size_t begin = 0;
  size_t end = 0;
  bool of_time = false;  // its unit measures a time alone: "4 s", "2 h"
  bool asked = false;    // it stands in the asked clause: "its speed after 4 s?"
};

// Per token, the classes the lexicon gives its word as written, apostrophes
// aside; none for a token that is no word. Read once, for the things and
// the ledger.
std::vector<WordClasses> own_word_classes(std::span<const Token> tokens);

// The things named around the values and at the opening of each sentence;
// `classes` are the tokens' own, `quantities` the words that name a
// quantity, never a thing.
std::vector<StoryThing> read_story_things(std::span<const Token> tokens, std::span<const WordClasses> classes,
                                          std::span<const ValueSpan> values, const WordSet& quantities);

// Whether every word of every thing is one of `body`'s: a default for a body
// ("liquid", "water") is for no other. No thing, no other body.
bool things_are_body(std::span<const StoryThing> things, std::span<const std::string> body);

}  // namespace qo
