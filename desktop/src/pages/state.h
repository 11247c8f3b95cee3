// The user-interface state of the window, owned by the main thread without
// a lock: the shown page, the question and the search, the way back, and the
// window's ends of its worker threads.
//
// State lives in these plain structs; widgets keep none. A frame reads the
// state and records requests (pages/actions.h); the page changes only
// through the transitions of the application (app/transitions.h). Work that
// may take long is handed to worker threads, which answer only through the
// result channel.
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
#include "workers/seam.h"
#include "workers/threads.h"

namespace desk {

struct CapabilityPage {
  std::string key;
  std::string name;
  std::string topic;
  std::string heading;   // "{model} · {topic}" in capitals, made once at opening
  std::string open_key;  // "{model}/{key}", as --open takes it
  CapabilityForm form;
  // What the question that opened the page asked of it; kept while the page
  // is shown, through edits of the form, and dropped when the form is
  // reset to the worked example.
  std::optional<AskedOutput> asked;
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

}  // namespace desk
