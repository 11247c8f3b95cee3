// The words of change a relation reads by its own texts (change_words.cpp):
// "falls" of a free fall, "is lifted" of a potential energy, "warms" and
// "is heated" of a heating. A story that tells how a quantity changes
// ("its speed rises", "the box is lowered") tells
// another story than a relation whose examples tell no verb of that sense
// and direction: it answers as if the words were not written. Each such
// word the question writes (words_to_read.h) is read by the reading whose
// relation's examples tell a verb of its sense and direction ("rises" of
// "is lifted", "heats" of "warms"), or write the word in a form of it, or
// whose situation's phrase tells one ("descends" of a free fall that
// "dropped" sets); any other rule that reads it marks it where it applies
// it. The rule
// raises no doubt of its own: a word no rule reads is the last question
// step's to doubt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/question/verb_phrases.h"
#include "ask/relations/story_rule.h"

namespace qo {

// A word of change the question writes as a verb or a verb's form, with
// what it tells and its forms: normalised, and without its inflections.
struct ChangeWord {
  size_t token = 0;
  VerbSense told;  // with the particle written right after it: "warms up"
  std::vector<std::string> forms;
};

// The story rule of the words of change a relation's texts tell
// (story_rules.h).
void change_words_read(const StoryInput& input, StoryFacts& facts);
void change_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts);

}  // namespace qo
