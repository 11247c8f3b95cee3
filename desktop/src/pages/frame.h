// The per-frame update of the window and the pieces it lays out: the top
// bar, the side panel, the central column with its pages and the about
// window. Runs on the main thread only, once per frame.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "pages/state.h"
#include "render/theme.h"

namespace desk {

// One frame: takes the workers' messages, handles the global keys, lays
// out the panels and the about window.
void app_update(AppState& state, UiContext& ctx, const FrameKeys& keys);

// Turns figures into shown figures with textures.
using TextureUploader = std::function<std::vector<ShownFigure>(std::vector<FigureImage>)>;
// Takes every waiting worker message and applies those whose request
// number is current while a capability page is shown; drops the rest.
void app_drain_results(AppState& state, const TextureUploader& upload);

// The ask box's hint: a question of the model's own documented ones, so
// that trying the example shows an answer, and short enough to be read
// whole in the narrowest window.
inline constexpr const char* ask_hint = "Ask in words, e.g. What is 15% of 80?";

// The global keys: Ctrl+K asks for the search box's focus, Ctrl+Enter
// computes, Alt+Left goes back, and so do Backspace and Esc when no widget
// held the keyboard focus; a plain Enter computes on a capability page when
// no widget held the keyboard focus.
void app_handle_keys(AppState& state, UiContext& ctx, const FrameKeys& keys, bool widget_had_focus);

// The top bar; returns whether its theme switch was clicked, which the
// frame acts on after its last window.
bool app_top_panel(AppState& state, UiContext& ctx, Rgb accent);
void app_search_box(AppState& state, UiContext& ctx, const Palette& palette);
void app_central_panel(AppState& state, UiContext& ctx, const Palette& palette);
void app_about_text(Rgb muted, Rgb accent);

// The page router of the central column, at the column's width.
void app_capability_page(AppState& state, UiContext& ctx, const Palette& palette, float width);
void app_model_overview(AppState& state, UiContext& ctx, const Palette& palette, std::string_view model_id,
                        float width);
// Columns of topic cards for an available width: floor(width / 360)
// limited to 1..3.
int app_topic_column_count(float width);
// The central column: its width and left margin for an available width.
struct ColumnPlacement {
  float width;
  float margin;
};
ColumnPlacement app_column_placement(float available);

// The theme switch: the other theme for the toolkit and the frame, and the
// shown figures redrawn for it on a worker when they were drawn for the
// theme left.
void app_switch_theme(AppState& state);
// After the page is laid out: the figures on screen that were drawn for
// the other theme or for another size (a resized window, another column
// count) redrawn on a worker for the theme and the state's figure scale;
// nothing while a computation or a redraw runs. A figure scrolled out of
// sight keeps its image until it is on screen again.
void app_refresh_figures(AppState& state);
// Whether the window must keep drawing frames without input: while a
// computation runs, so that its spinner moves.
bool app_wants_animation(const AppState& state);

}  // namespace desk
