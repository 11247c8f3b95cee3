// Where a question's story may name a thing, and where the words naming it
// begin and end (thing_places.cpp): the runs of words around a value, the
// words that join one thing to the next, the story's clauses with the
// places in each where a thing may be named away from the values, the
// possessives and the verbs' forms before a thing's head. Each boundary is
// written here once; which thing the words name, and whether it counts,
// is for the rules of the story's things (relations/story_things.h) to
// judge. A thing's phrase itself is the story's phrases' (thing_phrase,
// story_phrases.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/story_phrases.h"

namespace qo {

// The noun of a thing's phrase: its first word past the verbs' forms that
// modify the word after them ("oil" of "warm oil", "fan" of "cooling fan"),
// never past its last word.
size_t thing_noun(const StoryPhrases& phrases, const ThingPhrase& phrase);

// Past the nouns (is_noun_word) from `from` on: "bottle" after "water" in
// "a 2 kg water bottle warms", up to "warms".
size_t noun_run_end(const QuestionTokens& q, size_t from);

// The first of the words that may be a thing's (is_thing_word) right
// before `end`: "heavy rock" before "of" in "A heavy rock of 3 kg".
size_t thing_run_begin(const QuestionTokens& q, size_t end);

// Past the marks and words from `from` on that join one thing to the next:
// ", and" of "water, and oil", "with" of "water with salt".
size_t things_joined_end(const QuestionTokens& q, size_t from);

// A clause of the question: the tokens [begin, end) up to the token that
// ends it, or to the question's end.
struct StoryClause {
  size_t begin = 0;
  size_t end = 0;
  uint32_t places_begin = 0;  // its places among the clauses' places
  uint32_t places_end = 0;
};

// The question's clauses in order, each with the places in it where a
// thing may be named away from the values, in order: an article, after
// which a verb acts on a thing ("makes a cart move"); a link, after which a
// thing is what something is ("it is oil"); "of", after which a thing is
// what a quantity is of ("the mass of the oil").
class StoryClauses {
 public:
  explicit StoryClauses(const QuestionTokens& q);

  std::span<const StoryClause> clauses() const { return clauses_; }
  std::span<const uint32_t> places(const StoryClause& clause) const {
    return std::span<const uint32_t>(places_).subspan(clause.places_begin, clause.places_end - clause.places_begin);
  }

 private:
  std::vector<StoryClause> clauses_;
  std::vector<uint32_t> places_;
};

// The token after a possessive of a word that may name a thing: after
// "ball's", or after the apostrophe written right after "balls"; none for
// any other token, and none for a contraction of a function word ("it's",
// "what's").
std::optional<size_t> after_possessive(const QuestionTokens& q, size_t i);
// The possessives (after_possessive) and the possessive pronouns ("its",
// "their") of the question, in order.
std::vector<size_t> possessive_places(const QuestionTokens& q);

// Of the verbs' forms [first, noun) that modify a thing's noun, those that
// say what the thing is, as a participle ("a lowered car", "cooled water")
// or a word the lexicon holds in "-ing" ("a cooling fan", "a heating
// element") does; never a verb's form in "-ing" ("a rising balloon") or of
// the third person, which tell what it does.
std::vector<size_t> modifiers_naming_it(const QuestionTokens& q, size_t first, size_t noun);

// The words of a thing's phrase before its head (thing_head) whose last
// part is a verb's form in "-ing" (is_ing_verb_form): "braking" of "a
// braking car", "slow-moving" of "a slow-moving car", never "cooling",
// which the lexicon holds a row of; never the head itself.
std::vector<size_t> ing_forms_before_head(const StoryPhrases& phrases, const ThingPhrase& phrase);

}  // namespace qo
