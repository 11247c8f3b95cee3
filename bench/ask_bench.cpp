// The question reader's speed on the embedded model pack: building the
// pack's search index, and one search per keystroke of a query typed into
// the search box.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ask.h"
#include "embed.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace {

std::shared_ptr<const qo::Pack> embedded_pack() {
  static const std::shared_ptr<const qo::Pack> pack = [] {
    auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
    return std::make_shared<const qo::Pack>(loaded ? std::move(*loaded) : qo::Pack{});
  }();
  return pack;
}

void BM_AskIndexBuild(benchmark::State& state) {
  auto pack = embedded_pack();
  for (auto _ : state) benchmark::DoNotOptimize(qo::ask_index_build(*pack));
}
BENCHMARK(BM_AskIndexBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each iteration is one search, for the next prefix of a 20-character query,
// as the search box sends one per keystroke.
void BM_SearchPerKeystroke(benchmark::State& state) {
  auto pack = embedded_pack();
  const std::string query = "circle area of radiu";
  qo::search_capabilities(pack, "warm", 1);
  size_t typed = 0;
  for (auto _ : state) {
    typed = typed % query.size() + 1;
    benchmark::DoNotOptimize(qo::search_capabilities(pack, query.substr(0, typed), 60));
  }
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
