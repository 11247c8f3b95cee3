// The table of the story rules: each row named once, and each doubt a row
// lists listed by no other row, so that a doubt says which rule raised it;
// each row after the rows whose facts it reads. (A check that raises a
// doubt its row does not list fails an assertion in the builds that keep
// them.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string_view>
#include <vector>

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

void no_read(const StoryInput&, StoryFacts&) {}
void no_check(const QuestionAnalysis&, const RelationPlacement&, std::vector<Doubt>&) {}

StoryRule row_reading(StoryRow row, std::span<const StoryRow> reads) {
  return {"row", row, reads, {}, {}, 0, no_read, no_check};
}

// The table's order holds to what its rows say they read; a row that reads
// the facts of one after it, or of none, and two rows that keep the same
// facts, break it.
TEST(StoryRules, EachRowStandsAfterTheRowsWhoseFactsItReads) {
  EXPECT_TRUE(rows_read_what_stands_before(kStoryRules));
  const StoryRow things[] = {StoryRow::Things};
  const StoryRow ledger[] = {StoryRow::Ledger};
  const std::vector<StoryRule> before = {row_reading(StoryRow::Things, {}), row_reading(StoryRow::ThingCounts, things)};
  EXPECT_TRUE(rows_read_what_stands_before(before));
  const std::vector<StoryRule> after = {row_reading(StoryRow::ThingCounts, things), row_reading(StoryRow::Things, {})};
  EXPECT_FALSE(rows_read_what_stands_before(after));
  const std::vector<StoryRule> unkept = {row_reading(StoryRow::Things, {}), row_reading(StoryRow::ValueRoles, ledger)};
  EXPECT_FALSE(rows_read_what_stands_before(unkept));
  const std::vector<StoryRule> twice = {row_reading(StoryRow::Things, {}), row_reading(StoryRow::Things, {})};
  EXPECT_FALSE(rows_read_what_stands_before(twice));
}

}  // namespace
}  // namespace qo
