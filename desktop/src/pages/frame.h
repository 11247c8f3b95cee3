// The panels of one frame of the window, laid out from the state: the top
// bar, the side panel and the central column with its page. What the user
// asks for in them is recorded in `PageActions`, and the frame acts on it
// once they are laid out (app/frame.h). Runs on the main thread only.
#pragma once

#include <string_view>

#include "pages/actions.h"
#include "pages/state.h"
#include "render/theme.h"

namespace desk {

// The ask box's hint: a question of the model's own documented ones, so
// that trying the example shows an answer, and short enough to be read
// whole in the narrowest window.
inline constexpr const char* ask_hint = "Ask in words, e.g. What is 15% of 80?";

// The three panels across the main viewport: the top bar, the side panel
// and the central column.
void page_panels(AppState& state, const Palette& palette, PageActions& actions);

void app_top_panel(AppState& state, Rgb accent, PageActions& actions);
void app_search_box(AppState& state, const Palette& palette, PageActions& actions);
void app_central_panel(AppState& state, const Palette& palette, PageActions& actions);

// The page router of the central column, at the column's width.
void app_capability_page(AppState& state, const Palette& palette, float width, PageActions& actions);
void app_model_overview(const Palette& palette, std::string_view model_id, float width, PageActions& actions);
// Columns of topic cards for an available width: floor(width / 360)
// limited to 1..3.
int app_topic_column_count(float width);
// The central column: its width and left margin for an available width.
struct ColumnPlacement {
  float width;
  float margin;
};
ColumnPlacement app_column_placement(float available);

}  // namespace desk
