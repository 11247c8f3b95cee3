// The words a rule reads by their classes; see class_words.h.
#include "ask/question/class_words.h"

#include <algorithm>
#include <span>
#include <string>

#include "ask/tokens/tokens.h"

namespace qo {

namespace {

bool opens_condition(const QuestionTokens& question, bool as_written, size_t i) {
  if (!question.is_word(i)) return false;
  if (classes_of(question, i, as_written).has(WordClass::Condition)) return true;
  const std::span<const Token> tokens = question.tokens;
  const std::string& lower = tokens[i].lower;
  return (lower == "as" || lower == "so") && word_at(tokens, i + 1, "long") && word_at(tokens, i + 2, "as");
}

}  // namespace

// The clause ends are the question's own (TokenEnds::context), read on
// from where the last condition's were found, and only where a condition
// is: the conditions of one long clause ("if ... if ... if ...") read it
// once, and a question without one reads none.
std::vector<ConditionClause> condition_clauses(const QuestionTokens& question, bool as_written) {
  std::vector<ConditionClause> conditions;
  const TokenEnds& ends = question.ends;
  const size_t n = question.tokens.size();
  size_t read_to = 0;       // the clause ends before this token are read
  size_t clause_begin = 0;  // just past the last end of a clause before `read_to`
  size_t clause_end = 0;    // the first end of a clause after the last condition word; `n` where none is
  for (size_t i = 0; i < n; ++i) {
    if (!opens_condition(question, as_written, i)) continue;
    for (; read_to < i; ++read_to) {
      if (ends.context(read_to)) clause_begin = read_to + 1;
    }
    clause_end = std::max(clause_end, i + 1);
    while (clause_end < n && !ends.context(clause_end)) ++clause_end;
    const size_t begin = question.typed_as(i, WordClass::ConditionWithin) ? clause_begin : i;
    conditions.push_back({i, begin, clause_end});
  }
  return conditions;
}

}  // namespace qo
