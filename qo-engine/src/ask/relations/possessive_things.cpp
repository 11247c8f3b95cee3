// The things a story names by a possessive. A possessive says whose a
// quantity or a thing is, so it names a thing as the noun after "of" does:
// "the cart's speed" is "the speed of the cart". It is read where it stands
// before a quantity's label or a story's noun, the only places a relation
// reads of, and written either way, "ball's" or "balls'"; a contraction
// ("it's", "what's") is of a word that names no thing.
#include "ask/relations/possessive_things.h"

#include <algorithm>
#include <optional>

#include "ask/index/term_tables.h"
#include "ask/question/thing_places.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// Whether the model's texts write the possessive at `i` before the word
// after it, at `after`: "Ohm's law", "Newton's second law".
bool written_by_model(const QuestionTokens& q, size_t i, size_t after, const AskIndex& index, size_t relations) {
  const std::string_view of = without_possessive(q.tokens[i].lower);
  for (size_t r = 0; r < relations; ++r) {
    for (const auto& [word, next] : index.relation(r).possessives) {
      if (word == of && next == q.tokens[after].lower) return true;
    }
  }
  return false;
}

// Whether the possessive at `i` is of a word the model writes only inside
// its condition phrases, and never as a phrase alone: "the moon's surface"
// of "on the moon" says where the story is, which those phrases read whole,
// and names no thing; "the oil's mass" of the phrase "oil" names the oil.
bool of_condition_word(const QuestionTokens& q, size_t i, const RelationTerms& terms) {
  const std::string_view of = without_possessive(q.tokens[i].lower);
  if (terms.holds_phrase(of)) return false;
  return std::any_of(terms.bound_words.begin(), terms.bound_words.end(),
                     [&](const PhraseWord& bound) { return bound.word == of; });
}

// "a ball's mass", "the cart's speed", "the ball's surface": the thing a
// possessive before a label or a story's noun is of; the words after it
// are a thing's phrase.
std::optional<StoryThing> possessive_thing(const StoryPhrases& p, const Pack& pack, const AskIndex& index, size_t i) {
  const QuestionTokens& q = p.question();
  const std::optional<size_t> after = after_possessive(q, i);
  if (!after) return std::nullopt;
  const std::optional<ThingPhrase> phrase = p.thing_phrase(*after);
  if (!phrase || written_by_model(q, i, *after, index, pack.relations.size())) return std::nullopt;
  if (of_condition_word(q, i, index.relation_terms())) return std::nullopt;
  const WordSet& quantities = index.relation_terms().label_words;
  if (!p.names_one_of(*phrase, quantities) && !q.is_story_noun(*after)) return std::nullopt;
  if (p.names_one_of(*phrase, index.default_role_words())) return std::nullopt;
  return StoryThing{i, i, {std::string(p.thing_words().at(i))}};
}

// "the kinetic energy of its cart": the thing a possessive pronoun is
// before, the last word of the thing's phrase after it a story's noun.
// Before a quantity ("its kinetic energy") the pronoun is of the one thing.
std::optional<StoryThing> pronoun_thing(const StoryPhrases& p, const WordSet& quantities, size_t i) {
  const QuestionTokens& q = p.question();
  if (!q.written_as(i, WordClass::PossessivePronoun)) return std::nullopt;
  const std::optional<ThingPhrase> phrase = p.thing_phrase(i + 1);
  if (!phrase || p.names_one_of(*phrase, quantities) || !q.is_story_noun(phrase->end - 1)) return std::nullopt;
  const std::span<const std::string_view> words = p.thing_words().of(phrase->first, phrase->end);
  return StoryThing{phrase->first, phrase->end - 1, {words.begin(), words.end()}};
}

bool holds_token(std::span<const StoryThing> things, size_t token) {
  return std::any_of(things.begin(), things.end(),
                     [&](const StoryThing& t) { return t.begin <= token && token < t.begin + t.words.size(); });
}

void add_new(std::optional<StoryThing> thing, std::vector<StoryThing>& things) {
  if (thing && !holds_token(things, thing->noun)) things.push_back(std::move(*thing));
}

}  // namespace

void add_possessive_things(const StoryPhrases& phrases, const Pack& pack, const AskIndex& index,
                           std::vector<StoryThing>& things) {
  const WordSet& quantities = index.relation_terms().label_words;
  const size_t found = things.size();
  for (const size_t i : possessive_places(phrases.question())) {
    add_new(possessive_thing(phrases, pack, index, i), things);
    add_new(pronoun_thing(phrases, quantities, i), things);
  }
  if (things.size() > found) know_things_named_again(things);
}

WordSet possessive_thing_words(const QuestionTokens& question, std::span<const StoryThing> things) {
  WordSet words;
  for (const StoryThing& thing : things) {
    if (after_possessive(question, thing.noun)) words.insert(question.token_words[thing.noun].normal);
  }
  return words;
}

}  // namespace qo
