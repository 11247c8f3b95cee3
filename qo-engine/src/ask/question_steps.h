// The question-wide steps (question_steps.cpp): rules that read the whole
// question, not one reading's values, and doubt the readings it leaves
// something unread in: a function, a mark or a relation no reading reads, a
// word known nowhere, a word that changes what is asked, a sign with one
// side. They run once the readings are sorted, as one table of steps in
// the order a reading's doubts are reported, and make or drop no reading.
#pragma once

#include <span>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/reading.h"
#include "ask/question/question_document.h"
#include "ask/question/token_marks.h"
#include "ask/relations/condition_words.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"

namespace qo {

// What the question-wide steps read: the question, with its expressions
// and the facts of its words; the positions of the story's subjects, which
// no reading reads, and of the nouns of a story whose things a relation
// reads; whether the grammar gave up on an expression; and what the
// relations' assumptions set aside as the question writes it.
struct WholeQuestion {
  const Pack& pack;
  const AskIndex& index;
  std::span<const Token> tokens;
  const std::vector<WrittenExpr>& exprs;
  const QuestionDocument* read;
  std::span<const size_t> story_subjects;
  const TokenMarks& story_nouns;
  bool expression_spent;
  std::span<const AssumedAwayWritten> assumed_away = {};
};

// Adds to each of the sorted `readings` the doubts of every step, in order.
void read_question_wide(const WholeQuestion& w, std::vector<Reading>& readings);

}  // namespace qo
