// The recomputation budget and the reading of outcomes as figure outputs.
#include "qo/figures/budget.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "qo/figures/work_window.h"
#include "qo/runtime/error.h"

namespace qo {

namespace {

constexpr double kAllowanceMs = 450;

// Compares before adding, since UINT64_MAX - b cannot wrap while a + b can.
uint64_t sat_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

uint64_t sat_mul(uint64_t a, uint64_t b) {
  // The test of a against 0 also keeps the division from dividing by zero.
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

uint64_t allowance_left(const FigureBudget& b) {
  uint64_t allowance = fig_budget_step_allowance(b);
  // The allowance can be overspent, as by a costly first run; a plain unsigned subtraction would
  // then wrap to a huge remainder.
  return allowance > b.steps_used ? allowance - b.steps_used : 0;
}

std::string relation_symbol_desc(const Pack& pack, std::string_view key, std::string_view symbol) {
  const Relation* relation = pack_find_procedure(pack.relations, key);
  if (!relation) return "";
  for (const RelationSymbol& s : relation->symbols) {
    if (s.name == symbol) return s.desc;
  }
  return "";
}

std::string declared_meaning(const Procedure& procedure, std::string_view symbol) {
  for (const OutputSpec& o : procedure.outputs) {
    if (o.symbol == symbol) return o.meaning;
  }
  return "";
}

}  // namespace

// The steady clock never runs backwards, but its zero point is arbitrary, so only the difference
// of two readings means anything.
uint64_t fig_monotonic_us() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

FigureBudget fig_budget_start(const Pack& pack, std::string key, std::optional<std::string> target, uint64_t max_runs,
                              std::optional<double> ms, FigureClock clock) {
  FigureBudget b;
  // A missing, infinite, NaN, zero or negative time leaves b.ms unset. The step allowance divides
  // by it without a further test.
  if (ms && std::isfinite(*ms) && *ms > 0) b.ms = ms;
  // A request for 0 runs still gets one.
  b.max_runs = std::clamp<uint64_t>(max_runs, 1, kFigureMaxRuns);
  b.clock = clock;
  b.start_us = clock();
  // Only the address is kept, so the pack must outlive the budget.
  b.model = &pack;
  b.key = std::move(key);
  b.target = std::move(target);
  return b;
}

// Fixes the cost of one run, with a floor that keeps it from being tiny or zero. Called before the
// first run, it makes even that run subject to a step limit; otherwise fig_budget_run calls it
// with what the first run used.
void fig_budget_calibrate(FigureBudget& budget, uint64_t remembered_steps) {
  budget.calibrated = true;
  budget.run_cost = std::max(remembered_steps, kFigureMinRunCost);
}

uint64_t fig_budget_run_cap(const FigureBudget& b) {
  // Once a run's time and cost are both known and the cost is this high, the requested max_runs no
  // longer binds. It was clamped to kFigureMaxRuns at the start, so the cap can only rise here.
  if (b.ms && b.calibrated && b.run_cost >= 20000) return kFigureMaxRuns;
  return b.max_runs;
}

uint64_t fig_budget_step_allowance(const FigureBudget& b) {
  // The time of one run turns into a number of runs, at most 400, and then into steps: at 9 ms and
  // 1000 steps a run, 450 / 9 = 50 runs, or 50000 steps. At 1 ms the quotient 450 is cut to 400.
  if (b.ms) return fig_saturating_u64(std::min(kAllowanceMs / *b.ms, 400.0) * static_cast<double>(b.run_cost));
  // With no time known, half as much again as the requested runs would cost: 1000 steps and 10
  // runs allow 15000.
  return sat_mul(sat_mul(b.run_cost, b.max_runs), 3) / 2;
}

uint64_t fig_budget_elapsed_us(const FigureBudget& b) {
  uint64_t now = b.clock();
  return now > b.start_us ? now - b.start_us : 0;
}

bool fig_budget_admits(const FigureBudget& b) {
  if (meter_refuses()) return false;
  if (b.runs >= fig_budget_run_cap(b)) return false;
  // Before calibration run_cost is no measurement, so an allowance built on it would mean nothing
  // and the test is left out.
  if (b.calibrated && b.steps_used >= fig_budget_step_allowance(b)) return false;
  return fig_budget_elapsed_us(b) < kFigureTimeUs;
}

// A forecast that changes nothing in the budget: the smallest of what the run cap, the step
// allowance and the remaining time permit.
uint64_t fig_budget_runs_left(const FigureBudget& b) {
  if (meter_refuses()) return 0;
  uint64_t cap = fig_budget_run_cap(b);
  uint64_t count = cap > b.runs ? cap - b.runs : 0;
  if (b.calibrated) {
    // The average covers only runs made after calibration, as steps_total leaves the calibrating
    // run out. Until there is such a run, run_cost stands in for it.
    uint64_t average = b.runs_measured > 0 ? std::max<uint64_t>(b.steps_total / b.runs_measured, 1) : b.run_cost;
    count = std::min(count, allowance_left(b) / std::max<uint64_t>(average, 1));
  }
  uint64_t elapsed = fig_budget_elapsed_us(b);
  if (elapsed >= kFigureTimeUs) return 0;
  // With no run made there is no pace to project, and the division below would be by zero.
  if (b.runs == 0) return count;
  // The whole elapsed time, the planner's own work between runs included,
  // is spread over the runs made so far.
  uint64_t per_run = std::max<uint64_t>(elapsed / b.runs, 1);
  // If 3 runs took 300 us, each counts as 100 us, and 1000 us remaining would permit 10 more.
  return std::min((kFigureTimeUs - elapsed) / per_run, count);
}

// An empty result can mean a refusal, a step limit reached or an outcome that is not solved;
// hit_limit marks only the second.
std::optional<Outcome> fig_budget_run(FigureBudget& b, const std::vector<NamedInput>& inputs) {
  b.hit_limit = false;
  if (!fig_budget_admits(b)) return std::nullopt;
  // Charged after the budget has agreed, so that a run it turns down costs the meter nothing. The
  // run is counted before it starts and stays counted however it ends.
  if (!meter_charge(kFigureRunUnits)) return std::nullopt;
  b.runs = sat_add(b.runs, 1);
  Outcome outcome;
  auto body = [&] { outcome = run(*b.model, b.key, inputs, b.target); };
  if (!b.calibrated) {
    // Nothing is known yet to derive a limit from, so this run is counted without one.
    StepWindow w = fig_run_counted(std::nullopt, body);
    fig_budget_calibrate(b, w.used);
    // Takes run_cost and not w.used, so the floor set by calibration is charged here too.
    b.steps_used = b.run_cost;
  } else {
    uint64_t allowance = fig_budget_step_allowance(b);
    uint64_t r = b.run_cost;
    // One run may take an eighth of the allowance, and at least a run and a
    // half, so that one pathological input cannot eat the whole allowance.
    uint64_t limit = std::min(std::max(allowance / 8, sat_add(r, r / 2)), allowance_left(b));
    StepWindow w = fig_run_counted(std::max<uint64_t>(limit, 1), body);
    b.steps_used = sat_add(b.steps_used, w.used);
    b.steps_total = sat_add(b.steps_total, w.used);
    b.runs_measured = sat_add(b.runs_measured, 1);
    b.hit_limit = w.exceeded;
    // The steps are booked before this return, so an aborted run still uses up allowance and
    // weighs on the average.
    if (b.hit_limit) return std::nullopt;
  }
  if (outcome.code != qo::OutcomeCode::Solved) return std::nullopt;
  return outcome;
}

std::vector<FigureOutput> fig_outputs_of(const Pack& pack, std::string_view key, const Outcome& outcome) {
  std::vector<FigureOutput> out;
  // Procedures are looked up first, so a key found there is never read as a relation, even when
  // the outcome has no outputs.
  if (const Procedure* procedure = pack_find_procedure(pack.procedures, key)) {
    for (const OutcomeOutput& o : outcome.outputs) {
      out.push_back(FigureOutput{o.symbol, o.unit, declared_meaning(*procedure, o.symbol), o.value});
    }
    return out;
  }
  // A relation yields at most one output, the symbol solved for; without a value the list is
  // empty.
  if (!outcome.value) return out;
  std::string name = outcome.solved_for.value_or("");
  out.push_back(FigureOutput{name, outcome.unit.value_or(""), relation_symbol_desc(pack, key, name),
                             Json::number(*outcome.value)});
  return out;
}

std::optional<std::vector<FigureOutput>> fig_budget_outputs(FigureBudget& budget,
                                                            const std::vector<NamedInput>& inputs) {
  auto outcome = fig_budget_run(budget, inputs);
  if (!outcome) return std::nullopt;
  return fig_outputs_of(*budget.model, budget.key, *outcome);
}

}  // namespace qo
