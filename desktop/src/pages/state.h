// The user-interface state of the window, owned by the main thread without
// a lock, and the operations that change the shown page in response to a
// user action: opening a capability, asking a question in words, showing
// the capability that read a question.
//
// State lives in these plain structs; widgets keep none. A frame reads the
// state and records requests; the page changes only through the functions
// declared here. Work that may take long is handed to worker threads, which
// answer only through the result channel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "display/display_data.h"
#include "pages/search.h"
#include "pages/textures.h"
#include "render/raster.h"
#include "shell/window.h"
#include "workers/seam.h"
#include "workers/threads.h"

namespace desk {

// The valued options an interactive run hands to the application.
struct LaunchOptions {
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

struct CapabilityPage {
  std::string key;
  std::string name;
  std::string topic;
  std::string heading;   // "{model} · {topic}" in capitals, made once at opening
  std::string open_key;  // "{model}/{key}", as --open takes it
  CapabilityForm form;
  std::vector<ShownFigure> textures;
  std::shared_ptr<const ComputeResult> result;
  std::optional<std::string> result_request;
  const ModelEntry* entry = nullptr;
  const CapData* cap_data = nullptr;  // the display record, when the model has one
  bool figures_dark = false;
  // Which figures were on screen in the last frame; all of them while the
  // figures were not laid out yet.
  FigureMask figures_on_screen = all_figures;
  bool busy = false;
  // The computation last started for this page, while `busy`.
  std::optional<ComputeRequest> running;
};

struct HomePage {};
struct ModelPage {
  std::string model_id;
};
using Page = std::variant<HomePage, ModelPage, std::unique_ptr<CapabilityPage>>;

// A (model id, capability key) pair.
struct CapabilityRef {
  std::string model_id;
  std::string key;
  friend bool operator==(const CapabilityRef&, const CapabilityRef&) = default;
};

// A page that was left, as the way back reopens it: Home when both are
// empty, a model's overview when only `key` is empty.
struct PageMark {
  std::string model_id;
  std::string key;
};

struct AppState {
  AppState(ResultChannel::Sender send, ResultChannel::Receiver receive)
      : sender(std::move(send)), receiver(std::move(receive)) {}
  // The window closes: running computations are asked to stop, waiting
  // ones dropped, and every worker thread joined before the state goes.
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  Page page = HomePage{};
  ResultChannel::Sender sender;
  ResultChannel::Receiver receiver;
  std::string search_query;
  // The hits last listed for `search_query` (leading white space removed),
  // kept so that an unchanged query is not copied out of the search cache
  // on every frame.
  std::optional<std::string> hits_query;
  std::vector<SearchRow> hits;
  std::string ask_text;
  std::optional<AskReply> ask_reply;
  std::optional<AskFallback> ask_fallback;
  std::optional<std::string> focus_input;
  std::optional<CapabilityRef> ask_page;
  std::optional<CapabilityRef> last_opened;
  uint64_t selected_hit = 0;
  uint64_t request_counter = 0;
  // Shared with the workers, which hold them until their last run ends.
  std::shared_ptr<ComputeQueue> computes = std::make_shared<ComputeQueue>();
  std::shared_ptr<RerenderQueue> rerenders = std::make_shared<RerenderQueue>();
  bool dark = true;
  // The scale at which the central column shows figures pixel for pixel,
  // as its last frame laid it out; computations and redraws use it.
  double figure_scale = desk::figure_scale;
  bool focus_search = false;
  bool about_open = false;
  bool scroll_to_top = false;
  WorkerPorts workers;
  // The threads the default ports start.
  WorkerThreads threads;
  // The pages left, the latest last, for the way back.
  std::vector<PageMark> back_pages;
  // The forms of capability pages as they were left, one per key, so that
  // typed values are there again when the page is returned to.
  std::vector<CapabilityForm> left_forms;
};

// The number of capabilities listed over all topics of a catalogue entry.
size_t app_capability_count(const IndexModel& model);

// A fresh state on Home with a new result channel and the real workers.
std::unique_ptr<AppState> app_new_state(bool dark);

// The shown capability page, or nullptr on Home and model pages.
CapabilityPage* app_capability(AppState& state);
const CapabilityPage* app_capability(const AppState& state);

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
// Builds the application for the window shell: installs the fonts, applies
// the theme of `--theme` (else the toolkit's own, dark), opens the first page
// from `--ask` or `--open`.
std::unique_ptr<ShellApp> app_create(UiContext& ctx, const LaunchOptions& options);
// The first page from the command line, on a fresh state.
void app_open_first_page(AppState& state, UiContext& ctx, const LaunchOptions& options);

}  // namespace desk
