// Each word token's word as a thing's; see thing_words.h.
#include "ask/question/thing_words.h"

namespace qo {

// The word without its apostrophes is the word as the tokens read it, and
// a possessive's "'s" leaves it with an "s" to take off.
ThingWords::ThingWords(const QuestionTokens& question) {
  words_.reserve(question.tokens.size());
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    std::string_view word = question.token_words[i].written;
    if (!word.empty() && question.tokens[i].lower.ends_with("'s")) word.remove_suffix(1);
    words_.push_back(word);
  }
}

}  // namespace qo
