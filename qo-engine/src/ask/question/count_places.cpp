// Where a question's story may count its things; see count_places.h.
#include "ask/question/count_places.h"

#include "ask/tokens/lexicon.h"

namespace qo {

// One walk files each token under every role its classes as written allow, so one place can stand
// in several lists, each ascending. The helpers below start from a place and step over qualifying
// neighbours, back or, for a sentence's opening, on; where none qualifies they return where they
// started.
CountPlaces read_count_places(const StoryPhrases& phrases) {
  const QuestionTokens& q = phrases.question();
  CountPlaces places;
  places.plurals.reserve(q.tokens.size());
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    const auto place = static_cast<uint32_t>(i);
    if (q.written_as(i, WordClass::Count | WordClass::GroupNoun)) places.counts.push_back(place);
    if (q.written_as(i, WordClass::SingleThing)) places.ones.push_back(place);
    if (q.is_word(i) && !phrases.in_value(i) && !q.is_unit_word(i)) places.plurals.push_back(place);
    if (q.written_as(i, WordClass::PluralPronoun)) places.plural_pronouns.push_back(place);
    if (i > 0 && q.is_article(i - 1) && q.is_noun_word(i)) places.nouns_after_article.push_back(place);
  }
  return places;
}

size_t count_leads_begin(const QuestionTokens& q, size_t i) {
  // In "each of the two carts" with i at 4, k passes "two" and "the" and stops at 2, since "of" is
  // neither.
  size_t k = i;
  while (k > 0 && (q.is_article(k - 1) || q.written_as(k - 1, WordClass::Count))) --k;
  return k;
}

size_t thing_leads_begin(const QuestionTokens& q, size_t i) {
  size_t k = i;
  while (k > 0 && (q.is_article(k - 1) || q.written_as(k - 1, WordClass::Determiner | WordClass::Count))) --k;
  return k;
}

size_t sentence_count_place(const QuestionDocument& doc, size_t i) {
  // Count is left out of the classes passed, so k halts on the count itself.
  size_t k = doc.sentence_begin(i);
  while (doc.is_article(k) || doc.is_of(k) || doc.written_as(k, WordClass::Condition | WordClass::GroupNoun)) ++k;
  return k;
}

size_t thing_words_begin(const StoryPhrases& phrases, size_t end) {
  const QuestionTokens& q = phrases.question();
  size_t k = end;
  while (k > 0 && q.is_thing_word(k - 1) && !phrases.in_value(k - 1)) --k;
  return k;
}

}  // namespace qo
