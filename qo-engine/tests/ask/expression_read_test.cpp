// The expressions a question writes, read where its tokens are: a word of
// variables joined by hyphens ("x-y") is read as their difference, and each
// expression's span is counted in the question's own tokens whether or not a
// word of it was split, so that a reading marks the tokens it used.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask/expression.h"

namespace qo {
namespace {

TEST(WrittenExpressions, HyphenedVariablesAreADifferenceAndSpansAreTheQuestionsTokens) {
  struct Case {
    const char* question;
    std::vector<std::pair<size_t, size_t>> spans;
    size_t first_side_terms;  // of the first expression's left side
  };
  const Case cases[] = {
      {"solve x-y=2 and 2x+y=7", {{1, 4}, {5, 11}}, 2},
      {"solve 2x+y=7 and x-y=2", {{1, 7}, {8, 11}}, 2},
      {"x-y+z = 3, 2x - 3 = 1", {{0, 5}, {6, 12}}, 3},
      // Words that are no variables stay words, and no expression.
      {"the well-known x-ray 2x = 4", {{3, 7}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<WrittenExpr> written = read_written_expressions(ask_tokenize(c.question));
    std::vector<std::pair<size_t, size_t>> spans;
    for (const WrittenExpr& e : written) spans.emplace_back(e.begin, e.end);
    EXPECT_EQ(spans, c.spans) << c.question;
    ASSERT_FALSE(written.empty()) << c.question;
    EXPECT_EQ(written[0].sides[0].terms.size(), c.first_side_terms) << c.question;
  }
}

}  // namespace
}  // namespace qo
