// The seam between the window's state and its worker threads: the work the
// state hands over (a computation of a copy of the page's form, a redraw of
// its figures), what the workers send back on the result channel, and the
// ports through which the state starts them, which tests replace.
//
// Workers never touch the application state: they receive copies, send one
// message on the result channel and ask the window for a repaint. Each
// computation runs with the stop flag of its run and a work cap of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "render/raster.h"
#include "workers/channel.h"
#include "workers/compute.h"
#include "workers/form.h"
#include "workers/slots.h"

namespace desk {

// Figures are drawn at the size they are shown, pixel for pixel, up to
// twice their own size (the most they were ever drawn at), and at this
// scale until the page has laid a figure column out.
inline constexpr double figure_scale = 2.0;
// No figure is drawn smaller than this, however narrow its column.
inline constexpr double figure_scale_least = 0.25;

// The work handed to a compute worker: the model it runs on, a copy of the
// page's form, the request's number and the theme and scale its figures are
// drawn for.
struct ComputeRequest {
  const ModelEntry* entry = nullptr;  // set by whoever starts the computation
  CapabilityForm form;
  uint64_t request_number = 0;
  bool dark = false;
  double figure_scale = desk::figure_scale;
  // The figures drawn at once: those at the places of the page's figures
  // on screen; the others are drawn when they come on screen.
  FigureMask figures_on_screen = all_figures;
  // What the question that opened the page asked, which the rows lead with.
  std::optional<AskedOutput> asked = std::nullopt;
};

// What a computation produced: its result, the run request text it was
// computed from, and its figures (none unless it was solved).
struct ComputeOutput {
  std::shared_ptr<const ComputeResult> result;
  std::string request;
  std::vector<FigureImage> figures;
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

// Where a worker answers: the result channel, and the call that asks the
// window for a frame that shows the answer (none where no window runs).
struct WorkerReply {
  ResultChannel::Sender channel;
  std::function<void()> repaint;
  // Sends the message, then asks for the frame.
  void send(WorkerMessage message) const;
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
// `repaint` is the window's, handed to every worker it starts.
struct WorkerPorts {
  ThreadStarter start;
  ComputeFunction compute;
  std::function<void()> repaint;
};

// Runs the request's capability on the request's model (which it must
// name) and, when it is solved, rasterises its figures for the request's
// theme at the window's scale. Runs on a compute worker, which catches
// whatever it throws.
ComputeOutput compute_output(const ComputeRequest& request);
// The result shown for a computation that stopped: the outcome
// "INTERNAL_ERROR" with "This computation stopped unexpectedly. Try other
// inputs.", the same shared record every time.
std::shared_ptr<const ComputeResult> compute_stopped_result();
// The message of a computation that stopped unexpectedly.
ComputeDone app_stopped_done(uint64_t request_number, bool dark);

// One computation on a compute worker: runs it obeying `stop`, turns an
// exception into the stopped-computation result (logging it on standard
// error), sends one `ComputeDone` and asks the window for a repaint.
void compute_worker(const ComputeRequest& request, const ComputeFunction& compute, const WorkerReply& reply,
                    const std::atomic<bool>* stop = nullptr);
// The body of a compute worker: `first`, then every request that waits in
// `queue` when a run ends, until none waits.
void compute_worker_loop(ComputeQueue::Run first, ComputeQueue& queue, const ComputeFunction& compute,
                         const WorkerReply& reply);

// A re-render job: of a page's `figures`, those in `on_screen` redrawn for
// the theme `dark` at `scale`, the others as they are, sent back as one
// `FiguresRerendered` under `request_number`.
std::function<void()> app_rerender_job(std::vector<FigureImage> figures, FigureMask on_screen, uint64_t request_number,
                                       bool dark, double scale, WorkerReply reply);

}  // namespace desk
