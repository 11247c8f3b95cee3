// The words around a stated value, and values assigned to inputs by the
// margin of their scores (value_context.cpp).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/tokens/tokens.h"

namespace qo {

struct ContextWord {
  std::string word;
  float weight = 0;
};

// Whether the words read around a value stop at the token at `i`: a
// number, a list, "and" or a mark that ends a context (`ends`, of the same
// tokens).
bool stops_value_context(std::span<const Token> tokens, const TokenEnds& ends, size_t i);
// The tokens [first, last) whose words are read around the value at
// `position` whose unit takes `unit_tokens` tokens after it: up to six
// words before it and three after it, none past a stop.
std::pair<size_t, size_t> value_context_span(std::span<const Token> tokens, const TokenEnds& ends, size_t position,
                                             size_t unit_tokens);
// The words near the value at `position` whose unit takes `unit_tokens`
// tokens after it: before it nearest first, then after it nearest first.
std::vector<ContextWord> value_context_words(std::span<const Token> tokens, const TokenEnds& ends, size_t position,
                                             size_t unit_tokens);
float context_match_score(std::span<const ContextWord> context, const WordSet& words, const IdfMap& idf);

struct Assignment {
  std::vector<std::pair<size_t, size_t>> pairs;  // (row, column), in the order accepted
  std::vector<size_t> unassigned_rows;
  std::vector<size_t> unassigned_columns;
};
using ScoreMatrix = std::vector<std::vector<float>>;
Assignment assign_by_margin(const ScoreMatrix& scores, float margin);

}  // namespace qo
