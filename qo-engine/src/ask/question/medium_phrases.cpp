// See medium_phrases.h.
#include "ask/question/medium_phrases.h"

#include "ask/tokens/tokens.h"

namespace qo {

// Each lead starts a phrase that runs over story nouns until a unit word or other token; the text
// keeps lead and article, the words only normalised nouns.
std::vector<MediumPhrase> read_medium_phrases(const QuestionTokens& q) {
  std::vector<MediumPhrase> media;
  for (size_t lead = 0; lead < q.tokens.size(); ++lead) {
    if (!q.written_as(lead, WordClass::MediumLead)) continue;
    size_t begin = lead + 1;
    while (q.is_article(begin)) ++begin;
    size_t end = begin;
    while (q.is_story_noun(end) && !q.is_unit_word(end)) ++end;
    // A lead with no noun after it, as in "in km", gives no phrase.
    if (end == begin) continue;
    MediumPhrase medium{tokens_written(q.tokens, lead, end), {}};
    for (size_t k = begin; k < end; ++k) medium.words.push_back(ask_normalize_word(q.tokens[k].lower));
    media.push_back(std::move(medium));
  }
  return media;
}

}  // namespace qo
