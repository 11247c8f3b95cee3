// The roots of cubics and quartics below the capabilities: the runtime's
// iteration at the capabilities' settings (30 digits, 60 guard bits, at
// most 200 sweeps) on a cubic it settles and on a triple root it does not,
// and the exact road that answers where it does not (helpers/rootfind.h),
// alone. A capability run on such an input pays for the unsettled
// iteration and the exact road together (model_bench).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "helpers/rootfind.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"

namespace {

void iteration_at_30_digits(benchmark::State& state, std::initializer_list<const char*> coefficients) {
  qo::MpfPrecisionScope restore;
  (void)qo::mpf_set_dps(qo::value_int(30));
  std::vector<qo::Value> numbers;
  for (const char* c : coefficients) numbers.push_back(*qo::mpf_mpmath_call("mpf", qo::value_from_str(c)));
  const qo::Value list = qo::value_list(std::move(numbers));
  const qo::MpmathKeyword keywords[] = {{"maxsteps", qo::value_int(200)}, {"extraprec", qo::value_int(60)}};
  for (auto _ : state) benchmark::DoNotOptimize(qo::mpf_mpmath_call("polyroots", list, keywords));
}

void BM_IterationSettles(benchmark::State& state) { iteration_at_30_digits(state, {"1", "-6", "11", "-6"}); }
BENCHMARK(BM_IterationSettles)->Unit(benchmark::kMicrosecond);

void BM_IterationUnsettledTripleRoot(benchmark::State& state) { iteration_at_30_digits(state, {"1", "-3", "3", "-1"}); }
BENCHMARK(BM_IterationUnsettledTripleRoot)->Unit(benchmark::kMicrosecond);

void BM_IterationUnsettledQuartic(benchmark::State& state) {
  iteration_at_30_digits(state, {"1", "0", "-5", "1e308", "4"});
}
BENCHMARK(BM_IterationUnsettledQuartic)->Unit(benchmark::kMicrosecond);

void exact_roots(benchmark::State& state, std::initializer_list<double> coefficients) {
  std::vector<qo::Value> values;
  for (double c : coefficients) values.push_back(qo::value_float(c));
  for (auto _ : state) benchmark::DoNotOptimize(tessary::proc_exact_polynomial_roots(values));
}

void BM_ExactRootsTripleRoot(benchmark::State& state) { exact_roots(state, {1.0, -3.0, 3.0, -1.0}); }
BENCHMARK(BM_ExactRootsTripleRoot)->Unit(benchmark::kMicrosecond);

void BM_ExactRootsTwoDoubleRoots(benchmark::State& state) { exact_roots(state, {1.0, -2.0, -3.0, 4.0, 4.0}); }
BENCHMARK(BM_ExactRootsTwoDoubleRoots)->Unit(benchmark::kMicrosecond);

void BM_ExactRootsTinyLeading(benchmark::State& state) { exact_roots(state, {1e-300, -6.0, 11.0, -6.0}); }
BENCHMARK(BM_ExactRootsTinyLeading)->Unit(benchmark::kMicrosecond);

void BM_ExactRootsQuarticLargeLinear(benchmark::State& state) { exact_roots(state, {1.0, 0.0, -5.0, 1e308, 4.0}); }
BENCHMARK(BM_ExactRootsQuarticLargeLinear)->Unit(benchmark::kMicrosecond);

void BM_ExactRootsQuarticSpread(benchmark::State& state) {
  exact_roots(state, {3.39e+267, -7.17e+235, -3.66e-78, 0.0, 3.34e-59});
}
BENCHMARK(BM_ExactRootsQuarticSpread)->Unit(benchmark::kMicrosecond);

}  // namespace
