// Where a rule's phrases stand among the question's words; see
// word_phrases.h.
#include "ask/question/word_phrases.h"

#include <algorithm>

namespace qo {

size_t token_of_word(const QuestionTokens& question, size_t word) {
  const auto next = std::upper_bound(question.words_from.begin(), question.words_from.end(), word);
  return static_cast<size_t>(next - question.words_from.begin()) - 1;
}

std::string words_written(const QuestionTokens& question, size_t first, size_t last) {
  std::string text;
  for (size_t i = token_of_word(question, first); i <= token_of_word(question, last); ++i)
    text += (text.empty() ? "" : " ") + question.tokens[i].text;
  return text;
}

}  // namespace qo
