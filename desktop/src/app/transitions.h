// The transitions of the user interface: the operations that change the
// shown page in response to what the user asked for (opening a capability,
// going back, asking a question in words, showing the capability that read
// it) and that start its computation. The frame calls them at its defined
// points (app/frame.h), never a page while it draws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/window.h"
#include "pages/state.h"

namespace desk {

// The valued options an interactive run hands to the application.
struct LaunchOptions {
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

// Opens a capability of the own model with its worked example, or with the
// values it was left with when it was shown before, dropping any page shown
// before (remembered for the way back); computes it at once when
// `compute_now` is set. Does nothing for another model or an unknown key.
void app_open_capability(AppState& state, UiContext& ctx, std::string_view model_id, std::string_view key,
                         bool compute_now);
// Shows `page` in place of the shown one, which is remembered for the way
// back (and, for a capability, its form for a return).
void app_show_page(AppState& state, Page page);
// Returns to the page left last, a capability with its form as it was left
// and computed again; nothing when no page was left.
void app_go_back(AppState& state, UiContext& ctx);
// Asks the question in `ask_text`; a blank question changes nothing.
void app_ask(AppState& state, UiContext& ctx);
// Opens the capability (model id, key) for the reading stored in
// `ask_reply`, filled with the values read, and computes it when it is
// complete.
void app_show_ask_result(AppState& state, UiContext& ctx, std::string_view model_id, std::string_view key);

// Starts the computation of the shown capability page under a new request
// number; nothing on other pages, and nothing while a computation of the
// same inputs for the same theme runs for the page. When a computation
// runs already the request waits in its place (replacing any waiting one)
// and the running one is asked to stop. When no worker can be started the
// page gets the stopped-computation result in the next frame.
void compute_start(AppState& state, UiContext& ctx);
// The first page from the command line, on a fresh state.
void app_open_first_page(AppState& state, UiContext& ctx, const LaunchOptions& options);

}  // namespace desk
