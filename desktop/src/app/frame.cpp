// The per-frame update of the window and its points of change (see
// frame.h).
#include "app/frame.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/model_entry.h"
#include "display/display_data.h"
#include "pages/frame.h"
#include "pages/page.h"
#include "pages/widgets.h"

namespace desk {
namespace {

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

// What the user asked for in the cards of the central column: the form's
// reset and computation, another reading of the question, a wording that
// works asked in its place, a value copied.
void act_on_cards(AppState& state, UiContext& ctx, const PageActions& actions) {
  CapabilityPage* page = app_capability(state);
  // The worked example is no longer the question, nor computed for what it
  // asked.
  if (actions.reset && page) {
    page_reset_form(page->form);
    page->asked.reset();
  }
  if (actions.compute || actions.reset) compute_start(state, ctx);
  if (actions.reading) app_show_ask_result(state, ctx, actions.reading->model_id, actions.reading->key);
  if (actions.wording) {
    state.ask_text = *actions.wording;
    app_ask(state, ctx);
  }
  if (actions.copy) ImGui::SetClipboardText(actions.copy->c_str());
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
  // Whether a widget held the keyboard focus as the previous frame left it;
  // no widget of this frame has been laid out yet.
  const bool widget_had_focus = ImGui::IsAnyItemActive();
  app_handle_keys(state, ctx, keys, widget_had_focus);
  const Palette& palette = palette_for(state.dark);
  PageActions actions;
  page_panels(state, palette, actions);
  about_window(state, palette);
  app_act(state, ctx, actions);
}

void app_act(AppState& state, UiContext& ctx, const PageActions& actions) {
  if (actions.home) {
    app_show_page(state, HomePage{});
    state.ask_reply.reset();
  }
  if (actions.ask) app_ask(state, ctx);
  if (actions.about) state.about_open = true;
  if (actions.open) {
    app_open_capability(state, ctx, actions.open->model_id, actions.open->key, true);
    if (actions.open_in_view) state.last_opened.reset();
  }
  if (actions.model) {
    app_show_page(state, ModelPage{*actions.model});
    state.scroll_to_top = true;
  }
  if (actions.back) app_go_back(state, ctx);
  if (actions.closest) {
    state.ask_fallback.reset();
    app_open_capability(state, ctx, actions.closest->model_id, actions.closest->key, true);
  }
  act_on_cards(state, ctx, actions);
  app_refresh_figures(state);
  if (actions.switch_theme) app_switch_theme(state);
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
