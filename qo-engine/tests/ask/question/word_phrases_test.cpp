// Where a rule's phrases stand among the question's words: the phrases a
// question writes one after another, each the one the rule finds at its
// place and none inside another, with the tokens that hold them, a dashed
// word's parts being words of one token; and whether a run of words stands
// inside a phrase as the question writes it.
#include "ask/question/word_phrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"
#include "qo/base/text.h"

namespace qo {
namespace {

struct Phrase {
  std::vector<std::string> words;
};

// The phrases of `phrases` written in the question, the longest at each
// place, each as "words [first token, last token]".
std::string written(const std::string& question, const std::vector<Phrase>& phrases) {
  const QuestionTokens q = read_question_tokens(ask_tokenize(question));
  const auto longest_at = [&](size_t k) {
    const Phrase* longest = nullptr;
    for (const Phrase& phrase : phrases) {
      const std::vector<std::string>& words = phrase.words;
      const bool fits = k + words.size() <= q.words.size() &&
                        std::equal(words.begin(), words.end(), q.words.begin() + static_cast<std::ptrdiff_t>(k));
      if (fits && (longest == nullptr || words.size() > longest->words.size())) longest = &phrase;
    }
    return longest;
  };
  std::string text;
  read_phrases_written(q, longest_at, [&](const Phrase& phrase, const PhrasePlace& at) {
    text += (text.empty() ? "" : "; ") + join_texts(phrase.words, " ") + " [" + q.tokens[at.first].text + ", " +
            q.tokens[at.last].text + "]";
  });
  return text;
}

TEST(WordPhrases, EachPhraseIsFoundPastTheOneBeforeIt) {
  const std::vector<Phrase> phrases = {
      {{"speed"}}, {{"initial", "speed"}}, {{"speed", "change"}}, {{"half", "life"}}, {{"life"}}, {{"mass"}}};
  struct Case {
    const char* question;
    const char* written;
  };
  const Case cases[] = {
      {"Its initial speed is 3 m/s.", "initial speed [initial, speed]"},
      {"A speed change of 3 m/s.", "speed change [speed, change]"},
      {"The initial speed change is 3 m/s.", "initial speed [initial, speed]"},
      {"Its half-life and its life.", "half life [half-life, half-life]; life [life, life]"},
      {"A half-life mass of 2 kg.", "half life [half-life, half-life]; mass [mass, mass]"},
      {"The half of a life.", "life [life, life]"},
      {"The 3 kg cart.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.question, phrases), c.written) << c.question;
}

// Every word of a run stands inside the phrase where the words write it,
// each in an occurrence of its own.
TEST(WordPhrases, ARunOfWordsStandsInsideAPhrase) {
  const std::vector<std::string> words = {"with", "no", "air", "resistance", "and", "air", "flow"};
  const std::vector<std::string> phrase = {"air", "resistance"};
  EXPECT_TRUE(inside_phrase(phrase, words, 2, 4));
  EXPECT_TRUE(inside_phrase(phrase, words, 3, 4));
  EXPECT_FALSE(inside_phrase(phrase, words, 1, 4));
  EXPECT_FALSE(inside_phrase(phrase, words, 5, 6));
  EXPECT_TRUE(inside_phrase(phrase, words, 4, 4));
}

}  // namespace
}  // namespace qo
