// Where a question's story may count its things or name several of them
// (count_places.cpp): the places of the words that may be a count, a word
// that counts one, a plural or a plural pronoun, read in one walk of the
// tokens, and the runs of words a count's rules read back or on from a
// place. Each boundary is written here once; whether a count or a plural
// makes the story's thing several is for the rule of the number of the
// story's things (relations/thing_counts.h) to judge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"

namespace qo {

// The places of the words that may count the story's things or name
// several of them, each list in question order.
struct CountPlaces {
  std::vector<uint32_t> counts;  // a count or a group noun: "two", "both", "pair", "team"
  std::vector<uint32_t> ones;    // a word that counts one: "each", "one"
  // A word in no value that is no unit's, any of which may be a plural of
  // the noun of a thing ("balls"), or one of an amount written in the
  // plural ("a brick" of "70 kg of bricks").
  std::vector<uint32_t> plurals;
  std::vector<uint32_t> plural_pronouns;      // "they", "their"
  std::vector<uint32_t> nouns_after_article;  // a noun right after an article: "spring" of "a spring"
};
CountPlaces read_count_places(const StoryPhrases& phrases);

// The first of the articles and counts right before `i`: "the two" before
// "carts" of "each of the two carts".
size_t count_leads_begin(const QuestionTokens& q, size_t i);

// The first of the words that lead the word at `i` as a thing's: the
// articles, determiners and counts right before it, "all the" of "all the
// balls".
size_t thing_leads_begin(const QuestionTokens& q, size_t i);

// Where the count a sentence may open with stands, in the sentence holding
// `i`: past the articles, "of", condition words and group nouns it opens
// with, "two" of "If two carts" or of "A team of two".
size_t sentence_count_place(const QuestionDocument& doc, size_t i);

// The first of the words in no value that may be a thing's right before
// `end`: "bag" before the "of" of "a 2 kg bag of apples", where the value
// right before them makes the noun after "of" an amount; "cart" before
// "with" of "a 2 kg cart with".
size_t thing_words_begin(const StoryPhrases& phrases, size_t end);

}  // namespace qo
