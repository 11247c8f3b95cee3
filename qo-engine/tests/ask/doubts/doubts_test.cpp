// The table of the reader's doubts: every id has one row, found by the id,
// with a name the trace and the student table can write and a message whose
// holes take the arguments the doubt is raised with.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "ask/doubts/doubts.h"

namespace qo {
namespace {

// Occurrences are counted without overlap, since the search resumes two characters past each hit:
// "{}{}" gives 2 and "{{}" gives 1.
size_t holes(std::string_view message) {
  size_t count = 0;
  for (size_t at = message.find("{}"); at != std::string_view::npos; at = message.find("{}", at + 2)) ++count;
  return count;
}

// Accepts lowercase ASCII letters and inner underscores only, so a digit, a capital, an empty name
// or an underscore at either end fails; "a__b" passes.
bool is_snake_case(std::string_view name) {
  if (name.empty() || name.front() == '_' || name.back() == '_') return false;
  for (char c : name) {
    if (!(c >= 'a' && c <= 'z') && c != '_') return false;
  }
  return true;
}

TEST(DoubtTable, EveryRowIsFoundByItsIdAndNamedOnce) {
  // The steps are a closed list: a row raised by a step of another name fails here until the name
  // is added.
  const std::set<std::string_view> steps = {"placing", "expressions", "units",    "numbers",  "target",
                                            "notes",   "ledger",      "question", "relations"};
  std::set<std::string_view> names;
  for (const DoubtRow& row : doubt_table()) {
    // Addresses are compared, not contents, so the lookup must return the table's own row; if two
    // rows shared an id, at least one of them would fail.
    EXPECT_EQ(&doubt_row(row.id), &row) << row.name;
    EXPECT_TRUE(is_snake_case(row.name)) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << "named twice: " << row.name;
    EXPECT_TRUE(steps.contains(row.step)) << row.name << ": " << row.step;
    EXPECT_FALSE(row.message.empty()) << row.name;
    EXPECT_FALSE(row.why.empty()) << row.name;
    EXPECT_EQ(doubt_name(row.id), row.name);
  }
}

TEST(DoubtTable, TheMessageTakesTheArgumentsInOrder) {
  EXPECT_EQ(doubt_text(doubt(DoubtId::NoResultNamed)), "the question does not name a result this capability gives");
  EXPECT_EQ(doubt_text(doubt(DoubtId::ValueOfOtherKind, {"c", "side c", "70", "an angle"})),
            "c is side c, but 70 is an angle");
  // An argument holding the hole's own characters is written as it is.
  EXPECT_EQ(doubt_text(doubt(DoubtId::MeaningChange, {"{}"})),
            "the word '{}' changes the meaning in a way this reader does not read");
  for (const DoubtRow& row : doubt_table()) {
    // Each row gets as many arguments as its message has holes. The filler "@" holds no braces, so
    // a "{}" left in the text can only be a hole that was not filled.
    const Doubt raised = doubt(row.id, std::vector<std::string>(holes(row.message), "@"));
    EXPECT_EQ(holes(doubt_text(raised)), 0u) << row.name;
  }
}

TEST(DoubtTable, OnlyTheRelationRoutesWordingsDoubtEveryReading) {
  for (const DoubtRow& row : doubt_table()) {
    // Equality checks both directions: these two ids must have the flag set, and every other row
    // must have it clear.
    const bool wording = row.id == DoubtId::WordingNotRead || row.id == DoubtId::StateWording;
    EXPECT_EQ(row.doubts_every_reading, wording) << row.name;
  }
}

TEST(DoubtTable, EveryCauseOfAnUnplacedValueIsNamedOnce) {
  std::set<std::string_view> names;
  // The causes are listed by hand, so a new one is checked only once it is added here.
  for (UnplacedCause cause :
       {UnplacedCause::StatedThroughAnother, UnplacedCause::PartOfWrittenValue, UnplacedCause::InsideRelation,
        UnplacedCause::NoInputLeft, UnplacedCause::NoInputFits, UnplacedCause::UnitDisagrees,
        UnplacedCause::OtherCapabilitySymbol, UnplacedCause::ListLeftOver}) {
    const std::string_view name = unplaced_cause_name(cause);
    EXPECT_TRUE(is_snake_case(name)) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
}

}  // namespace
}  // namespace qo
