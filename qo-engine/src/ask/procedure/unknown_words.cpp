// The words of a question the reader knows nowhere. A reading accounts for
// every word of the question or it is no reading: a word with no role in it
// ("3 pct", "2 lakh", "if Sam must be on it", "for y") says something the
// reading does not read, and answering what is left answers another
// question. A word is known when the lexicon gives it a class that makes it
// known (kKnownClasses), the pack's texts write it, the unit table reads it,
// or an expression the reader read holds it; a letter alone is known only as a letter of what it names: a
// variable of a read expression, a unit, a point written with its value
// ("A(1, 2)", "v = <-2, -2>") or a symbol of the capability read. A name
// no table knows that opens a sentence, followed at once by a story verb
// ("Tom invests", "Omar solves", "Omar works out"), says only whom the
// story is about: it is the story's subject, which no reading reads;
// written anywhere else ("Invest Tom", "2 Tom", "tom invests"), or beside
// another name that opens a sentence so ("Tom has ... Ann has ..."), it is
// a word like any other. A word of chat is known only as talk before the
// task ("can u find 8^(2/3)").
#include <algorithm>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// A word of several letters, or one part of a hyphened word: itself, its
// normal form, a form without its inflection ("moved", "masses",
// "continuously") or its other spelling, in the lexicon or the pack's
// texts, or a word the relation reader reads by its start ("decelerating").
// Never by a stem it shares with a longer word: "negated" is no
// "negative". A unit is known as written, case kept, which the caller asks
// (knows_parts): the unit reader reads "mA" and "kΩ", never "ma" and "kω".
bool knows_word(const AskIndex& index, std::string_view word) {
  // Most words of a question are the lexicon's as written: one probe.
  if (word.empty() || word_has_class(word, kKnownClasses | WordClass::StopWord)) return true;
  const WordSet& pack_words = index.pack_words();
  auto known = [&](const std::string& form) { return lexicon_knows(form) || pack_words.contains(form); };
  // The pack's texts write most of the rest as written or normalised: the
  // other forms are made only for the words they do not.
  const WordForms forms = ask_word_forms(word, ask_normalize_word(word));
  if (pack_words.contains(std::string(word)) || known(forms.normal) || unit_name_lookup(word)) return true;
  const std::vector<std::string> lemmas = word_lemmas(word);
  if (std::any_of(lemmas.begin(), lemmas.end(), known) || known(std::string(forms.other_spelling)) ||
      known(std::string(forms.singular)))
    return true;
  const std::vector<std::string>& prefixes = index.word_prefixes();
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return word.starts_with(p); });
}

// A hyphened word is known whole ("half-life") or by its parts ("anti" and
// "clockwise"); a letter is a part like any other there ("y-intercept").
// `unit` is whether the unit reader reads the word whole as written; a part
// is asked so last, as the dearest.
bool knows_parts(const AskIndex& index, const std::string& word, std::string_view written, bool unit) {
  if (unit || knows_word(index, word)) return true;
  const std::vector<std::string_view> parts = ask_split_dashes(word);
  const std::vector<std::string_view> written_parts = ask_split_dashes(written);
  if (parts.size() < 2 || written_parts.size() != parts.size()) return false;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (text_length(parts[k]) == 1 || knows_word(index, parts[k]) || ask_is_unit_word(written_parts[k])) continue;
    return false;
  }
  return true;
}

// The letters the read expressions hold as variables or constants: "x" in
// "solve x^2 = 4 for x" is the expression's wherever it is written again.
std::vector<std::string> expression_letters(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  std::vector<std::string> letters;
  for (const WrittenExpr& e : written) {
    for (size_t i = e.begin; i < e.end && i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::Word && text_length(tokens[i].text) == 1) letters.push_back(tokens[i].text);
    }
  }
  return letters;
}

// A letter that names a value written with it: "A(1, 2)", "v = <-2, -2>",
// "r: 5"; never "y" in "solve for y: 2x + 3 = 11".
bool names_a_written_value(std::span<const Token> tokens, size_t i, const std::vector<WrittenExpr>& written) {
  if (letter_names_value_after(tokens, i, written)) return true;
  if (i + 1 >= tokens.size()) return false;
  const Token& next = tokens[i + 1];
  return !next.space_before && (next.kind == TokenKind::List || is_one_char(next, '('));
}

bool knows_letter(std::span<const Token> tokens, size_t i, const std::vector<WrittenExpr>& written,
                  const std::vector<std::string>& letters, bool unit) {
  const Token& t = tokens[i];
  if (lexicon_knows(t.lower) || unit || names_a_written_value(tokens, i, written)) return true;
  return std::find(letters.begin(), letters.end(), t.text) != letters.end();
}

// Whether the token at `i` opens a sentence: the question's first token, or
// one after a sentence's end mark (the dots of "0.111..." end none).
bool opens_sentence(std::span<const Token> tokens, size_t i) { return i == 0 || ends_clause(tokens, i - 1); }

// A name as a story writes it: two or more letters, the first a capital.
bool written_as_name(const Token& t) {
  const std::u32string chars = text_to_chars(t.text);
  return chars.size() >= 2 && char_is_uppercase(chars[0]) &&
         std::all_of(chars.begin(), chars.end(), char_is_alphabetic);
}

// A word that no table knows, by any class of the lexicon, as a unit as
// written, or as a word of the pack's texts.
bool known_to_no_table(const AskIndex& index, const Token& t) {
  const std::string word = ask_remove_apostrophes(t.lower);
  return lexicon_word_classes(word).empty() && !knows_parts(index, word, t.text, ask_is_unit_word(t));
}

// Whether a story verb stands at `i`: a word the lexicon holds as one, as
// written or without its inflection ("invests", "solves"), or a verb with
// the particle after it ("works out"), whose verb alone says nothing of
// whom the story is about ("Omar works 5 hours").
bool story_verb_at(std::span<const Token> tokens, size_t i) {
  if (lexicon_word_classes(tokens[i].lower).has(WordClass::StoryVerb)) return true;
  if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word) return false;
  auto with_particle = [&](std::string_view verb) {
    return word_has_class(std::string(verb) + " " + tokens[i + 1].lower, WordClass::StoryVerb);
  };
  const std::vector<std::string> lemmas = word_lemmas(tokens[i].lower);
  return with_particle(tokens[i].lower) || std::any_of(lemmas.begin(), lemmas.end(), with_particle);
}

}  // namespace

// A story has one subject: where its sentences open with two different
// names ("Tom has a rectangle 14 cm long. Ann has one 9 cm wide."), each
// states values of their own, and reading them as one story's answers
// neither. Then no name is the subject; the same name twice is one.
std::vector<size_t> ask_story_subjects(const AskIndex& index, std::span<const Token> tokens) {
  std::vector<size_t> subjects;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& next = tokens[i + 1];
    if (tokens[i].kind != TokenKind::Word || next.kind != TokenKind::Word || !opens_sentence(tokens, i)) continue;
    if (!story_verb_at(tokens, i + 1) || !written_as_name(tokens[i])) continue;
    if (!known_to_no_table(index, tokens[i])) continue;
    if (!subjects.empty() && tokens[subjects.front()].text != tokens[i].text) return {};
    subjects.push_back(i);
  }
  return subjects;
}

std::vector<UnknownWord> ask_unknown_words(const AskIndex& index, const QuestionTokens& question,
                                           const std::vector<WrittenExpr>& written,
                                           std::span<const size_t> story_subjects) {
  const std::span<const Token> tokens = question.tokens;
  std::vector<bool> inside(tokens.size(), false);
  for (const WrittenExpr& e : written) {
    for (size_t i = e.begin; i < e.end && i < tokens.size(); ++i) inside[i] = true;
  }
  const std::vector<std::string> letters = expression_letters(tokens, written);
  const std::vector<size_t> talk = ask_talk_before_task(tokens, written);
  std::vector<UnknownWord> unknown;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word || inside[i] ||
        std::find(story_subjects.begin(), story_subjects.end(), i) != story_subjects.end())
      continue;
    // Most words of a question are the lexicon's as written.
    const TokenWord& word = question.token_words[i];
    const bool known = text_length(t.text) == 1 ? knows_letter(tokens, i, written, letters, word.unit)
                                                : word.own.has(kKnownClasses | WordClass::StopWord) ||
                                                      knows_parts(index, word.written, t.text, word.unit);
    if (!known && !std::binary_search(talk.begin(), talk.end(), i)) unknown.push_back({i, t.text});
  }
  return unknown;
}

bool capability_names_word(const Pack& pack, const AskIndex& index, std::string_view key, const Token& word) {
  auto matches = [&](const std::string& symbol, bool keep_case) {
    return symbol == word.text || (!keep_case && text_lower_is(symbol, word.lower));
  };
  if (const std::optional<size_t> p = index.procedure_position(key)) {
    const Procedure& procedure = pack.procedures[*p];
    const bool keep_case = index.procedure(*p).letters_keep_case;
    return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                       [&](const InputSpec& input) { return matches(input.symbol, keep_case); }) ||
           std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                       [&](const OutputSpec& output) { return matches(output.symbol, keep_case); });
  }
  const Relation* relation = pack_find_procedure(pack.relations, key);
  return relation && std::any_of(relation->symbols.begin(), relation->symbols.end(),
                                 [&](const RelationSymbol& symbol) { return matches(symbol.name, false); });
}

}  // namespace qo
