// Relations written one after another with no separator between them: the
// grammar ends the side between their signs at one place, and where the
// side may end at another (a letter after a space is a factor, or begins
// the next relation), the expressions are marked as read one way of
// several. A space inside one relation stays a product.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ask/expressions/expression.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

TEST(RelationSplit, ASideBetweenTwoSignsThatMayEndAtTwoPlacesIsReadTwoWays) {
  struct Case {
    const char* question;
    bool unsaid;
    std::vector<size_t> relations;  // of each expression read, when `unsaid` is false
  };
  const Case cases[] = {
      // 13 | x 4x or 13 x | 4x; a student's "y" for "and" likewise.
      {"Solve 2x + 3y = 13 x 4x + 5y = 23", true, {}},
      {"Solve the system 2x + 3y = 13 y 4x + 5y = 23.", true, {}},
      // Read as one chain, or split after 10 or 13.
      {"Solve x + y = 10 x - y = 2", true, {}},
      {"Solve 2x + 3y = 13 x + 5y = 23", true, {}},
      // Two numbers never multiply: one place, where the grammar splits.
      {"Solve the system 2x + 3y = 13 4x + 5y = 23.", false, {1, 1}},
      {"Solve 2 x + 3 y = 13 4 x + 5 y = 23", false, {1, 1}},
      // A space inside one relation, a separator between two.
      {"Solve 3 x + 2 = 11", false, {1}},
      {"Solve 2x + 3y = 13, 4x + 5y = 23", false, {1, 1}},
      {"solve x + 2y = 8 and 3x - y = 3", false, {1, 1}},
      // A relation on one side of the place holds no letter: one inequality.
      {"Solve 1 < 2 x < 5", false, {2}},
      // A sign or a bracket after the space joins the two sides of it.
      {"Solve 1 < 2x + 1 < 5", false, {2}},
      {"Solve x < 2 (x + 1) < 10", false, {2}},
      {"solve 0 <= x < 360", false, {2}},
  };
  for (const Case& c : cases) {
    const std::vector<WrittenExpr> written = read_written_expressions(ask_tokenize(c.question));
    const bool unsaid =
        std::any_of(written.begin(), written.end(), [](const WrittenExpr& e) { return e.split_unsaid; });
    EXPECT_EQ(unsaid, c.unsaid) << c.question;
    if (c.unsaid) continue;
    std::vector<size_t> relations;
    for (const WrittenExpr& e : written) relations.push_back(e.relations.size());
    EXPECT_EQ(relations, c.relations) << c.question;
  }
}

}  // namespace
}  // namespace qo
