// The model binding: one native capability through the dispatcher alone
// and through the whole runner, the capabilities whose work varies most
// with their inputs (typed formulas, rational roots, cubic and quartic
// roots), and reading the embedded pack, which the first caller of the
// process pays for.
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

// The capabilities that read typed formulas, one run request each.
void run_request(benchmark::State& state, const char* key, const std::vector<qo::NamedInput>& inputs) {
  const qo::Pack& pack = tessary::model_pack();
  for (auto _ : state) benchmark::DoNotOptimize(qo::run(pack, key, inputs, std::nullopt));
}

void BM_RunEvaluateFunction(benchmark::State& state) {
  run_request(state, "evaluate_function", {{"expression", std::string("2x^2 - 3x + 1")}, {"x", int64_t(3)}});
}
BENCHMARK(BM_RunEvaluateFunction);

void BM_RunCompositeFunction(benchmark::State& state) {
  run_request(state, "composite_function_value",
              {{"f", std::string("x^2 + 1")},
               {"g", std::string("2x - 3")},
               {"x", int64_t(2)},
               {"order", std::string("f(g(x))")}});
}
BENCHMARK(BM_RunCompositeFunction);

void BM_RunPiecewise(benchmark::State& state) {
  run_request(state, "piecewise_evaluate",
              {{"e1", std::string("2x + 1")},
               {"left_rel", std::string("<")},
               {"c", int64_t(2)},
               {"e2", std::string("x^2 - 1")},
               {"x", int64_t(3)}});
}
BENCHMARK(BM_RunPiecewise);

void BM_RunDomain(benchmark::State& state) {
  run_request(state, "domain_sqrt_over_linear",
              {{"a", int64_t(2)}, {"b", int64_t(-4)}, {"c", int64_t(0)}, {"d", int64_t(1)}});
}
BENCHMARK(BM_RunDomain);

void BM_RunOrderOfOperations(benchmark::State& state) {
  run_request(state, "order_of_operations", {{"expression", std::string("3 + 4 * (2 - 5)^2 / 6")}});
}
BENCHMARK(BM_RunOrderOfOperations);

// Rational roots of polynomials whose end coefficients have very many
// divisors: the exhaustive candidate search at its largest.
void BM_RunRationalRootsManyDivisors(benchmark::State& state) {
  run_request(state, "rational_roots", {{"coefficients", std::string("8648640, 1, 1, 1, 1, 1, 1, 1, 8648640")}});
}
BENCHMARK(BM_RunRationalRootsManyDivisors)->Unit(benchmark::kMillisecond);

void BM_RunRationalRootsQuintic(benchmark::State& state) {
  run_request(state, "rational_roots", {{"coefficients", std::string("720720, -1, 1, -1, 1, 720720")}});
}
BENCHMARK(BM_RunRationalRootsQuintic)->Unit(benchmark::kMillisecond);

// Cubic and quartic roots: the worked example, which the runtime's
// iteration settles, and inputs where it stops unconverged after its 200
// sweeps and the roots come from the exact coefficients (a repeated root,
// roots near 1e100, a root near 1e20 beside small ones, roots whose check
// overflows), so each of those pays for both roads.
void BM_RunCubicRootsExample(benchmark::State& state) {
  run_request(state, "cubic_roots", {{"a", 1.0}, {"b", -6.0}, {"c", 11.0}, {"d", -6.0}});
}
BENCHMARK(BM_RunCubicRootsExample)->Unit(benchmark::kMillisecond);

void BM_RunCubicRootsTripleRoot(benchmark::State& state) {
  run_request(state, "cubic_roots", {{"a", 1.0}, {"b", -3.0}, {"c", 3.0}, {"d", -1.0}});
}
BENCHMARK(BM_RunCubicRootsTripleRoot)->Unit(benchmark::kMillisecond);

void BM_RunCubicRootsLargeConstant(benchmark::State& state) {
  run_request(state, "cubic_roots", {{"a", 1.0}, {"b", -6.0}, {"c", 11.0}, {"d", 1e300}});
}
BENCHMARK(BM_RunCubicRootsLargeConstant)->Unit(benchmark::kMillisecond);

void BM_RunCubicRootsTinyLeading(benchmark::State& state) {
  run_request(state, "cubic_roots", {{"a", 1e-300}, {"b", -6.0}, {"c", 11.0}, {"d", -6.0}});
}
BENCHMARK(BM_RunCubicRootsTinyLeading)->Unit(benchmark::kMillisecond);

void BM_RunQuarticRootsTwoDoubleRoots(benchmark::State& state) {
  run_request(state, "quartic_roots", {{"a", 1.0}, {"b", -2.0}, {"c", -3.0}, {"d", 4.0}, {"e", 4.0}});
}
BENCHMARK(BM_RunQuarticRootsTwoDoubleRoots)->Unit(benchmark::kMillisecond);

void BM_RunQuarticRootsLargeCubic(benchmark::State& state) {
  run_request(state, "quartic_roots", {{"a", 1.0}, {"b", 1e20}, {"c", -5.0}, {"d", 0.0}, {"e", 4.0}});
}
BENCHMARK(BM_RunQuarticRootsLargeCubic)->Unit(benchmark::kMillisecond);

void BM_RunQuarticRootsLargeLinear(benchmark::State& state) {
  run_request(state, "quartic_roots", {{"a", 1.0}, {"b", 0.0}, {"c", -5.0}, {"d", 1e308}, {"e", 4.0}});
}
BENCHMARK(BM_RunQuarticRootsLargeLinear)->Unit(benchmark::kMillisecond);

void BM_PackLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qo::pack_load(QO_RESOURCE(tessary_pack)));
}
BENCHMARK(BM_PackLoad)->Unit(benchmark::kMillisecond);

}  // namespace
