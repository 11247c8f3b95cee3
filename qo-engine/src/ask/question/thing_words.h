// Each word token's word as the story's things are named by it
// (thing_words.cpp), part of the story's phrases (story_phrases.h) and read
// for every token the first time a rule asks: a thing's words are copied
// from here, and a rule comparing a word with a thing's reads it here, so
// that no token's word is made a thing's again per thing or per word
// compared. Each is a view of the word as the question's tokens read it,
// apostrophes removed (TokenWord::written), and lives no longer.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"

namespace qo {

class ThingWords {
 public:
  explicit ThingWords(const QuestionTokens& question);

  // The word of the token at `i` as a thing's, lower case, with a
  // possessive's "'s" and every apostrophe off ("resistor" of "the
  // resistor's", never "resistors"); empty for a token that is no word.
  std::string_view at(size_t i) const { return words_[i]; }
  // Those of the tokens [begin, end).
  std::span<const std::string_view> of(size_t begin, size_t end) const {
    return std::span<const std::string_view>(words_).subspan(begin, end - begin);
  }

 private:
  std::vector<std::string_view> words_;
};

}  // namespace qo
