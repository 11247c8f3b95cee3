// The entries of other desktop modules that the window's worker threads
// call, in the shape the state hands to them: the computation of one
// request with its figures, the result shown when a computation stopped, and
// the warm-up at start. The records they pass (the form, the search rows,
// the compute result) belong to their own modules.
#pragma once

#include <memory>

#include "workers/compute.h"
#include "pages/form.h"
#include "pages/search.h"

namespace desk {

struct ComputeRequest;
struct ComputeOutput;

// Runs the request's capability and, when it is solved, rasterises its
// figures for the request's theme at the window's scale. Runs on a compute
// worker, which catches whatever it throws.
ComputeOutput compute_output(const ComputeRequest& request);
// The result shown for a computation that stopped: the outcome
// "INTERNAL_ERROR" with "This computation stopped unexpectedly. Try other
// inputs.", the same shared record every time.
std::shared_ptr<const ComputeResult> compute_stopped_result();
// Loads the model pack and builds its search index, so that the first
// search and the first computation find them ready. Runs on the warm-up
// worker.
void app_warmup();

}  // namespace desk
