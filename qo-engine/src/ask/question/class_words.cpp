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

// Whether the word at `i` may change a value by one of `changes`, as
// written: the lexicon gives it, as written or without an inflection, one
// of them. A plural in "-ies" ("multiplies"), a hyphened word and one with
// an apostrophe may change one by their normal form or a part, which their
// parts say. Most words fail here, before their parts are asked.
bool may_change_as_written(const QuestionTokens& question, size_t i, WordClasses changes) {
  const std::string& lower = question.tokens[i].lower;
  if (lower.ends_with("ies") || lower.find_first_of("-'") != std::string::npos) return true;
  return (question.token_words[i].own | lexicon_inflection_classes(lower)).has(changes);
}

bool changes_by(const WordPart& part, const ChangeTest& test) {
  return part.classes.has(test.changes) && (test.stop_words || !part.stop_word);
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

const WordPart* changing_part(const QuestionTokens& question, size_t i, const ChangeTest& test) {
  if (!test.as_written) {
    const TokenWord& word = question.token_words[i];
    return changes_by(word, test) ? &word : nullptr;
  }
  if (!may_change_as_written(question, i, test.may_change)) return nullptr;
  for (const WordPart& part : question.parts(i)) {
    if (changes_by(part, test)) return &part;
  }
  return nullptr;
}

// Where no stop word changes a value, one probe passes them: most words of
// a question are stop words.
std::vector<ChangingWord> changing_words(const QuestionTokens& question, const ChangeTest& test) {
  std::vector<ChangingWord> changing;
  for (size_t i = 0; i < question.tokens.size(); ++i) {
    if (question.tokens[i].kind != TokenKind::Word) continue;
    if (!test.stop_words && classes_of(question, i, test.as_written).has(WordClass::StopWord)) continue;
    if (const WordPart* part = changing_part(question, i, test))
      changing.push_back({i, part, part->classes & test.changes});
  }
  return changing;
}

}  // namespace qo
