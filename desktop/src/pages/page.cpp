// The central column's page router and the model overview: the router draws
// the page the state shows, every frame, and records what the user asked
// for; the frame acts on it once its windows are laid out.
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

// The cards of a capability page, top to bottom.
void capability_cards(AppState& state, CapabilityPage& page, const Palette& palette, float width,
                      PageActions& actions) {
  const std::optional<std::string> focus = std::exchange(state.focus_input, std::nullopt);
  if (page_shows_reading(state, page)) {
    const AskReply& reply = *state.ask_reply;
    const bool is_hit = page_is_row(reply.hit, page);
    in_card(palette, width,
            [&] { page_reading_card(page, reply, is_hit, state.ask_text, palette, actions.reading, actions.wording); });
  }
  in_card(palette, width, [&] { page_header_card(page, palette); });
  in_card(palette, width, [&] { page_form_card(page, palette, focus, actions); });
  if (page.result) in_card(palette, width, [&] { page_outcome_card(*page.result, palette, actions); });
  if (page.result && page.result->solved && page.result->explanation)
    in_card(palette, width, [&] { page_explanation_card(*page.result->explanation); });
  page.figures_on_screen = page_figures_section(page, palette, width);
}

// While a question is not read: its card, with the capabilities closest to
// it and a wording that works.
void not_read_section(const AppState& state, const Palette& palette, float width, PageActions& actions) {
  if (!state.ask_fallback) return;
  in_card(palette, width,
          [&] { page_not_read_card(state.ask_text, *state.ask_fallback, palette, actions.closest, actions.wording); });
}

}  // namespace

int app_topic_column_count(float width) { return app_column_count(width, topic_column_width); }

void app_model_overview(const Palette& palette, std::string_view model_id, float width, PageActions& actions) {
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
  if (clicked) actions.open = CapabilityRef{model->id, *clicked};
}

namespace {

// The way back to the page left last, while there is one.
void back_button(const AppState& state, PageActions& actions) {
  if (state.back_pages.empty()) return;
  if (ImGui::SmallButton("\u2190 Back")) actions.back = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the previous page (Alt+Left)");
  add_space(6.0f);
}

}  // namespace

// Home and model pages show a model's overview, a capability page its
// cards; the not-read card of a question stands above every page.
void app_capability_page(AppState& state, const Palette& palette, float width, PageActions& actions) {
  ImGui::PushItemWidth(width);
  state.figure_scale = page_figure_scale(width, ImGui::GetIO().DisplayFramebufferScale.x);
  back_button(state, actions);
  not_read_section(state, palette, width, actions);
  if (std::holds_alternative<HomePage>(state.page)) {
    app_model_overview(palette, own_model_id, width, actions);
  } else if (const auto* model = std::get_if<ModelPage>(&state.page)) {
    app_model_overview(palette, model->model_id, width, actions);
  } else if (CapabilityPage* page = app_capability(state)) {
    capability_cards(state, *page, palette, width, actions);
  }
  add_space(24.0f);
  ImGui::PopItemWidth();
}

}  // namespace desk
