// The capability search: a query's words scored against the index's
// entries (search.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"

namespace qo {

struct WordVariant {
  std::string word;
  float weight = 0;
};
// The weighted variants of one query word, best first, at most 40.
using WordGroup = std::vector<WordVariant>;

struct Candidate {
  size_t entry = 0;  // position in AskIndex::entries
  float score = 0;
};

WordGroup search_expand_word(const std::vector<std::string>& vocabulary, std::string_view word, bool typed);
std::vector<Candidate> search_score(const AskIndex& index, const std::vector<WordGroup>& groups);
// Stable order by score descending, then key ascending.
void sort_candidates(const AskIndex& index, std::vector<Candidate>& candidates);

}  // namespace qo
