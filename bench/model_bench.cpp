// The model binding: one native capability through the dispatcher alone
// and through the whole runner, and reading the embedded pack, which the
// first caller of the process pays for.
#include <benchmark/benchmark.h>

#include "binding/dispatch.h"
#include "qo/base/embed.h"
#include "qo/pack/runner.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace {

void BM_DispatchWhatPercent(benchmark::State& state) {
  const qo::InputMap inputs{{"part", 12.0}, {"whole", 80.0}};
  for (auto _ : state) benchmark::DoNotOptimize(tessary::model_native_dispatch("what_percent", inputs));
}
BENCHMARK(BM_DispatchWhatPercent);

void BM_DispatchPercentChange(benchmark::State& state) {
  const qo::InputMap inputs{{"old", 80.0}, {"new", 100.0}};
  for (auto _ : state) benchmark::DoNotOptimize(tessary::model_native_dispatch("percent_change", inputs));
}
BENCHMARK(BM_DispatchPercentChange);

void BM_RunWhatPercent(benchmark::State& state) {
  const qo::Pack& pack = tessary::model_pack();
  const std::vector<qo::NamedInput> inputs{{"part", int64_t(12)}, {"whole", int64_t(80)}};
  for (auto _ : state) benchmark::DoNotOptimize(qo::run(pack, "what_percent", inputs, std::nullopt));
}
BENCHMARK(BM_RunWhatPercent);

void BM_PackLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qo::pack_load(QO_RESOURCE(tessary_pack)));
}
BENCHMARK(BM_PackLoad)->Unit(benchmark::kMillisecond);

}  // namespace
