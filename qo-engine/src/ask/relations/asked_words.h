// What a relation reading reads of the words that ask (asked_words.cpp): a
// relation gives the one quantity its label names, so a word asked that
// neither that label, a possessive naming the story's thing nor the
// quantity's own words account for ("the rotational kinetic energy") asks
// for something else, and so does a second noun asked ("its kinetic energy
// and its momentum") that the story does not state. A preposition that
// says what the quantity is asked of, the story's thing ("the force on
// it", "What voltage is the bulb on?"), is read with the asked words. The
// unit the answer is asked in ("in kJ") is one of the quantity's, or the
// reading is refused.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/question/asked_unit.h"
#include "ask/relations/story_rule.h"

namespace qo {

// A noun asked besides the asked clause's ("..., and also its momentum"),
// normalised, with its place among the question's words.
struct FurtherAsked {
  std::string noun;
  size_t word = 0;
};

// The story rules of the words asked that no label names, of a second
// quantity asked and of the unit asked (story_rules.h).
void asked_words_read(const StoryInput& input, StoryFacts& facts);
void asked_words_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts);
void second_asked_read(const StoryInput& input, StoryFacts& facts);
void second_asked_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts);
void asked_unit_read(const StoryInput& input, StoryFacts& facts);
void asked_unit_check(const QuestionAnalysis& analysis, const RelationPlacement& placement, std::vector<Doubt>& doubts);

// Whether the unit asked measures the relation's quantity `target`: a unit
// of its kind's dimension.
bool asked_unit_measures(const AskedUnit& asked, const Pack& pack, const RelationSymbol& target);

}  // namespace qo
