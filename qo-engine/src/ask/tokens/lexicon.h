// The reader's lexicon (lexicon.cpp): every English word the question
// reader gives a role, each once, with its classes. A class is what the
// readers ask of a word: whether it opens the asked clause, is passed over
// before a noun phrase, carries no value of its own, changes a value written
// beside it, opens a condition, or only tells the story a question is set
// in. The fixed tables of the asked clause and of content words are classes
// of this one table; a class is tested by exact membership, as those tables
// are, unless a caller asks by stem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qo {

enum class WordClass : uint32_t {
  QuestionVerb = 1u << 0,     // opens the asked clause: "what", "find"
  LeadingSkip = 1u << 1,      // passed over before the first head word: "the", "value"
  QualifierOpener = 1u << 2,  // opens the phrase that qualifies head words: "of"
  QualifierSkip = 1u << 3,    // passed over inside that phrase: "the", "each"
  DataNoun = 1u << 4,         // a generic noun for given data: "set", "number"
  Filler = 1u << 5,           // ends a run of head or qualifier words: "with", "is"
  StatementOpener = 1u << 6,  // first word of a question that asks for no quantity: "verify", "is"
  Operation = 1u << 7,        // an arithmetic operation: "squared", "half", "reciprocal"
  TaskVerb = 1u << 8,         // sets a task on what is written: "solve", "factor"
  Function = 1u << 9,         // carries no value of its own: "the", "of", "find"
  Relation = 1u << 10,        // how one figure stands to another: "parallel"
  Order = 1u << 11,           // a place in an order: "third", "last"
  Part = 1u << 12,            // a part that scales the number before it: "thousandth"
  Decrease = 1u << 13,        // a quantity goes down: "decay", "fall" (read by stem)
  Negation = 1u << 14,        // negates what follows: "not", "without"
  LeavesOut = 1u << 15,       // leaves a thing out or puts another in its place: "except"
  Turning = 1u << 16,         // a direction of turning: "clockwise"
  Scale = 1u << 17,           // multiplies the number before it: "thousand", "lakh"
  Bound = 1u << 18,           // makes a number a bound or an estimate: "over", "least", "nearly"
  Repetition = 1u << 19,      // a digit that repeats: "recurring"
  Condition = 1u << 20,       // opens a condition: "if", "unless", "must"
  Politeness = 1u << 21,      // "please", "pls", "thanks"
  Question = 1u << 22,        // asks: "what", "why", "whether"
  Number = 1u << 23,          // a number written as a word: "seven", "pair"
  Story = 1u << 24,           // a noun or verb of the stories the questions tell: "bank", "bacteria"
  Talk = 1u << 25,            // a word of talk around a question: "just", "kidding", "working"
  Comparative = 1u << 26,     // compares with another value: "3 more than", "longer"
  Measure = 1u << 27,         // what a length or size measures: "15 cm long", "how far"
  Retraction = 1u << 28,      // takes back what was said before: "just kidding"
  Joins = 1u << 29,           // an operation that joins two operands: "plus", "divided", "product"
};

// A set of classes.
class WordClasses {
 public:
  constexpr WordClasses() = default;
  constexpr WordClasses(WordClass c) : bits_(static_cast<uint32_t>(c)) {}  // NOLINT: a class is a set of one
  constexpr WordClasses operator|(WordClasses other) const { return from_bits(bits_ | other.bits_); }
  constexpr WordClasses operator&(WordClasses other) const { return from_bits(bits_ & other.bits_); }
  constexpr bool has(WordClasses other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool empty() const { return bits_ == 0; }

 private:
  static constexpr WordClasses from_bits(uint32_t bits) {
    WordClasses c;
    c.bits_ = bits;
    return c;
  }
  uint32_t bits_ = 0;
};

constexpr WordClasses operator|(WordClass a, WordClass b) { return WordClasses(a) | WordClasses(b); }

// The classes whose words change the value written beside them ("8
// squared", "the third term is 3", "3 thousandths", "over 1200", "0.3
// recurring", "falls at 2%"): a reading that places the value and does not
// apply the word answers another question.
inline constexpr WordClasses kValueChanging = WordClass::Operation | WordClass::Relation | WordClass::Order |
                                              WordClass::Part | WordClass::Scale | WordClass::Bound |
                                              WordClass::Repetition | WordClass::Decrease;

// One word of the lexicon: lower case, as a question writes it; the power of
// ten a scale word in the singular multiplies the number before it by (0:
// none, as for a dozen).
struct LexiconWord {
  std::string_view word;
  WordClasses classes;
  uint8_t power_of_ten = 0;
};

// Every word, in byte order.
std::span<const LexiconWord> lexicon();

// The classes of the word written exactly so (lower case); none for a word
// the lexicon does not hold.
WordClasses lexicon_classes(std::string_view word);
inline bool word_has_class(std::string_view word, WordClasses c) { return lexicon_classes(word).has(c); }
// The classes of every lexicon word that is the word or shares its stem:
// "decays" has the classes of "decay", "investment" none of "invest".
WordClasses lexicon_stem_classes(std::string_view word);
// The word's forms without one ending of its inflection, shortest last:
// "moved" may be "move", "turned" "turn", "using" "use", "masses" "mass",
// "continuously" "continuous".
std::vector<std::string> word_lemmas(std::string_view word);
// The classes of the word as written or as an inflection of a lexicon word:
// "moves", "moved" and "moving" are "move", "decays" is "decay"; unlike the
// stem, an inflection never makes "factorial" of "factor".
WordClasses lexicon_word_classes(std::string_view word);
// The power of ten of a scale word in the singular ("million": 6).
std::optional<size_t> lexicon_scale_power(std::string_view word);

// The bytes two different words must begin with alike to share a stem: a
// word shorter than this shares a stem with itself alone.
inline constexpr size_t kStemLength = 4;
// Whether two words are one word with another ending: "invest" and
// "invested", "continuous" and "continuously", "decrease" and "decreased"
// (the shorter of at least 5 characters, at most 3 more in the longer).
bool same_word_stem(std::string_view a, std::string_view b);

}  // namespace qo
