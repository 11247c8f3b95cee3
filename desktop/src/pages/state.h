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

#include "shell/model_entry.h"
#include "workers/channel.h"
#include "workers/seam.h"
#include "workers/slots.h"
#include "workers/threads.h"
#include "shell/window.h"
#include "display/display_data.h"
#include "render/raster.h"

namespace desk {

// The valued options an interactive run hands to the application.
struct LaunchOptions {
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

// A texture of the window's GL context, deleted with its owner. Made and
// dropped on the main thread only.
class GlTexture {
 public:
  GlTexture() = default;
  explicit GlTexture(unsigned id) : id_(id) {}
  GlTexture(GlTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  ~GlTexture();
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
};

// One shown figure: its texture (none when it has no image) and its texts.
struct ShownFigure {
  GlTexture texture;
  FigureImage figure;
};

// A finished computation, sent by a compute worker.
struct ComputeDone {
  std::shared_ptr<const ComputeResult> result;
  std::string request;
  std::vector<FigureImage> figures;
  uint64_t request_number = 0;
  bool dark = false;
};

// The figures of the shown result redrawn for a new theme.
struct FiguresRerendered {
  std::vector<FigureImage> figures;
  uint64_t request_number = 0;
  bool dark = false;
};

using WorkerMessage = std::variant<ComputeDone, FiguresRerendered>;
using ResultChannel = Channel<WorkerMessage>;

// Figures are drawn at the size they are shown, pixel for pixel, up to
// twice their own size (the most they were ever drawn at), and at this
// scale until the page has laid a figure column out.
inline constexpr double figure_scale = 2.0;
// No figure is drawn smaller than this, however narrow its column.
inline constexpr double figure_scale_least = 0.25;

// The work handed to a compute worker: a copy of the page's form, the
// request's number and the theme and scale its figures are drawn for.
struct ComputeRequest {
  const ModelEntry* entry = nullptr;
  CapabilityForm form;
  uint64_t request_number = 0;
  bool dark = false;
  double figure_scale = desk::figure_scale;
  // The figures drawn at once: those at the places of the page's figures
  // on screen; the others are drawn when they come on screen.
  FigureMask figures_on_screen = all_figures;
};

// What a computation produced: its result, the run request text it was
// computed from, and its figures (none unless it was solved).
struct ComputeOutput {
  std::shared_ptr<const ComputeResult> result;
  std::string request;
  std::vector<FigureImage> figures;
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

// Starts a body on a thread of its own; false when no thread could be
// started.
using ThreadStarter = std::function<bool(std::function<void()>)>;
using ComputeFunction = std::function<ComputeOutput(const ComputeRequest&)>;
using ComputeQueue = ComputeSlots<ComputeRequest>;
// The figures redrawn for a new theme; a job cannot be stopped, but one
// waiting for a theme switched away from again is replaced.
using RerenderQueue = ComputeSlots<std::function<void()>>;

// How the state hands work to other threads: by default the window's own
// worker threads, running the real computation. Tests put in their own.
struct WorkerPorts {
  ThreadStarter start;
  ComputeFunction compute;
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
// One computation on a compute worker: runs it obeying `stop`, turns an
// exception into the stopped-computation result (logging it on standard
// error), sends one `ComputeDone` and asks the window for a repaint.
void compute_worker(const ComputeRequest& request, const ComputeFunction& compute, const ResultChannel::Sender& reply,
                    const std::atomic<bool>* stop = nullptr);
// The body of a compute worker: `first`, then every request that waits in
// `queue` when a run ends, until none waits.
void compute_worker_loop(ComputeQueue::Run first, ComputeQueue& queue, const ComputeFunction& compute,
                         const ResultChannel::Sender& reply);
// The message of a computation that stopped unexpectedly.
ComputeDone app_stopped_done(uint64_t request_number, bool dark);

// A re-render job: the page's figures that were on screen redrawn for the
// theme `dark` at `scale`, the others as they are, sent back as one
// `FiguresRerendered` under `request_number`.
std::function<void()> app_rerender_job(const CapabilityPage& page, uint64_t request_number, bool dark, double scale,
                                       ResultChannel::Sender reply);

// Builds the application for the window shell: installs the fonts, applies
// the theme of `--theme` (else the toolkit's own, dark), opens the first page
// from `--ask` or `--open`.
std::unique_ptr<ShellApp> app_create(UiContext& ctx, const LaunchOptions& options);
// The first page from the command line, on a fresh state.
void app_open_first_page(AppState& state, UiContext& ctx, const LaunchOptions& options);

}  // namespace desk
