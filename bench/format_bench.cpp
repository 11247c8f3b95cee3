// Speed of the texts and roundings the procedures put in their answers:
// format(x, ".10g"), format(x, ",.2f"), round(x, 2), and two exact
// operations behind them, Fraction addition and comb(50, 25). The same
// operations are timed in CPython for the ratios:
//   python3 -m timeit -s "x=1234.5678" "format(x, '.10g')"
//   python3 -m timeit -s "x=1234.5678" "format(x, ',.2f')"
//   python3 -m timeit -s "x=1234.5678" "round(x, 2)"
//   python3 -m timeit -s "from fractions import Fraction as F; a=F(1,3); b=F(2,7)" "a+b"
//   python3 -m timeit -s "import math" "math.comb(50, 25)"
#include <benchmark/benchmark.h>

#include "qo/runtime/format.h"
#include "qo/runtime/math_module.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/round.h"

namespace {

using qo::Value;

void format_with(benchmark::State& state, const char* spec) {
  Value x = qo::value_float(1234.5678);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto text = qo::value_format(x, spec);
    benchmark::DoNotOptimize(text);
  }
}

void format_g10(benchmark::State& s) { format_with(s, ".10g"); }
void format_grouped_fixed2(benchmark::State& s) { format_with(s, ",.2f"); }

void round_2(benchmark::State& state) {
  Value x = qo::value_float(1234.5678);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto r = qo::value_round(x, 2);
    benchmark::DoNotOptimize(r);
  }
}

Value fraction(long n, long d) { return qo::value_from_rational(qo::ExactRational(n, d)); }

void fraction_add(benchmark::State& state) {
  Value a = fraction(1, 3);
  Value b = fraction(2, 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    auto r = qo::value_add(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void comb_50_25(benchmark::State& state) {
  Value n = qo::value_int(50);
  Value k = qo::value_int(25);
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    auto r = qo::math_comb(n, k);
    benchmark::DoNotOptimize(r);
  }
}

}  // namespace

BENCHMARK(format_g10);
BENCHMARK(format_grouped_fixed2);
BENCHMARK(round_2);
BENCHMARK(fraction_add);
BENCHMARK(comb_50_25);
