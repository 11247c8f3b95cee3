// The verbs a story tells before a thing's noun (thing_verbs.cpp): "a
// braking car", "a skidding car", "an accelerating train". A verb's form in
// "-ing" among the words of a thing's phrase, before its head, says what the
// thing does as the verb after the noun would ("the car brakes"), and a
// relation that answers as if the thing did nothing answers another story:
// "A braking car drives at 20 m/s for 30 s" is no constant speed. Such a
// verb is read where the lexicon holds it as a story's or a physical
// story's verb ("a running man", "a flowing river"), or where the answering
// relation's own examples write it in any form; any other leaves the
// reading in doubt. The phrase's other words are read as they are
// elsewhere, a word no table knows among them ("a red car", "a blorfy
// car"): the reader holds no list of words that tell no story. Found once
// per question; each relation reading asks only whether its examples write
// the verbs left.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"
#include "ask/relations/story_things.h"
#include "ask/relations/story_rule.h"

namespace qo {

// A verb's form in "-ing" before a thing's head that the lexicon reads as
// no story's verb.
struct ThingVerb {
  size_t token = 0;
  std::string word;                // as written, lower case: "braking"
  std::vector<std::string> forms;  // the word and the forms its inflection may be of: "brake"
};

// Of the things the story names (around the values the phrases are read
// around), each such verb once, in question order.
std::vector<ThingVerb> read_thing_verbs(const StoryPhrases& phrases, std::span<const StoryThing> things);

// The first verb the relation's examples write in no form, which its
// reading doubts; null for none.
const ThingVerb* unread_thing_verb(std::span<const ThingVerb> verbs, const RelationRecord& relation);

// The story rule of the verbs told before a thing's noun (story_rules.h).
void thing_verbs_read(const StoryInput& input, StoryFacts& facts);
void thing_verbs_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts);

}  // namespace qo
