// Where a rule's phrases stand among the question's words; see
// word_phrases.h.
#include "ask/question/word_phrases.h"

#include <algorithm>

namespace qo {

bool phrase_covers(const std::vector<std::string>& phrase, std::span<const std::string> words, size_t at) {
  for (size_t k = 0; k < phrase.size(); ++k) {
    if (phrase[k] != words[at] || k > at || at - k + phrase.size() > words.size()) continue;
    if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(at - k))) return true;
  }
  return false;
}

bool inside_phrase(const std::vector<std::string>& phrase, std::span<const std::string> words, size_t begin,
                   size_t end) {
  for (size_t k = begin; k < end; ++k) {
    if (!phrase_covers(phrase, words, k)) return false;
  }
  return true;
}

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
