// The question read into one document (question_document.cpp), built once
// per question by the entry right after the student's wording is read, on
// the floor below both routes: the tokens with the facts of their words
// (question_tokens.h), where its sentences and clauses end, the clause that
// asks, the nouns asked besides, and the numbers it states, one record for
// both routes. Each route derives its own values from that record by its
// own rule (the relation reader's stated values in relations/, the
// procedure reader's in procedure/number_place.cpp); the document decides
// no value's role.
//
// The phrases the relation route reads around its values (story_phrases.h)
// are the document's too, each kind read the first time a rule asks for it
// and kept: a question read by procedures alone never pays for them; so is
// the phrase each word every reading must read belongs to (word_owners.h).
// And the document keeps the marks of what every reading reads alike
// (read_marks.h). It reads nothing but the tokens, the expressions they
// write, the lexicon and the unit table.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/question/question_tokens.h"
#include "ask/question/read_marks.h"
#include "ask/question/story_phrases.h"
#include "ask/question/value_span.h"
#include "ask/question/word_owners.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_nouns.h"
#include "ask/words/value_context.h"

namespace qo {

// A number the question states: every number token but an exponent
// ("x^2"), in order.
struct QuestionNumber {
  size_t position = 0;
  const UnitSpan* unit = nullptr;  // the unit written after it, read once with the tokens; null for none
  bool percent = false;            // a "%" right after it
  // It stands inside the unit written after a number before it, which
  // reads the whole run as one value with its unit.
  bool in_unit = false;
  // The words around it and its unit (value_context_words), by token.
  std::vector<ContextWord> context;

  size_t unit_tokens() const { return unit != nullptr ? unit->tokens : 0; }
};

// The document holds the phrases it reads and points into itself, so it
// stays where it is built.
class QuestionDocument : public QuestionTokens {
 public:
  // `written` are the expressions the tokens write.
  explicit QuestionDocument(QuestionTokens tokens, const std::vector<WrittenExpr>& written = {});
  QuestionDocument(const QuestionDocument&) = delete;
  QuestionDocument& operator=(const QuestionDocument&) = delete;

  // From the last question verb to the next ".?!;" (read_asked_clause).
  std::pair<size_t, size_t> asked_clause;
  std::vector<AskedNoun> further_asked;  // the nouns asked besides the asked clause's (ask_further_asked_nouns)
  std::vector<QuestionNumber> numbers;
  std::vector<size_t> lists;  // the list tokens ("[1, 2]", "(4, -5)"), in order
  // The words of talk before the task ("u" of "can u find 8^(2/3)"), which
  // no reading reads as a value's.
  std::vector<size_t> talk;
  // What every reading reads alike: the asked clause's question words, the
  // talk before the task and, marked by the entry, the story's subject.
  ReadMarks marks;

  // Where the sentence holding the token at `i` begins: just past the
  // clause end before it, or at the first token.
  size_t sentence_begin(size_t i) const;
  // The words around a number whose unit takes `unit_tokens` tokens, read
  // as the record's are: the record's where they are the same tokens.
  std::vector<ContextWord> number_context(const QuestionNumber& number, size_t unit_tokens) const;

  // The values the relation route reads and the phrases around them, read
  // the first time a rule asks: each number that stands in no unit before
  // it, with its unit; "%" is no part of it.
  const StoryPhrases& story() const;

  // The words every reading must read, read the first time a step asks
  // (words_to_read.h).
  const std::vector<size_t>& words_to_read() const;
  // The phrase each of them belongs to, read over the story's phrases the
  // first time a rule of the relation route asks (word_owners.h).
  const WordOwners& word_owners() const;

 private:
  mutable std::optional<StoryPhrases> story_;
  mutable std::optional<std::vector<size_t>> words_to_read_;
  mutable std::optional<WordOwners> word_owners_;
};

}  // namespace qo
