// The figure planner: the engine's figure entry. It reads a figure request,
// reuses the run that just produced the answer when it can, recomputes the
// capability under one budget while it varies inputs, tries the figure kinds
// in a fixed order and returns at most four figures as JSON.
//
// It owns the per-thread run memo (the last solved run on this thread, which
// the desktop's compute step writes after every run) and nothing else beyond
// one call. Painters decide for themselves whether they apply; what cannot be
// drawn is simply left out, so nothing here reports an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qo/pack/runner.h"
#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

// The figure list of a request text, as a JSON array of {slug, title, svg,
// caption}; "[]" for an unreadable request or when nothing can be drawn.
std::string fig_figures_json(const Pack& pack, std::string_view request_text, FigureClock clock = fig_monotonic_us);

// Replaces this thread's run memo: the request and a copy of the outcome with
// its step count when it was solved, an empty memo otherwise.
void fig_remember_run(const Json& request, const Outcome& outcome, uint64_t steps);

struct RememberedRun {
  Outcome outcome;
  uint64_t steps = 0;
};

struct FigurePlanRequest {
  std::string key;
  std::vector<NamedInput> inputs;
  std::optional<double> ms;
  std::optional<std::string> target;
  uint64_t max_runs = kFigureMaxRuns;
};

// The request's key, inputs (the first 64), target, run cap ("budget": an
// unsigned whole number clamped to 1..400, else 400) and run time ("ms":
// kept when finite and positive).
FigurePlanRequest fig_read_request(const Json& request);

std::vector<Figure> fig_plan_figures(const Pack& pack, const FigurePlanRequest& request,
                                     const std::optional<RememberedRun>& remembered,
                                     FigureClock clock = fig_monotonic_us);

// The working record of a solved base outcome (the series, answer,
// headline and input declarations filled in).
FigureContext fig_context_of(const Pack& pack, std::string_view key, const Outcome& base,
                             const std::vector<NamedInput>& inputs);

// The numbers worth varying, probed under the budget, best first.
std::vector<VariedInput> fig_varied_inputs(const FigureContext& ctx, FigureBudget& budget);

}  // namespace qo
