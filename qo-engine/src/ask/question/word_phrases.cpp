// Where a rule's phrases stand among the question's words; see
// word_phrases.h.
#include "ask/question/word_phrases.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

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

bool one_letter_apart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1 || a == b) return false;
  size_t k = 0;
  while (k < b.size() && a[k] == b[k]) ++k;
  // Past the first difference the rest is the same, one letter of the
  // longer skipped, or one of each where they are as long.
  const size_t skip = a.size() == b.size() ? 1 : 0;
  return a.substr(k + 1) == b.substr(k + skip);
}

std::vector<NearPlace> phrase_near_places(std::span<const std::string> words, const std::vector<std::string>& phrase) {
  std::vector<NearPlace> places;
  if (phrase.empty() || phrase.size() > words.size()) return places;
  for (size_t start = 0; start + phrase.size() <= words.size(); ++start) {
    std::optional<size_t> off;
    bool near = true;
    for (size_t p = 0; p < phrase.size() && near; ++p) {
      if (words[start + p] == phrase[p]) continue;
      near = !off && one_letter_apart(words[start + p], phrase[p]);
      off = p;
    }
    if (near && off) places.push_back({start + *off, *off});
  }
  return places;
}

}  // namespace qo
