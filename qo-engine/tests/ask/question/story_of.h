// A question's tokens and the values the relation route reads in it, for
// the tests of what the floor reads around those values.
#pragma once

#include <string>
#include <vector>

#include "ask/question/question_floor.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {

// Each number with its unit, as the relation route takes its values.
struct Story {
  QuestionTokens question;
  std::vector<ValueSpan> values;
};

inline Story story_of(const std::string& text) {
  Story s{read_question_tokens(ask_tokenize(text)), {}};
  for (const QuestionNumber& n : read_question_floor(s.question).numbers) {
    if (!n.in_unit) s.values.push_back({n.position, n.position + 1 + n.unit_tokens()});
  }
  return s;
}

}  // namespace qo
