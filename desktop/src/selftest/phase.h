// The self-test's three checks of a model: its capabilities' worked
// examples (computed, drawn and explained, on worker threads), its worked
// questions (read through the ask route) and its formulas (typeset).
//
// The engine steps a check calls are handed in, so that each check can be
// run over a small fixture as well as over the built-in model. A failure
// inside one capability's computation is caught here and counted against
// that capability alone; it is told to the panic hook of the run, which
// decides whether anyone sees it. Nothing here prints to standard output.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workers/compute.h"
#include "display/display_data.h"
#include "workers/form.h"
#include "render/raster.h"
#include "pages/search.h"
#include "selftest/report.h"

namespace desk {

// Where a caught failure is told: a message without its line feed.
using PanicHook = void (*)(std::string_view message);
// Writes the message and a line feed on standard error.
void selftest_default_hook(std::string_view message);
// Tells no one.
void selftest_silent_hook(std::string_view message);

// What computing one capability's worked example produced.
struct CapabilityRun {
  ComputeResult result;
  std::vector<FigureImage> figures;  // empty unless solved
};

// The engine steps of the capability check. `run` may throw.
struct CapabilitySteps {
  std::function<std::optional<CapabilityForm>(std::string_view key)> form;
  std::function<CapabilityRun(const CapabilityForm& form)> run;
};

// One capability to check: its model's position in the model table and
// its key.
struct CapabilityJob {
  size_t model_index = 0;
  std::string key;
};

// What checking one capability found: everything its model's row counts,
// without the run itself (its figures' images would pile up).
struct CapabilityCheck {
  std::string label;  // "{model id}/{key}"
  bool has_form = false;
  bool crashed = false;
  bool solved = false;
  bool explained = false;
  std::string outcome;  // code and message of a run that was not solved
  std::string message;
  size_t figures = 0;
  std::vector<std::string> figures_not_drawn;  // slugs
  double ms = 0;                               // the capability's own time
  std::chrono::steady_clock::time_point started, ended;
};

// The capabilities the catalogue `entry` lists (none when it is null), in
// catalogue order.
std::vector<CapabilityJob> selftest_capability_jobs(size_t model_index, const IndexModel* entry);

// Builds the capability's form and runs it, catching what the run throws.
CapabilityCheck selftest_check_capability(std::string_view model_id, std::string_view key, const CapabilitySteps& steps,
                                          PanicHook hook);

// The state the workers of one run share: jobs are the capabilities of all
// models, handed out one at a time by the counter, so that the workers
// share even a single model's checks.
struct SelftestJobs {
  std::vector<std::string> model_ids;       // by position in the model table
  std::vector<CapabilityJob> capabilities;  // by model, each model's in catalogue order
  std::function<CapabilityCheck(const CapabilityJob&)> check;
  bool verbose = false;
  std::atomic<size_t> next{0};
  // One slot per capability, sized by the caller before the workers start;
  // each is written only by the worker that took its capability and read
  // once every worker has ended.
  std::vector<CapabilityCheck> checks;
};

// The body of one worker: checks capabilities until no job is left. Writes
// "start {model id}" on standard error before a model's first capability
// when verbose.
void selftest_worker(SelftestJobs& jobs);

// The models' rows, in model order, from the checks of the finished jobs:
// each model's capabilities counted and listed in catalogue order, its time
// the span from its first capability's start to its last one's end.
std::vector<SelftestRow> selftest_rows(const SelftestJobs& jobs);

// Asks every non-empty worked question of `data` and counts the readings
// that name its own capability, or list it among the alternatives.
SelftestAsk selftest_ask_questions(std::string_view model_id, const ModelData& data,
                                   const std::function<AskRoute(std::string_view)>& ask);

// Measures every formula and condition formula of `data` with the fonts of
// the current toolkit context.
SelftestMath selftest_typeset_formulas(std::string_view model_id, const ModelData& data);

}  // namespace desk
