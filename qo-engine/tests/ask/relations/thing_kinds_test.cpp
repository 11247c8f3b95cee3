// The kind of thing the words before a thing's noun say: where the
// relation's own texts write the noun, a word before it they do not write
// says the story is of another thing, and the reading is refused with a
// doubt that names the word and the noun; the texts' own words, a word that
// closes a value's phrase, a noun the texts write only as a default whose
// value is stated, and a noun they do not write keep their readings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"
#include "third_relations_pack.h"

namespace qo {
namespace {

struct KindCase {
  std::shared_ptr<const Pack> (*model)();
  std::string question;
  std::string why;     // the first doubt's id, or "" for an answer
  std::string quoted;  // the word the refusal names with its noun
};

std::shared_ptr<const Pack> first() { return relations_pack(); }
std::shared_ptr<const Pack> third() { return third_relations_pack(); }

void expect_kinds(const std::vector<KindCase>& cases) {
  for (const KindCase& c : cases) {
    const AskReport report = read_question_report(c.model(), c.question);
    if (c.why.empty()) {
      EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.question << ": " << joined(report.doubts);
      continue;
    }
    EXPECT_EQ(why_refused(report), c.why) << c.question;
    EXPECT_NE(member(report.outcome, "message").find("'" + c.quoted + "'"), std::string::npos) << c.question;
  }
}

TEST(ThingKinds, AWordTheTextsDoNotWriteBeforeTheirNounIsRefused) {
  expect_kinds({
      {third, "A 2 m conical pendulum swings. What is its period?", "thing_kind_unread", "conical"},
      {third, "A 0.5 kg mass hangs on a heavy spring with a spring constant of 80 N/m. What is its period?",
       "thing_kind_unread", "heavy"},
      {third, "How much energy is released by burning 0.5 kg of heating fuel?", "thing_kind_unread", "heating"},
      {first, "A current of 2 A flows through a 5 ohm carbon resistor. What is the voltage?", "thing_kind_unread",
       "carbon"},
  });
}

TEST(ThingKinds, TheTextsOwnWordsAValuesPhraseAndAStatedDefaultAreRead) {
  expect_kinds({
      {third, "A 2 m pendulum swings. What is its period?", "", ""},
      {third, "A 2 m simple pendulum swings. What is its period?", "", ""},
      {third, "A simple pendulum of length 2 m swings. What is its period?", "", ""},
      {third, "A 2 m long pendulum swings. What is its period?", "", ""},
      {third, "A 0.5 kg mass hangs on a spring with a spring constant of 80 N/m. What is its period?", "", ""},
      {third,
       "A block of volume 0.002 m^3 is fully immersed in sea water of density 1025 kg/m^3. What is the buoyant force "
       "on the block?",
       "", ""},
      // Neither "ball" nor "cart" is a word of the relations' texts.
      {first, "A 3 kg red ball moves at 4 m/s. What is its kinetic energy?", "", ""},
      {first, "2 mol of ideal gas fill 0.05 m^3 at 300 K. What is the pressure?", "", ""},
  });
}

}  // namespace
}  // namespace qo
