// Expressions for the symbolic tests, written in Python syntax and built by
// the reader's own tokenizer, parser and tree builder (without the reader's
// rewriting and limits), so a test states its nodes as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "symbolic/print.h"
#include "symbolic/sympify_stages.h"

namespace qo::symtest {

// The expression of `text`; a refusal fails the calling test and gives NaN.
inline SymNode expr(std::string_view text) {
  std::optional<std::vector<SymToken>> tokens = sym_tokenize(text);
  if (!tokens) {
    ADD_FAILURE() << "no tokens: " << text;
    return SymNode::nan();
  }
  SymParser parser(*tokens);
  SymAstPtr tree = parser.parse_expression();
  if (!tree || parser.peek().kind != SymTokenKind::TokEnd) {
    ADD_FAILURE() << "no parse: " << text;
    return SymNode::nan();
  }
  SymRead node = sym_from_ast(*tree, text);
  if (!node) {
    ADD_FAILURE() << node.error();
    return SymNode::nan();
  }
  return *node;
}

inline std::string printed(std::string_view text) { return sym_print(expr(text)); }

}  // namespace qo::symtest
