// Where a rule's phrases stand among the question's words (word_phrases.cpp):
// whether a word, or a run of them, stands inside a phrase as the words
// write it, the phrases a question writes one after another, the tokens
// that hold them, and the words between two places as written. The words
// are the question's (`QuestionTokens::words`, split at dashes), one place
// per word, or a pack's text read as a question is. Which phrases a rule
// looks for, and what it makes of one, is the rule's.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question/question_tokens.h"

namespace qo {

// Whether the word at `at` is inside a run of `words` that is the phrase.
bool phrase_covers(const std::vector<std::string>& phrase, std::span<const std::string> words, size_t at);
// Whether every word of [begin, end) is inside such a run.
bool inside_phrase(const std::vector<std::string>& phrase, std::span<const std::string> words, size_t begin,
                   size_t end);

// Where a phrase the question writes stands: its words [begin, end) and
// the tokens [first, last] that hold them.
struct PhrasePlace {
  size_t begin = 0;
  size_t end = 0;
  size_t first = 0;
  size_t last = 0;
};

// Reads the question's words from the first, a phrase at a time: where
// `phrase_at(k)` gives a phrase whose `words` begin at the word `k` (null
// for none), `found(phrase, place)` is told where it stands, and the next
// is looked for past its words.
template <typename PhraseAt, typename Found>
void read_phrases_written(const QuestionTokens& question, PhraseAt phrase_at, Found found) {
  size_t first = 0;  // the token of the word at k
  for (size_t k = 0; k < question.words.size();) {
    while (question.words_from[first + 1] <= k) ++first;
    const auto* phrase = phrase_at(k);
    if (phrase == nullptr) {
      ++k;
      continue;
    }
    const size_t end = k + phrase->words.size();
    size_t last = first;
    while (question.words_from[last + 1] < end) ++last;
    found(*phrase, PhrasePlace{k, end, first, last});
    k = end;
  }
}

// Whether two words differ by one letter: one in place of another, one
// more or one less ("noon" and "moon", "mon" and "moon").
bool one_letter_apart(std::string_view a, std::string_view b);

// Where the words write the phrase but for the word at `k`, one letter off
// the phrase's word there ("on the noon" of "on the moon"): that word's
// place in the phrase; none where they do not.
std::optional<size_t> phrase_near_at(std::span<const std::string> words, const std::vector<std::string>& phrase,
                                     size_t k);

// The tokens that hold the words [first, last], as written, one space
// between each two: "mass changes" of "whose mass changes".
std::string words_written(const QuestionTokens& question, size_t first, size_t last);

}  // namespace qo
