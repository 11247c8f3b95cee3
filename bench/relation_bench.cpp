// Relations on the engine's physics relation model: one run request of a
// relation (input units read, solved, polished, checked) and one `ask` whose
// question a relation answers (the run included), each reported per call as
// a median and a 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/pack/runner.h"
#include "relations_pack.h"

namespace {

// Times `call` once per iteration and reports the median and the 99th
// percentile of one call in microseconds.
template <typename Call>
void time_each(benchmark::State& state, Call call) {
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    call();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_RelationRunRequest(benchmark::State& state) {
  const qo::Pack& pack = *qo::relations_pack();
  const std::string request = R"({"key": "kinetic_energy", "inputs": {"m": "3 kg", "v": "4 m/s"}, "target": "E"})";
  time_each(state, [&] { benchmark::DoNotOptimize(qo::run_request_text(pack, request)); });
}
BENCHMARK(BM_RelationRunRequest)->Unit(benchmark::kMicrosecond);

void BM_RelationSolveForSpeed(benchmark::State& state) {
  const qo::Pack& pack = *qo::relations_pack();
  const std::vector<qo::NamedInput> inputs = {{"E", std::string("24 J")}, {"m", std::string("3 kg")}};
  time_each(state, [&] { benchmark::DoNotOptimize(qo::run(pack, "kinetic_energy", inputs, std::nullopt)); });
}
BENCHMARK(BM_RelationSolveForSpeed)->Unit(benchmark::kMicrosecond);

void BM_AskRelationQuestion(benchmark::State& state) {
  auto pack = qo::relations_pack();
  const std::string question = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";
  qo::read_question(pack, "warm");  // the question index is built once, outside the timing
  time_each(state, [&] { benchmark::DoNotOptimize(qo::read_question(pack, question)); });
}
BENCHMARK(BM_AskRelationQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace
