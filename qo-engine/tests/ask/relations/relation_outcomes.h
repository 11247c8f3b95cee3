// What the relation tests read of a question's report: a member of its
// outcome as JSON text, the ids of its doubts, and why it was refused; and
// the tables of questions answered and refused that they hold it to.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"
#include "relations_pack.h"

namespace qo {

inline std::string member(const Json& outcome, std::string_view key) {
  const Json* found = outcome.find(key);
  return found == nullptr ? "<absent>" : json_write(*found);
}

inline std::string joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ",") + std::string(name);
  return text;
}

// The first doubt's id, or "needs: " and the symbols a complete reading
// still lacks.
inline std::string why_refused(const AskReport& report) {
  if (!report.doubts.empty()) return std::string(report.doubts.front());
  const Json* needs = report.outcome.find("needs");
  return "needs: " + (needs == nullptr ? std::string("<absent>") : json_write(*needs));
}

struct Answered {
  std::string question;
  std::string capability;  // JSON
  std::string inputs;      // JSON
  std::string value;       // JSON of answer.value
};

inline void expect_answered(const std::vector<Answered>& cases,
                            const std::shared_ptr<const Pack>& pack = relations_pack()) {
  for (const Answered& c : cases) {
    const AskReport report = read_question_report(pack, c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << c.question << ": " << joined(report.doubts);
    EXPECT_EQ(member(report.outcome, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(report.outcome, "inputs"), c.inputs) << c.question;
    const Json* answer = report.outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), c.value) << c.question;
  }
}

struct Refused {
  std::string question;
  std::string inputs;       // JSON
  std::string why;          // the first doubt's id, or "needs: <symbols>"
  std::string quoted = {};  // a word the message quotes, if any is checked
};

inline void expect_refused(const std::vector<Refused>& cases,
                           const std::shared_ptr<const Pack>& pack = relations_pack()) {
  for (const Refused& c : cases) {
    const AskReport report = read_question_report(pack, c.question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("NEEDS_INPUT")") << c.question;
    EXPECT_EQ(member(report.outcome, "inputs"), c.inputs) << c.question;
    EXPECT_EQ(why_refused(report), c.why) << c.question;
    if (!c.quoted.empty()) {
      EXPECT_NE(member(report.outcome, "message").find("'" + c.quoted + "'"), std::string::npos) << c.question;
    }
  }
}

}  // namespace qo
