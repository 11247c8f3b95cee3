// The number of the story's things (thing_counts.cpp): a relation reads
// the quantities of one thing, so a question that counts the thing, names
// it in the plural beside the one it tells of, or asks of "them" where its
// values are of one, asks of several, which no relation reads. Read once per
// question, from the document's phrases, the things its story names and what
// is asked.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "ask/doubts/doubts.h"
#include "ask/question/question_document.h"
#include "ask/relations/story_things.h"
#include "ask/tokens/tokens.h"
#include "ask/relations/story_rule.h"

namespace qo {

// The doubt on the first word that makes the thing several, in the order
// of the rules: a count of it ("two 70 kg astronauts", "both balls", "a
// team of four", "of the two", "five of them"), a noun that is the plural of
// a thing's ("the balls" of "a 2 kg ball") or the noun right after a value
// in the plural of a word the lexicon or the model's texts (`pack_words`)
// know ("the 70 kg astronauts"), and a plural pronoun asked
// ("their kinetic energy") where the values are stated for one. A count
// that picks one out ("each of the two", "one of them") counts one, and
// where the thing asked is one ("the weight of each") a count or a plural
// outside what is asked is the story's, whose values are each one's. A
// value with a unit is no count ("3 mol of gas", "two minutes"), and the
// noun a value is an amount of is one body however many its word says ("70
// kg of bricks", "a 2 kg bag of apples"). `quantities` are the words that
// name a quantity ("their kinetic energy"); what is asked is the document's
// asked clause, and the values are those the document's story reads.
struct CountDoubt {
  Doubt doubt;
  size_t token;  // the word it names
};
std::optional<CountDoubt> thing_count_doubt(const QuestionDocument& doc, std::span<const StoryThing> things,
                                            const WordSet& quantities, const WordSet& pack_words);

// The story rule of the number of the story's things (story_rules.h).
void thing_counts_read(const StoryInput& input, StoryFacts& facts);
void thing_counts_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                        std::vector<Doubt>& doubts);

}  // namespace qo
