// A question read into its document, for the tests of what the document
// reads around the values the relation route reads (its story).
#pragma once

#include <string>

#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {

inline QuestionDocument story_of(const std::string& text) {
  return QuestionDocument(read_question_tokens(ask_tokenize(text)));
}

}  // namespace qo
