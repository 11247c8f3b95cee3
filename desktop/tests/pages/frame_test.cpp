// Layout arithmetic, the scale figures are drawn at, and what a click in the
// panels records: frames of the panels alone, laid out by the toolkit
// without a display, whose actions nothing acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/transitions.h"
#include "display/display_data.h"
#include "pages/frame.h"
#include "pages/page.h"
#include "render/theme.h"
#include "shared/fakeworkers.h"
#include "shared/headless.h"
#include "shared/search_rows.h"

namespace desk {
namespace {

TEST(FrameLayout, CentralColumnAndTopicColumns) {
  struct Column {
    float available, width, margin;
  };
  // These cases keep 7 points on each side, so 1000 gives 1000 - 14 = 986, until the width stops
  // at 1180. That limit is first reached at 1194; at 2000 the rest is split evenly, (2000 - 1180)
  // / 2 = 410. A width of 10 gives -4, so the result is not held at zero and a caller must be
  // ready for a negative width.
  for (const Column& c : {Column{1000, 986, 7}, Column{1193, 1179, 7}, Column{1194, 1180, 7}, Column{2000, 1180, 410},
                          Column{10, -4, 7}}) {
    const ColumnPlacement placed = app_column_placement(c.available);
    EXPECT_FLOAT_EQ(placed.width, c.width) << c.available;
    EXPECT_FLOAT_EQ(placed.margin, c.margin) << c.available;
  }
  // The steps at 720 and 1080 belong to the larger count: 1079.9 still gives two columns and 1080
  // gives three. Zero and negative widths give one column, not none.
  for (auto [width, columns] :
       {std::pair{719.0f, 1}, {720.0f, 2}, {1079.9f, 2}, {1080.0f, 3}, {5000.0f, 3}, {0.0f, 1}, {-50.0f, 1}})
    EXPECT_EQ(app_topic_column_count(width), columns) << width;
}

// Figures are drawn pixel for pixel at the size the column shows them: 1.6
// times their own 520 points at most, the card's inner width when less,
// never over twice their size nor under a quarter of it.
TEST_F(HeadlessFrame, FiguresAreDrawnAtTheSizeTheColumnShowsThem) {
  // Read from the live style, which needs the fixture's ImGui context, because the 1180 case puts
  // two figures side by side with this gap between them.
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  struct Case {
    float width, pixels_per_point;
    double scale;
  };
  // The card takes 32 points from the width. At 896 that leaves 864 / 520 = 1.66, held to 1.6;
  // with 2 pixels per point the 1.6 becomes 3.2 and is held to 2. At 600 it is 568 / 520, about
  // 1.09. At 100 it is 68 / 520 = 0.13, raised to 0.25, and a width that is not a number gives the
  // same lower limit.
  const Case cases[] = {
      {896, 1, 1.6},
      {896, 2, 2.0},
      {600, 1, (600.0 - 32) / 520},
      {600, 1.25, (600.0 - 32) * 1.25 / 520},
      {1180, 1, ((1180.0 - spacing) / 2 - 32) / 520},
      {100, 1, 0.25},
      {std::nanf(""), 1, 0.25},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(page_figure_scale(c.width, c.pixels_per_point), c.scale, 1e-6) << c.width << " " << c.pixels_per_point;
}

TEST(FigureStale, DrawnForAnotherThemeOrSizeOnly) {
  // One raster of a single pixel serves every case, since what varies is whether the figure has an
  // image at all.
  const auto image = std::make_shared<const FigureRaster>(FigureRaster{1, 1, {0, 0, 0, 0}});
  struct Case {
    bool has_image;
    double drawn_scale;
    bool drawn_dark;
    bool stale;
  };
  // Each case is judged against a wanted scale of 2.0 in the light theme. With an image, another
  // theme makes it stale, and so does a scale too far off: 1.9 and 2.5 are kept, 1.8 and 2.6 are
  // not, so more slack is given above than below. Without an image, a drawn scale of 0 is stale,
  // while a nonzero one is not, even for another theme.
  const Case cases[] = {
      {false, 1.0, true, false}, {false, 0, false, true},  {true, 2.0, false, false}, {true, 2.0, true, true},
      {true, 1.9, false, false}, {true, 1.8, false, true}, {true, 2.5, false, false}, {true, 2.6, false, true},
  };
  for (const Case& c : cases) {
    FigureImage figure{"f", "", "", "", c.has_image ? image : nullptr, {}, c.drawn_scale, c.drawn_dark};
    EXPECT_EQ(page_figure_stale(figure, 2.0, false), c.stale) << c.drawn_scale << " " << c.drawn_dark;
  }
}

// ---- What a click in the panels records ------------------------------------

// What a click could change of the state, taken before and after it.
struct Shown {
  // The index of the page variant, so that a change between kinds of page shows even where there
  // is no key.
  size_t page_kind = 0;
  std::string key;
  size_t back_pages = 0;
  uint64_t request_counter = 0;
  bool dark = false;
  bool about_open = false;
  bool has_reply = false;
  bool has_fallback = false;
  std::string ask_text;
  std::vector<std::string> values;
  // The defaulted comparison takes in every member, so one added here is checked too, provided
  // shown_of fills it.
  friend bool operator==(const Shown&, const Shown&) = default;
};

Shown shown_of(const AppState& state) {
  // The values go in by position and must follow the order of the members; swapping two of the
  // flags would still compile. The key and the field values start empty and are filled in for a
  // capability page alone.
  Shown shown{state.page.index(),
              {},
              state.back_pages.size(),
              state.request_counter,
              state.dark,
              state.about_open,
              state.ask_reply.has_value(),
              state.ask_fallback.has_value(),
              state.ask_text,
              {}};
  if (const CapabilityPage* page = app_capability(state)) {
    shown.key = page->key;
    for (const FormField& field : page->form.fields) shown.values.push_back(field.value);
  }
  return shown;
}

// Clicks here yield PageActions that are checked and then dropped. One state can therefore take
// several clicks in a row, such as Compute and then Reset, without the first one changing what the
// next finds.
class PanelActions : public HeadlessFrame {
 protected:
  void SetUp() override {
    HeadlessFrame::SetUp();
    workers.install(*state);
  }

  // Opens a capability page, and the page left before it, through the
  // application's transitions: the state a click starts from.
  void open_page(std::string_view key = "percent_change") { app_open_capability(*state, ctx_, "tessary", key, false); }

  // Lays the panels out once, clicks the widget `id()` names in the next
  // frame, and returns what that frame recorded; the state must be as it
  // was before the click.
  template <class Id>
  PageActions record_click(Id&& id) {
    panels(*state);
    // Taken after the first layout, so that what the layout itself settles, such as the search
    // hits, is not put down to the click. The id is asked for later still, once the panels exist
    // for the current state.
    const Shown before = shown_of(*state);
    PageActions actions = click_in_panels(*state, id());
    EXPECT_EQ(shown_of(*state), before) << "a click changes nothing while the panels draw";
    return actions;
  }

  // Declared before the state, so it is destroyed after the state it was installed on.
  FakeWorkers workers;
  std::unique_ptr<AppState> state = app_new_state(true);
};

TEST_F(PanelActions, TheTopBarRecordsHomeTheQuestionTheThemeAndAbout) {
  EXPECT_TRUE(record_click([] { return widget_id("##top-panel", {"ZEPLOR"}); }).home);
  EXPECT_TRUE(record_click([] { return widget_id("##top-panel", {"About"}); }).about);
  EXPECT_TRUE(record_click([] { return widget_id("##top-panel", {"\u2600 Light"}); }).switch_theme);
  state->ask_text = "What is 15% of 80?";
  EXPECT_TRUE(record_click([] { return widget_id("##top-panel", {"Ask"}); }).ask);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page)) << "nothing was asked yet";
}

TEST_F(PanelActions, TheSidePanelRecordsTheCapabilityOrModelPicked) {
  const IndexModel* model = catalog_find_entry(own_model_id);
  ASSERT_NE(model, nullptr);
  // The label is part of the widget's id, so the count is worked out from the catalog instead of
  // being written into the test.
  const std::string overview = "Overview \u00b7 " + std::to_string(app_capability_count(*model)) + " capabilities";
  const PageActions model_page = record_click([&] { return side_list_id({overview}); });
  EXPECT_EQ(model_page.model, std::optional<std::string>("tessary"));

  state->search_query = "percent";
  // Laying out with a query set is what fills the hits, so this must come before the first one is
  // read.
  panels(*state);
  ASSERT_FALSE(state->hits.empty());
  // A copy, because the frames drawn for the click may rebuild the list.
  const SearchRow first = state->hits.front();
  const PageActions hit = record_click([] { return side_list_id({0, "##hit"}); });
  EXPECT_EQ(hit.open, (CapabilityRef{first.model_id, first.key}));
  EXPECT_FALSE(hit.open_in_view) << "a hit is not in the browser's view";
}

TEST_F(PanelActions, TheCentralColumnRecordsBackAndTheCapabilityOfATopic) {
  const IndexModel* model = catalog_find_entry(own_model_id);
  ASSERT_NE(model, nullptr);
  const IndexCap& cap = model->topics.front().caps.front();
  const PageActions topic = record_click([&] { return central_id({cap.key, cap.name}); });
  EXPECT_EQ(topic.open, (CapabilityRef{"tessary", cap.key}));
  EXPECT_FALSE(topic.open_in_view);

  open_page();
  // The second page gives Back somewhere to go: the first one is now behind it.
  open_page("ratio_split");
  EXPECT_TRUE(record_click([] { return central_id({"\u2190 Back"}); }).back);
}

TEST_F(PanelActions, TheCardsRecordComputeResetCopyAndTheQuestionsLinks) {
  open_page();
  EXPECT_TRUE(record_click([] { return central_id({"Compute"}); }).compute);
  // An edited value lets the comparison in record_click notice a reset carried out while drawing.
  app_capability(*state)->form.fields.front().value = "12";
  EXPECT_TRUE(record_click([] { return central_id({"Reset"}); }).reset);

  auto result = std::make_shared<ComputeResult>();
  result->outcome = "SOLVED";
  result->solved = true;
  // The short text "25" and the exact text "25.000" differ on purpose: the copied text must come
  // from the exact one, followed by the unit.
  result->rows.push_back({"percent_change", "percent change", "25", "25.000", "%"});
  app_capability(*state)->result = result;
  EXPECT_EQ(record_click([] { return central_id({0, "Copy"}); }).copy, std::optional<std::string>("25.000 %"));

  AskReply reply;
  reply.hit = tessary_row("percent_change", "Percent change");
  reply.alternatives = {tessary_row("ratio_split", "Divide a quantity in a given ratio")};
  state->ask_reply = reply;
  // The reading card is drawn when the asked page is the one open, so this must name the
  // capability opened at the start of the test.
  state->ask_page = CapabilityRef{"tessary", "percent_change"};
  const PageActions reading = record_click([] {
    return central_id({"readings", "tessary", "ratio_split", "Divide a quantity in a given ratio"});
  });
  EXPECT_EQ(reading.reading, (CapabilityRef{"tessary", "ratio_split"}));

  state->ask_text = "frobnicate";
  state->ask_fallback = AskFallback{"No model reads this question.", {tessary_row("percent_change", "Percent")}};
  const PageActions closest = record_click([] {
    return central_id({"closest", "tessary", "percent_change", "Percent (Tessary)"});
  });
  EXPECT_EQ(closest.closest, (CapabilityRef{"tessary", "percent_change"}));
  // The link's label comes from the same function the test calls, so the id follows any change of
  // the wording.
  const std::string wording = page_nearest_wording(state->ask_fallback->closest.front());
  ASSERT_FALSE(wording.empty());
  EXPECT_EQ(record_click([&] { return central_id({"wording", wording}); }).wording, wording);
}

}  // namespace
}  // namespace desk
