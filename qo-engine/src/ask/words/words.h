// The readers' shared vocabulary (words.cpp): fixed English word tables,
// the noun phrase at a token, the words of a symbol and of an input's
// meaning.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

bool is_question_verb(std::string_view word);
bool is_task_verb(std::string_view word);

bool is_data_noun(std::string_view word);
// A stop word, a data noun or a word of politeness: it names no quantity
// that could be asked ("the", "value", "number", "pls"). The search's stop
// words are the stop words alone.
bool is_plain_word(std::string_view word);
bool is_operation_word(std::string_view word);
bool is_relation_word(std::string_view word);
// A word that carries no value of its own ("the", "of", "is", "find"): what
// stands beyond it beside a value is what says what the value is.
bool is_function_word(std::string_view word);

// A part of a word between its dashes, as the ledgers read it beside a
// value: as written without apostrophes, normalised, whether it is a
// function word ("and", "of"), which says nothing of the value, the classes
// the lexicon gives it either way, and whether it is a stop word.
struct WordPart {
  std::string written;
  std::string normal;
  bool function_word = false;
  WordClasses classes;
  bool stop_word = false;
  // The classes the lexicon gives it as written: none of an inflection or
  // of its normal form ("roots" is no "root").
  WordClasses own = {};
};
// The part written so, without apostrophes.
WordPart read_word_part(std::string written);
// The word of a token as the ledgers compare it with the capability's
// words: lower case, apostrophes removed, in its normal form ("Roots" and
// "root's" are "root").
std::string normal_word_of(const Token& t);
// The part normalised, then its other forms without an inflection, each
// once: "falls" is "fall", "dropped" "dropped" and "dropp".
std::vector<std::string> word_part_forms(const WordPart& part);
// "third", "last"; "thousandths", "quarters"; "decays", "falls".
bool is_ordinal_word(std::string_view word);
bool is_fraction_word(std::string_view word);
bool is_decrease_word(std::string_view word);
// A number written as an ordinal: "6th", "21st".
bool is_ordinal_number(const Token& token);

// A word that changes what is asked in a way no reading reads: a negation
// ("not", "without", "dont"), a word that leaves a thing out or puts another
// in its place ("except", "ignoring", "instead"), or a direction of turning
// ("clockwise").
bool is_negation_word(std::string_view word);
inline constexpr WordClasses kNegationClasses = WordClass::Negation | WordClass::LeavesOut | WordClass::Turning;
// A negation word that negates the words after it ("not", "without",
// "cannot"), as "without replacement" says that no choice repeats.
bool negates_what_follows(std::string_view word);

// A word that multiplies the number before it, singular or plural:
// "hundred", "million", "dozen", "thousands".
bool is_scale_word(std::string_view word);
// The power of ten a scale word in the singular multiplies the number
// before it by ("1.2 million" is 1200000): 6 for "million"; none for a
// dozen, a plural or any other word.
std::optional<size_t> scale_word_power(std::string_view word);

// The noun phrase read from `from`: its head words (at most 8) and the words
// of the phrase that qualifies it (at most 6), lower case, apostrophes removed.
struct ContentWords {
  std::vector<std::string> head;
  std::vector<std::string> qualifiers;
};
ContentWords read_content_words(std::span<const Token> tokens, size_t from, size_t to);
// The head words of the noun phrase that opens a text (an output's meaning,
// a procedure's name), not normalised.
std::vector<std::string> text_head_words(std::string_view text);

WordSet word_set_from(std::vector<std::string>&& words);
WordSet word_set_from(std::span<const std::string> words);
// The singular of a plural that does not end in "s" as the normal form
// reads it ("foci" is "focus", "vertices" "vertex"), or the word itself.
std::string ask_irregular_singular(std::string_view word);
// The number a word of the class stands for in its form: "three" as Digits
// is 3, "quarter" as a Denominator 4; none for a word without that form.
std::optional<int> ask_form_number(std::string_view word, WordClass c);
// A part of a whole as a word names it ("quarter", "thirds", "halves"): the
// word in the singular, how many of it make the whole, and whether it is
// written plural.
struct PartWord {
  std::string singular;
  int parts = 0;
  bool plural = false;
};
std::optional<PartWord> ask_part_word(std::string_view word);
// Whether the word, lower case, counts a part of a value spoken after it:
// "a", "an" or a number word ("6 years and a month", "and three months").
inline bool ask_counts_part(std::string_view word) {
  return word_has_class(word, WordClass::CountsOne | WordClass::Digits);
}
// The word a possessive is of, lower case as given, its "'s" off: "ball"
// of "ball's", "ohm" of "ohm's"; any other word as it is ("balls" of
// "the balls' speed", whose apostrophe stands apart).
inline std::string_view without_possessive(std::string_view word) {
  return word.ends_with("'s") ? word.substr(0, word.size() - 2) : word;
}
// The other spelling of a word spelt two ways ("center" and "centre"), or
// the word itself.
std::string ask_other_spelling(std::string_view word);
// The forms the known-word test reads a word by, besides its lemmas
// (word_lemmas: "accelerated" is "accelerate", "liquids" "liquid"): the
// word as written, its normal form, and the normal form's other spelling
// and irregular singular, each empty where it has none. Every form, a lemma
// too, opens with the first two bytes of the word or of its normal form, or
// with its one byte.
struct WordForms {
  std::string_view word;
  std::string normal;
  std::string_view other_spelling;
  std::string_view singular;
};
WordForms ask_word_forms(std::string_view word, std::string normal);
// Whether `form` is one of the word's forms or lemmas.
bool ask_is_word_form(const WordForms& forms, std::string_view form);
// The word of the set that is `word`, or has its stem; none when none is.
const std::string* word_set_find_stem(const WordSet& set, const std::string& word);
inline bool word_set_has_stem(const WordSet& set, const std::string& word) {
  return word_set_find_stem(set, word) != nullptr;
}
size_t word_set_overlap(const WordSet& a, const WordSet& b);

// The meaning without its remarks in parentheses: "the hypotenuse (longer
// than the leg)" names the hypotenuse, not a leg. A parenthesis that names
// the input again ("the principal (the amount invested)") is kept.
std::string ask_meaning_without_remarks(std::string_view meaning);
// The words of an identifier-like text: "angle_deg" gives angle, deg.
std::vector<std::string> symbol_words(std::string_view text);
// Each word token's lower text split at '-', apostrophes removed, in order.
std::vector<std::string> ask_question_words(std::span<const Token> tokens);
// The non-empty parts of a symbol between '_' characters, each normalised as
// written (not lower-cased).
std::vector<std::string> ask_symbol_parts(std::string_view symbol);
// Calls `f` with each of those parts in order, where no list of them is
// kept.
template <typename F>
void ask_each_symbol_part(std::string_view symbol, F&& f) {
  for (size_t start = 0; start <= symbol.size();) {
    const size_t cut = std::min(symbol.find('_', start), symbol.size());
    if (cut > start) f(ask_normalize_word(symbol.substr(start, cut - start)));
    start = cut + 1;
  }
}

// The values the tokens of an input's meaning name by words: "compounding
// periods per year (1 yearly, 4 quarterly, 12 monthly)" names yearly 1,
// quarterly 4 and monthly 12; "which roots (2 = square roots)" names
// square 2.
// A value named by a word, and the word the meaning writes after it, which
// the question must write too ("square" names 2 only as "square roots",
// never in "the square of 8i"); empty when none follows.
struct NamedValue {
  std::string word;
  double value = 0;
  std::string next;
};
std::vector<NamedValue> ask_named_values(std::span<const Token> meaning);
// The words a meaning writes after "per": "compounding periods per year"
// counts something in a year, so it is never a number of years.
std::vector<std::string> ask_per_words(std::span<const Token> meaning);

}  // namespace qo
