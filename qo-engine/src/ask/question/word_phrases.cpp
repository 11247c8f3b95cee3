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

std::string words_written(const QuestionTokens& question, size_t first, size_t last) {
  std::string text;
  for (size_t i = question.token_of_word(first); i <= question.token_of_word(last); ++i)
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

// A phrase of one word has no other words to stand in their places: a
// word one letter off one alone is as likely any other word.
std::optional<size_t> phrase_near_at(std::span<const std::string> words, const std::vector<std::string>& phrase,
                                     size_t k) {
  if (phrase.size() < 2) return std::nullopt;
  for (size_t p = 0; p < phrase.size() && p <= k; ++p) {
    const size_t start = k - p;
    if (start + phrase.size() > words.size() || !one_letter_apart(words[k], phrase[p])) continue;
    bool others = true;
    for (size_t o = 0; o < phrase.size() && others; ++o) others = o == p || words[start + o] == phrase[o];
    if (others) return p;
  }
  return std::nullopt;
}

}  // namespace qo
