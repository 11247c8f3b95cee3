// What both routes read of a question's tokens, read once; see
// question_floor.h.
#include "ask/question/question_floor.h"

#include <algorithm>

#include "ask/words/asked_clause.h"

namespace qo {

namespace {

bool is_exponent(std::span<const Token> tokens, size_t i) { return i > 0 && is_one_char(tokens[i - 1], '^'); }

// Every number but an exponent, with its unit, its percent sign and its
// context; a number inside the unit of one before it ("m^-2") is marked
// as such, and covers no unit of its own.
void read_numbers(QuestionFloor& floor) {
  const QuestionTokens& q = floor.question;
  const std::span<const Token> tokens = q.tokens;
  size_t unit_covers = 0;  // the first token past the last unit read whole
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::List) floor.lists.push_back(i);
    if (tokens[i].kind != TokenKind::Number || is_exponent(tokens, i)) continue;
    QuestionNumber number{i, q.units_after.at(i), i + 1 < tokens.size() && is_one_char(tokens[i + 1], '%'), false, {}};
    number.in_unit = i < unit_covers;
    if (!number.in_unit) unit_covers = i + 1 + number.unit_tokens();
    number.context = value_context_words(tokens, q.ends, i, number.unit_tokens());
    floor.numbers.push_back(std::move(number));
  }
}

}  // namespace

QuestionFloor read_question_floor(const QuestionTokens& question) {
  QuestionFloor floor{question, read_asked_clause(question.tokens), {}, {}, {}};
  floor.further_asked =
      ask_further_asked_nouns(question.tokens, question.lower_classes, question.ends, floor.asked_clause);
  read_numbers(floor);
  return floor;
}

size_t QuestionFloor::sentence_begin(size_t i) const {
  size_t begin = std::min(i, question.tokens.size());
  while (begin > 0 && !question.ends.clause(begin - 1)) --begin;
  return begin;
}

std::vector<ContextWord> QuestionFloor::number_context(const QuestionNumber& number, size_t unit_tokens) const {
  if (unit_tokens == number.unit_tokens()) return number.context;
  return value_context_words(question.tokens, question.ends, number.position, unit_tokens);
}

}  // namespace qo
