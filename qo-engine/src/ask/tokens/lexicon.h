// The reader's lexicon (lexicon.cpp): every English word the question
// reader gives a role or looks for, each once, with its classes. A class is
// what the readers ask of a word: whether it opens the asked clause, is
// passed over before a noun phrase, carries no value of its own, changes a
// value written beside it, opens a condition, only tells the story a
// question is set in, or is one a step looks for at its place ("were" after
// "how long"). The word lists of the reader's steps are classes of this one
// table, and what a list maps a word to is a column of it (a scale's power
// of ten, the word a word stands for). A class is tested by exact
// membership, as those lists were, unless a caller asks by stem or by
// inflection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/tokens.h"
#include "ask/tokens/word_classes.h"

namespace qo {

// One word of the lexicon: lower case, as a question writes it; the power of
// ten a scale word in the singular multiplies the number before it by (0:
// none, as for a dozen); and the word it stands for in the class that says
// so (the singular of an irregular plural, the other spelling, the unit of
// a rate or of an angle, the operation an operation word names, the digits
// of a number word, how many of a part make a whole, the mark a word
// writes).
struct LexiconWord {
  std::string_view word;
  WordClasses classes;
  uint8_t power_of_ten = 0;
  std::string_view form = {};
};

// Every word, in byte order.
std::span<const LexiconWord> lexicon();

// The classes of the word written exactly so (lower case); none for a word
// the lexicon does not hold. They are the table's own, which lives as long
// as the program: a step that asks for one class reads only the word of the
// set that holds it.
const WordClasses& lexicon_classes(std::string_view word);
inline bool word_has_class(std::string_view word, WordClasses c) { return lexicon_classes(word).has(c); }
// Whether the token is a word of a class of `c` as written in lower case:
// what a step asks of the word it finds at one place ("and" joining two
// numbers, "how" opening the asked clause).
inline bool word_of_class(const Token& t, WordClasses c) {
  return t.kind == TokenKind::Word && word_has_class(t.lower, c);
}
// The same of the token at `k`; false past the end.
inline bool word_of_class_at(std::span<const Token> tokens, size_t k, WordClasses c) {
  return k < tokens.size() && word_of_class(tokens[k], c);
}
// The classes the lexicon gives each token's lower case; none for a token
// that is no word.
std::vector<WordClasses> lexicon_token_classes(std::span<const Token> tokens);
// Whether the lexicon gives the word a class that makes it known.
inline bool lexicon_knows(std::string_view word) { return word_has_class(word, kKnownClasses); }
// The classes of every lexicon word that is the word or shares its stem:
// "decays" has the classes of "decay", "investment" none of "invest".
WordClasses lexicon_stem_classes(std::string_view word);
// The word's forms without one ending of its inflection, shortest last:
// "moved" may be "move", "turned" "turn", "using" "use", "masses" "mass",
// "continuously" "continuous", and with a consonant doubled before the
// ending undone, "skidding" "skid", "stopped" "stop".
std::vector<std::string> word_lemmas(std::string_view word);
// Whether `lemma` is one of those forms of the word.
bool word_has_lemma(std::string_view word, std::string_view lemma);
// Whether the word is a verb's form in "-ing" by those inflections
// ("braking", "skidding", "flowing"): the letters before the "ing" hold a
// vowel, as every verb's do ("string", "spring", "thing" hold none), and
// the lexicon holds no row of the word as written, which would say what
// it is ("building", "heating", "following").
bool is_ing_verb_form(std::string_view word);
// The classes of the word as written or as an inflection of a lexicon word:
// "moves", "moved" and "moving" are "move", "decays" is "decay"; unlike the
// stem, an inflection never makes "factorial" of "factor".
WordClasses lexicon_word_classes(std::string_view word);
// The classes of the lexicon words the word is an inflection of, without
// its own: lexicon_word_classes is these and lexicon_classes.
WordClasses lexicon_inflection_classes(std::string_view word);
// The lexicon word of a class of `c` whose third person singular the word
// is: "factors" is "factor", "simplifies" "simplify", "expresses"
// "express"; a verb said with its particle is inflected in its first word,
// "works out" "work out". Empty for any other word, the lexicon's own
// included ("find"), and for one of a word shorter than three letters:
// "its" is no third person of "it".
std::string_view lexicon_third_person_base(std::string_view word, WordClasses c);
// The verbs of a verb's class that the word is a form of, as the lexicon
// holds them: "switches" and "switched" are "switch", "drew" and "drawn"
// "draw", and a verb's row is its own ("heats", "switch"). None for a word
// no verb's form: "oil", "melted" of a lexicon without "melt".
std::vector<std::string> lexicon_verbs_of(std::string_view word);
// The power of ten of a scale word in the singular ("million": 6).
std::optional<size_t> lexicon_scale_power(std::string_view word);
// The word a word written exactly so stands for, when it has a class of
// `c` ("foci" as an IrregularPlural: "focus"); empty otherwise.
std::string_view lexicon_form(std::string_view word, WordClasses c);

// The bytes two different words must begin with alike to share a stem: a
// word shorter than this shares a stem with itself alone.
inline constexpr size_t kStemLength = 4;
// Whether two words are one word with another ending: "invest" and
// "invested", "continuous" and "continuously", "decrease" and "decreased"
// (the shorter of at least 5 characters, at most 3 more in the longer).
bool same_word_stem(std::string_view a, std::string_view b);

}  // namespace qo
