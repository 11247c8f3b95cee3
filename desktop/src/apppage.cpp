// The central column's page router and the model overview.
#include <algorithm>
#include <cmath>

#include "data.h"
#include "appframe.h"
#include "appui.h"
#include "text.h"

namespace desk {
namespace {

// Lays out the central column for the current page: a model's header card with rows of topic cards
// under it, or a capability's header card. app_capability_page picks the branch from the variant
// in state.page. A click on a capability link is only recorded while the cards are drawn;
// app_model_overview acts on it after the last row, so the call that opens a capability runs once
// the loops over the topics are done.
constexpr float topic_column_width = 360.0f;

void model_header(const IndexModel& model, Rgb muted, Rgb accent, Rgb text) {
  app_text(FontFamily::Bold, 11.5f, muted, qo::text_upper(model.field));
  app_text(FontFamily::Bold, 26.0f, text, model.display);
  app_wrapped(FontFamily::Proportional, text_body, muted, model.summary);
  const std::string counts = std::to_string(app_capability_count(model)) + " capabilities in " +
                             std::to_string(model.topics.size()) + " topics \u00b7 version " + model.version;
  app_wrapped(FontFamily::Proportional, text_body, accent, counts);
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
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // The gaps come off the width first: 800 wide with spacing 10 and 2 columns gives (800 - 10) / 2
  // = 395 for each card.
  const float column_width = (width - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  const ImVec2 row_start = ImGui::GetCursorScreenPos();
  float row_bottom = row_start.y;
  // The last row may be short: 5 topics in 2 columns leave one card in the row that starts at
  // index 4, still at column width.
  for (int i = 0; i < columns && first + i < topics.size(); ++i) {
    // Ending a card moves the cursor below it, so each position is worked out from row_start
    // instead of from the cursor.
    ImGui::SetCursorScreenPos(ImVec2(row_start.x + static_cast<float>(i) * (column_width + spacing), row_start.y));
    FramedBlock card(column_width, card_look(palette));
    topic_card(topics[first + i], palette, clicked);
    row_bottom = std::max(row_bottom, card.end().max.y);
  }
  // Moving the cursor alone submits no item, so the zero-height Dummy makes ImGui count the row's
  // full extent.
  ImGui::SetCursorScreenPos(ImVec2(row_start.x, row_bottom));
  ImGui::Dummy(ImVec2(width, 0));
}

void capability_header(const CapabilityPage& page, const Palette& palette, float width) {
  // Closed by its destructor on return, so the spinner still falls inside the card.
  FramedBlock card(width, card_look(palette));
  if (!page.topic.empty()) app_section_heading(palette.muted, page.topic);
  app_text(FontFamily::Bold, text_heading, palette.text, page.name);
  if (page.busy) app_spinner(ImGui::GetFrameHeight(), palette.accent);
}

}  // namespace

// One column for each full 360 points, held to 1 to 3: a width of 800 gives 2, and 1500 gives 4,
// cut to 3. The result must not be 0, since topic_row divides by it and the overview's loop steps
// by it.
int app_topic_column_count(float width) {
  const float columns = std::floor(width / topic_column_width);
  // The negated comparison also sends a NaN width to 1.
  if (!(columns >= 1)) return 1;
  // Capped while still a float, because converting an out-of-range float to int is undefined.
  return static_cast<int>(std::min(columns, 3.0f));
}

void app_model_overview(AppState& state, UiContext& ctx, const Palette& palette, std::string_view model_id,
                        float width) {
  const IndexModel* model = catalog_find_entry(model_id);
  if (!model) return;
  {
    // The enclosing scope closes this card before the topic cards open theirs, as two blocks
    // cannot split the same draw list at once.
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

// Home and model pages show a model's overview; a capability page shows the
// capability's header. The form, outcome, explanation, figures and question
// readings of the capability page belong to the capability page module and
// join here.
void app_capability_page(AppState& state, UiContext& ctx, const Palette& palette, float width) {
  ImGui::PushItemWidth(width);
  if (std::holds_alternative<HomePage>(state.page)) {
    app_model_overview(state, ctx, palette, app_model_entry().id, width);
  } else if (const auto* model = std::get_if<ModelPage>(&state.page)) {
    const std::string id = model->model_id;
    app_model_overview(state, ctx, palette, id, width);
  } else if (const CapabilityPage* page = app_capability(state)) {
    capability_header(*page, palette, width);
    add_space(card_gap);
  }
  ImGui::PopItemWidth();
}

}  // namespace desk
