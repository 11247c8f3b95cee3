// Questions in words over the model's own pack, read as a student would type
// them, and the documented questions as the reader has always read them.
//
// question_set.tsv holds questions in the students' own wording, each with the
// capability and inputs that answer it, or "refuse" and why for the
// questions no capability of the model answers. No answer may be shown that
// differs from its expectation, no refused question may be answered or
// refused for another reason than its line names, and no verdict on the
// user's numbers may come from another reading than the expected one; how
// many are answered is a goal, not a condition: the test prints the tally by
// topic.
//
// question_set_documented.tsv holds the outcome of every documented question,
// every check question and the worked examples of the reader's rules before
// the reader read written expressions, and, where a line now reads otherwise,
// the outcome it gives now; each must give the last outcome of its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/model.h"
#include "qo/ask/ask.h"
#include "qo/base/embed.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "shared/ask_model.h"
#include "shared/question_tables.h"

QO_RESOURCE_DECLARE(question_set);
QO_RESOURCE_DECLARE(question_set_documented);

namespace {

using ask_model::model_pack;
using ask_model::text_member;
using question_tables::table_rows;

struct Expected {
  std::string key;
  qo::Json inputs;
};

struct Item {
  std::string question;
  std::vector<Expected> readings;  // empty: no capability answers it
  std::string refusal;             // why it is refused, when no capability answers it
};

std::vector<Item> question_set() {
  std::vector<Item> items;
  for (const auto& row : table_rows(QO_RESOURCE(question_set))) {
    Item item{std::string(row[0]), {}, {}};
    if (row.size() == 3 && row[1] == "refuse") {
      item.refusal = row[2];
      EXPECT_FALSE(item.refusal.empty()) << item.question;
      items.push_back(std::move(item));
      continue;
    }
    for (size_t i = 1; i + 1 < row.size(); i += 2) {
      auto inputs = qo::json_parse(row[i + 1]);
      EXPECT_TRUE(inputs && inputs->is_object()) << item.question;
      item.readings.push_back({std::string(row[i]), inputs ? *inputs : qo::Json::object()});
    }
    EXPECT_TRUE(row.size() % 2 == 1) << item.question;
    items.push_back(std::move(item));
  }
  return items;
}

bool inputs_agree(const qo::Json& read, const qo::Json& expected) {
  if (read.members().size() != expected.members().size()) return false;
  for (const auto& [name, value] : expected.members()) {
    const qo::Json* got = read.find(name);
    if (!got || !qo::ask_values_agree(*got, value, false)) return false;
  }
  return true;
}

bool is_answered(const qo::Json& outcome) { return outcome.find("answer") != nullptr; }

// A verdict about the user's numbers ("these lengths do not form a
// triangle") shown by a capability the question was read into.
bool is_verdict(const qo::Json& outcome) { return text_member(outcome, "outcome") == "INVALID_INPUT"; }

// Whether the report refuses for the reason a line names: an outcome's
// code in capitals, "needs" for a missing input, else a doubt's id or the
// cause of an unplaced value.
bool refused_for(const qo::AskReport& report, std::string_view reason) {
  if (std::all_of(reason.begin(), reason.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }))
    return text_member(report.outcome, "outcome") == reason;
  if (reason == "needs") {
    const qo::Json* needs = report.outcome.find("needs");
    return needs && needs->is_array() && !needs->items().empty();
  }
  return std::find(report.doubts.begin(), report.doubts.end(), reason) != report.doubts.end() ||
         std::find(report.unplaced.begin(), report.unplaced.end(), reason) != report.unplaced.end();
}

bool answered_as_expected(const qo::Json& outcome, const Item& item) {
  const qo::Json* inputs = outcome.find("inputs");
  for (const Expected& e : item.readings) {
    if (text_member(outcome, "capability") == e.key && inputs && inputs_agree(*inputs, e.inputs)) return true;
  }
  return false;
}

// The topic of a capability as the catalogue groups it: the pack's topic up
// to its first " / ".
std::string topic_of(const Item& item) {
  if (item.readings.empty()) return "(no capability)";
  const qo::Procedure* procedure = qo::pack_find_procedure(tessary::model_pack().procedures, item.readings[0].key);
  if (!procedure) return "(unknown)";
  return procedure->topic.substr(0, procedure->topic.find(" / "));
}

struct Tally {
  size_t questions = 0, right = 0, refused = 0, wrong = 0;
};

void print_tally(const std::map<std::string, Tally>& by_topic) {
  Tally all;
  std::printf("%-42s %9s %6s %8s %6s\n", "topic", "questions", "right", "refused", "wrong");
  for (const auto& [topic, t] : by_topic) {
    std::printf("%-42s %9zu %6zu %8zu %6zu\n", topic.c_str(), t.questions, t.right, t.refused, t.wrong);
    if (topic == "(no capability)") continue;
    all.questions += t.questions;
    all.right += t.right;
    all.refused += t.refused;
    all.wrong += t.wrong;
  }
  std::printf("answerable: %zu questions, %zu right (%.1f%%), %zu refused, %zu wrong\n", all.questions, all.right,
              100.0 * static_cast<double>(all.right) / static_cast<double>(all.questions), all.refused, all.wrong);
}

TEST(QuestionSet, ExpectationsNameCapabilitiesAndTheirInputs) {
  const qo::Pack& pack = tessary::model_pack();
  std::map<std::string, size_t> per_capability;
  size_t refused = 0;
  for (const Item& item : question_set()) {
    if (item.readings.empty()) ++refused;
    for (const Expected& e : item.readings) {
      const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, e.key);
      ASSERT_NE(procedure, nullptr) << item.question;
      for (const auto& [name, value] : e.inputs.members()) {
        const bool declared = std::any_of(procedure->inputs.begin(), procedure->inputs.end(),
                                          [&](const qo::InputSpec& input) { return input.symbol == name; });
        EXPECT_TRUE(declared) << item.question << ": " << name;
      }
      for (const qo::InputSpec& input : procedure->inputs)
        EXPECT_TRUE(!input.required || e.inputs.find(input.symbol)) << item.question << ": " << input.symbol;
    }
    if (!item.readings.empty()) ++per_capability[item.readings[0].key];
  }
  for (const qo::Procedure& procedure : pack.procedures) EXPECT_GE(per_capability[procedure.key], 3u) << procedure.key;
  EXPECT_GE(refused, 40u);
}

TEST(QuestionSet, NoAnswerDiffersFromItsExpectationAndUncoveredQuestionsAreRefused) {
  std::map<std::string, Tally> by_topic;
  for (const Item& item : question_set()) {
    const qo::AskReport report = qo::read_question_report(model_pack(), item.question);
    const qo::Json& outcome = report.outcome;
    Tally& t = by_topic[topic_of(item)];
    ++t.questions;
    if (is_verdict(outcome) && !answered_as_expected(outcome, item)) {
      ++t.wrong;
      ADD_FAILURE() << item.question << "\n    gave the verdict " << qo::json_write(outcome);
      continue;
    }
    if (!is_answered(outcome)) {
      ++t.refused;
      if (!item.refusal.empty() && !refused_for(report, item.refusal))
        ADD_FAILURE() << item.question << "\n    refused for another reason than " << item.refusal << ": "
                      << qo::json_write(outcome);
      continue;
    }
    if (answered_as_expected(outcome, item)) {
      ++t.right;
      continue;
    }
    ++t.wrong;
    ADD_FAILURE() << item.question << "\n    gave " << qo::json_write(outcome);
  }
  print_tally(by_topic);
}

TEST(QuestionSet, DocumentedQuestionsGiveTheirOutcomeStill) {
  for (const auto& row : table_rows(QO_RESOURCE(question_set_documented))) {
    ASSERT_TRUE(row.size() == 2 || row.size() == 3) << row[0];
    const qo::Json outcome = qo::read_question(model_pack(), row[0]);
    qo::Json kept = qo::Json::object();
    for (std::string_view member : {"outcome", "capability", "inputs"}) {
      const qo::Json* value = outcome.find(member);
      kept.set(std::string(member), value ? *value : qo::Json());
    }
    EXPECT_EQ(qo::json_write(kept), row.back()) << row[0];
  }
}

}  // namespace
