// Loading the embedded model pack and running capabilities over it.
//
// The pack of 100 procedures is read once per process in the program, but
// the self-test and the figure planner run capabilities many times, so the
// cost of one run request (reading the text, checking inputs and conditions,
// evaluating and verifying the formula trees) is what the user waits on.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// for medians.
#include <benchmark/benchmark.h>

#include <string>

#include "qo/base/embed.h"
#include "qo/pack/runner.h"
#include "qo/pack/pack.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace {

const qo::Pack* embedded_pack() {
  static const auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
  return loaded ? &*loaded : nullptr;
}

void BM_PackLoad(benchmark::State& state) {
  std::string_view text = QO_RESOURCE(tessary_pack);
  for (auto _ : state) {
    auto pack = qo::pack_load(text);
    if (!pack || pack->procedures.size() != 100) {
      state.SkipWithError("the embedded pack does not load with its 100 procedures");
      break;
    }
    benchmark::DoNotOptimize(pack);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PackLoad)->Unit(benchmark::kMillisecond);

struct Request {
  const char* label;
  const char* text;
  const char* code;  // the outcome the request must reach
};

// A formula capability with one condition, one with four conditions and a
// power, a number written as a fraction text, and a refusal by a condition.
const Request kRequests[] = {
    {"linear_root", R"({"key": "linear_equation_root", "inputs": {"a": 2, "b": -4, "c": 6}})", "SOLVED"},
    {"compound_interest", R"({"key": "compound_interest", "inputs": {"P": 5000, "r": 0.05, "n": 4, "t": 6}})",
     "SOLVED"},
    {"fraction_text", R"({"key": "doubling_time", "inputs": {"k": "1/2"}})", "SOLVED"},
    {"refused", R"({"key": "linear_equation_root", "inputs": {"a": 0, "b": -4, "c": 6}})", "INVALID_INPUT"},
};

void BM_RunRequest(benchmark::State& state) {
  const Request& request = kRequests[state.range(0)];
  state.SetLabel(request.label);
  const qo::Pack* pack = embedded_pack();
  if (pack == nullptr || qo::outcome_code_text(qo::run_request_text(*pack, request.text).code) != request.code) {
    state.SkipWithError("the request does not reach its expected outcome");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(qo::run_request_text(*pack, request.text));
}
BENCHMARK(BM_RunRequest)->DenseRange(0, std::size(kRequests) - 1);

}  // namespace
