// The phrases the relation route reads around the values; see
// story_phrases.h. The runs of a thing's words are read once, token by
// token, so that a rule asking where a thing's words end from any of them
// reads no token again; the verb that ends a head is asked only of the
// words of a phrase read.
#include "ask/question/story_phrases.h"

#include <algorithm>

#include "ask/tokens/lexicon.h"

namespace qo {

namespace {

// Whether the word at `i` is the verb a thing's phrase ends before.
bool ends_thing_phrase(const QuestionTokens& q, size_t i) {
  const std::span<const WordPart> parts = q.parts(i);
  return q.token_words[i].classes.has(kVerbClasses) && !parts.empty() && !is_ing_verb_form(parts.back().written);
}

}  // namespace

StoryPhrases::StoryPhrases(const QuestionTokens& question, std::span<const ValueSpan> values)
    : question_(question),
      values_(values),
      in_value_(question.tokens.size(), false),
      thing_end_(question.tokens.size() + 1, static_cast<uint32_t>(question.tokens.size())) {
  for (const ValueSpan& v : values)
    std::fill(in_value_.begin() + static_cast<std::ptrdiff_t>(v.begin),
              in_value_.begin() + static_cast<std::ptrdiff_t>(std::min(v.end, in_value_.size())), true);
  for (size_t i = question.tokens.size(); i-- > 0;)
    thing_end_[i] = question.is_thing_word(i) ? thing_end_[i + 1] : static_cast<uint32_t>(i);
}

const ValueSpan* StoryPhrases::value_at(size_t i) const {
  const auto at = std::find_if(values_.begin(), values_.end(), [&](const ValueSpan& v) { return v.begin == i; });
  return at == values_.end() ? nullptr : &*at;
}

// Past the words of a thing's phrase from `from`, the phrase's first word
// at `first` never its verb.
size_t StoryPhrases::head_end(size_t first, size_t from) const {
  size_t k = from;
  while (k < thing_end_[from] && (k == first || !ends_thing_phrase(question_, k))) ++k;
  return k;
}

std::optional<ThingPhrase> StoryPhrases::thing_phrase(size_t first) const {
  if (!question_.is_thing_word(first)) return std::nullopt;
  return ThingPhrase{first, thing_end_[first]};
}

size_t StoryPhrases::thing_head(const ThingPhrase& phrase) const {
  const size_t first = phrase.first;
  size_t end = head_end(first, first);
  // "a skidding 1000 kg car": the value the article's phrase holds before
  // its noun.
  const ValueSpan* value = value_at(end);
  if (end == first + 1 && value != nullptr && question_.is_thing_word(value->end)) end = head_end(first, value->end);
  return end - 1;
}

size_t StoryPhrases::past_leads(size_t begin) const {
  size_t k = begin;
  while (question_.written_as(k, WordClass::Article | WordClass::SingleThing) ||
         (k > begin && question_.is_of(k) && question_.written_as(k - 1, WordClass::SingleThing)))
    ++k;
  return k;
}

bool StoryPhrases::is_role_word(size_t i) const {
  return question_.is_word(i) && !in_value(i) && !question_.written_as(i, WordClass::Function);
}

size_t StoryPhrases::role_phrase_begin(size_t end) const {
  while (end > 0 && is_role_word(end - 1)) --end;
  return end;
}

std::optional<size_t> StoryPhrases::of_before(size_t end) const {
  size_t k = end;
  while (k > 0 && (question_.is_thing_word(k - 1) || question_.is_article(k - 1)) && !in_value(k - 1)) --k;
  if (k == 0 || !question_.is_of(k - 1)) return std::nullopt;
  return k - 1;
}

bool StoryPhrases::names_one_of(const ThingPhrase& phrase, const WordSet& words) const {
  for (size_t k = phrase.first; k < phrase.end; ++k) {
    if (words.contains(question_.token_words[k].normal)) return true;
  }
  return false;
}

size_t StoryPhrases::role_phrase_end(size_t begin) const {
  while (is_role_word(begin)) ++begin;
  return begin;
}

std::optional<RoleJoin> StoryPhrases::role_phrase_joined(size_t begin) const {
  const auto joins = [&](size_t i) { return in_value(i) || question_.is_article(i) || question_.opens_qualifier(i); };
  size_t joined = begin;
  while (joined > 0 && joins(joined - 1)) --joined;
  if (joined == begin || joined == 0 || !is_role_word(joined - 1)) return std::nullopt;
  size_t first = joined;
  while (first < begin && question_.is_article(first)) ++first;
  return RoleJoin{joined, first < begin && question_.opens_qualifier(first)};
}

}  // namespace qo
