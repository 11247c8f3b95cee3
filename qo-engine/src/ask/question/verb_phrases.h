// The verbs a text tells with their particles (verb_phrases.cpp): "heats
// up by 10 K", "goes down 3 m", "is switched off for 30 s" are each one verb
// phrase, read the way the lexicon's two-word rows read "work out". What a
// verb phrase says is read from the lexicon's classes alone: the verb's
// classes of a verb, its sense ("heats" and "warms" share theirs, "goes"
// and "is lifted" theirs), and the direction it takes what it tells of, the
// verb's own or, for a verb with none, its particle's ("rises", "goes up");
// a particle with no direction of its own ("on", "off", "out") is read as
// written. So "heat up" is "heat" and "warm", "go up" is "rise" and "be
// lifted", and "go down" is neither, nor "switch off" "switch on", on any
// model: the reader holds no list of verbs. It reads the question's tokens
// and the values' spans, and nothing of a relation or a pack.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/question/value_span.h"
#include "ask/tokens/word_classes.h"

namespace qo {

// What a verb, with its particle if it has one, says.
struct VerbSense {
  WordClasses sense;      // the verb's classes of a verb (kVerbClasses); none of a word of none
  WordClasses direction;  // the verb's own direction, and its particle's
  // The particle as written where neither gives a direction ("switched
  // on"); empty otherwise.
  std::string particle;

  bool operator==(const VerbSense&) const = default;
};

// Whether `told` tells a verb of the same sense as `phrase` in another
// direction, or with another particle: "is lifted" of "goes down",
// "switched on" of "switched off". A verb told with no direction and no
// particle ("carries") says nothing of the particle's.
bool told_otherwise(const VerbSense& phrase, const VerbSense& told);

// A particle read with the verb right before it, before a stated value;
// "up" or "down" right before one, with whatever word is before it.
struct VerbPhrase {
  size_t particle = 0;
  size_t verb = 0;   // the word it is read with: "swings" of "swings a 4 kg box down"
  size_t value = 0;  // the value it stands before, among the values
  // Whether it says how the verb changes the value: a particle of a
  // direction with nothing between it and the value but the value's article
  // or the "by" or "through" that makes it a change ("goes down 3 m", "heats
  // up by 10 K", "warm up a 3 kg ball"); not where a preposition opens the
  // value ("is switched off for 30 s"), where it tells what the verb does.
  bool on_value = false;
  VerbSense sense;
};

// Each particle of the question read with its verb, before one of the
// `values` (each its number and its unit, in order), or right after one
// that follows its verb ("goes 3 m down"), at most one a value.
// No particle before the state a value is ("warms up to 40 °C", "fill up
// to 3 litres") is read so, nor "on", "off" or "out" right before a value
// or its article, where they open what the verb acts on ("acts on a 2 kg
// body"). "up" or "down" right before a value after a word of no verb's
// class ("is let down 3 m") is read with that word: a phrase of no sense.
// The particle after the verb a clause opens with, before what the verb
// acts on, is read with the first value of the clause after it, where no
// particle stands right before that value: "Switch off a current of 2 A for
// 30 s" is "A current of 2 A is switched off for 30 s".
std::vector<VerbPhrase> read_verb_phrases(const QuestionTokens& question, std::span<const ValueSpan> values);

// Whether the particle at `i`, read with the verb right before it, tells
// that what the verb tells of falls or leaves: "goes down", "runs down",
// "flows out", "is taken out".
bool tells_fall(const QuestionTokens& q, size_t i);

// Whether a particle read with the verb right before it stands at `i`:
// "up" of "Warm up the oil", never "up to 3 litres".
bool is_particle_after_verb(const QuestionTokens& q, size_t i);

// What a verb of the `classes` (as written or as an inflection) tells
// alone, with no particle: "dropped", "falls".
VerbSense verb_word_sense(WordClasses classes);

// What the verb at `i` tells, with the particle written right after it if
// one is: "warms", "heats up", "is switched on".
VerbSense told_verb_at(const QuestionTokens& text, size_t i);

// Every verb a text tells, wherever it stands, each with the particle
// written right after it: "switched on" and "carry" of "A current of 2 A
// is switched on for 30 s. How much charge does it carry?".
std::vector<VerbSense> told_verbs(const QuestionTokens& text);

}  // namespace qo
