// Documented questions damaged by seeded random edits, asked of the model's
// own pack: every one gets a known outcome with a message, the outcome
// writes as JSON that reads back to itself, and asking again gives the same
// outcome (nothing a question leaves behind on the thread changes the next).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mutation.h"
#include "qo/ask/reader.h"
#include "qo/base/json.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

namespace {

std::shared_ptr<const qo::Pack> model_pack() {
  return std::shared_ptr<const qo::Pack>(std::shared_ptr<const qo::Pack>(), &tessary::model_pack());
}

std::string text_member(const qo::Json& object, std::string_view name) {
  const std::string* text = object.find_string(name);
  return text ? *text : std::string();
}

TEST(AskFuzz, DamagedDocumentedQuestionsGetAStableWellFormedOutcome) {
  const qo::Pack& pack = tessary::model_pack();
  std::vector<std::string> questions;
  for (const qo::Json& form : pack.forms) questions.push_back(text_member(form, "q"));
  ASSERT_FALSE(questions.empty());
  const std::set<std::string> outcomes = {"SOLVED",       "NEEDS_INPUT", "INVALID_INPUT",      "INTERNAL_ERROR",
                                          "OUT_OF_SCOPE", "AMBIGUOUS",   "UNRECOGNIZED_FORMAT"};
  const std::string alphabet = "0123456789 .,-+*/^()[]=%<>|:?xyzabcnm kgs\u00B0\u00B2\u221A\u03C0\u2212\xff\xc3";
  const uint32_t seed = qo_test::fuzz_seed(20261212);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 250; ++round) {
    const std::string question = qo_test::mutate(questions[rng() % questions.size()], rng, alphabet, 6);
    const std::string shown = qo::json_write(qo::Json::string(question));
    const qo::Json outcome = qo::read_question(model_pack(), question);
    EXPECT_TRUE(outcomes.contains(text_member(outcome, "outcome"))) << shown << "\n" << qo::json_write(outcome);
    EXPECT_NE(text_member(outcome, "message"), "") << shown;
    const std::string written = qo::json_write(outcome);
    auto reread = qo::json_parse(written);
    ASSERT_TRUE(reread.has_value()) << shown;
    EXPECT_EQ(qo::json_write(*reread), written) << shown;
    EXPECT_EQ(qo::json_write(qo::read_question(model_pack(), question)), written) << shown;
  }
}

}  // namespace
