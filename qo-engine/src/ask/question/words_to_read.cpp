// The words every reading must read; see words_to_read.h. Whether a word of
// change stands as a verb is read from its form and its neighbours alone:
// an inflected form ("warms", "heated", "rising", "fell") is a verb or a
// verb's form wherever it stands; the plain form ("heat", "rise", "drop")
// is a verb where a clause opens with it before what it acts on ("Heat 2
// kg"), after "to", a modal, an auxiliary or a pronoun ("to warm", "will
// rise", "they cool"), and a noun where an article, a possessive, a
// determiner, a count, "much", "of", a value or another noun leads it ("a
// rise", "its drop", "how much heat", "a 10 K rise", "specific heat"), or
// where it opens a clause as the subject of the verb after it ("Heat is
// needed").
#include "ask/question/words_to_read.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// The classes of the words of change: a quantity rises, lowers, decreases,
// changes its size, or is heated or cooled.
constexpr WordClasses kChangeClasses =
    WordClass::Raises | WordClass::Lowers | WordClass::Decrease | WordClass::ChangingVerb | WordClass::HeatsOrCools;

// What makes the plain form after it a verb: "to warm", "will rise", "does
// fall", "they cool".
constexpr WordClasses kLeadsVerb = WordClass::Modal | WordClass::Auxiliary | WordClass::ConversionDirection |
                                   WordClass::PluralPronoun | WordClass::Asker | WordClass::Person;

// What makes the plain form after it a noun: "a rise", "its drop", "no heat
// loss", "two drops", "how much heat", "of heat".
constexpr WordClasses kLeadsNoun = WordClass::Article | WordClass::PossessivePronoun | WordClass::Determiner |
                                   WordClass::Count | WordClass::HowMuch | WordClass::OfWhat |
                                   WordClass::QualifierOpener;

// What follows a subject: "Heat is needed", "Heat can flow".
constexpr WordClasses kFollowsSubject = WordClass::ChangeLink | WordClass::Auxiliary | WordClass::Modal;

// Whether the word is a form its inflection or the lexicon's form column
// makes of a word of change: "warms", "heated", "rising", "fell".
bool inflected(const WordPart& word) {
  const std::string_view form = lexicon_form(word.written, kChangeClasses);
  if (!form.empty() && form != word.written) return true;
  return lexicon_inflection_classes(word.written).has(kChangeClasses);
}

// A verb's form its inflection makes of a verb the lexicon holds, of any
// verb's class: "flows", "heats", "is" aside.
bool inflected_verb(const WordPart& word) { return lexicon_inflection_classes(word.written).has(kVerbClasses); }

// Whether the word at `i` is the verb of the subject before it: "flows" of
// "heat flows", "is" of "heat is needed".
bool follows_subject(const QuestionTokens& q, size_t i) {
  if (q.written_as(i, kFollowsSubject)) return true;
  return q.is_word(i) && q.token_words[i].classes.has(kVerbClasses) && inflected_verb(q.token_words[i]);
}

// Whether the plain form of a word of change at `i` names a quantity.
bool plain_form_is_noun(const QuestionTokens& q, size_t i) {
  if (follows_subject(q, i + 1)) return true;
  if (q.opens_clause(i)) return false;
  const size_t before = i - 1;
  if (q.written_as(before, kLeadsVerb)) return false;
  if (q.written_as(before, kLeadsNoun) || q.is_number(before) || q.is_unit_word(before)) return true;
  return q.is_thing_word(before) || q.is_noun_word(i + 1);
}

// A form in "-ing" after a preposition that ends its clause: "during
// heating", "while cooling".
bool gerund(const QuestionTokens& q, size_t i) {
  if (i == 0 || !q.token_words[i].written.ends_with("ing")) return false;
  constexpr WordClasses kPrepositions = WordClass::StopWord | WordClass::Filler;
  constexpr WordClasses kNoPreposition =
      kLeadsVerb | kFollowsSubject | WordClass::TaskVerb | WordClass::QuestionVerb | WordClass::Article;
  if (!q.written_as(i - 1, kPrepositions) || q.written_as(i - 1, kNoPreposition)) return false;
  return i + 1 == q.tokens.size() || q.ends.clause(i + 1) || is_one_char(q.tokens[i + 1], ',');
}

bool stands_as_noun(const QuestionTokens& q, size_t i) {
  if (inflected(q.token_words[i])) return gerund(q, i);
  return plain_form_is_noun(q, i);
}

// The task verb that opens the asked clause: "expand", "reduce".
bool opens_task(const QuestionTokens& q, size_t i, std::pair<size_t, size_t> asked_clause) {
  return i == asked_clause.first && q.written_as(i, WordClass::TaskVerb | WordClass::QuestionVerb);
}

bool to_read(const QuestionTokens& q, size_t i, std::pair<size_t, size_t> asked_clause) {
  if (!q.is_word(i)) return false;
  if (q.written_as(i, kAlwaysReadWords)) return true;
  if (!q.token_words[i].classes.has(kChangeClasses) || opens_task(q, i, asked_clause)) return false;
  return !stands_as_noun(q, i);
}

// A token as one side of a neighbour key. An article or a possessive
// pronoun stands beside nearly every noun, and says nothing of which word
// a text writes beside it.
std::string neighbour_part(const Token& t) {
  if (t.kind == TokenKind::Number) return "#";
  if (t.kind == TokenKind::List) return "[]";
  if (t.kind != TokenKind::Word || word_has_class(t.lower, WordClass::Article | WordClass::PossessivePronoun))
    return {};
  return ask_normalize_word(ask_remove_apostrophes(t.lower));
}

}  // namespace

bool may_be_read_word(std::string_view lower) {
  const WordClasses& classes = lexicon_classes(lower);
  return classes.has(kAlwaysReadWords) || (classes | lexicon_inflection_classes(lower)).has(kChangeClasses);
}

std::string neighbour_key(const Token& left, const Token& right) {
  std::string a = neighbour_part(left);
  const std::string b = neighbour_part(right);
  if (a.empty() || b.empty()) return {};
  return a + ' ' + b;
}

void add_neighbour_keys(std::span<const Token> text, WordSet& keys) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i].kind != TokenKind::Word || !may_be_read_word(text[i].lower)) continue;
    const std::string word = neighbour_part(text[i]);
    if (word.empty()) continue;
    if (i > 0) {
      if (std::string before = neighbour_part(text[i - 1]); !before.empty()) keys.insert(before + ' ' + word);
    }
    if (i + 1 < text.size()) {
      if (std::string after = neighbour_part(text[i + 1]); !after.empty()) keys.insert(word + ' ' + after);
    }
  }
}

std::vector<size_t> read_words_to_read(const QuestionTokens& question, std::pair<size_t, size_t> asked_clause) {
  std::vector<size_t> words;
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    if (to_read(question, i, asked_clause)) words.push_back(i);
  }
  return words;
}

}  // namespace qo
