// The relation route reads a question as the procedure route does: the
// formatting around the whole question is taken off before either reads it,
// the name a story opens with, before its verb, is the story's subject
// there too, and a mark with one side after a value doubts its readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "relations_pack.h"

namespace qo {
namespace {

TEST(RelationQuestions, AWrappedQuestionIsReadAsTheQuestionItself) {
  const char* const questions[] = {
      "A 3 kg object moves at 4 m/s. What is its kinetic energy?",
      "A current of 2 A flows through a 5 ohm resistor. What is the voltage?",
      "What is the weight of a 70 kg astronaut on the moon?",
      "A car drives at 20 m/s for 30 s. What distance does it cover",
  };
  const std::pair<const char*, const char*> wrappers[] = {
      {"**", "**"}, {"_", "_"}, {"Q3. ", ""}, {"<p>", "</p>"}, {"", " &nbsp;"}, {"Question 2: ", ""},
  };
  for (const char* question : questions) {
    const std::string written = json_write(read_question(relations_pack(), question));
    for (const auto& [before, after] : wrappers) {
      const std::string wrapped = std::string(before) + question + after;
      EXPECT_EQ(json_write(read_question(relations_pack(), wrapped)), written) << wrapped;
    }
  }
}

TEST(RelationQuestions, OnlyTheNameAStoryOpensWithIsItsSubject) {
  struct Case {
    const char* question;
    const char* outcome;
  } cases[] = {
      {"Tom has a 3 kg object that moves at 4 m/s. What is its kinetic energy?", "SOLVED"},
      {"Tom throws a 3 kg object at 4 m/s. What is its kinetic energy?", "NEEDS_INPUT"},
      {"A 3 kg object of Tom moves at 4 m/s. What is its kinetic energy?", "NEEDS_INPUT"},
  };
  for (const Case& c : cases) {
    const AskReport report = read_question_report(relations_pack(), c.question);
    const std::string* outcome = report.outcome.find_string("outcome");
    EXPECT_EQ(outcome ? *outcome : "", c.outcome) << c.question << "\n" << json_write(report.outcome);
  }
}

// A sign or a joining word after a value with its unit may have had a term
// cut off after it; a dash before a clause, and a mark with no value before
// it, cut nothing off.
TEST(RelationQuestions, AMarkWithOneSideAfterAValueDoubtsTheReading) {
  struct Case {
    const char* question;
    bool one_sided;
  } cases[] = {
      {"A 3 kg object moves at 4 m/s -. What is its kinetic energy?", true},
      {"A 3 kg object moves at 4 m/s and. What is its kinetic energy?", true},
      // A unit written as a word is its value's: a separator after it has
      // cut off the run's next term as one after a number would.
      {"A 3 kg object moves at 4 m/s :. What is its kinetic energy?", true},
      {"A 3 kg object moves at 4 m/s ;. What is its kinetic energy?", true},
      {"A 3 kg object moves at 4 m/s ,. What is its kinetic energy?", true},
      {"A 3 kg object moves at 4 m/s, what is its kinetic energy?", false},
      {"A 3 kg object moves at 4 m/s - what is its kinetic energy?", false},
      {"A 3 kg object moves at 4 m/s, and what is its kinetic energy?", false},
      {"A current of 2 A flows through a 5 ohm resistor. What is the voltage? -", false},
  };
  for (const Case& c : cases) {
    const AskReport report = read_question_report(relations_pack(), c.question);
    const std::string* outcome = report.outcome.find_string("outcome");
    const bool doubted = std::find(report.doubts.begin(), report.doubts.end(), "mark_one_sided") != report.doubts.end();
    EXPECT_EQ(doubted, c.one_sided) << c.question;
    EXPECT_EQ(outcome && *outcome == "SOLVED", !c.one_sided) << c.question << "\n" << json_write(report.outcome);
  }
}

}  // namespace
}  // namespace qo
