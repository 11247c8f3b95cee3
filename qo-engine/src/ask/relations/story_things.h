// The things a question's story names (story_things.cpp): the bodies whose
// quantities a relation reads. A thing is named by a value's phrase, "a 3 kg
// rock", "two 70 kg astronauts", "a rock of 3 kg", "2 kg of salt water", by
// a possessive (possessive_things.h), by the noun that opens a sentence, "A
// rock is dropped ...", "Oil is heated ...", by what a verb acts on or a
// quantity is of, "makes a cart move", "the kinetic energy of the cart", and
// by a noun joined to a thing, "water and oil", "water with salt". Read once
// per question; the relation readings look them up.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/index/index.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"
#include "ask/tokens/tokens.h"
#include "ask/relations/story_rule.h"

namespace qo {

struct StoryThing {
  size_t begin = 0;                // the token of its first word
  size_t noun = 0;                 // the token of its noun
  std::vector<std::string> words;  // its words as a thing's (thing_words.h), one a token from `begin`
  // Whether the story makes its noun known, a word no table need hold: the
  // noun of a value's phrase, or the noun after the article that opens a
  // sentence stating a value. A sentence's other opening noun only says
  // what the story is of.
  bool known = false;
  // A pronoun after a value's "of" ("2 kg of it"): the thing is one the
  // question names elsewhere, if it names one at all.
  bool refers = false;
  // Of the thing a value names by the word after it, the words after that
  // noun up to the first function or stop word, mark, value or word the
  // lexicon holds as no noun: "bottle" of "a 2 kg water bottle", whose noun
  // is "water" all the same; never "warms" of "a 2 m steel rod warms".
  std::vector<std::string> after = {};
  // The verbs' forms right before its noun that modify it, which the story
  // makes known with the noun: 1 of "a cooling fan draws 0.5 A".
  size_t modifiers = 0;
  // The words right before its first that lead its phrase past an article:
  // "some" of "2 kg of some oil", "another" of "of another object".
  size_t leads = 0;
  // Its leads name another thing than the one told before: "another
  // object", "the other cart".
  bool other = false;
  // A word that names the role of a default names it ("a planet of mass
  // 6e24 kg" where a label names the central body a planet): the place the
  // default is for, no second thing of the story.
  bool place = false;

  // Its noun's word, lower case.
  const std::string& noun_word() const { return words[noun - begin]; }
};

// The things named around the values the phrases are read around (each
// its number and its unit), at the opening of each clause, by a verb or a
// quantity at the places the story's clauses hold (thing_places.h), and
// joined to those, read by the classes the lexicon gives each word as
// written; a thing's words are its phrase's (thing_phrase), found in that
// order, which decides the two a story of two names.
// A thing a value's clause names ("a car moving at 20 m/s", "1.2 V across
// the cell") is one too, where the value's own phrase names none.
// `quantities` are the words that name a quantity, never a thing, but the
// `owners` of the model's quantities, where one heads a value's clause ("a
// sound travels at 1500 m/s"); `subjects` are the story's subjects ("Tom
// invests"), who are no thing.
std::vector<StoryThing> read_story_things(const StoryPhrases& phrases, const WordSet& quantities, const WordSet& owners,
                                          std::span<const size_t> subjects);

// A thing named again by the noun of one the story makes known is known
// too: "the bricks" of "20 kg of bricks ... the bricks", "the zorp's" of "a
// 3 kg zorp".
void know_things_named_again(std::vector<StoryThing>& things);

// Whether every thing is `body` ("liquid", "water"; never empty), whose
// noun is its last word: each word of the thing is one of the body's, and
// the body's noun one of them; and the words after a value's thing's noun
// are the body's or words of the relation's own texts (`relation`): "a 2
// kg water sample" is no water to a relation that writes no sample. A
// default for a body is for no other. No thing, no other body; a thing
// named elsewhere and nowhere is none the default is for.
bool things_are_body(std::span<const StoryThing> things, std::span<const std::string> body,
                     const RelationRecord& relation);

// Two things the story names by different nouns, if it names two: "a cart"
// and "a 3 kg load". A relation reads the quantities of one body, and does
// not know whose value is whose. A place a default is for is none.
std::optional<std::pair<std::string, std::string>> two_things(std::span<const StoryThing> things);

// The story rule of the things a story names, by a possessive too, and two it names apart (story_rules.h).
void story_things_read(const StoryInput& input, StoryFacts& facts);
void story_things_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts);

}  // namespace qo
