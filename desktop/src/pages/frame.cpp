// The per-frame update, the top bar, the central column and the about
// window (see frame.h).
#include "pages/frame.h"
#include "shell/app.h"

#include <algorithm>
#include <cmath>

#include "display/display_data.h"
#include "pages/page.h"
#include "pages/widgets.h"
#include "imgui_stdlib.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Panel windows are placed by the frame, never by the user, and saved
// nowhere. A panel that took the focus when it first appeared would swallow
// a focus request made in the window's first frame (Ctrl+K, say).
constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

constexpr float side_default_width = 330.0f;
constexpr float side_min_width = 250.0f;
constexpr float side_max_width = 560.0f;

// The square, shadowless frame of a panel.
class PanelFrame {
 public:
  PanelFrame(Rgb fill, std::optional<Rgb> stroke, ImVec2 padding) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_Border, rgb_vec4(stroke.value_or(fill)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, stroke ? 1.0f : 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  }
  ~PanelFrame() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
  }
  PanelFrame(const PanelFrame&) = delete;
  PanelFrame& operator=(const PanelFrame&) = delete;
};

bool is_current(const AppState& state, uint64_t request_number) { return request_number == state.request_counter; }

void accept_figures(CapabilityPage& page, std::vector<FigureImage> figures, bool dark, const TextureUploader& upload) {
  std::vector<ShownFigure> shown = upload(std::move(figures));
  page.textures.swap(shown);  // the old textures go when `shown` does
  page.figures_dark = dark;
}

// Redrawn figures: one that was not drawn again (it was off screen) keeps
// its texture, and only the others are uploaded.
void accept_redrawn(CapabilityPage& page, std::vector<FigureImage> figures, bool dark, const TextureUploader& upload) {
  if (figures.size() != page.textures.size()) {
    accept_figures(page, std::move(figures), dark, upload);
    return;
  }
  std::vector<bool> kept(figures.size());
  std::vector<FigureImage> drawn;
  for (size_t i = 0; i < figures.size(); ++i) {
    kept[i] = figures[i].image && figures[i].image == page.textures[i].figure.image;
    if (!kept[i]) drawn.push_back(std::move(figures[i]));
  }
  std::vector<ShownFigure> uploaded = upload(std::move(drawn));
  std::vector<ShownFigure> shown;
  shown.reserve(figures.size());
  size_t next = 0;
  for (size_t i = 0; i < figures.size(); ++i) {
    if (kept[i])
      shown.push_back({std::move(page.textures[i].texture), std::move(figures[i])});
    else
      shown.push_back(std::move(uploaded[next++]));
  }
  page.textures.swap(shown);  // the replaced textures go when `shown` does
  page.figures_dark = dark;
}

void apply_message(AppState& state, CapabilityPage& page, WorkerMessage& message, const TextureUploader& upload) {
  if (auto* redrawn = std::get_if<FiguresRerendered>(&message)) {
    if (is_current(state, redrawn->request_number))
      accept_redrawn(page, std::move(redrawn->figures), redrawn->dark, upload);
    return;
  }
  auto& done = std::get<ComputeDone>(message);
  if (!is_current(state, done.request_number)) return;
  page.busy = false;
  page.result = std::move(done.result);
  page.result_request = std::move(done.request);
  accept_figures(page, std::move(done.figures), done.dark, upload);
}

// Redraws the page's figures that are on screen for the state's theme and
// figure scale on a worker.
void start_rerender(AppState& state, const CapabilityPage& page) {
  std::vector<FigureImage> figures;
  for (const ShownFigure& shown : page.textures) figures.push_back(shown.figure);
  std::optional<RerenderQueue::Run> run =
      state.rerenders->submit(app_rerender_job(std::move(figures), page.figures_on_screen, state.request_counter,
                                               state.dark, state.figure_scale, {state.sender, state.workers.repaint}));
  if (!run) return;  // the running redraw takes it next
  const bool started = state.workers.start([run = std::move(*run), queue = state.rerenders] {
    queue->drain(run, [](const RerenderQueue::Run& job) { job.job(); });
  });
  // Not started: the figures stay as they were drawn.
  if (!started) state.rerenders->abandon();
}

// The top bar is one row at least the interaction height tall, holding the
// brand at 19 points; the panel adds its margins of 9 above and below.
float top_panel_height() {
  const float brand = 19.0f + ImGui::GetStyle().FramePadding.y * 2;
  return std::max({20.0f, ImGui::GetFrameHeight(), brand}) + 9.0f * 2;
}

bool is_blank(std::string_view text) { return qo::text_trim(text).empty(); }

// The brand: "ZEPLOR" as a frameless button; primary click goes Home.
void brand_button(AppState& state, Rgb accent) {
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(accent));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, ImGui::GetStyle().FramePadding.y));
  bool clicked = false;
  {
    ScopedFont font(FontFamily::Bold, 19.0f);
    clicked = ImGui::Button("ZEPLOR");
  }
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(4);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Home");
  if (!clicked) return;
  app_show_page(state, HomePage{});
  state.ask_reply.reset();
}

void ask_box(AppState& state, UiContext& ctx) {
  const float w = std::max(ImGui::GetContentRegionAvail().x - 190.0f, 160.0f);
  ImGui::SetNextItemWidth(w - 70.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, ImGui::GetStyle().FramePadding.y));
  const bool entered =
      ImGui::InputTextWithHint("##ask", ask_hint, &state.ask_text, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::PopStyleVar();
  ImGui::SameLine();
  ImGui::BeginDisabled(is_blank(state.ask_text));
  const bool clicked = ImGui::Button("Ask");
  ImGui::EndDisabled();
  if (clicked || entered) app_ask(state, ctx);
}

float button_width(const char* label) {
  return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
}

// "About" at the right edge, the theme switch left of it. Returns whether
// the switch was clicked.
bool top_bar_actions(AppState& state) {
  const char* theme_label = state.dark ? "\u2600 Light" : "\u263E Dark";
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  const float theme_x = right - button_width("About") - spacing - button_width(theme_label);
  ImGui::SameLine(std::max(theme_x, ImGui::GetCursorPosX()));
  const bool switched = ImGui::Button(theme_label);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch theme");
  ImGui::SameLine();
  if (ImGui::Button("About")) state.about_open = true;
  return switched;
}

void about_window(AppState& state, const Palette& palette) {
  bool open = state.about_open;
  if (!open) return;
  const std::string title = "About " + app_title();
  const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
  ImGui::SetNextWindowPos(centre, ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(420.0f, 0.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoSavedSettings))
    app_about_text(palette.muted, palette.accent);
  ImGui::End();
  state.about_open = open;
}

}  // namespace

void app_drain_results(AppState& state, const TextureUploader& upload) {
  while (std::optional<WorkerMessage> message = state.receiver.try_receive()) {
    CapabilityPage* page = app_capability(state);
    if (!page) continue;  // dropped whole, whatever its number
    apply_message(state, *page, *message, upload);
  }
}

void app_switch_theme(AppState& state) {
  state.dark = !state.dark;
  app_apply_theme(state.dark);
  const CapabilityPage* page = app_capability(state);
  if (!page || page->textures.empty() || page->figures_dark == state.dark) return;
  start_rerender(state, *page);
}

void app_refresh_figures(AppState& state) {
  const CapabilityPage* page = app_capability(state);
  if (!page || page->busy || !state.rerenders->idle()) return;
  for (size_t i = 0; i < page->textures.size(); ++i) {
    if (figure_on_screen(page->figures_on_screen, i) &&
        page_figure_stale(page->textures[i].figure, state.figure_scale, state.dark)) {
      start_rerender(state, *page);
      return;
    }
  }
}

bool app_wants_animation(const AppState& state) {
  const CapabilityPage* page = app_capability(state);
  return page && page->busy;
}

void app_handle_keys(AppState& state, UiContext& ctx, const FrameKeys& keys, bool widget_had_focus) {
  if (keys.ctrl_k) state.focus_search = true;
  // Backspace and Esc belong to a field while one is edited.
  if (keys.alt_left || (keys.back_or_escape && !widget_had_focus)) {
    app_go_back(state, ctx);
    return;
  }
  if (keys.ctrl_enter) {
    compute_start(state, ctx);
    return;
  }
  if (widget_had_focus || !app_capability(state)) return;
  if (keys.enter_presses > 0) compute_start(state, ctx);
}

void app_update(AppState& state, UiContext& ctx, const FrameKeys& keys) {
  app_drain_results(state, app_upload_textures);
  const Palette& palette = palette_for(state.dark);
  // Whether a widget held the keyboard focus as the previous frame left it;
  // no widget of this frame has been laid out yet.
  const bool widget_had_focus = ImGui::IsAnyItemActive();
  app_handle_keys(state, ctx, keys, widget_had_focus);

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const float top_height = top_panel_height();
  bool switch_theme = false;
  {
    PanelFrame frame(palette.faint, palette.border, ImVec2(14.0f, 9.0f));
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, top_height));
    ImGui::Begin("##top-panel", nullptr, panel_flags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar);
    switch_theme = app_top_panel(state, ctx, palette.accent);
    ImGui::End();
  }
  const float below = std::max(1.0f, viewport->WorkSize.y - top_height);
  float side_width = side_default_width;
  {
    PanelFrame frame(palette.faint, palette.border, ImVec2(12.0f, 12.0f));
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + top_height));
    ImGui::SetNextWindowSize(ImVec2(side_default_width, below), ImGuiCond_FirstUseEver);
    // In a narrow window the side panel gives way to the page, down to its
    // minimum width: at most a third of the window.
    const float side_most = std::clamp(viewport->WorkSize.x / 3.0f, side_min_width, side_max_width);
    ImGui::SetNextWindowSizeConstraints(ImVec2(side_min_width, below), ImVec2(side_most, below));
    ImGui::Begin("##side-panel", nullptr, panel_flags | ImGuiWindowFlags_NoScrollbar);
    side_width = ImGui::GetWindowWidth();
    app_search_box(state, ctx, palette);
    ImGui::End();
  }
  {
    PanelFrame frame(palette.background, std::nullopt, ImVec2(20.0f, 14.0f));
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + side_width, viewport->WorkPos.y + top_height));
    ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, viewport->WorkSize.x - side_width), below));
    // The scrollbar's room is always kept, so the cards do not change width
    // when an answer makes the page long enough to scroll.
    ImGui::Begin("##central-panel", nullptr,
                 panel_flags | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysVerticalScrollbar);
    app_central_panel(state, ctx, palette);
    ImGui::End();
  }
  about_window(state, palette);
  // The new theme's style is set once no window of the frame is open: a
  // panel restores the colours it pushed when it ends, and would put the
  // old theme's fills back into the style for every later window.
  if (switch_theme) app_switch_theme(state);
}

bool app_top_panel(AppState& state, UiContext& ctx, Rgb accent) {
  brand_button(state, accent);
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 10.0f);
  ask_box(state, ctx);
  return top_bar_actions(state);
}

ColumnPlacement app_column_placement(float available) {
  const float width = std::min(available - 14.0f, 1180.0f);
  return {width, std::max((available - width) / 2, 0.0f)};
}

void app_central_panel(AppState& state, UiContext& ctx, const Palette& palette) {
  if (state.scroll_to_top) {
    ImGui::SetScrollY(0.0f);
    state.scroll_to_top = false;
  }
  const ColumnPlacement column = app_column_placement(ImGui::GetContentRegionAvail().x);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + column.margin);
  ImGui::BeginGroup();
  app_capability_page(state, ctx, palette, std::max(1.0f, column.width));
  ImGui::EndGroup();
}

void app_about_text(Rgb muted, Rgb accent) {
  app_text(FontFamily::Bold, 24.0f, accent, app_title());
  ImGui::TextUnformatted(("Version " + std::string(app_version)).c_str());
  const std::vector<IndexModel>& catalogue = catalog_entries();
  uint64_t total = 0;
  for (const IndexModel& model : catalogue) total += app_capability_count(model);
  std::string counts;
  if (catalogue.size() == 1)
    counts = app_group_thousands(total) + " capabilities in " + std::to_string(catalogue.front().topics.size()) +
             " topics (model version " + catalogue.front().version + ").";
  else
    counts = std::to_string(catalogue.size()) + " models, " + app_group_thousands(total) + " capabilities.";
  ImGui::TextWrapped("%s", counts.c_str());
  add_space(6.0f);
  ImGui::TextWrapped("Everything is computed on this computer. The app makes no network connection.");
  add_space(6.0f);
  {
    ScopedFont small(FontFamily::Proportional, text_small);
    ImGui::TextWrapped(
        "Keyboard: Ctrl+K search \u00b7 Enter compute \u00b7 \u2191 \u2193 choose a search result \u00b7 Esc clear "
        "the search");
  }
  add_space(6.0f);
  app_small(muted, "Fonts: DejaVu (Bitstream Vera licence).");
}

namespace {

// Loads the model pack and builds its search index, so that the first
// search and the first computation find them ready. Runs on the warm-up
// worker.
void warm_up() {
  app_model_entry().pack();
  search_model_engine().search("energy", 1);
}

}  // namespace

// The application object handed to the window shell.
class AppShell final : public ShellApp {
 public:
  explicit AppShell(std::unique_ptr<AppState> state) : state_(std::move(state)) {}
  void frame(UiContext& ctx, const FrameKeys& keys) override { app_update(*state_, ctx, keys); }
  bool animating() const override { return app_wants_animation(*state_); }
  uint32_t clear_colour() const override {
    const Rgb c = palette_for(state_->dark).background;
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }

 private:
  std::unique_ptr<AppState> state_;
};

std::unique_ptr<ShellApp> app_create(UiContext& ctx, const LaunchOptions& options) {
  app_install_fonts();
  // The toolkit starts in its dark style; only an exact "dark" or "light"
  // chooses otherwise.
  bool dark = true;
  if (options.theme == "dark") dark = true;
  if (options.theme == "light") dark = false;
  app_apply_theme(dark);
  std::unique_ptr<AppState> state = app_new_state(dark);
  state->workers.repaint = ui_request_repaint;
  // Without the warm-up its work simply happens on first use.
  state->workers.start(warm_up);
  app_open_first_page(*state, ctx, options);
  return std::make_unique<AppShell>(std::move(state));
}

}  // namespace desk
