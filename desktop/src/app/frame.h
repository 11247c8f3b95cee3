// The per-frame update of the window and the points at which it changes the
// state: the workers' messages and the global keys before the panels are
// laid out, and what the user asked for in them once they are, together
// with the theme switch and the figures' redraw. Runs on the main thread
// only, once per frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/transitions.h"
#include "app/window.h"
#include "pages/actions.h"
#include "pages/state.h"
#include "render/theme.h"

namespace desk {

// One frame: takes the workers' messages, handles the global keys, lays
// out the panels and the about window, then acts on what the user asked
// for in them.
void app_update(AppState& state, UiContext& ctx, const FrameKeys& keys);

// Turns figures into shown figures with textures.
using TextureUploader = std::function<std::vector<ShownFigure>(std::vector<FigureImage>)>;
// Takes every waiting worker message and applies those whose request
// number is current while a capability page is shown; drops the rest.
void app_drain_results(AppState& state, const TextureUploader& upload);

// The global keys: Ctrl+K asks for the search box's focus, Ctrl+Enter
// computes, Alt+Left goes back, and so do Backspace and Esc when no widget
// held the keyboard focus; a plain Enter computes on a capability page when
// no widget held the keyboard focus.
void app_handle_keys(AppState& state, UiContext& ctx, const FrameKeys& keys, bool widget_had_focus);

// Acts on what the user asked for in one frame, in the order the screen
// shows the parts that recorded it; then redraws the figures on screen that
// need it and, last, switches the theme (a panel restores the colours it
// pushed when it ends, so the new theme's style is set once no window of
// the frame is open).
void app_act(AppState& state, UiContext& ctx, const PageActions& actions);

void app_about_text(Rgb muted, Rgb accent);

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

// Builds the application for the window shell: installs the fonts, applies
// the theme of `--theme` (else the toolkit's own, dark), opens the first page
// from `--ask` or `--open`.
std::unique_ptr<ShellApp> app_create(UiContext& ctx, const LaunchOptions& options);

}  // namespace desk
