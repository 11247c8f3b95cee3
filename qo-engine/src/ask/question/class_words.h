// The words a rule reads by their classes wherever they stand in the
// question (class_words.cpp), each kind found by one walk over the tokens:
// the conditions it states, each with the clause it stands in ("if x is
// 3", "as long as it moves"), and the words that change a value ("a
// population shrinks", "a dozen such balls"). Which classes a rule reads,
// and whether as written or as normalised, is the rule's, passed in; where
// such a word stands, which part of it has the class, and where its clause
// begins and ends, is read here.
#pragma once

#include <cstddef>
#include <vector>

#include "ask/question/question_tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"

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

// How a rule reads the classes by which a word changes a value.
struct ChangeTest {
  // Whether they are the classes the lexicon gives a word as written, a
  // dashed word's by its parts, or as written and as normalised, the word
  // whole.
  bool as_written = false;
  WordClasses changes;  // the classes by which a word changes a value
  // As written, the classes of which a word must have one, as written or
  // without an inflection, for its parts to be asked: every class by which
  // the rule reads a word as changing a value.
  WordClasses may_change;
  bool stop_words = true;  // whether a stop word, or a part that is one, changes a value
};

// A word that changes a value: the part of it that does, and the classes
// it changes one by.
struct ChangingWord {
  size_t token = 0;
  const WordPart* part = nullptr;
  WordClasses changes = {};
};

// The first part of the word at `i` that changes a value by the test, the
// word whole where it has no dash or is read as normalised; none where
// none does.
const WordPart* changing_part(const QuestionTokens& question, size_t i, const ChangeTest& test);

// The question's words that change a value by the test wherever they
// stand, in question order.
std::vector<ChangingWord> changing_words(const QuestionTokens& question, const ChangeTest& test);

}  // namespace qo
