// Speed of the mpmath-like module: polyroots of a cubic at 30 digits (the
// road of the cubic and quartic capabilities), an Mpf product at 50 digits,
// exp, sin, cos and log at 50 digits and at 300 bits (the two roads of the
// fixed-point kernels), and zeta(3) and e1(1.5) at ordinary precision. The same calls
// are timed in Python's mpmath by mpmath_bench.py, for the ratios.
#include <benchmark/benchmark.h>

#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"

namespace {

using qo::Value;

// Runs the benchmark at `dps` decimal digits and restores the precision.
class AtDigits {
 public:
  explicit AtDigits(int64_t dps) { (void)qo::mpf_set_dps(qo::value_int(dps)); }

 private:
  qo::MpfPrecisionScope scope_;
};

Value mpf_of(const char* text) { return *qo::mpmath_mpf(qo::value_from_str(text)); }

void polyroots_cubic_30_digits(benchmark::State& state) {
  AtDigits at(30);
  const Value cubic = qo::value_list({mpf_of("2"), mpf_of("-4"), mpf_of("-22"), mpf_of("24")});
  const qo::MpmathKeyword keywords[] = {{"maxsteps", qo::value_int(200)}, {"extraprec", qo::value_int(60)}};
  for (auto _ : state) {
    auto roots = qo::mpmath_polyroots(cubic, keywords);
    benchmark::DoNotOptimize(roots);
  }
}

void mpf_multiply_50_digits(benchmark::State& state) {
  AtDigits at(50);
  const Value x = mpf_of("1.2345678901234567890123456789012345678901234567891");
  const Value y = mpf_of("9.8765432109876543210987654321098765432109876543211");
  for (auto _ : state) {
    auto product = qo::value_mul(x, y);
    benchmark::DoNotOptimize(product);
  }
}

// `name` of one argument at 50 digits, or at exactly 300 bits.
void elementary_call(benchmark::State& state, const char* name, bool at_300_bits) {
  AtDigits at(50);
  if (at_300_bits) qo::mpf_precision_restore(300);
  const Value x = mpf_of("1.2345678901234567890123456789012345678901234567891");
  for (auto _ : state) {
    auto y = qo::mpf_mpmath_call(name, x);
    benchmark::DoNotOptimize(y);
  }
}

void zeta_3(benchmark::State& state) {
  const Value s = qo::value_int(3);
  for (auto _ : state) {
    auto z = qo::mpf_mpmath_call("zeta", s);
    benchmark::DoNotOptimize(z);
  }
}

void e1_1_5(benchmark::State& state) {
  const Value x = qo::value_float(1.5);
  for (auto _ : state) {
    auto e = qo::mpf_mpmath_call("e1", x);
    benchmark::DoNotOptimize(e);
  }
}

BENCHMARK(polyroots_cubic_30_digits);
BENCHMARK(mpf_multiply_50_digits);
BENCHMARK_CAPTURE(elementary_call, exp_50_digits, "exp", false);
BENCHMARK_CAPTURE(elementary_call, sin_50_digits, "sin", false);
BENCHMARK_CAPTURE(elementary_call, cos_50_digits, "cos", false);
BENCHMARK_CAPTURE(elementary_call, log_50_digits, "log", false);
BENCHMARK_CAPTURE(elementary_call, exp_300_bits, "exp", true);
BENCHMARK_CAPTURE(elementary_call, sin_300_bits, "sin", true);
BENCHMARK_CAPTURE(elementary_call, cos_300_bits, "cos", true);
BENCHMARK_CAPTURE(elementary_call, log_300_bits, "log", true);
BENCHMARK(zeta_3);
BENCHMARK(e1_1_5);

}  // namespace
