// The words every reading must read (words_to_read.cpp): a word the reader
// knows that can change what a question asks, by a direction, by how many
// or which things it means, by what a value is per, or by how a quantity
// changes. Knowing such a word is not reading it: a reading that no rule of
// which applies it answers another question ("goes down" read as a growth,
// "2 kg of some oil" as water, "its momentum per kilogram" as its
// momentum). They are
// - a direction particle: "up", "down", "on", "off", "out", "upward(s)",
//   "downward(s)";
// - a determiner: "some", "any", "such", "another", "other", "each",
//   "every", "both", "all", "no";
// - "per";
// - a word whose class says a quantity rises, lowers, decreases, changes
//   its size, or heats or cools, in any of its forms, where it stands as a
//   verb ("warms", "is heated", "to warm", "Heat 2 kg") or as a verb's form
//   before a noun ("a rising balloon", "2 kg of cooled water"). As a noun
//   it names a quantity and is read as any noun is: "how much heat", "heat
//   loss", "specific heat", "a 10 K rise". The task verb that opens the
//   asked clause ("expand", "reduce", "raise 2 to the 5th") is the asked
//   clause's.
// The phrase each belongs to is read over the story's phrases where the
// relation route asks (word_owners.h), and which rule reads each is the
// readings' to say (read_marks.h); this reads nothing but the tokens and
// the lexicon.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {

// The classes of the words read wherever they stand: the particles, the
// determiners and "per". The others are words of change, read where they
// stand as verbs.
inline constexpr WordClasses kAlwaysReadWords = WordClass::Particle | WordClass::Determiner | WordClass::PerUnit;

// The positions of the words to read, in order; `asked_clause` is the
// question's (read_asked_clause).
std::vector<size_t> read_words_to_read(const QuestionTokens& question, std::pair<size_t, size_t> asked_clause);

// Whether a word, lower case, is of the classes of the words to read, as
// written or as an inflection: what a capability's texts are read for
// around it.
bool may_be_read_word(std::string_view lower);

// A word and its neighbour as a text writes them, for comparing a
// question's with a capability's: each word normalised, a number "#" and a
// list "[]" ("out of", "other leg", "on []"); empty where either is
// something else.
std::string neighbour_key(const Token& left, const Token& right);
// Each such pair of a text whose one word may be a word to read.
void add_neighbour_keys(std::span<const Token> text, WordSet& keys);

}  // namespace qo
