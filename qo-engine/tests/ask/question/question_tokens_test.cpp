// The question's tokens read once: the facts of each token's word and the
// question's words, which every reader asks instead of reading them again.
#include "ask/question/question_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"

namespace qo {
namespace {

using Words = std::vector<std::string>;

Words texts(std::span<const std::string> words) { return Words(words.begin(), words.end()); }

Words normal_parts(const QuestionTokens& q, size_t i) {
  Words normals;
  for (const WordPart& part : q.parts(i)) normals.push_back(part.normal);
  return normals;
}

// A hyphened word is one token whose word is read whole, for what the
// capability names whole ("the half-life of 5 years"), and by its parts,
// for what each part says ("half").
TEST(QuestionTokens, AHyphenedWordIsReadWholeAndByItsParts) {
  const QuestionTokens q = read_question_tokens(ask_tokenize("3 half-lives go anti-clockwise"));
  const TokenWord& lives = q.token_words[1];
  EXPECT_EQ(lives.written, "half-lives");
  EXPECT_EQ(normal_parts(q, 1), (Words{"half", "live"}));
  EXPECT_TRUE(q.parts(1)[0].classes.has(WordClass::Operation));
  EXPECT_FALSE(lives.classes.has(WordClass::Operation));
  EXPECT_TRUE(q.parts(3)[1].classes.has(WordClass::Turning));
  EXPECT_FALSE(q.token_words[3].own.has(WordClass::Turning));
  EXPECT_EQ(texts(q.words_of(1, 2)), (Words{"half", "lives"}));
  EXPECT_EQ(texts(q.words_of(3, 4)), (Words{"anti", "clockwise"}));
  // A word with no dash is its one part; a number has none.
  EXPECT_EQ(normal_parts(q, 2), (Words{"go"}));
  EXPECT_TRUE(q.parts(0).empty());
}

// "what's" and "whats" are one word: each reads as "what is" does, with
// the classes of a function word that asks.
TEST(QuestionTokens, WhatsIsOneWordWithOrWithoutItsApostrophe) {
  for (const char* question : {"what's 15% of 80", "whats 15% of 80"}) {
    const QuestionTokens q = read_question_tokens(ask_tokenize(question));
    const TokenWord& whats = q.token_words[0];
    EXPECT_EQ(whats.written, "whats") << question;
    EXPECT_TRUE(whats.own.has(WordClass::WhatIs)) << question;
    EXPECT_TRUE(whats.classes.has(WordClass::WhatIs | WordClass::Question)) << question;
    EXPECT_TRUE(whats.function_word) << question;
    EXPECT_TRUE(whats.stop_word) << question;
    EXPECT_EQ(q.words.front(), "whats") << question;
    EXPECT_TRUE(q.word_classes.front().has(WordClass::WhatIs)) << question;
  }
}

// The classes as written are the word's own; as written or normalised they
// take its singular and its inflections too. A unit is the unit table's,
// as written.
TEST(QuestionTokens, AWordsClassesAsWrittenAndAsNormalised) {
  const QuestionTokens q = read_question_tokens(ask_tokenize("the roots after 3 hours"));
  EXPECT_TRUE(q.token_words[0].function_word);
  EXPECT_EQ(q.token_words[1].normal, "root");
  EXPECT_TRUE(q.token_words[1].own.empty());
  EXPECT_FALSE(q.token_words[1].classes.empty());
  EXPECT_TRUE(q.token_words[4].unit);
  EXPECT_FALSE(q.token_words[2].unit);
  EXPECT_TRUE(q.is_unit_word(4));
  EXPECT_FALSE(q.is_unit_word(3));
}

// A rule asking of the one word at a place reads its classes as typed, in
// lower case with its apostrophe: "it's" is not the possessive "its" there,
// as it is with the apostrophe removed; a number or a mark is no word of
// any class.
TEST(QuestionTokens, AWordsClassesAsTyped) {
  const QuestionTokens q = read_question_tokens(ask_tokenize("After 3 hours, it's left."));
  EXPECT_TRUE(q.typed_as(0, WordClass::TimeLink));
  EXPECT_FALSE(q.typed_as(4, WordClass::PossessivePronoun));
  EXPECT_TRUE(q.written_as(4, WordClass::PossessivePronoun));
  const WordClasses any = WordClasses::before(WordClass::NegatingPrefix) | WordClass::NegatingPrefix;
  for (size_t i : {1u, 3u, 6u}) EXPECT_FALSE(q.typed_as(i, any)) << i;
}

// A rule reading the question's words asks of each what it is: an article,
// a word of a class, the word that sets aside a run of words before or after
// them; each is false past the last word, where the run may end.
TEST(QuestionTokens, WhatARuleAsksOfTheQuestionsWords) {
  const QuestionTokens q = read_question_tokens(ask_tokenize("ignoring the air resistance, air resistance is"));
  EXPECT_TRUE(q.word_is_article(1));
  EXPECT_FALSE(q.word_is_article(2));
  EXPECT_TRUE(q.word_written_as(6, WordClass::ChangeLink));
  for (size_t k : {q.words.size(), q.words.size() + 1}) {
    EXPECT_FALSE(q.word_is_article(k)) << k;
    EXPECT_FALSE(q.word_written_as(k, WordClass::SetsAside)) << k;
  }
  EXPECT_EQ(q.setting_aside(2, 4), std::optional<size_t>(0));
  EXPECT_EQ(q.setting_aside(4, 6), std::nullopt);
  const QuestionTokens neglected = read_question_tokens(ask_tokenize("air resistance can be neglected"));
  EXPECT_EQ(neglected.setting_aside(0, 2), std::optional<size_t>(4));
}

// A class a word has as written, not one of its inflections' ("warmest"),
// found from a token on; and "of", "in" and "for" as they open what the
// words before them name, which "about" and "by" do not.
TEST(QuestionTokens, WhatAWordIsAsWritten) {
  const QuestionTokens q = read_question_tokens(ask_tokenize("The warmest gas cools, then it is heated."));
  EXPECT_EQ(q.first_written_as(WordClass::HeatsOrCools), std::optional<size_t>(3));
  EXPECT_EQ(q.first_written_as(WordClass::HeatsOrCools, 4), std::optional<size_t>(8));
  EXPECT_EQ(q.first_written_as(WordClass::HeatsOrCools, 9), std::nullopt);
  const QuestionTokens of = read_question_tokens(ask_tokenize("the change in mass of gas for a day about 2 kg by 3"));
  for (size_t i = 0; i < of.tokens.size(); ++i) {
    const std::string& word = of.tokens[i].lower;
    EXPECT_EQ(of.opens_qualifier(i), word == "in" || word == "of" || word == "for") << word;
  }
}

// The question's words are each word token's word split at its dashes,
// apostrophes removed, and the degree sign's word, as any text's words are
// read; each token's own are found without reading them again.
TEST(QuestionTokens, TheQuestionsWordsAreTheWordsOfItsTokensInOrder) {
  for (const char* question : {"Don't go anti-clockwise", "turn 30\u00b0 left", "a--b - c", "x' = 'y'", "",
                               "What's the half-life, in years?"}) {
    const std::vector<Token> tokens = ask_tokenize(question);
    const QuestionTokens q = read_question_tokens(tokens);
    EXPECT_EQ(q.words, ask_question_words(tokens)) << question;
    ASSERT_EQ(q.words_from.size(), tokens.size() + 1) << question;
    ASSERT_EQ(q.word_classes.size(), q.words.size()) << question;
    for (size_t i = 0; i < tokens.size(); ++i)
      EXPECT_EQ(texts(q.words_of(i, i + 1)), ask_question_words(std::span(tokens).subspan(i, 1))) << question;
  }
}

// Each token's facts, read once, are what reading them again gives: the
// classes of its lower case and of each word, whether it is a unit, and
// the unit after a number. Apostrophes, dashes, units written as symbols
// and as words, and words the lexicon does not hold are where a fact read
// once could be taken from the wrong form of the word.
TEST(QuestionTokens, TheFactsReadOnceAreTheFactsReadAgain) {
  for (const char* question :
       {"What's the ball's speed at 3 m/s after 2 hours?", "Don't heat the x-ray tube 20 \u00b0C", "5 kg's and 4 kgs",
        "a 3 mA current for 10 minutes and 2 ms", "blorp 7 zz 1.5 m^2 per s", "what is 2 km/h in m/s?"}) {
    const std::vector<Token> tokens = ask_tokenize(question);
    const QuestionTokens q = read_question_tokens(tokens);
    EXPECT_EQ(q.lower_classes, lexicon_token_classes(tokens)) << question;
    for (size_t k = 0; k < q.words.size(); ++k)
      EXPECT_EQ(q.word_classes[k], lexicon_classes(q.words[k])) << question << " word " << q.words[k];
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::Word) {
        EXPECT_EQ(q.token_words[i].unit, ask_is_unit_word(tokens[i])) << question;
      }
      const std::optional<UnitSpan> unit =
          tokens[i].kind == TokenKind::Number ? read_unit_after(tokens, i) : std::nullopt;
      const UnitSpan* read_once = q.units_after.at(i);
      ASSERT_EQ(read_once != nullptr, unit.has_value()) << question << " token " << i;
      if (unit) {
        EXPECT_EQ(read_once->text, unit->text) << question;
      }
    }
  }
}

}  // namespace
}  // namespace qo
