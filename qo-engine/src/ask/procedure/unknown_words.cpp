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
// ("Tom invests", "Omar works out") or a task or question verb in the
// third person ("Omar factors"), says only whom the story is about: it is
// the story's subject (question/story_subject.cpp), which no reading reads,
// and where its sentence is what the question asks it says only who does
// the task, which is read as the task itself ("Omar factors ..." as
// "Factor ..."); written anywhere else ("Invest Tom", "2 Tom", "tom invests"), or beside
// another name that opens a sentence so ("Tom has ... Ann has ..."), it is
// a word like any other. A word of chat is known only as talk before the
// task ("can u find 8^(2/3)").
#include <algorithm>
#include <cmath>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/story_subject.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// A word of several letters, or one part of a hyphened word: itself, its
// normal form, a form without its inflection ("moved", "masses",
// "continuously") or its other spelling, in the lexicon or the pack's
// texts, a form of a verb they write in another form, or a word the
// relation reader reads by its start ("decelerating"). Never by a stem it
// shares with a longer word: "negated" is no "negative". A unit is known
// as written, case kept, which the caller asks (knows_parts): the unit
// reader reads "mA" and "kΩ", never "ma" and "kω".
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
  // A verb is one word in all its forms: "switches" where the texts write
  // "switched", "drew" where they write "draws", "slid" as "slide" is known.
  const std::vector<std::string> verbs = lexicon_verbs_of(word);
  if (std::any_of(verbs.begin(), verbs.end(),
                  [&](const std::string& verb) { return known(verb) || index.pack_verbs().contains(verb); }))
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

// Whether a value stands in [from, end): a number or a list.
bool value_within(std::span<const Token> tokens, size_t from, size_t end) {
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                     tokens.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::List; });
}

// Whether a word opens a clause of its own, whose verbs are not the
// subject's: "if", "when", "whose", "that".
bool opens_own_clause(const Token& t) {
  return word_of_class(t, WordClass::Condition | WordClass::Question | WordClass::Relative);
}

// Whether a word joins one more thing said of the subject: "and", "then",
// ",".
bool joins_more(const Token& t) {
  return word_of_class(t, WordClass::ListJoin | WordClass::Joining) || is_one_char(t, ',');
}

// Whether the rest of a task's sentence, [from, end) after its verb, tells
// what its subject got or claims rather than the task: a clause the verb
// reports ("finds that ..."), another verb told of the subject, of a task,
// of saying or of getting ("and says x = 6", "and finds", "and gets it
// wrong"), a word that judges what the subject did ("solves it
// incorrectly", "wrongly"), or a form of "be", "get" or "give" before a
// value said of what the subject does ("the area is 6"), not in a clause
// of its own ("the amount when 1000 is invested", "whose length is 6").
bool reports_result(std::span<const Token> tokens, size_t from, size_t end) {
  constexpr WordClasses kToldVerbs = kSubjectTaskVerbs | WordClass::StatementOpener | WordClass::ChangeLink;
  if (word_of_class_at(tokens, from, WordClass::Relative)) return true;
  bool said_of_subject = true;
  for (size_t k = from; k < end; ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Word && lexicon_word_classes(t.lower).has(WordClass::Truth | WordClass::Hedge))
      return true;
    if (opens_own_clause(t)) {
      said_of_subject = false;
    } else if (joins_more(t)) {
      said_of_subject = true;
      if (!third_person_verb_at(tokens, k + 1, end, kToldVerbs).empty()) return true;
    } else if (said_of_subject && word_of_class(t, WordClass::ChangeLink | WordClass::Equates) &&
               value_within(tokens, k + 1, end)) {
      return true;
    }
  }
  return false;
}

// Whether the sentences after a task's, from `from` on, ask: a question of
// their own ("What is x?", "Find its area."), of which the task's sentence
// is only the story, or one about the subject, by name or as a person
// ("Is he right?", "Check Omar's work.").
bool asks_after(std::span<const Token> tokens, size_t from, std::string_view name) {
  constexpr WordClasses kAsking = WordClass::QuestionVerb | WordClass::TaskVerb | WordClass::WhatIs | WordClass::Person;
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.end(), [&](const Token& t) {
    if (is_piece_mark(t, "?")) return true;
    if (t.kind != TokenKind::Word) return false;
    const bool the_name = t.text.starts_with(name) && (t.text.size() == name.size() || t.text[name.size()] == '\'');
    return the_name || word_has_class(t.lower, kAsking);
  });
}

// A task's sentence told of its subject: the name's position, where the
// verb ends and its bare form.
struct ToldTask {
  size_t name = 0;
  size_t verb_end = 0;
  std::string_view base;
};

// The verb's token as the bare task writes it, opening its sentence:
// "Factor" of "Omar factors".
Token bare_verb(const Token& name, std::string_view base) {
  std::string lower(base.substr(0, base.find(' ')));
  std::string text = lower;
  text[0] = ascii_upper(text[0]);
  return Token{std::move(lower), std::move(text), std::nan(""), name.space_before, TokenKind::Word};
}

}  // namespace

bool KnownToNoTable::operator()(const Token& t) const {
  const std::string word = ask_remove_apostrophes(t.lower);
  return lexicon_word_classes(word).empty() && !knows_parts(index, word, t.text, ask_is_unit_word(t));
}

// The tasks told of the one who does them, as the tasks themselves. The
// story's subject before a task verb, where that sentence is what the
// question asks, says only who does the task, so the sentence reads with
// the name and the verb's inflection taken away and nothing else changed:
// every step after, the documented questions' match included, reads the
// bare task and answers or refuses it as it would that. A sentence that
// tells what the subject got or claims, one a later sentence asks after
// (of its own or about the subject) and a story of two people stay as
// written; the name is then the story's subject, if any.
std::vector<Token> ask_tasks_told_of_subject(const AskIndex& index, std::vector<Token> tokens) {
  std::vector<ToldTask> told;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!word_opens_sentence(tokens, i)) continue;
    const std::string_view base = third_person_verb_at(tokens, i + 1, tokens.size(), kSubjectTaskVerbs);
    if (base.empty() || !written_as_name(tokens[i]) || !KnownToNoTable{index}(tokens[i])) continue;
    told.push_back({i, i + 2 + (base.find(' ') != std::string_view::npos), base});
  }
  // A story of two people ("Tom has ... Ann finds ...") has no subject.
  if (told.empty() || ask_story_subjects(tokens, KnownToNoTable{index}).empty()) return tokens;
  const std::string_view name = tokens[told.front().name].text;
  std::erase_if(told, [&](const ToldTask& task) {
    const size_t end = next_clause_end(tokens, task.verb_end);
    return reports_result(tokens, task.verb_end, end) || asks_after(tokens, std::min(end + 1, tokens.size()), name);
  });
  if (told.empty()) return tokens;
  std::vector<Token> read;
  read.reserve(tokens.size());
  auto task = told.begin();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (task == told.end() || i != task->name) {
      read.push_back(std::move(tokens[i]));
      continue;
    }
    read.push_back(bare_verb(tokens[i], task->base));
    ++i;
    ++task;
  }
  return read;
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
