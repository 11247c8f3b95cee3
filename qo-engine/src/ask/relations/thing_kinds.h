// The kind of thing the words before a thing's noun say (thing_kinds.cpp):
// "a conical pendulum", "a heavy spring", "heating fuel". Where a relation's
// own texts write the noun (its name, its quantities' descriptions, its
// assumptions, its defaults: "pendulum", "spring", "fuel"), the relation
// holds for the thing they write, and a word before the noun may say it is
// another: a conical pendulum has another period than a simple one, a heavy
// spring's mass is no longer neglected. Such a word is read where the texts
// write it too ("a simple pendulum"), where it closes a value's phrase ("a
// 2 m long pendulum"), or where the noun is written only by a default the
// question states the value of ("sea water of density 1025 kg/m^3" of a
// default that the fluid is fresh water): else the reading is refused. A
// thing whose noun the texts do not write keeps its reading ("a 3 kg red
// ball"). Found once per question; each relation reading asks only whether
// its texts write the words.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/term_tables.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/story_rule.h"
#include "ask/relations/story_things.h"

namespace qo {

// A word before a thing's noun that may say what kind of thing it is.
struct KindWord {
  size_t token = 0;
  std::string normal;
};

// A thing's noun with the words before it that may say what kind of thing
// it is: past its leads, counts and values, the words of its phrase before
// its last ("conical" of "a 2 m conical pendulum"), but one that closes a
// value's phrase ("long" of "a 2 m long pendulum").
struct ThingKind {
  size_t head = 0;     // the token of its noun
  std::string noun;    // as written, lower case: "pendulum"
  std::string normal;  // normalised
  std::vector<KindWord> words;
};

// Of the things the story names, and of the things' phrases a particle
// opens ("hangs on a heavy spring"), each with a word before its noun,
// each noun once; a noun a label names alone is a quantity's, never a
// thing's ("a 3 kg cart's speed").
std::vector<ThingKind> read_thing_kinds(const QuestionDocument& doc, std::span<const StoryThing> things,
                                        std::span<const LabelEntry> labels);

// The story rule of the kind of thing the words before its noun say
// (story_rules.h).
void thing_kinds_read(const StoryInput& input, StoryFacts& facts);
void thing_kinds_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts);

}  // namespace qo
