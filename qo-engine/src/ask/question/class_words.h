// The words a rule reads by their classes wherever they stand in the
// question (class_words.cpp), each kind found by one walk over the tokens:
// the conditions it states, each with the clause it stands in ("if x is
// 3", "as long as it moves"). Which classes a rule reads, and whether as
// written or as normalised, is the rule's, passed in; where such a word
// stands, and where its clause begins and ends, is read here.
#pragma once

#include <cstddef>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/lexicon.h"

namespace qo {

// The classes the lexicon gives the word at `i` as written
// (`as_written`), or as written and as normalised.
inline WordClasses classes_of(const QuestionTokens& question, size_t i, bool as_written) {
  const TokenWord& word = question.token_words[i];
  return as_written ? word.own : word.classes;
}

// A condition word and the clause [begin, end) it stands in.
struct ConditionClause {
  size_t word = 0;
  size_t begin = 0;
  size_t end = 0;
};

// The question's condition words, in question order: a word of the
// condition class, its classes read as `as_written` says, or "as long as"
// and "so long as". One that opens its clause ("if", "unless",
// "provided") stands in it from the word itself, any other ("must",
// "only") from the clause's start; each to the clause's end at ".?!;" or
// a comma, or the question's end.
std::vector<ConditionClause> condition_clauses(const QuestionTokens& question, bool as_written);

}  // namespace qo
