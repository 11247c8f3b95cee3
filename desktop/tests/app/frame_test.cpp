// Whole frames of the window laid out by the toolkit without a display: every
// page in both themes, the global keys, what the panels recorded done after
// them, the theme switch with the figures redrawn for it, and the figures
// redrawn at the size the column shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/frame.h"
#include "pages/page.h"
#include "render/theme.h"
#include "shared/fakeworkers.h"
#include "shared/headless.h"

namespace desk {
namespace {

TEST_F(HeadlessFrame, EveryPageLaysOutInBothThemes) {
  for (bool dark : {true, false}) {
    app_apply_theme(dark);
    auto state = app_new_state(dark);
    EXPECT_GT(frame(*state), 1000) << "home";
    state->page = ModelPage{"tessary"};
    EXPECT_GT(frame(*state), 1000) << "model page";
    app_open_capability(*state, ctx_, "tessary", "percent_change", false);
    state->about_open = true;
    EXPECT_GT(frame(*state), 0) << "capability page";
    EXPECT_TRUE(state->about_open);
    EXPECT_FALSE(state->scroll_to_top) << "taken by the central column";
    state->search_query = "percent";
    EXPECT_GT(frame(*state), 0) << "hits";
    EXPECT_FALSE(state->hits.empty());
    state->search_query = "zzzz";
    EXPECT_GT(frame(*state), 0) << "no hits";
    EXPECT_TRUE(state->hits.empty()) << "a changed query is searched again";
  }
}

TEST_F(HeadlessFrame, CtrlKIsTakenByTheSearchBoxInTheSameFrame) {
  auto state = app_new_state(true);
  // Pressed in the window's very first frame.
  frame(*state, FrameKeys{true, false, 0});
  EXPECT_FALSE(state->focus_search);
  // The toolkit activates a focused field in the frame after the request.
  frame(*state);
  EXPECT_TRUE(ImGui::IsAnyItemActive()) << "the search box holds the keyboard focus";
  // Enter while it holds the focus computes nothing from the global keys.
  app_open_capability(*state, ctx_, "tessary", "percent_change", false);
  const uint64_t before = state->request_counter;
  frame(*state, FrameKeys{false, false, 1});
  EXPECT_EQ(state->request_counter, before);
}

// WCAG's contrast ratio of two colours of the style.
double contrast(const ImVec4& a, const ImVec4& b) {
  const auto luminance = [](const ImVec4& c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.x) + 0.7152 * linear(c.y) + 0.0722 * linear(c.z);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme switch clicked in the top bar, with the about window open:
// every window drawn afterwards (the about window among them) takes the new
// theme's fill, text and fields, and they read as well as when the program
// starts in that theme: text on the window at least 4.5:1, a field on it at
// least 1.5:1.
TEST_F(HeadlessFrame, AThemeSwitchGivesEveryWindowTheNewThemesReadableColours) {
  for (bool start_dark : {true, false}) {
    app_apply_theme(start_dark);
    auto state = app_new_state(start_dark);
    state->workers.start = [](std::function<void()>) { return true; };
    state->about_open = true;
    frame(*state);
    click(*state, widget_id("##top-panel", {start_dark ? "\u2600 Light" : "\u263E Dark"}));
    frame(*state);
    ASSERT_EQ(state->dark, !start_dark);
    const Palette& palette = palette_for(state->dark);
    const ImVec4* colours = ImGui::GetStyle().Colors;
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(colours[ImGuiCol_WindowBg]), rgb_u32(palette.card)) << start_dark;
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(colours[ImGuiCol_Border]), rgb_u32(palette.border)) << start_dark;
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(colours[ImGuiCol_Text]), rgb_u32(palette.text)) << start_dark;
    EXPECT_GE(contrast(colours[ImGuiCol_Text], colours[ImGuiCol_WindowBg]), 4.5) << start_dark;
    EXPECT_GE(contrast(colours[ImGuiCol_FrameBg], colours[ImGuiCol_WindowBg]), 1.5) << start_dark;
    EXPECT_TRUE(state->about_open);
  }
}

// Workers that do not run: each job waits in `jobs` until the test runs it,
// so the test decides when a redraw finishes.
void hold_worker_jobs(AppState& state, std::vector<std::function<void()>>& jobs) {
  state.workers.start = [&jobs](std::function<void()> job) {
    jobs.push_back(std::move(job));
    return true;
  };
}

// Takes the finished redraws as the frame does, with empty textures, since
// no GL context is current here.
void accept_drawn_figures(AppState& state) {
  app_drain_results(state, [](std::vector<FigureImage> figures) {
    std::vector<ShownFigure> shown;
    for (FigureImage& f : figures) shown.push_back({GlTexture(), std::move(f)});
    return shown;
  });
}

TEST_F(HeadlessFrame, ThemeSwitchRedrawsOnlyFiguresDrawnForTheOtherTheme) {
  auto state = app_new_state(true);
  std::vector<std::function<void()>> jobs;
  hold_worker_jobs(*state, jobs);
  app_switch_theme(*state);
  EXPECT_FALSE(state->dark);
  EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]),
            rgb_u32(palette_for(false).card));
  app_open_capability(*state, ctx_, "tessary", "percent_change", false);
  app_switch_theme(*state);
  EXPECT_TRUE(jobs.empty()) << "no figures shown";

  CapabilityPage& page = *app_capability(*state);
  page.textures.push_back({GlTexture(), FigureImage{"f", "", "<svg/>", "", nullptr}});
  page.figures_dark = false;
  app_switch_theme(*state);
  EXPECT_FALSE(state->dark);
  EXPECT_TRUE(jobs.empty()) << "already drawn for the light theme";
  app_switch_theme(*state);
  ASSERT_EQ(jobs.size(), 1u);
  app_switch_theme(*state);
  EXPECT_EQ(jobs.size(), 1u) << "switched back before the redrawn figures came";

  jobs.front()();
  accept_drawn_figures(*state);
  EXPECT_TRUE(page.figures_dark) << "the redrawn figures are accepted with their theme";
  EXPECT_EQ(page.textures.size(), 1u);
}

TEST_F(HeadlessFrame, ThemeSwitchesWhileFiguresAreRedrawnRunOneWorkerThatRedrawsFirstAndLast) {
  auto state = app_new_state(true);
  std::vector<std::function<void()>> threads;
  hold_worker_jobs(*state, threads);
  app_open_capability(*state, ctx_, "tessary", "percent_change", false);
  CapabilityPage& page = *app_capability(*state);
  page.textures.push_back({GlTexture(), FigureImage{"f", "", "<svg/>", "", nullptr}});
  page.figures_dark = true;
  for (int k = 0; k < 7; ++k) app_switch_theme(*state);
  EXPECT_FALSE(state->dark);
  ASSERT_EQ(threads.size(), 1u) << "later redraws wait for the running one";

  threads.front()();
  std::vector<bool> redrawn_dark;
  while (std::optional<WorkerMessage> message = state->receiver.try_receive()) {
    const auto* figures = std::get_if<FiguresRerendered>(&*message);
    ASSERT_NE(figures, nullptr);
    redrawn_dark.push_back(figures->dark);
  }
  EXPECT_EQ(redrawn_dark, (std::vector<bool>{false, false})) << "the first redraw and the newest waiting one";
  EXPECT_TRUE(state->rerenders->idle());

  // A starter that fails leaves nothing behind: the next switch tries again.
  state->workers.start = [](std::function<void()>) { return false; };
  app_switch_theme(*state);
  app_switch_theme(*state);
  EXPECT_TRUE(state->rerenders->idle());
}

// What the panels recorded is done once they are laid out: each action
// through the transitions, with what else it does.
TEST_F(HeadlessFrame, TheFrameDoesWhatThePanelsRecorded) {
  auto state = app_new_state(true);
  FakeWorkers workers;
  workers.install(*state);
  PageActions picked;
  picked.open = CapabilityRef{"tessary", "percent_change"};
  picked.open_in_view = true;
  app_act(*state, ctx_, picked);
  ASSERT_NE(app_capability(*state), nullptr);
  EXPECT_EQ(state->request_counter, 1u) << "opened and computed";
  EXPECT_FALSE(state->last_opened) << "picked in the browser, which shows it already";

  PageActions copied;
  copied.copy = "25.000 %";
  app_act(*state, ctx_, copied);
  EXPECT_STREQ(ImGui::GetClipboardText(), "25.000 %");

  state->ask_reply = AskReply{};
  PageActions home;
  home.home = true;
  home.about = true;
  app_act(*state, ctx_, home);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  EXPECT_FALSE(state->ask_reply) << "the reading goes with the page";
  EXPECT_TRUE(state->about_open);

  PageActions model;
  model.model = "tessary";
  app_act(*state, ctx_, model);
  EXPECT_TRUE(std::holds_alternative<ModelPage>(state->page));
  EXPECT_TRUE(state->scroll_to_top);

  PageActions back;
  back.back = true;
  back.switch_theme = true;
  app_act(*state, ctx_, back);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  EXPECT_FALSE(state->dark);
}

// After the layout, a figure on screen drawn for another size is drawn
// again at the column's scale; one off screen, or while a computation runs,
// is left alone, and one redraw at a time runs.
TEST_F(HeadlessFrame, FiguresOnScreenAreRedrawnWhenTheColumnShowsThemAtAnotherSize) {
  auto state = app_new_state(false);
  std::vector<std::function<void()>> jobs;
  hold_worker_jobs(*state, jobs);
  app_open_capability(*state, ctx_, "tessary", "percent_change", false);
  CapabilityPage& page = *app_capability(*state);
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" height=\"340\"><rect width=\"5\" height=\"5\"/></svg>";
  FigureImage figure{"f", "", svg, "", nullptr};
  figure_render(figure, false, 2.0);
  page.textures.push_back({GlTexture(), figure});
  state->figure_scale = 2.0;
  app_refresh_figures(*state);
  EXPECT_TRUE(jobs.empty()) << "drawn at the column's scale";

  state->figure_scale = 1.0;
  page.figures_on_screen = 0;
  app_refresh_figures(*state);
  EXPECT_TRUE(jobs.empty()) << "off screen";
  page.figures_on_screen = all_figures;
  page.busy = true;
  app_refresh_figures(*state);
  EXPECT_TRUE(jobs.empty()) << "a computation runs";
  page.busy = false;
  app_refresh_figures(*state);
  app_refresh_figures(*state);
  ASSERT_EQ(jobs.size(), 1u);

  jobs.front()();
  accept_drawn_figures(*state);
  ASSERT_EQ(page.textures.size(), 1u);
  ASSERT_NE(page.textures[0].figure.image, nullptr);
  EXPECT_EQ(page.textures[0].figure.image->width, 520u);
  app_refresh_figures(*state);
  EXPECT_EQ(jobs.size(), 1u) << "drawn at the new size: nothing more to do";

  // A figure the computation left undrawn, being off screen, is drawn once
  // it is on screen.
  page.textures.push_back({GlTexture(), FigureImage{"g", "", svg, "", nullptr}});
  page.figures_on_screen = 0b01;
  app_refresh_figures(*state);
  EXPECT_EQ(jobs.size(), 1u);
  page.figures_on_screen = 0b11;
  app_refresh_figures(*state);
  ASSERT_EQ(jobs.size(), 2u);
  jobs.back()();
  accept_drawn_figures(*state);
  ASSERT_EQ(page.textures.size(), 2u);
  ASSERT_NE(page.textures[1].figure.image, nullptr);
  EXPECT_EQ(page.textures[1].figure.scale, 1.0);
}

}  // namespace
}  // namespace desk
