// The percent capabilities end to end: run requests over the embedded pack,
// through the runner, the model's dispatcher, the solve bodies and their
// checks, to the outcome a user sees.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "binding/dispatch.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "shared/proc_run_cases.h"

namespace {

using proc_cases::outputs_text;

// The worked examples of the pack, the last bit of the order of operations
// (100 × part ÷ whole, p × x ÷ 100) and the signs of a change.
TEST(Percent, SolvesWithTheAnswersOfTheStatedOrderOfOperations) {
  const proc_cases::Solved cases[] = {
      {R"({"key": "what_percent", "inputs": {"part": 12, "whole": 80}})", "percent=15.0"},
      {R"({"key": "percent_of_what", "inputs": {"part": 18, "p": 15}})", "whole=120.0"},
      {R"({"key": "percent_of_number", "inputs": {"p": 15, "x": 80}})", "result=12.0"},
      {R"({"key": "percent_change", "inputs": {"old": 80, "new": 100}})",
       R"(percent_change=25.0 difference=20.0 direction="increase")"},
      {R"({"key": "what_percent", "inputs": {"part": 1, "whole": 3}})", "percent=33.333333333333336"},
      {R"({"key": "percent_of_number", "inputs": {"p": 17.23, "x": 240}})", "result=41.352"},
      {R"({"key": "what_percent", "inputs": {"part": 0, "whole": 5}})", "percent=0.0"},
      {R"({"key": "percent_of_what", "inputs": {"part": 18, "p": -15}})", "whole=-120.0"},
      {R"({"key": "percent_change", "inputs": {"old": 50, "new": 40}})",
       R"(percent_change=-20.0 difference=-10.0 direction="decrease")"},
      {R"({"key": "percent_change", "inputs": {"old": 40, "new": 40}})",
       R"(percent_change=0.0 difference=0.0 direction="no change")"},
  };
  proc_cases::expect_solved(cases);
}

// The worked examples recompute exactly: every check gives the residual 0.
TEST(Percent, WorkedExamplesPassTheirChecksExactly) {
  struct Case {
    const char* key;
    qo::InputMap inputs;
  };
  const Case cases[] = {
      {"what_percent", {{"part", 12.0}, {"whole", 80.0}}},
      {"percent_of_what", {{"part", 18.0}, {"p", 15.0}}},
      {"percent_of_number", {{"p", 15.0}, {"x", 80.0}}},
      {"percent_change", {{"old", 80.0}, {"new", 100.0}}},
  };
  for (const Case& c : cases) {
    qo::NativeResult result = tessary::model_native_dispatch(c.key, c.inputs);
    const auto* outputs = std::get_if<qo::NativeOutputs>(&result);
    ASSERT_NE(outputs, nullptr) << c.key;
    EXPECT_EQ(outputs->residual, 0.0) << c.key;
  }
}

TEST(Percent, RefusesWithTheCapabilityNameBeforeTheReason) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "what_percent", "inputs": {"part": 12, "whole": 0}})",
       "What percent one number is of another: the whole must not be 0."},
      {R"({"key": "what_percent", "inputs": {"part": 12, "whole": -0.0}})",
       "What percent one number is of another: the whole must not be 0."},
      {R"({"key": "percent_of_what", "inputs": {"part": 18, "p": 0}})",
       "Whole from a part and its percentage: p must not be 0 (0% of every number is 0)."},
      {R"({"key": "percent_change", "inputs": {"old": 0, "new": 10}})",
       "Percent change (increase or decrease): the original value must be positive (a percent change is "
       "measured from it)."},
      {R"({"key": "percent_change", "inputs": {"old": -5, "new": 10}})",
       "Percent change (increase or decrease): the original value must be positive (a percent change is "
       "measured from it)."},
      // A JSON number past the doubles arrives as a non-finite value; it is
      // refused before anything is computed from it.
      {R"({"key": "percent_of_number", "inputs": {"p": 15, "x": 1e999}})",
       "Percent of a number: x must be a finite number."},
      {R"({"key": "what_percent", "inputs": {"part": 1e999, "whole": 0}})",
       "What percent one number is of another: part must be a finite number."},
  };
  proc_cases::expect_refused(cases);
}

// An answer beyond the doubles is refused in words, naming the output.
TEST(Percent, RefusesAnAnswerThatOverflows) {
  const proc_cases::Refused cases[] = {
      {R"({"key": "percent_of_number", "inputs": {"p": 1e300, "x": 1e300}})",
       "Percent of a number: with these inputs, result comes out larger than the largest number this program can "
       "represent (about 1e308)."},
      {R"({"key": "what_percent", "inputs": {"part": 1e307, "whole": 1e-300}})",
       "What percent one number is of another: with these inputs, percent comes out larger than the largest number "
       "this program can represent (about 1e308)."},
      {R"({"key": "percent_change", "inputs": {"old": 1e-300, "new": 1e300}})",
       "Percent change (increase or decrease): with these inputs, percent_change comes out larger than the largest "
       "number this program can represent (about 1e308)."},
  };
  proc_cases::expect_refused(cases);
}

// The runner over the model's pack with a dispatcher that answers with a
// chosen residual: the answer is shown exactly when it is at most 1e-9.
thread_local double chosen_residual = 0.0;

qo::NativeResult chosen_residual_dispatch(std::string_view, const qo::InputMap&) {
  return qo::NativeOutputs{{{"percent", qo::Json::number(15.0)}}, chosen_residual};
}

TEST(Percent, AnswerIsShownOnlyAtAResidualOfAtMostOneBillionth) {
  qo::Pack pack = tessary::model_pack();
  pack.native = chosen_residual_dispatch;
  struct Case {
    double residual;
    const char* code;
  };
  const Case cases[] = {{0.0, "SOLVED"},
                        {1e-9, "SOLVED"},
                        {std::nextafter(1e-9, 1.0), "INTERNAL_ERROR"},
                        {std::numeric_limits<double>::quiet_NaN(), "INTERNAL_ERROR"},
                        {std::numeric_limits<double>::infinity(), "INTERNAL_ERROR"}};
  for (const Case& c : cases) {
    chosen_residual = c.residual;
    qo::Outcome outcome = qo::run_request_text(pack, R"({"key": "what_percent", "inputs": {"part": 12, "whole": 80}})");
    EXPECT_EQ(qo::outcome_code_text(outcome.code), c.code) << c.residual;
    if (outcome.code == qo::OutcomeCode::Solved) {
      EXPECT_EQ(outputs_text(outcome), "percent=15.0");
      continue;
    }
    EXPECT_EQ(outcome.message, "I computed a value but it did not pass the checks, so I am not showing it.");
    EXPECT_TRUE(outcome.outputs.empty());
  }
}

}  // namespace
