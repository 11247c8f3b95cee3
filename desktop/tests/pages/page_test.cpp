// The capability page: its texts and layout rules, and whole frames of the
// page driven without a window — fields focused, typed into and computed
// with Enter, the Compute, Reset and Copy buttons, the outcome of a
// computation, stale results, and the cards of a question's readings with
// their links.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "pages/page.h"
#include "app/model_entry.h"
#include "app/transitions.h"
#include "shared/fakeworkers.h"
#include "shared/headless.h"
#include "shared/search_rows.h"

namespace desk {
namespace {

// The capability most tests open. Its form starts with the field "old", followed by "new", and
// several tests rely on that order.
constexpr const char* known_key = "percent_change";

TEST(PageTexts, EveryOutcomeCodeHasItsHeading) {
  // Codes are matched exactly: "solved" in lower case and the empty code fall back to "Not
  // computed", the heading that NEEDS_INPUT and INTERNAL_ERROR also have.
  const std::pair<const char*, const char*> cases[] = {
      {"SOLVED", "Answer"},
      {"NO_SOLUTION", "No admissible answer"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"AMBIGUOUS", "More than one reading"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"NEEDS_INPUT", "Not computed"},
      {"INTERNAL_ERROR", "Not computed"},
      {"solved", "Not computed"},
      {"", "Not computed"},
  };
  for (const auto& [code, heading] : cases) EXPECT_EQ(page_outcome_heading(code), heading) << code;
}

TEST(PageTexts, ElapsedTimeHasFewerDecimalsAsItGrows) {
  // Two decimals below 1 ms, one below 100 ms and none from there on. The number of decimals is
  // chosen before rounding: 0.999 is below 1, so it reads "1.00 ms" and not "1.0 ms".
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.00 ms"},   {0.5, "0.50 ms"},   {0.999, "1.00 ms"}, {1.0, "1.0 ms"},
      {42.27, "42.3 ms"}, {99.94, "99.9 ms"}, {100.0, "100 ms"},  {250.6, "251 ms"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(page_elapsed_text(ms), text) << ms;
}

TEST(PageTexts, LongValuesAreCutAtCharactersNotBytes) {
  const std::string digits(2000, '7');
  // The limit is 1500 characters, and a text of exactly that length is kept whole.
  EXPECT_EQ(page_shown_length(digits), 1500u);
  EXPECT_EQ(page_shown_length(digits.substr(0, 1500)), 1500u);
  // The result is a length in bytes, though the limit counts characters: 1600 letters take 3200
  // bytes, and the 1500 kept take 3000. Cutting at 1500 bytes would show half as many letters, and
  // an odd limit could split one.
  std::string greek;
  for (int i = 0; i < 1600; ++i) greek += "\u03c0";  // two bytes each
  EXPECT_EQ(page_shown_length(greek), 3000u);
  EXPECT_EQ(page_shown_length("\u03c0 = 3.14"), std::string("\u03c0 = 3.14").size());
}

TEST(PageTexts, CopyHoldsEveryDigitAndTheUnit) {
  // The third value is the short text for display and the fourth the exact one. The copy takes the
  // exact one, so the 1500 characters shown on the page do not limit it.
  ValueRow row{"x", "", "1.23457e+29", std::string(2000, '9'), "m/s"};
  EXPECT_EQ(page_copy_text(row), std::string(2000, '9') + " m/s");
  row.unit.clear();
  EXPECT_EQ(page_copy_text(row), std::string(2000, '9')) << "no trailing space";
  // Once set, the value in the asked unit replaces both the number and the unit of the row in the
  // copied text.
  row.in_unit_asked = ValueInUnit{"3.6e+29", "3.6000000000000001e+29", "km/h"};
  EXPECT_EQ(page_copy_text(row), "3.6000000000000001e+29 km/h") << "the value as the question asked it";
}

TEST(PageTexts, ColumnsForAWidth) {
  // Comparisons with a NaN are false, so the rule has to be written in a way that lands on one
  // column for it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (auto [width, columns] :
       {std::pair{659.0f, 1}, {660.0f, 2}, {989.0f, 2}, {990.0f, 3}, {5000.0f, 3}, {0.0f, 1}, {-10.0f, 1}, {nan, 1}})
    EXPECT_EQ(page_form_columns(width), columns) << width;
  EXPECT_EQ(page_figure_columns(899.9f), 1);
  EXPECT_EQ(page_figure_columns(900.0f), 2);
}

TEST(PageTexts, ValuesReadFromAQuestion) {
  // An empty unit adds nothing after the number, not even a space.
  EXPECT_EQ(page_read_values({{"n", "5", ""}, {"r", "2", "m"}}), "n = 5, r = 2 m");
  EXPECT_EQ(page_read_values({}), "");
}

TEST(PageForm, ChoicePreviewAndReset) {
  FormField field;
  // The preview shows the field's value if it has one; required decides the wording for an empty
  // field and nothing else.
  field.required = true;
  EXPECT_STREQ(page_choice_preview(field), "\u2014 choose \u2014");
  field.required = false;
  EXPECT_STREQ(page_choice_preview(field), "\u2014 default \u2014");
  field.value = "radians";
  EXPECT_STREQ(page_choice_preview(field), "radians");

  CapabilityForm form;
  // Both fields start as copies holding "radians". The first has an example to go back to; the
  // second has none, so the reset must clear its value and its unit rather than leave the old
  // entry.
  form.fields = {field, field};
  form.fields[0].example_value = "80";
  form.fields[0].example_unit = "kg";
  form.fields[1].unit = "g";
  form.target = "y";
  page_reset_form(form);
  EXPECT_EQ(form.fields[0].value, "80");
  EXPECT_EQ(form.fields[0].unit, "kg");
  EXPECT_EQ(form.fields[1].value, "");
  EXPECT_EQ(form.fields[1].unit, "");
  EXPECT_FALSE(form.target) << "a procedure has no target to go back to";
  // With a default target the same reset sets it, where before it removed the target "y".
  form.default_target = "x";
  page_reset_form(form);
  EXPECT_EQ(form.target, "x");
}

// ---- Whole frames ----------------------------------------------------------

std::shared_ptr<const ComputeResult> result_with(std::string outcome, std::string value = "25") {
  // Builds an outcome by hand. Only "SOLVED" gets rows, a headline, assumptions and an
  // explanation; any other code carries just its message, so the value passed in is ignored.
  auto result = std::make_shared<ComputeResult>();
  result->outcome = std::move(outcome);
  result->solved = result->outcome == "SOLVED";
  result->message = "old: the value must be positive.";
  if (result->solved) {
    // The exact text is the value with "0000" appended, so "25" becomes "250000". It is not the
    // same number, but it lets a test tell which of the two texts was copied.
    result->rows.push_back({"percent_change", "percent change", value, value + "0000", "%"});
    result->headline = "Percent change";
    result->assumptions = {"old > 0", "values are exact"};
    result->explanation = "The value grew by a quarter.";
    result->elapsed_ms = 0.25;
  }
  return result;
}

// Unlike the panel tests, the frames here also act on what is clicked, so a click changes the
// state. A computation waits in the fake workers until finish_computations runs it, which lets a
// test look at the page while it is busy.
class PageFrame : public HeadlessFrame {
 protected:
  void SetUp() override {
    HeadlessFrame::SetUp();
    // The answer is read when a computation runs, not when it starts, so a test can still change
    // it in between. A test may also replace this function after the install.
    workers.answer = [this](const ComputeRequest&) { return ComputeOutput{answer, "req", {}}; };
    workers.install(*state);
  }

  CapabilityPage& open(std::string_view key = known_key) {
    app_open_capability(*state, ctx_, "tessary", key, false);
    frame(*state);
    // Noted after the first frame, so that computations started by opening the page are left out
    // of started().
    opened_at = state->request_counter;
    // The page belongs to the state, so a test that goes on to another page must ask the state for
    // it again.
    return *app_capability(*state);
  }

  // Computations started since the page was opened.
  uint64_t started() const { return state->request_counter - opened_at; }

  // Runs the waiting computations and takes in their results.
  void finish_computations() {
    workers.run_all();
    frame(*state);
  }

  // Declared before the state, so that it outlives it when the fixture is destroyed.
  FakeWorkers workers;
  std::shared_ptr<const ComputeResult> answer = result_with("SOLVED");
  std::unique_ptr<AppState> state = app_new_state(true);
  uint64_t opened_at = 0;
};

TEST_F(PageFrame, EveryPartOfThePageLaysOutForEveryOutcome) {
  for (const char* code : {"SOLVED", "NO_SOLUTION", "UNRECOGNIZED_FORMAT", "AMBIGUOUS", "OUT_OF_SCOPE", "MISSING_INPUT",
                           "INVALID_INPUT", "NEEDS_INPUT", "INTERNAL_ERROR"}) {
    CapabilityPage& page = open();
    // The measure to beat, taken on a newly opened page for each code, before a result or a figure
    // is added.
    const int without = frame(*state);
    // For "SOLVED" the value is longer than the 1500 characters a page shows, so the cut is laid
    // out as well.
    page.result = result_with(code, std::string(2000, '3'));
    // An empty texture and no image: the figure's card has to lay out without a picture.
    page.textures.push_back({GlTexture(), FigureImage{"f", "A figure", "", "its caption", nullptr}});
    EXPECT_GT(frame(*state), without) << code;
  }
}

TEST_F(PageFrame, AFieldTakesTheFocusIsEditedAndComputesOnEnter) {
  CapabilityPage& page = open();
  ASSERT_GE(page.form.fields.size(), 2u);
  EXPECT_EQ(page.form.fields[0].name, "old");
  state->focus_input = "old";
  frame(*state);
  EXPECT_FALSE(state->focus_input) << "taken by the page";
  // ImGui gives the keyboard focus in the frame after it was asked for, so the box is active one
  // frame after the page took the request.
  frame(*state);
  EXPECT_TRUE(ImGui::IsAnyItemActive());

  // The character is queued and reaches the active box in the next frame.
  ImGui::GetIO().AddInputCharacter('7');
  frame(*state);
  EXPECT_NE(page.form.fields[0].value, page.form.fields[0].example_value);
  EXPECT_NE(page.form.fields[0].value.find('7'), std::string::npos);
  EXPECT_EQ(started(), 0u) << "typing computes nothing";

  press_enter(*state);
  EXPECT_EQ(started(), 1u) << "Enter in the box computes once";
  // One body was handed to the workers, which shows that the computation went out and was not
  // merely counted.
  ASSERT_EQ(workers.bodies.size(), 1u);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  finish_computations();
  ASSERT_TRUE(page.result);
  EXPECT_EQ(page.result->outcome, "SOLVED");
}

TEST_F(PageFrame, AFocusRequestForAFieldNotShownIsStillTaken) {
  CapabilityPage& page = open();
  // A relation whose target is "old": that field leaves the grid.
  page.form.is_relation = true;
  // The quantity being solved for has no box. The request must still be cleared, or it would take
  // the focus later, when the field comes back.
  page.form.target = "old";
  state->focus_input = "old";
  frame(*state);
  // The second frame gives a delayed focus time to show, so that the check below means something.
  frame(*state);
  EXPECT_FALSE(state->focus_input);
  EXPECT_FALSE(ImGui::IsAnyItemActive()) << "the target has no editor";

  // The Find combo: open it, then pick the other quantity in its popup.
  click(*state, central_id({known_key, "##find"}));
  const std::string row = "new \u2014 " + page.form.fields[1].meaning;
  // ImGui names the window of a first-level combo popup "##Combo_00". The 1 is the row's index,
  // part of the id along with the label.
  click(*state, widget_id("##Combo_00", {1, row}));
  EXPECT_EQ(page.form.target, "new");
  // The same request as before, now with "new" as the target, so "old" has a box again.
  state->focus_input = "old";
  frame(*state);
  frame(*state);
  EXPECT_TRUE(ImGui::IsAnyItemActive()) << "choosing another target brings the field back";
  EXPECT_EQ(started(), 0u) << "choosing a target computes nothing";
}

TEST_F(PageFrame, AnOptionalChoiceGoesBackToItsDefaultOrTakesAChoice) {
  CapabilityPage& page = open("trig_equation_interval");
  const auto unit = std::ranges::find(page.form.fields, "unit", &FormField::name);
  ASSERT_NE(unit, page.form.fields.end());
  ASSERT_FALSE(unit->required);
  ASSERT_EQ(unit->choices, (std::vector<std::string>{"degrees", "radians"}));
  // The widget's id includes the field's place in the form, so the position is looked up rather
  // than assumed.
  const int position = static_cast<int>(unit - page.form.fields.begin());
  const ImGuiID combo = central_id({position, "unit", "##choice"});

  click(*state, combo);
  // The default row has its label alone as id, while the choices carry their index: "degrees" is 0
  // and "radians" is 1. Picking the default stores an empty value, not the word shown. The combo
  // is opened again for the second pick because choosing a row closes the popup.
  click(*state, widget_id("##Combo_00", {"\u2014 default \u2014"}));
  EXPECT_EQ(unit->value, "");
  click(*state, combo);
  click(*state, widget_id("##Combo_00", {1, "radians"}));
  EXPECT_EQ(unit->value, "radians");
  EXPECT_EQ(started(), 0u) << "a choice computes nothing";
}

TEST_F(PageFrame, ComputeIsDisabledWhileBusyButResetStillRecomputes) {
  CapabilityPage& page = open();
  const ImGuiID compute = central_id({"Compute"});
  const ImGuiID reset = central_id({"Reset"});
  page.form.fields[0].value = "40";
  // The workers are not run in this test, so the page stays busy from here to the end.
  click(*state, compute);
  EXPECT_EQ(started(), 1u);
  EXPECT_TRUE(page.busy);

  page.form.fields[0].value = "5";
  click(*state, compute);
  EXPECT_EQ(started(), 1u) << "disabled while busy";

  click(*state, reset);
  EXPECT_EQ(page.form.fields[0].value, page.form.fields[0].example_value);
  EXPECT_EQ(started(), 2u) << "Reset recomputes the worked example";
  ASSERT_EQ(workers.bodies.size(), 1u) << "the reset waits for the one worker of the window";
  // The waiting request already holds the example values, not the 40 sent first nor the 5 typed
  // since.
  EXPECT_EQ(page.running->form.fields[0].value, page.form.fields[0].example_value);
}

TEST_F(PageFrame, OnlyTheLatestComputationIsShown) {
  CapabilityPage& page = open();
  page.form.fields[0].value = "40";
  click(*state, central_id({"Compute"}));
  // The number of the first request, by which the function below tells the two computations apart.
  const uint64_t first = state->request_counter;
  click(*state, central_id({"Reset"}));
  // The earlier request would end in "SOLVED" and the one from Reset in "INVALID_INPUT", so the
  // heading left on the page shows which result was kept.
  workers.answer = [first](const ComputeRequest& request) {
    return ComputeOutput{result_with(request.request_number == first ? "SOLVED" : "INVALID_INPUT"), "req", {}};
  };
  frame(*state);
  workers.run_all();  // the earlier computation ends first, already stale
  frame(*state);
  ASSERT_TRUE(page.result);
  EXPECT_EQ(page.result->outcome, "INVALID_INPUT") << "a stale result is ignored";
  EXPECT_FALSE(page.busy);
}

TEST_F(PageFrame, CopyPutsTheExactValueAndUnitOnTheClipboard) {
  CapabilityPage& page = open();
  // The exact text is 2000 threes and "0000", well past what the page shows; the clipboard must
  // hold all 2004 digits and the unit.
  page.result = result_with("SOLVED", std::string(2000, '3'));
  frame(*state);
  click(*state, central_id({0, "Copy"}));
  EXPECT_EQ(std::string(ImGui::GetClipboardText()), std::string(2000, '3') + "0000 %");
}

TEST_F(PageFrame, AValueAskedInAUnitIsShownInItWithTheComputedOneBeside) {
  CapabilityPage& page = open();
  // A copy that can be changed. The page shares the same object, so the edit made below shows in
  // the next frame without setting the result again.
  auto result = std::make_shared<ComputeResult>(*result_with("SOLVED", "16"));
  result->rows.front().unit = "J";
  page.result = result;
  const int alone = frame(*state);
  result->rows.front().in_unit_asked = ValueInUnit{"0.016", "0.016", "kJ"};
  EXPECT_GT(frame(*state), alone) << "16 J beside 0.016 kJ";
  click(*state, central_id({0, "Copy"}));
  EXPECT_EQ(std::string(ImGui::GetClipboardText()), "0.016 kJ");
}

// Where the question names the output it asks for, the answer leads with
// its row, though the capability answers another output first; through
// edits of the form, until the worked example is put back. A question
// started from the command line is read the same way.
TEST_F(PageFrame, TheAnswerLeadsWithWhatTheQuestionAsked) {
  // The real computation in place of a prepared answer, because the order of the rows is what is
  // tested. The asked output travels in the request beside the form.
  workers.answer = [](const ComputeRequest& request) {
    auto result = std::make_shared<const ComputeResult>(compute_run(*request.entry, request.form, request.asked));
    return ComputeOutput{result, result->request, {}};
  };
  struct Case {
    const char* question;
    const char* first;    // the row shown first
    const char* primary;  // the row the capability answers first
    const char* edited;   // a field the user then edits to 9
  };
  // In the first question C = 180 - 35 - 65 = 80 degrees is what the capability answers first, but
  // side c is asked for and must lead. In the last one both are "A", so nothing has to move. Each
  // field must still give a solvable form at 9: a triangle of 9, 6 and 7 exists, since 6 + 7 is
  // more than 9.
  const Case cases[] = {
      {"A triangle has angles A = 35 degrees and B = 65 degrees, and side a = 8. Find side c.", "c", "C", "a"},
      {"In triangle ABC, a = 5, b = 6 and c = 7. Find angle C.", "C", "A", "a"},
      {"Tom invests $2000 at 4% interest compounded quarterly for 6 years. How much is in the account?", "A", "A", "t"},
  };
  for (const Case& c : cases) {
    // A new state for each question, so nothing of the last one remains; the workers belong to a
    // state and have to be installed again.
    state = app_new_state(true);
    workers.install(*state);
    app_open_first_page(*state, ctx_, LaunchOptions{{}, {}, c.question});
    finish_computations();
    CapabilityPage* page = app_capability(*state);
    ASSERT_NE(page, nullptr) << c.question;
    ASSERT_TRUE(page->result && page->result->solved) << c.question;
    EXPECT_EQ(page->result->rows.front().name, c.first) << c.question;

    auto field = std::ranges::find(page->form.fields, c.edited, &FormField::name);
    ASSERT_NE(field, page->form.fields.end()) << c.question;
    // The field is set directly and then computed with the button, so the question is not read
    // again: the page itself has to remember what was asked.
    field->value = "9";
    click(*state, central_id({"Compute"}));
    finish_computations();
    ASSERT_TRUE(page->result->solved) << c.question;
    EXPECT_EQ(page->result->rows.front().name, c.first) << "an edited form: " << c.question;

    click(*state, central_id({"Reset"}));
    finish_computations();
    ASSERT_TRUE(page->result->solved) << c.question;
    // Reset drops the question's wish along with its values, and the capability's own first row
    // leads again.
    EXPECT_EQ(page->result->rows.front().name, c.primary) << "the worked example: " << c.question;
  }
}

TEST_F(PageFrame, ReadingsOfAQuestionAreOfferedAndOneCanBeChosen) {
  AskReply reply;
  reply.hit = tessary_row(known_key, "Percent change (increase or decrease)");
  // The hit is listed among the alternatives as well, with the same title, since the title is part
  // of the id of the link clicked later.
  reply.alternatives = {tessary_row("ratio_split", "Divide a quantity in a given ratio"), reply.hit};
  // Only "old" was read from the question, which leaves "new" as the first missing input.
  reply.inputs = {{"old", "80", ""}};
  reply.message = "The question could not be read completely.";
  state->ask_text = "  what changed?  ";
  state->ask_reply = reply;
  app_show_ask_result(*state, ctx_, "tessary", known_key);
  ASSERT_NE(app_capability(*state), nullptr);
  EXPECT_TRUE(page_shows_reading(*state, *app_capability(*state)));
  frame(*state);

  // The form's first missing input takes the keyboard focus first.
  EXPECT_FALSE(state->focus_input);
  frame(*state);
  EXPECT_TRUE(ImGui::IsAnyItemActive());
  click(*state, central_id({"readings", "tessary", "ratio_split", "Divide a quantity in a given ratio"}));
  // Looked up again, because the click has opened another page.
  const CapabilityPage* chosen = app_capability(*state);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->key, "ratio_split");
  EXPECT_EQ(state->ask_page, (CapabilityRef{"tessary", "ratio_split"}));
  EXPECT_TRUE(page_shows_reading(*state, *chosen)) << "an alternative keeps its reading card";
  frame(*state);

  // Back to the reading's own capability from the alternative's card.
  click(*state, central_id({"readings", "tessary", known_key, "Percent change (increase or decrease)"}));
  EXPECT_EQ(app_capability(*state)->key, known_key);

  // The same capability as the alternative chosen above, so what hides the card here is the way it
  // was opened, not its key.
  app_open_capability(*state, ctx_, "tessary", "ratio_split", false);
  EXPECT_FALSE(page_shows_reading(*state, *app_capability(*state))) << "opened another way: no reading card";
}

TEST_F(PageFrame, AQuestionNotReadOffersTheClosestCapabilities) {
  state->ask_text = "frobnicate";
  state->ask_fallback = AskFallback{"No model reads this question.", {tessary_row(known_key, "Percent change")}};
  EXPECT_GT(frame(*state), 0);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));

  // The link's label is the row's title with the model's name in brackets.
  click(*state, central_id({"closest", "tessary", known_key, "Percent change (Tessary)"}));
  const CapabilityPage* page = app_capability(*state);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->key, known_key);
  EXPECT_FALSE(state->ask_fallback);
  // The state was new and nothing had been computed on it, so a count of 1 means the click itself
  // started the computation.
  EXPECT_EQ(state->request_counter, 1u) << "opened and computed at once";
}

TEST(PageReadings, WhichPagesShowTheReading) {
  auto state = app_new_state(true);
  // Built by hand, without frames: the rule looks at the page's key, its model entry and the
  // state's reply and asked page.
  CapabilityPage page;
  page.key = known_key;
  page.entry = &app_model_entry();
  AskReply reply;
  reply.hit = tessary_row(known_key, "Percent change");
  reply.alternatives = {tessary_row("ratio_split", "Divide")};
  EXPECT_FALSE(page_shows_reading(*state, page)) << "no reply";
  state->ask_reply = reply;
  EXPECT_FALSE(page_shows_reading(*state, page)) << "not the asked page";
  state->ask_page = CapabilityRef{"tessary", known_key};
  EXPECT_TRUE(page_shows_reading(*state, page));
  // The hit no longer matches, and the one alternative is "ratio_split", so nothing in the reply
  // names this page although it is still the asked one.
  state->ask_reply->hit = tessary_row("other", "Other");
  EXPECT_FALSE(page_shows_reading(*state, page)) << "neither the hit nor an alternative";
  state->ask_reply->alternatives.push_back(tessary_row(known_key, "Percent change"));
  EXPECT_TRUE(page_shows_reading(*state, page));
  // The key still matches, so this shows that the model is compared too.
  state->ask_reply->alternatives.back().model_id = "acidia";
  EXPECT_FALSE(page_shows_reading(*state, page)) << "the same key of another model";
}

}  // namespace
}  // namespace desk
