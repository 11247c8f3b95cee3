// The table of the story rules: each row named once, and each doubt a row
// lists listed by no other row, so that a doubt says which rule raised it.
// (A check that raises a doubt its row does not list fails an assertion in
// the builds that keep them.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

#include "ask/doubts/doubts.h"
#include "ask/relations/story_rules.h"

namespace qo {
namespace {

TEST(StoryRules, EachRowIsNamedOnceAndListsDoubtsOfItsOwn) {
  std::set<std::string_view> names;
  std::map<DoubtId, std::string_view> listed_by;
  for (const StoryRule& rule : kStoryRules) {
    EXPECT_FALSE(rule.name.empty());
    EXPECT_TRUE(names.insert(rule.name).second) << "two rows are named '" << rule.name << "'";
    for (DoubtId id : rule.doubts) {
      const auto [other, first] = listed_by.emplace(id, rule.name);
      EXPECT_TRUE(first) << doubt_name(id) << " is listed by '" << other->second << "' and '" << rule.name << "'";
    }
  }
}

}  // namespace
}  // namespace qo
