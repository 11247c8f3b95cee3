// The phrase each word every reading must read belongs to (word_owners.cpp),
// read once per question where the relation route asks, over the story's
// phrases. A word to read says what it says in one phrase, and a rule that
// reads that kind of phrase applies the word or doubts it: "down" of "goes
// down 3 m" is its verb's, which the verb's rules read; "down" of "goes down
// the hill" opens a place, which no rule reads; "on" of "presses on an area"
// opens a thing's phrase, as "on" of "on the way to Mars" does; "cooling" of
// "a cooling fan" is the thing's. A particle belongs, in order, to the
// thing's or value's phrase it opens where it gives no direction ("on",
// "off", "out"); to the verb a verb phrase reads it with (verb_phrases.h) or
// the verb right before it; to the place it opens; to the asked clause
// that holds it; or to none. A determiner is the thing's it leads or counts,
// "per" the asked clause's or a value's, and a word of change the thing's
// whose noun it modifies, or else its own verb phrase's with the particle
// right after it. A situation's phrase the pack writes is no phrase of the
// document's: a relation reading that applies it reads its words whatever
// owns them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ask/question/read_marks.h"
#include "ask/question/story_phrases.h"
#include "ask/tokens/class_set.h"

namespace qo {

enum class PhraseKind : uint8_t {
  Verb,   // a verb with its particle: "goes down", "is lifted", "turned off", "heats up"
  Thing,  // a thing's or a value's phrase with its leads and modifiers: "some oil", "a cooling fan", "on a 2 kg body"
  Place,  // a place a particle of a direction opens: "down the hill"
  Value,  // a value's words: "per" of "10 N per kg"
  Asked,  // the asked clause: "per" of "its momentum per kilogram"
  None,   // no phrase: no rule reads the word

  ClassCount,
};
using PhraseKinds = ClassSet<PhraseKind>;

constexpr PhraseKinds operator|(PhraseKind a, PhraseKind b) { return PhraseKinds(a) | PhraseKinds(b); }

// The phrase a word to read belongs to: its kind and, of a verb phrase, its
// verb and its particle, the words a rule that applies the phrase marks.
struct WordOwner {
  static constexpr uint16_t kNoToken = UINT16_MAX;
  PhraseKind kind = PhraseKind::None;
  uint16_t verb = kNoToken;
  uint16_t particle = kNoToken;
};

class WordOwners {
 public:
  WordOwners() = default;
  // `words` are the words to read, in order; `asked_clause` is the
  // question's.
  WordOwners(const StoryPhrases& phrases, std::span<const size_t> words, std::pair<size_t, size_t> asked_clause);

  // The owner of the word to read at `token`; none for another token.
  const WordOwner* of(size_t token) const {
    return token < at_.size() && at_[token] >= 0 ? &owners_[static_cast<size_t>(at_[token])] : nullptr;
  }
  // Whether the word to read at `token` belongs to a phrase of the kinds.
  bool owned_by(size_t token, PhraseKinds kinds) const {
    const WordOwner* owner = of(token);
    return owner != nullptr && kinds.has(owner->kind);
  }
  // Whether every word to read of [first, end) belongs to a phrase of the
  // kinds.
  bool all_owned_by(size_t first, size_t end, PhraseKinds kinds) const;

  // Marks the phrase the word at `token` belongs to: of a verb phrase, its
  // verb and its particle; else the word alone.
  void apply(ReadMarks& marks, ReadRule rule, size_t token) const { mark(marks, rule, token, false); }
  void doubt(ReadMarks& marks, ReadRule rule, size_t token) const { mark(marks, rule, token, true); }

 private:
  void mark(ReadMarks& marks, ReadRule rule, size_t token, bool doubted) const;

  std::vector<WordOwner> owners_;  // per word to read, in order
  std::vector<int16_t> at_;        // per token, its word's place among them; -1 for none
};

}  // namespace qo
