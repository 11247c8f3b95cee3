// Where a rule's phrases stand among the question's words (word_phrases.cpp):
// the tokens that hold them, and the words between two places as written.
// The words are the question's (`QuestionTokens::words`, split at dashes),
// one place per word.
#pragma once

#include <cstddef>
#include <string>

#include "ask/question/question_tokens.h"

namespace qo {

// The token that holds the question's word at `word`.
size_t token_of_word(const QuestionTokens& question, size_t word);

// The tokens that hold the words [first, last], as written, one space
// between each two: "mass changes" of "whose mass changes".
std::string words_written(const QuestionTokens& question, size_t first, size_t last);

}  // namespace qo
