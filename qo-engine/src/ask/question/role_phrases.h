// The value roles' phrases as a chain before a value, and the words that
// link it to them (role_phrases.cpp), read over the story's phrases
// (role_phrase_begin, role_phrase_joined in story_phrases.h) once per
// stated value. Each boundary is written here once; what the phrases say
// of the value's role is for the rule of the value roles
// (relations/value_roles.h) to judge.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"

namespace qo {

// The phrases before a value, as the question's words, from its nearest
// word on: those naming it, nearest first, each joined to the next by "of",
// "in" or "for" past an article or a value ("the temperature change of a 2
// m steel rod is 50 K"), at most a few, as a body and what a verb acting on
// it is said of need no more; and the first joined to the one before by no
// such word, which acts on the body they name ("warm" of "warm 2 kg of
// water 10 K", "raise" of "raise the temperature of 2 kg of water 10 K"),
// empty where none is.
struct RolePhrasesBefore {
  std::vector<std::span<const std::string>> naming;
  std::span<const std::string> acting;
};
RolePhrasesBefore role_phrases_before(const StoryPhrases& phrases, size_t nearest);

// Where the phrases naming a value begin, past the articles before them:
// "a" of "is lifted to a height of 10 m"; none where none is written.
std::optional<size_t> naming_begin(const QuestionTokens& q, const RolePhrasesBefore& phrases);

// The last word of a phrase before the direction words that end it ("warm"
// of "warm up"), null where none is.
const std::string* last_word_before_directions(std::span<const std::string> phrase);

// Whether every token of [begin, end) leaves the words before it naming
// the value after it: "of", an article, a form of "be", "=" or ":".
bool only_name_links(const QuestionTokens& q, size_t begin, size_t end);

}  // namespace qo
