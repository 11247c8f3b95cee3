// The story rules run; see story_rules.h.
#include "ask/relations/story_rules.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>

#include "ask/relations/relation_reader.h"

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

// Whether the doubts from `first` on are each one the row says it raises.
[[maybe_unused]] bool raises_its_own(const StoryRule& rule, std::span<const Doubt> doubts, size_t first) {
  return std::all_of(doubts.begin() + static_cast<std::ptrdiff_t>(first), doubts.end(), [&](const Doubt& d) {
    return std::find(rule.doubts.begin(), rule.doubts.end(), d.id) != rule.doubts.end();
  });
}

// A rule reads the kinds of phrase its row says and no other: a mark it
// makes on a word to read of another kind says nothing of that word, and is
// dropped, so that the word is read by a rule of its own phrase or doubted.
void keep_marks_of_its_kinds(const StoryRule& rule, const WordOwners& owners, ReadMarks& marks, size_t first) {
  marks.keep_from(first, [&](const ReadMark& mark) { return owners.all_owned_by(mark.first, mark.end, rule.applies); });
}

}  // namespace

StoryFacts read_story_facts(const StoryInput& input) {
  StoryFacts facts;
  for (const StoryRule& rule : kStoryRules) rule.read(input, facts);
  return facts;
}

void check_story_facts(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  for (size_t row : kCheckOrder) {
    const StoryRule& rule = kStoryRules[row];
    [[maybe_unused]] const size_t first = doubts.size();
    const size_t first_mark = placement.marks.size();
    rule.check(analysis, placement, doubts);
    assert(raises_its_own(rule, doubts, first) && "a story rule raised a doubt its row does not list");
    if (placement.marks.size() > first_mark)
      keep_marks_of_its_kinds(rule, analysis.doc->word_owners(), placement.marks, first_mark);
  }
}

}  // namespace qo
