// The figure step for every worked example of the embedded pack, as the
// desktop runs it: the compute step's run is remembered, then the figure
// entry plans, recomputes and paints under its budget on the monotonic
// clock. One benchmark per capability; every repetition is a single figure
// step, so the reported median and max are those of single steps (the
// figure step should stay under 300 ms at its slowest and 30 ms at its
// median). Capabilities the runner does not solve here are not registered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../qo-engine/tests/figures/example.h"
#include "qo/pack/runner.h"
#include "qo/figures/planner.h"
#include "qo/figures/work_window.h"
#include "qo/base/json.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

namespace {

// Runs the request as the compute step does and remembers it for the
// planner; true when it was solved.
bool compute(const qo::Json& request) {
  qo::RunRequest parts = qo::request_from_json(request);
  qo::Outcome outcome;
  qo::StepWindow w = qo::fig_run_counted(
      std::nullopt, [&] { outcome = qo::run(tessary::model_pack(), parts.key, parts.inputs, parts.target); });
  qo::fig_remember_run(request, outcome, w.used);
  return outcome.code == qo::OutcomeCode::Solved;
}

void figures_of(benchmark::State& state, const qo::Json& request) {
  if (!compute(request)) {
    state.SkipWithError("not solved");
    return;
  }
  std::string text = qo::json_write(request);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string json = qo::fig_figures_json(tessary::model_pack(), text);
    bytes = json.size();
    benchmark::DoNotOptimize(json);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

constexpr int kSteps = 21;

double slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

int register_worked_examples() {
  for (const qo::Procedure& procedure : tessary::model_pack().procedures) {
    qo::Json request = figexample::request_of(procedure.key, procedure.structured_example);
    if (!compute(request)) continue;
    benchmark::RegisterBenchmark(("figures/" + procedure.key).c_str(),
                                 [request](benchmark::State& state) { figures_of(state, request); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kSteps)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", slowest);
  }
  return 0;
}

// The rational root search at its largest: end coefficients with very
// many divisors.
int register_costly_inputs() {
  for (const char* coefficients : {"8648640, 1, 1, 1, 1, 1, 1, 1, 8648640", "720720, -1, 1, -1, 1, 720720"}) {
    qo::Json request =
        qo::Json::object({{"key", qo::Json::string("rational_roots")},
                          {"inputs", qo::Json::object({{"coefficients", qo::Json::string(coefficients)}})}});
    benchmark::RegisterBenchmark(("figures/rational_roots " + std::string(coefficients)).c_str(),
                                 [request](benchmark::State& state) { figures_of(state, request); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  return 0;
}

const int registered = register_worked_examples() + register_costly_inputs();

}  // namespace
