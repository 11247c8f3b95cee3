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
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workers/compute.h"
#include "pages/display_data.h"
#include "pages/form.h"
#include "shell/raster.h"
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

// Checks every capability that the catalogue `entry` lists (none when it is
// null), in catalogue order, and returns the model's row.
SelftestRow selftest_check_model(size_t model_index, std::string_view model_id, const IndexModel* entry,
                                 const CapabilitySteps& steps, PanicHook hook);

// The state the workers of one run share: jobs are positions in the model
// table, handed out by the counter.
struct SelftestJobs {
  std::vector<std::string> model_ids;  // by position in the model table
  std::function<SelftestRow(size_t position)> check;
  bool verbose = false;
  std::atomic<size_t> next{0};
  std::mutex mutex;  // guards `rows`
  std::vector<SelftestRow> rows;
};

// The body of one worker: checks models until no job is left. Writes
// "start {model id}" on standard error before each one when verbose.
void selftest_worker(SelftestJobs& jobs);

// Asks every non-empty worked question of `data` and counts the readings
// that name its own capability, or list it among the alternatives.
SelftestAsk selftest_ask_questions(std::string_view model_id, const ModelData& data,
                                   const std::function<AskRoute(std::string_view)>& ask);

// Measures every formula and condition formula of `data` with the fonts of
// the current toolkit context.
SelftestMath selftest_typeset_formulas(std::string_view model_id, const ModelData& data);

}  // namespace desk
