// The question's tokens as the readers read them, made once per question
// (question_tokens.cpp) after the student's wording is read, with the facts
// of each token's word that the readers ask of it token by token and
// reading by reading, and the question's words. The procedure readings,
// the relation reader and the question-wide rules read these facts here
// rather than each reading them again. It holds no fact of a capability or
// of a pack, and reads nothing but the tokens, the lexicon and the unit
// table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"

namespace qo {

// The facts of one token's word; all empty or false for a token that is no
// word. It is the word whole, apostrophes removed, read as its parts
// between dashes are: its normal form, the classes the lexicon gives it as
// written (`own`) or as normalised, whether it is a function word or a stop
// word.
struct TokenWord : WordPart {
  bool unit = false;  // a unit the unit table reads as written ("cm", "hours")
  // Its parts between dashes ("half-full"), in the question's dashed parts;
  // none for a word with no dash, whose one part is the word whole.
  uint32_t dashed_begin = 0;
  uint32_t dashed_end = 0;
};

struct QuestionTokens {
  std::vector<Token> tokens;
  TokenEnds ends;                      // where each token ends a clause or a context
  std::vector<TokenWord> token_words;  // per token: the facts of its word
  std::vector<WordPart> dashed_parts;  // the parts of every word with a dash, in order
  // The question's words: each word token's word split at its dashes,
  // apostrophes removed, empty parts left out, and the degree sign's word
  // ("deg"); with the classes the lexicon gives each as written, and per
  // token and one past the last, where its words begin.
  std::vector<std::string> words;
  std::vector<WordClasses> word_classes;
  std::vector<uint32_t> words_from;
  UnitsAfter units_after;                  // the unit after each number
  std::vector<WordClasses> lower_classes;  // per token: lexicon_token_classes

  // The parts of the word at `i` between its dashes, the word whole for a
  // word with no dash; none for a token that is no word.
  std::span<const WordPart> parts(size_t i) const;
  // The words of the tokens [begin, end).
  std::span<const std::string> words_of(size_t begin, size_t end) const;
  // The token that holds the question's word at `word`.
  size_t token_of_word(size_t word) const;
  // The tokens [first, end) of each place where the question's words write
  // the phrase, word by word, in order.
  std::vector<std::pair<size_t, size_t>> phrase_tokens(std::span<const std::string> phrase) const;

  // What a rule asks of the token at `i`, each false past the last token,
  // where a rule reading on from a value or a word may ask.
  // Whether it is a word.
  bool is_word(size_t i) const { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }
  // Whether it opens a clause: the first token, or one after a clause's
  // end or a comma.
  bool opens_clause(size_t i) const {
    return i < tokens.size() && (i == 0 || ends.clause(i - 1) || is_one_char(tokens[i - 1], ','));
  }
  // Whether it is a word the lexicon gives, as written, one of `classes`.
  bool written_as(size_t i, WordClasses classes) const { return i < tokens.size() && token_words[i].own.has(classes); }
  // "of" as it says what the words before it are of: "2 kg of water", "the
  // mass of the oil".
  bool is_of(size_t i) const { return written_as(i, WordClass::OfWhat); }
  bool is_article(size_t i) const { return written_as(i, WordClass::Article); }
  // A word that may be a thing's or a quantity's: a word with neither the
  // function nor the stop-word class as written ("of", "by", "up").
  bool is_thing_word(size_t i) const {
    return is_word(i) && !token_words[i].own.has(WordClass::Function | WordClass::StopWord);
  }
  // A thing's word the lexicon holds, as written or as an inflection, if at
  // all as a noun: "bottle", "sample", an unknown "zorp"; never "warms",
  // "expands" or "falls", which tell what a thing does.
  bool is_noun_word(size_t i) const { return is_thing_word(i) && known_only_as(token_words[i].classes, kNounClasses); }
  // A thing's word the lexicon knows as written, if at all, as the noun or
  // verb of a story ("cart", "oil", "warm", an unknown "zorp"): a word the
  // story may name a thing by.
  bool is_story_noun(size_t i) const { return is_thing_word(i) && known_only_as(token_words[i].own, kStoryClasses); }
  // Whether it is a unit's word as written ("cm", "hours").
  bool is_unit_word(size_t i) const { return i < tokens.size() && token_words[i].unit; }
  bool is_number(size_t i) const { return i < tokens.size() && tokens[i].kind == TokenKind::Number; }
  // "of", "in", "for" as they open the words that say what the words
  // before them name: "the temperature of the water", "the change in
  // temperature".
  bool opens_qualifier(size_t i) const {
    return written_as(i, WordClass::QualifierOpener) && written_as(i, WordClass::Function);
  }
  // The first token from `from` that is a word the lexicon gives, as
  // written, one of `classes`; none where no token is.
  std::optional<size_t> first_written_as(WordClasses classes, size_t from = 0) const;
  // Whether it is a word the lexicon gives, in lower case as typed,
  // apostrophes kept, one of `classes`: what a rule asks of the one word it
  // finds at a place ("and" after a value, "per" after its unit).
  bool typed_as(size_t i, WordClasses classes) const { return i < tokens.size() && lower_classes[i].has(classes); }

  // What a rule reading the question's words (`words`, split at dashes)
  // asks of the word at `k`, each false past the last word: whether the
  // lexicon gives it, as written, one of `classes`; whether it is an
  // article.
  bool word_written_as(size_t k, WordClasses classes) const {
    return k < word_classes.size() && word_classes[k].has(classes);
  }
  bool word_is_article(size_t k) const { return word_written_as(k, WordClass::Article); }
  // The question's words with "'s" taken off, as the pack's phrases are
  // compared with them: "the Moon's surface" is "the", "moon", "surface".
  // They are views of `words`, and live no longer.
  std::vector<std::string_view> words_without_possessives() const;
  // The word that sets aside the words [begin, end) where they stand: one
  // before them, past an article ("no heat loss", "ignoring the air
  // resistance"), or one after them, past the links that lead to it ("air
  // resistance is neglected", "... can be ignored"); none where none does.
  std::optional<size_t> setting_aside(size_t begin, size_t end) const;

 private:
  static constexpr WordClasses kNounClasses = WordClass::Story | WordClass::DataNoun;
  static constexpr WordClasses kStoryClasses = WordClass::Story | WordClass::PhysicalVerb;
  // Whether every class of `classes` that says a word is known is one of
  // `only`.
  static bool known_only_as(WordClasses classes, WordClasses only) {
    const WordClasses known = classes & kKnownClasses;
    return (known & only) == known;
  }
};

// What may stand between words set aside and the word after them that sets
// them aside ("is", "can be").
inline constexpr WordClasses kLinksToSettingAside = WordClass::ChangeLink | WordClass::Modal;

QuestionTokens read_question_tokens(std::vector<Token> tokens);

}  // namespace qo
