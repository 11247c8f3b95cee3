// The recomputation budget of one planning call: every recomputation of the
// planner and its painters goes through it, bounded three ways at once (runs,
// interpreter steps, 250 ms of wall time since planning began). It also
// decides what counts as a data point: only a run that was admitted, finished
// within its own step limit and came back "SOLVED".
//
// The step counter, limit and exceeded flag are the script runtime's
// per-thread work limit; this module sets a finite limit only around one run
// and restores the unlimited one right after. Every recomputation is also
// charged to the thread's work meter, for the work of a run that no step
// counts; once the meter refuses (a stop was requested, or the computation
// reached its cap) nothing more is admitted and no run is left. The clock
// is injectable so that plans are reproducible in tests; the product uses
// the monotonic clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qo/pack/runner.h"
#include "qo/figures/data.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"

namespace qo {

// Microseconds on a clock that never goes back.
using FigureClock = uint64_t (*)();
uint64_t fig_monotonic_us();

inline constexpr uint64_t kFigureMaxRuns = 400;
inline constexpr uint64_t kFigureTimeUs = 250000;
inline constexpr uint64_t kFigureMinRunCost = 2000;
// The work meter's charge for one recomputation: reading its inputs,
// building its outcome and whatever a capability computes without counted
// steps.
inline constexpr uint64_t kFigureRunUnits = 2000;

struct FigureBudget {
  std::optional<double> ms;
  bool calibrated = false;
  uint64_t run_cost = 0;
  uint64_t start_us = 0;
  const Pack* model = nullptr;
  std::string key;
  std::optional<std::string> target;
  uint64_t runs = 0;
  uint64_t max_runs = kFigureMaxRuns;
  uint64_t steps_total = 0;
  uint64_t runs_measured = 0;
  uint64_t steps_used = 0;
  bool hit_limit = false;
  FigureClock clock = fig_monotonic_us;
};

// A budget starting now; max_runs is clamped to 1..400 and ms kept only
// when finite and positive.
FigureBudget fig_budget_start(const Pack& pack, std::string key, std::optional<std::string> target, uint64_t max_runs,
                              std::optional<double> ms, FigureClock clock = fig_monotonic_us);
// Counts a remembered solved run as the calibration, without charging it.
void fig_budget_calibrate(FigureBudget& budget, uint64_t remembered_steps);

uint64_t fig_budget_run_cap(const FigureBudget& budget);
uint64_t fig_budget_step_allowance(const FigureBudget& budget);
uint64_t fig_budget_elapsed_us(const FigureBudget& budget);
// The admission test: run cap, step allowance, 250 ms, and a work meter
// that still admits work.
bool fig_budget_admits(const FigureBudget& budget);
// An estimate of how many more recomputations fit; none once the work
// meter refuses.
uint64_t fig_budget_runs_left(const FigureBudget& budget);

// One recomputation of the budget's capability with these inputs: the outcome
// when it was admitted, finished within its step limit and came back
// "SOLVED"; none otherwise (`hit_limit` tells a run stopped at its limit).
std::optional<Outcome> fig_budget_run(FigureBudget& budget, const std::vector<NamedInput>& inputs);

// The outputs of an outcome as figures read them: one record per output of
// the procedure with that key (label = the declared meaning), or for a
// relation the single number it solved for.
std::vector<FigureOutput> fig_outputs_of(const Pack& pack, std::string_view key, const Outcome& outcome);

// One recomputation read as figure outputs: none when refused, stopped at its
// step limit (then `hit_limit` is set) or not solved.
std::optional<std::vector<FigureOutput>> fig_budget_outputs(FigureBudget& budget,
                                                            const std::vector<NamedInput>& inputs);

}  // namespace qo
