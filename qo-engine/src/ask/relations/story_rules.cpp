// The story rules run; see story_rules.h.
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

// The rows in the order of their checks; each row's `checked` is its
// place there, once.
constexpr std::array<size_t, kStoryRules.size()> check_order() {
  std::array<size_t, kStoryRules.size()> order{};
  for (size_t row = 0; row < kStoryRules.size(); ++row) order[kStoryRules[row].checked] = row;
  return order;
}

constexpr bool checks_each_row_once() {
  std::array<bool, kStoryRules.size()> seen{};
  for (const StoryRule& rule : kStoryRules) {
    if (rule.checked >= seen.size() || seen[rule.checked]) return false;
    seen[rule.checked] = true;
  }
  return true;
}
static_assert(checks_each_row_once(), "each row's check has a place of its own in the order of the checks");

constexpr std::array<size_t, kStoryRules.size()> kCheckOrder = check_order();

}  // namespace

StoryFacts read_story_facts(const StoryInput& input) {
  StoryFacts facts;
  for (const StoryRule& rule : kStoryRules) rule.read(input, facts);
  return facts;
}

void check_story_facts(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  for (size_t row : kCheckOrder) kStoryRules[row].check(analysis, placement, doubts);
}

}  // namespace qo
