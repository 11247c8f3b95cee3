// The figure step for every worked example of the embedded pack, as the
// desktop runs it: the compute step's run is remembered, then the figure
// entry plans, recomputes and paints under its budget on the monotonic
// clock. One benchmark per capability and per once-costly input; every
// repetition is a single figure step, so the reported median and max are
// those of single steps (no figure step should take over 30 ms). One more
// runs every documented form, check question and edge input once and
// reports the slowest step. Capabilities the runner does not solve here are
// not registered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "../tessary/tests/binding/figure_requests.h"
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
  return figrequests::compute(tessary::model_pack(), request).code == qo::OutcomeCode::Solved;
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

void register_worked_examples() {
  for (const qo::Json& request : figrequests::worked_example_requests(tessary::model_pack())) {
    if (!compute(request)) continue;
    benchmark::RegisterBenchmark(("figures/" + *request.find_string("key")).c_str(),
                                 [request](benchmark::State& state) { figures_of(state, request); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kSteps)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", slowest);
  }
}

// The inputs whose figure step was once far over the rest.
void register_costly_inputs() {
  for (const qo::Json& request : figrequests::costly_requests()) {
    const std::string name = "figures/" + *request.find_string("key") + " " + qo::json_write(*request.find("inputs"));
    benchmark::RegisterBenchmark(name.c_str(), [request](benchmark::State& state) { figures_of(state, request); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", slowest);
  }
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One figure step for each of the requests in turn, each after its own
// compute step: the median and the slowest single step on the clock and in
// this thread's CPU time (which a loaded machine does not stretch), and
// the request of the slowest as the label, with the size of its figure
// list.
void each_request_once(benchmark::State& state, const std::vector<qo::Json>& requests) {
  std::vector<double> steps_ms;
  double slowest_cpu_ms = 0;
  std::string slowest_request;
  size_t slowest_bytes = 0;
  for (auto _ : state) {
    steps_ms.clear();
    slowest_cpu_ms = 0;
    double worst = 0;
    for (const qo::Json& request : requests) {
      if (!compute(request)) continue;
      const std::string text = qo::json_write(request);
      const double cpu_start = thread_cpu_ms();
      const auto start = std::chrono::steady_clock::now();
      const std::string json = qo::fig_figures_json(tessary::model_pack(), text);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      slowest_cpu_ms = std::max(slowest_cpu_ms, thread_cpu_ms() - cpu_start);
      steps_ms.push_back(took.count());
      if (took.count() > worst) {
        worst = took.count();
        slowest_request = text;
        slowest_bytes = json.size();
      }
    }
  }
  std::ranges::sort(steps_ms);
  state.counters["steps"] = static_cast<double>(steps_ms.size());
  state.counters["median_ms"] = steps_ms.empty() ? 0 : steps_ms[steps_ms.size() / 2];
  state.counters["slowest_ms"] = steps_ms.empty() ? 0 : steps_ms.back();
  state.counters["slowest_cpu_ms"] = slowest_cpu_ms;
  state.counters["bytes"] = static_cast<double>(slowest_bytes);
  state.SetLabel(slowest_request);
}

// The documented forms with their check questions, and the edge inputs.
void register_request_sweeps() {
  for (auto [name, requests] :
       {std::pair("figures/documented forms and checks", figrequests::form_requests(tessary::model_pack())),
        std::pair("figures/edge inputs", figrequests::edge_requests())}) {
    benchmark::RegisterBenchmark(name, [requests](benchmark::State& state) { each_request_once(state, requests); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("max", slowest);
  }
}

// The sweeps come first: the CSV output takes its counter columns from the
// first benchmark reported and refuses a counter it has no column for, and
// the sweeps' counters include the one the single requests report.
const int registered = [] {
  register_request_sweeps();
  register_worked_examples();
  register_costly_inputs();
  return 0;
}();

}  // namespace
