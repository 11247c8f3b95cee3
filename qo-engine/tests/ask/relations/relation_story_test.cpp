// Questions of the relation model that tell a story around their values:
// every word of it has a role in a relation reading, or the reading is in
// doubt. Units are known as written, the story's thing is known where a
// value names it, a word that changes a value is one the relation applies
// or the reading is refused, and a default is taken only for the body it
// is for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "relations_pack.h"

namespace qo {
namespace {

std::string member(const Json& outcome, std::string_view key) {
  const Json* found = outcome.find(key);
  return found == nullptr ? "<absent>" : json_write(*found);
}

std::string joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ",") + std::string(name);
  return text;
}

struct Answered {
  std::string question;
  std::string capability;  // JSON
  std::string inputs;      // JSON
  std::string value;       // JSON of answer.value
};

void expect_answered(const std::vector<Answered>& cases) {
  for (const Answered& c : cases) {
    const AskReport report = read_question_report(relations_pack(), c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.question << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(report.outcome, "inputs"), c.inputs) << c.question;
    const Json* answer = report.outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), c.value) << c.question;
  }
}

// A unit is read as written: "mA" and "kΩ" are units, as the unit reader
// reads them, though "ma" and "kω" are none.
TEST(RelationStory, UnitsAreKnownAsWritten) {
  expect_answered({
      {"A current of 20 mA flows through a 2 k\u03a9 resistor. What is the voltage?", R"("ohms_law")",
       "{\"I\":\"20 mA\",\"R\":\"2 k\u03a9\"}", "40.0"},
  });
}

}  // namespace
}  // namespace qo
