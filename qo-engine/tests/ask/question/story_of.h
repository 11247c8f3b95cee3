// A question read into its document, for the tests of what the document
// reads around the values the relation route reads (its story).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ask/question/question_document.h"
#include "ask/question/question_tokens.h"
#include "ask/tokens/tokens.h"

namespace qo {

inline QuestionDocument story_of(const std::string& text) {
  return QuestionDocument(read_question_tokens(ask_tokenize(text)));
}

// The first token written as `text`; past the last where none is.
inline size_t token_at(const QuestionTokens& q, std::string_view text) {
  size_t i = 0;
  while (i < q.tokens.size() && q.tokens[i].text != text) ++i;
  return i;
}

// The tokens [begin, end) as the question writes them.
inline std::string written(const QuestionTokens& q, size_t begin, size_t end) {
  return tokens_written(q.tokens, begin, end);
}

}  // namespace qo
