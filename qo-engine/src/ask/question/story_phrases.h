// The phrases the relation route reads around a question's stated values
// (story_phrases.cpp), read once per question where that route first asks
// for them: a question read by procedures alone never pays for them. Each
// kind of phrase keeps the boundary of the rules that read it, and each
// boundary is written here once:
// - the story thing's phrase (`thing_phrase`, with its head `thing_head`):
//   its words have neither the function nor the stop-word class as
//   written, and it ends before the verb the thing does ("oil" of "2 kg of
//   oil heats"), a verb's form before its noun modifying it ("2 kg of
//   heated water"); a phrase whose noun is a unit ("takes a minute") names
//   no thing. The rules of the things a story names
//   (relations/story_things.cpp, possessive_things.cpp, thing_verbs.cpp)
//   and the words a relation reads beside a value (relations/
//   relation_ledger.cpp) read a thing's words only through it.
// - the value roles' phrase (`role_phrase_begin`, `role_phrase_end`): words
//   in no value and of no function class, stop words kept ("the
//   temperature change"), and what joins one to the phrase before it
//   (`role_phrase_joined`).
// - what a thing attaches to by "of" (`of_before`, and a thing's phrase
//   after "of" read by `thing_phrase`).
// The predicates every rule asks of a token ("is a word", "of" at i, an
// article, a thing's word, a noun) are the question's tokens' own
// (question_tokens.h); those that need the values ("in a value", "ends a
// value", the value at i) are here. Every one of
// them is false past the last token.
//
// Which rule should read which of them, as the rules move onto the floor:
// - thing counts (relations/thing_counts.cpp): `in_value`, `ends_value`,
//   `of_before` for "of" of "70 kg of red bricks" and the amount's noun,
//   `is_of` and `written_as` for "each of the two", `is_unit_word` for
//   "two minutes", `StoryThing`'s `noun_word` for a thing's noun (one
//   helper, in story_things.h), `thing_phrase` and `names_one_of` for the
//   words after a plural pronoun, and the asked clause, the sentence's
//   beginning and the lists of the question's floor (question_floor.h);
// - plurals (thing_counts.cpp): `is_noun_word` of the question's tokens and
//   `ends_value` for the noun right after a value;
// - possessives (possessive_things.cpp): `thing_phrase` and `names_one_of`
//   for the words after a possessive, and `is_story_noun` of the question's
//   tokens;
// - value roles (value_roles.cpp): `role_phrase_begin`, `role_phrase_end`
//   and `role_phrase_joined` for the phrases naming a value and what joins
//   them, `is_role_word` for the words right after a value, `is_article`
//   and `written_as` for what stands between a value and its name;
// - conditions (condition_words.cpp) and named quantities
//   (named_quantities.cpp): `is_article` and `written_as` for what stands
//   between a noun and its verb, `is_number` for a verb's object; the
//   asked clause and the clause ends of the question's floor
//   (question_floor.h);
// - temperature change (temperature_change.cpp): `first_written_as` for
//   the word that heats or cools and `written_as` for what stands right
//   before a value;
// - the one-sided mark (expressions/one_sided_mark.cpp): the clause ends of
//   the question's tokens;
// - the ledger's phrase before a value (ledger/beside.cpp): it keeps its
//   own walk and its per-route words, asking `is_word` and `is_of` of the
//   question's tokens, and of the one word at a place beside a value
//   `written_as`, `typed_as` and `is_unit`;
// - the conditions' words (condition_words.cpp, and the pack's assumptions
//   in index/condition_texts.cpp) read the question's words, split at
//   dashes, not its tokens: `word_is_article` and `word_written_as` of the
//   question's tokens, with its `words_without_possessives` and the word
//   `setting_aside` a run of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/value_span.h"
#include "ask/tokens/tokens.h"

namespace qo {

// A story thing's phrase from its first word: `end` is past the last of
// the words from `first` that may be a thing's, before the verb the thing
// does ("hot water" of "2 kg of hot water is heated", "oil" of "2 kg of oil
// heats").
struct ThingPhrase {
  size_t first = 0;
  size_t end = 0;
};

// What joins a value roles' phrase to the phrase before it: an article,
// "of", "in", "for" or a value, from `begin` ("of a 2 m" of "the change of
// a 2 m steel rod"). The phrase before ends at `begin`; `qualifies` says
// that it names the one after by "of", "in" or "for" past an article,
// rather than acting on it ("warm 2 kg of water").
struct RoleJoin {
  size_t begin = 0;
  bool qualifies = false;
};

class StoryPhrases {
 public:
  // `values` are the values the relation route reads, each its number and
  // its unit, in order.
  StoryPhrases(const QuestionTokens& question, std::span<const ValueSpan> values);

  const QuestionTokens& question() const { return question_; }
  std::span<const ValueSpan> values() const { return values_; }

  // Whether a value holds the token at `i`, or one ends right before it.
  bool in_value(size_t i) const { return i < in_value_.size() && in_value_[i]; }
  bool ends_value(size_t i) const { return value_ends_before(values_, i); }
  // The value that begins at the token `i`, null for none.
  const ValueSpan* value_at(size_t i) const;

  // The story thing's phrase whose first word is at `first`; none where
  // that word may be no thing's or is the verb its clause opens with ("Heat
  // oil of 2 kg by 10 K"), and none where the phrase's noun is a unit ("a
  // minute" of "takes a minute"; never "the second cart").
  std::optional<ThingPhrase> thing_phrase(size_t first) const;
  // The phrase's head: its last word ("car" of "a red car drives"), across
  // the value right after its first word ("a skidding 1000 kg car drives").
  size_t thing_head(const ThingPhrase& phrase) const;
  // A word the lexicon gives a verb's class, as written or as an inflection
  // (kVerbClasses), is one of two where a thing's phrase holds or reaches
  // it. A modifier of the noun after it, which the phrase holds: right
  // after an article, a count, "of" or a value ("a warm 2 kg stone", "2 kg
  // of heated water", "a 2 kg cooling block"); at a clause's start where
  // the clause has a verb after the noun ("Cool water of 2 kg is heated");
  // after a word of the phrase, a form in "-ing" ("a red cooling fan");
  // and after any other word ("it is heated oil"). Or the verb, which ends
  // the phrase: after the phrase's noun ("oil heats", "ice melts"), and at
  // a clause's start before a value, an article, a pronoun, a preposition,
  // a particle ("Heat 2 kg", "Warm up 2 kg") or a noun its clause has no
  // verb after ("Heat oil of 2 kg by 10 K"). Right after an article, a
  // count, "of" or a value, with no noun after it, the word is the noun
  // itself ("the switch is open"). A verb of no class ("occupies") is read
  // as the phrase's, as any word is.
  bool is_thing_modifier(size_t i) const { return is_verb_word(i) && role_of(i) == VerbRole::Modifier; }
  bool is_thing_verb(size_t i) const { return is_verb_word(i) && role_of(i) == VerbRole::Verb; }
  // Past what leads a thing's words from `begin`: an article, a word that
  // counts one ("of each rock", "of one rock") or the "of" after it ("of
  // one of the rocks").
  size_t past_leads(size_t begin) const;

  // A word of the value roles' phrase: in no value and of no function
  // class, stop words kept; and the first token of that phrase ending
  // before `end`.
  bool is_role_word(size_t i) const;
  size_t role_phrase_begin(size_t end) const;

  // The "of" before the words that end before `end`, past the words that
  // may be a thing's and articles, none in a value: "of" of "70 kg of red
  // bricks".
  std::optional<size_t> of_before(size_t end) const;

  // Whether a word of the phrase is, in its normal form, one of `words`:
  // the quantity "kinetic energy" of "their kinetic energy is".
  bool names_one_of(const ThingPhrase& phrase, const WordSet& words) const;
  // Past the words of the value roles' phrase from `begin`: "temperature
  // rise" of "a 50 K temperature rise".
  size_t role_phrase_end(size_t begin) const;
  // What joins the value roles' phrase that begins at `begin` to the one
  // before it; none where nothing joins them, or where no word of such a
  // phrase stands before what does.
  std::optional<RoleJoin> role_phrase_joined(size_t begin) const;

 private:
  const QuestionTokens& question_;
  std::span<const ValueSpan> values_;
  std::vector<bool> in_value_;
  // Per token and one past the last, past the run of the words that may be
  // a thing's from it (a question holds at most 400 tokens).
  std::vector<uint32_t> thing_end_;
  // What a word of a verb's class is where a thing's phrase holds or
  // reaches it, read where a rule asks; none for any other token.
  enum class VerbRole : uint8_t { None, Modifier, Verb };
  // A thing's word of a verb's class: most words are none, and are read no
  // further.
  bool is_verb_word(size_t i) const {
    return question_.is_thing_word(i) && question_.token_words[i].classes.has(kVerbClasses);
  }
  VerbRole role_of(size_t i) const;
  bool noun_follows(size_t i) const;
  bool verb_later_in_clause(size_t i) const;
  // Past the words of a thing's phrase from `from` on, before its verb.
  size_t phrase_end(size_t from) const;
};

}  // namespace qo
