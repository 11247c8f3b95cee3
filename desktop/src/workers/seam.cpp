// The computation of a compute worker and its stopped result (see seam.h).
#include "workers/seam.h"

namespace desk {

ComputeOutput compute_output(const ComputeRequest& request) {
  const ModelEntry& entry = *request.entry;
  // The result is const from the start because the output and whoever receives it share this one
  // record.
  auto result = std::make_shared<const ComputeResult>(compute_run(entry, request.form, request.asked));
  std::vector<FigureImage> figures;
  // An unsolved run skips the planner and returns an empty figure list.
  if (result->solved)
    figures = compute_figures(entry.pack(), result->request, request.dark, static_cast<float>(request.figure_scale),
                              request.figures_on_screen);
  return {result, result->request, std::move(figures)};
}

std::shared_ptr<const ComputeResult> compute_stopped_result() {
  // Built on the first call and kept; initialisation of a function's static is thread-safe, so
  // several workers may ask at once.
  static const std::shared_ptr<const ComputeResult> stopped = [] {
    auto result = std::make_shared<ComputeResult>();
    result->outcome = "INTERNAL_ERROR";
    result->message = "This computation stopped unexpectedly. Try other inputs.";
    return std::shared_ptr<const ComputeResult>(std::move(result));
  }();
  return stopped;
}

}  // namespace desk
