// The phrases the relation route reads around a question's stated values
// (story_phrases.cpp), part of the question's document (question_document.h)
// and read the first time a rule of that route asks for them: a question
// read by procedures alone never pays for them. Each kind of phrase keeps
// the boundary of the rules that read it, each boundary is written here
// once, and what a phrase is at a token is read once and kept:
// - the story thing's phrase (`thing_phrase`, with its head `thing_head`):
//   its words have neither the function nor the stop-word class as
//   written, and it ends before the verb the thing does ("oil" of "2 kg of
//   oil heats"), a verb's form before its noun modifying it ("2 kg of
//   heated water"); a phrase whose noun is a unit of time ("takes a
//   minute") names no thing, while another unit with no number is a noun
//   as any other ("the bar").
// - the value roles' phrase (`role_phrase_begin`, `role_phrase_end`): words
//   in no value and of no function class, stop words kept ("the
//   temperature change"), and what joins one to the phrase before it
//   (`role_phrase_joined`), over which the chain of them before a value is
//   read (role_phrases.h).
// - what a thing attaches to by "of" (`of_before`, and a thing's phrase
//   after "of" read by `thing_phrase`).
// - the verb phrases, each particle read with its verb (`verb_phrases`,
//   verb_phrases.h).
// - the places each value's thing may be named (`value_things`,
//   value_things.h): "a 1200 kg satellite", "a car moving at 20 m/s".
// - each token's word as a thing's (`thing_words`, thing_words.h), from
//   which a thing's words are copied; where the story may name a thing,
//   and the runs of words around one, are read over these phrases
//   (thing_places.h), and so is where it may count its things
//   (count_places.h).
// The predicates every rule asks of a token ("is a word", "of" at i, an
// article, a thing's word, a noun) are the question's tokens' own
// (question_tokens.h); those that need the values ("in a value", "ends a
// value", the value at i) are here. Every one of them is false past the
// last token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/thing_words.h"
#include "ask/question/value_span.h"
#include "ask/question/value_things.h"
#include "ask/question/verb_phrases.h"
#include "ask/tokens/tokens.h"

namespace qo {

// What a word of the clause's verb is, or helps: "is", "has", "can".
inline constexpr WordClasses kVerbHelpers = WordClass::ChangeLink | WordClass::Auxiliary | WordClass::Modal;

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
  StoryPhrases(const QuestionTokens& question, std::vector<ValueSpan> values);

  const QuestionTokens& question() const { return question_; }
  std::span<const ValueSpan> values() const { return values_; }

  // Whether a value holds the token at `i`, or one ends right before it.
  bool in_value(size_t i) const { return i < in_value_.size() && in_value_[i]; }
  bool ends_value(size_t i) const { return value_ends_before(values_, i); }
  // The value that begins at the token `i`, null for none.
  const ValueSpan* value_at(size_t i) const {
    return i < value_at_.size() && value_at_[i] >= 0 ? &values_[static_cast<size_t>(value_at_[i])] : nullptr;
  }
  // Each particle of the question read with its verb (read_verb_phrases).
  const std::vector<VerbPhrase>& verb_phrases() const;
  // Each token's word as a thing's (thing_words.h).
  const ThingWords& thing_words() const;
  // Where each value's thing may be named, by value (value_things.h).
  const std::vector<ValueThing>& value_things() const;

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
  // one of the rocks"), a word that names no one thing ("of some oil") or
  // another thing ("of another object").
  size_t past_leads(size_t begin) const;
  // Whether the leads [begin, end) name another thing than one told before
  // ("another object", "the other cart").
  bool leads_other(size_t begin, size_t end) const;
  // Whether a thing's phrase or a value begins at `begin`, past what leads
  // a thing's words and a possessive pronoun: "the moon's surface" of "on
  // the moon's surface", "a 2 kg body" of "on a 2 kg body".
  bool opens_thing_or_value(size_t begin) const;
  // Whether the particle at `i` opens the phrase of a thing or a value
  // after it: "on the way to Mars", "on Mars", "on a 2 kg body"; never one
  // inside a thing's phrase ("its up energy", "3 kg on object") or after
  // a preposition, and after a value only before an article or what leads
  // one ("at 2 m/s on the way").
  bool particle_opens_phrase(size_t i) const;
  // The words a thing may be named by, one a token, whose normal form none
  // of `written` is: the story words a model's texts do not write ("noon"),
  // in order.
  std::vector<size_t> unwritten_story_words(const WordSet& written) const;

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
  std::vector<ValueSpan> values_;
  std::vector<bool> in_value_;
  std::vector<int16_t> value_at_;  // per token, the value that begins there; -1 for none
  // Per token and one past the last, past the run of the words that may be
  // a thing's from it (a question holds at most 400 tokens).
  std::vector<uint32_t> thing_end_;
  // Per token and one past the last, the first of the run of a thing's
  // words and articles in no value that ends right before it: where
  // `of_before` looks for its "of", read once for every word of a long run.
  std::vector<uint32_t> named_begin_;
  // What a word of a verb's class is where a thing's phrase holds or
  // reaches it, read where a rule asks; none for any other token.
  enum class VerbRole : uint8_t { Unread, None, Modifier, Verb };
  // A thing's word of a verb's class: most words are none, and are read no
  // further.
  bool is_verb_word(size_t i) const {
    return question_.is_thing_word(i) && question_.token_words[i].classes.has(kVerbClasses);
  }
  VerbRole role_of(size_t i) const;
  bool names_a_while(size_t i) const;
  VerbRole read_role(size_t i) const;
  bool noun_follows(size_t i) const;
  bool verb_later_in_clause(size_t i) const;
  // Past the words of a thing's phrase from `from` on, before its verb.
  size_t phrase_end(size_t from) const;
  size_t read_phrase_end(size_t from) const;
  // What is read the first time a rule asks, per token: a verb's role, and
  // where a thing's phrase from it ends (0: not read yet).
  mutable std::vector<VerbRole> roles_;
  mutable std::vector<uint32_t> phrase_ends_;
  mutable std::optional<std::vector<VerbPhrase>> verb_phrases_;
  mutable std::optional<ThingWords> thing_words_;
  mutable std::optional<std::vector<ValueThing>> value_things_;
};

}  // namespace qo
