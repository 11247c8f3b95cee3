// The cards of a question that was not answered: the line that says in the
// form's own labels what the question lacked, and the wording of the nearest
// capability, a link that asks it in place of the question typed.
#include <gtest/gtest.h>

#include "pages/page.h"
#include "shared/fakeworkers.h"
#include "shared/headless.h"
#include "shared/search_rows.h"

namespace desk {
namespace {

FormField field(std::string name, std::string meaning) {
  FormField f;
  f.name = std::move(name);
  f.meaning = std::move(meaning);
  return f;
}

CapabilityForm interest_form() {
  CapabilityForm form;
  form.key = "compound_interest";
  form.fields = {field("P", "the principal (the amount invested)"),
                 field("r", "the annual interest rate as a decimal (0.05 for 5%)"), field("t", "")};
  return form;
}

TEST(PageReadings, WhatAQuestionLackedIsSaidInTheFormsLabels) {
  struct Case {
    std::vector<std::string> needs;
    size_t unplaced;
    std::string line;
  };
  const Case cases[] = {
      {{"P", "r"},
       2,
       "Not in the question: the principal (the amount invested); the annual interest rate as a decimal (0.05 for "
       "5%). 2 numbers of the question could not be placed in the form."},
      {{}, 1, "1 number of the question could not be placed in the form."},
      {{"P"}, 0, "Not in the question: the principal (the amount invested)."},
      // A field without a meaning, or no field at all, is named by its symbol.
      {{"t", "n"}, 0, "Not in the question: t; n."},
      {{}, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(page_not_given_line(interest_form(), c.needs, c.unplaced), c.line);
}

TEST(PageReadings, TheNearestWordingIsACapabilitysDocumentedQuestion) {
  EXPECT_FALSE(page_nearest_wording(tessary_row("compound_interest")).empty());
  EXPECT_EQ(page_nearest_wording(tessary_row("no_such_capability")), "");
  SearchRow other = tessary_row("compound_interest");
  other.model_id = "acidia";
  EXPECT_EQ(page_nearest_wording(other), "") << "another model's capability";
}

class RefusalFrame : public HeadlessFrame {
 protected:
  void SetUp() override {
    HeadlessFrame::SetUp();
    workers.install(*state);
  }

  // Clicks the wording link of the card shown, and checks that the wording
  // was asked and answered by `key`.
  void ask_the_wording(const std::string& wording, std::string_view key) {
    ASSERT_FALSE(wording.empty());
    click(*state, central_id({"wording", wording}));
    EXPECT_EQ(state->ask_text, wording);
    ASSERT_TRUE(state->ask_reply);
    EXPECT_TRUE(state->ask_reply->answered) << wording;
    EXPECT_EQ(state->ask_reply->hit.key, key);
    EXPECT_FALSE(state->ask_fallback);
  }

  FakeWorkers workers;
  std::unique_ptr<AppState> state = app_new_state(true);
};

TEST_F(RefusalFrame, AReadingNotAnsweredOffersAWordingThatWorks) {
  state->ask_text = "compound interest 1000 at 5% for 10 years";
  app_ask(*state, ctx_);
  ASSERT_TRUE(state->ask_reply);
  ASSERT_FALSE(state->ask_reply->answered);
  const CapabilityPage* page = app_capability(*state);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->key, "compound_interest");
  const std::string line = page_not_given_line(page->form, state->ask_reply->needs, state->ask_reply->unplaced);
  EXPECT_NE(line.find("the principal"), std::string::npos) << line;
  EXPECT_EQ(line.find("P;"), std::string::npos) << "no symbol where the form has a label: " << line;
  EXPECT_GT(frame(*state), 0);
  frame(*state);  // the form's first missing input has taken the keyboard focus
  ask_the_wording(page_nearest_wording(state->ask_reply->hit), "compound_interest");
}

TEST_F(RefusalFrame, AQuestionNotReadOffersTheNearestCapabilitysWording) {
  state->ask_text = "frobnicate the widgets";
  state->ask_fallback = AskFallback{"No model reads this question.", {tessary_row("percent_change")}};
  frame(*state);
  ask_the_wording(page_nearest_wording(tessary_row("percent_change")), "percent_change");
  ASSERT_NE(app_capability(*state), nullptr);
  EXPECT_EQ(app_capability(*state)->key, "percent_change");
}

}  // namespace
}  // namespace desk
