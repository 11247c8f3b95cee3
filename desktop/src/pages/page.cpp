// The central column's page router and the model overview: the router draws
// the page the state shows, every frame, and acts on what the user asked
// for once its last card is drawn.
#include <algorithm>
#include <utility>

#include "display/display_data.h"
#include "pages/frame.h"
#include "pages/page.h"
#include "pages/widgets.h"

namespace desk {
namespace {

constexpr float topic_column_width = 360.0f;

void model_header(const IndexModel& model, Rgb muted, Rgb accent, Rgb text) {
  app_section_heading(muted, model.field);
  app_text(FontFamily::Bold, 26.0f, text, model.display);
  app_wrapped(FontFamily::Proportional, text_body, muted, model.summary);
  ImGui::PushStyleColor(ImGuiCol_Text, rgb_vec4(accent));
  ImGui::TextWrapped("%zu capabilities in %zu topics \u00b7 version %s", app_capability_count(model),
                     model.topics.size(), model.version.c_str());
  ImGui::PopStyleColor();
}

void topic_card(const IndexTopic& topic, const Palette& palette, std::optional<std::string>& clicked) {
  app_text(FontFamily::Bold, 15.0f, palette.text, topic.name);
  add_space(2.0f);
  for (const IndexCap& cap : topic.caps) {
    ImGui::PushID(cap.key.c_str());
    if (app_link(cap.name, palette.accent)) clicked = cap.key;
    ImGui::PopID();
  }
}

// One row of topic cards side by side; the row is as tall as its tallest
// card.
void topic_row(const std::vector<IndexTopic>& topics, size_t first, int columns, const Palette& palette, float width,
               std::optional<std::string>& clicked) {
  ColumnRow row(width, columns);
  for (int i = 0; i < columns && first + static_cast<size_t>(i) < topics.size(); ++i) {
    row.cell(i);
    FramedBlock card(row.column_width(), card_look(palette));
    topic_card(topics[first + static_cast<size_t>(i)], palette, clicked);
  }
}

// Draws `draw` inside a card across `width`, then the space after a card.
template <class Draw>
void in_card(const Palette& palette, float width, Draw&& draw) {
  {
    FramedBlock card(width, card_look(palette));
    draw();
  }
  add_space(card_gap);
}

// Asks a wording that works in place of the question typed.
void ask_instead(AppState& state, UiContext& ctx, const std::string& question) {
  state.ask_text = question;
  app_ask(state, ctx);
}

// The cards of a capability page, top to bottom; what the user asked for
// is acted on after the last one.
void capability_cards(AppState& state, UiContext& ctx, CapabilityPage& page, const Palette& palette, float width) {
  const std::optional<std::string> focus = std::exchange(state.focus_input, std::nullopt);
  PageActions actions;
  if (page_shows_reading(state, page)) {
    const AskReply& reply = *state.ask_reply;
    const bool is_hit = page_is_row(reply.hit, page);
    in_card(palette, width,
            [&] { page_reading_card(page, reply, is_hit, state.ask_text, palette, actions.reading, actions.ask); });
  }
  in_card(palette, width, [&] { page_header_card(page, palette); });
  in_card(palette, width, [&] { page_form_card(page, palette, focus, actions); });
  if (page.result) in_card(palette, width, [&] { page_outcome_card(*page.result, palette); });
  if (page.result && page.result->solved && page.result->explanation)
    in_card(palette, width, [&] { page_explanation_card(*page.result->explanation); });
  page.figures_on_screen = page_figures_section(page, palette, width);

  if (actions.reset) page_reset_form(page.form);
  if (actions.compute || actions.reset) compute_start(state, ctx);
  if (actions.reading) app_show_ask_result(state, ctx, actions.reading->model_id, actions.reading->key);
  if (actions.ask) ask_instead(state, ctx, *actions.ask);
  app_refresh_figures(state);
}

// While a question is not read: its card, and the capability the user
// picks from it opened and computed.
void not_read_section(AppState& state, UiContext& ctx, const Palette& palette, float width) {
  if (!state.ask_fallback) return;
  std::optional<CapabilityRef> chosen;
  std::optional<std::string> ask;
  in_card(palette, width, [&] { page_not_read_card(state.ask_text, *state.ask_fallback, palette, chosen, ask); });
  if (ask) ask_instead(state, ctx, *ask);
  if (!chosen) return;
  state.ask_fallback.reset();
  app_open_capability(state, ctx, chosen->model_id, chosen->key, true);
}

}  // namespace

int app_topic_column_count(float width) { return app_column_count(width, topic_column_width); }

void app_model_overview(AppState& state, UiContext& ctx, const Palette& palette, std::string_view model_id,
                        float width) {
  const IndexModel* model = catalog_find_entry(model_id);
  if (!model) return;
  {
    FramedBlock card(width, card_look(palette));
    model_header(*model, palette.muted, palette.accent, palette.text);
  }
  add_space(card_gap);
  const int columns = app_topic_column_count(width);
  std::optional<std::string> clicked;
  for (size_t first = 0; first < model->topics.size(); first += static_cast<size_t>(columns)) {
    topic_row(model->topics, first, columns, palette, width, clicked);
    add_space(6.0f);
  }
  if (clicked) app_open_capability(state, ctx, model->id, *clicked, true);
}

namespace {

// The way back to the page left last, while there is one.
void back_button(AppState& state, UiContext& ctx) {
  if (state.back_pages.empty()) return;
  const bool clicked = ImGui::SmallButton("\u2190 Back");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the previous page (Alt+Left)");
  if (clicked) app_go_back(state, ctx);
  add_space(6.0f);
}

}  // namespace

// Home and model pages show a model's overview, a capability page its
// cards; the not-read card of a question stands above every page.
void app_capability_page(AppState& state, UiContext& ctx, const Palette& palette, float width) {
  ImGui::PushItemWidth(width);
  state.figure_scale = page_figure_scale(width, ImGui::GetIO().DisplayFramebufferScale.x);
  back_button(state, ctx);
  not_read_section(state, ctx, palette, width);
  if (std::holds_alternative<HomePage>(state.page)) {
    app_model_overview(state, ctx, palette, own_model_id, width);
  } else if (const auto* model = std::get_if<ModelPage>(&state.page)) {
    const std::string id = model->model_id;
    app_model_overview(state, ctx, palette, id, width);
  } else if (CapabilityPage* page = app_capability(state)) {
    capability_cards(state, ctx, *page, palette, width);
  }
  add_space(24.0f);
  ImGui::PopItemWidth();
}

}  // namespace desk
