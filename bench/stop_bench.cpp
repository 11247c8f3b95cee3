// How long each kind of long loop takes to end after a stop request: the
// loop runs on a thread of its own with a stop flag installed, the flag is
// raised once it has run for a few milliseconds, and the time from the
// raise to the loop's return (with the work-limit refusal) is the
// iteration's time. The loops are the largest of their kind that the
// limits of shape allow, or long enough to be stopped mid-way.
//
// Beside the latency each loop reports `ns_per_unit`, the time of its work
// per unit the meter charged when it runs unstopped for a while (the
// units are meant to be about ten nanoseconds each, so that the cap of a
// computation bounds its time), and the MPFR rows report how long a call
// whose estimate exceeds the cap takes to be refused.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "binding/model.h"
#include "qo/figures/planner.h"
#include "qo/runtime/error.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/mpmath_module.h"
#include "qo/runtime/re.h"
#include "symbolic/calculus.h"
#include "qo/symbolic/poly.h"
#include "qo/symbolic/sympify.h"

namespace {

using Clock = std::chrono::steady_clock;
using qo::SymNode;

// A loop of one kind: `prepare` runs on the loop's thread before the clock
// starts (precision, inputs), `loop` is the work; it returns whether it
// ended with the work-limit refusal.
struct LongLoop {
  std::function<void()> prepare;
  std::function<bool()> loop;
};

bool refused(const qo::ScriptError& error) { return error == qo::error_work_limit().error(); }

template <class R>
bool refused(const R& result) {
  return !result.has_value() && refused(result.error());
}

// Raises the stop after `head_start` and returns the seconds from the raise
// to the loop's return, or a negative number when it was not refused.
double stop_latency(const LongLoop& work, std::chrono::milliseconds head_start) {
  std::atomic<bool> stop{false};
  std::atomic<bool> started{false};
  Clock::time_point ended;
  bool was_refused = false;
  std::thread worker([&] {
    qo::MpfPrecisionScope precision;
    work.prepare();
    qo::budget_set_stop(&stop);
    started.store(true);
    was_refused = work.loop();
    ended = Clock::now();
    qo::budget_set_stop(nullptr);
    qo::budget_clear_exceeded();
  });
  while (!started.load()) std::this_thread::yield();
  std::this_thread::sleep_for(head_start);
  const Clock::time_point raised = Clock::now();
  stop.store(true);
  worker.join();
  if (!was_refused) return -1;
  return std::chrono::duration<double>(ended - raised).count();
}

// Nanoseconds per charged unit over `seconds` of the loop, unstopped: a
// watcher raises the flag after that long, and the units and the time up
// to the refusal are divided.
double nanoseconds_per_unit(const LongLoop& work, std::chrono::milliseconds seconds) {
  std::atomic<bool> stop{false};
  double ratio = 0;
  std::thread worker([&] {
    qo::MpfPrecisionScope precision;
    work.prepare();
    qo::budget_set_stop(&stop);
    const uint64_t before = qo::meter_reading();
    const Clock::time_point start = Clock::now();
    work.loop();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    ratio = ns / double(qo::meter_reading() - before);
    qo::budget_set_stop(nullptr);
    qo::budget_clear_exceeded();
  });
  std::this_thread::sleep_for(seconds);
  stop.store(true);
  worker.join();
  return ratio;
}

void measure(benchmark::State& state, const LongLoop& work) {
  for (auto _ : state) {
    const double seconds = stop_latency(work, std::chrono::milliseconds(5));
    if (seconds < 0) {
      state.SkipWithError("the loop ended before the stop or without the work-limit refusal");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["ns_per_unit"] = nanoseconds_per_unit(work, std::chrono::milliseconds(200));
}

// ---- the loops ----

// The expansion of `text`, which the reader reads first.
void expansion(benchmark::State& state, const char* text) {
  const SymNode node = *qo::sympify_text(text);
  measure(state, {[] {}, [node] { return refused(qo::sym_expand(node)); }});
}

// The largest power of this sum the expansion budget admits, multiplied out
// as monomial maps.
void expansion_of_a_polynomial(benchmark::State& state) { expansion(state, "(x + y + z + t + 1)**19"); }

// A sum of functions to a power, distributed term by term into canonical
// nodes until the budget is spent.
void expansion_by_distribution(benchmark::State& state) { expansion(state, "(sin(x) + cos(x) + exp(x) + y + 1)**64"); }

// A polynomial of degree `degree` whose coefficients have about `bits`
// bits, and a second one sharing the factor `common` with it.
qo::Poly wide_poly(size_t degree, unsigned long bits, unsigned long seed) {
  gmp_randclass random(gmp_randinit_default);
  random.seed(seed);
  qo::PolyCoeffs coeffs;
  for (size_t i = 0; i <= degree; ++i) coeffs.emplace_back(random.get_z_bits(bits) + 1);
  return qo::poly_new("x", std::move(coeffs));
}

void polynomial_product(benchmark::State& state) {
  // The largest degree the operators keep as a Poly, with 1000-bit
  // coefficients: sixteen million products of 16-limb integers.
  const qo::Poly a = wide_poly(2048, 1000, 1);
  const qo::Poly b = wide_poly(2048, 1000, 2);
  measure(state, {[] {}, [a, b] { return refused(qo::poly_mul(a, b.coeffs)); }});
}

void polynomial_gcd(benchmark::State& state) {
  // Two polynomials of degree 1500 with a common factor of degree 500.
  const qo::Poly common = wide_poly(500, 64, 3);
  const qo::Poly a = *qo::poly_mul(wide_poly(1000, 64, 4), common.coeffs);
  const qo::Poly b = *qo::poly_mul(wide_poly(1000, 64, 5), common.coeffs);
  measure(state, {[] {}, [a, b] { return refused(qo::poly_gcd(a, b)); }});
}

// (x - 1)**n, highest degree first: a root of multiplicity n, which the
// iteration approaches slowly, so every sweep allowed runs.
qo::Value multiple_root(int n) {
  std::vector<qo::Value> coeffs;
  qo::ExactInt c = 1;
  for (int k = 0; k <= n; ++k) {
    coeffs.push_back(qo::value_int(((k % 2) ? -1 : 1) * c.get_si()));
    c = c * (n - k) / (k + 1);
  }
  return qo::value_list(std::move(coeffs));
}

// `count` coefficients of ±1 in a fixed pseudo-random order.
qo::Value signs(int count) {
  std::vector<qo::Value> coeffs;
  uint32_t state = 12345;
  for (int k = 0; k < count; ++k) {
    state = state * 1103515245 + 12345;
    coeffs.push_back(qo::value_int((state >> 16) & 1 ? 1 : -1));
  }
  return qo::value_list(std::move(coeffs));
}

void roots_in_doubles(benchmark::State& state) {
  // A thousand roots: each sweep makes a million complex quotients.
  const qo::Value coeffs = signs(1001);
  const qo::MpmathKeyword keywords[] = {{"maxsteps", qo::value_int(100000)}};
  measure(state, {[] {}, [coeffs, keywords] { return refused(qo::mpf_mpmath_call("polyroots", coeffs, keywords)); }});
}

void roots_at_extended_precision(benchmark::State& state) {
  // The widest the extended finder accepts: 1000 bits and 4096 more.
  const qo::Value coeffs = multiple_root(30);
  const qo::MpmathKeyword keywords[] = {{"maxsteps", qo::value_int(100000)}, {"extraprec", qo::value_int(4096)}};
  measure(state, {[] { (void)qo::mpf_set_dps(qo::value_int(300)); },
                  [coeffs, keywords] { return refused(qo::mpf_mpmath_call("polyroots", coeffs, keywords)); }});
}

// Products of arbitrary-precision floats at `digits`, one after another,
// as a script's loop makes them: one MPFR call between two charges.
void mpf_products(benchmark::State& state, int64_t digits) {
  measure(state, {[digits] { (void)qo::mpf_set_dps(qo::value_int(digits)); },
                  [] {
                    const qo::Value x = *qo::mpf_mpmath_call("mpf", qo::value_from_str("1.0000001"));
                    qo::Value product = x;
                    for (;;) {
                      qo::PyResult next = qo::value_mul(product, x);
                      if (!next) return refused(next.error());
                      product = std::move(*next);
                    }
                  }});
}

void mpf_products_at_10000_digits(benchmark::State& state) { mpf_products(state, 10000); }
void mpf_products_at_the_largest_precision(benchmark::State& state) { mpf_products(state, 1262000); }

void figures_of_the_slowest_request(benchmark::State& state) {
  // The slowest computation of the edge sweep: quartic roots with a
  // coefficient of 1e20, whose figures re-run the capability about two
  // hundred times.
  const std::string request = R"({"key":"quartic_roots","inputs":{"a":1,"b":"1e20","c":-5,"d":0,"e":4}})";
  const qo::Pack& pack = tessary::model_pack();
  measure(state, {[] {},
                  [&pack, request] {
                    qo::fig_figures_json(pack, request);
                    return qo::meter_refuses();
                  }});
}

// A regular-expression search whose every start position backtracks a
// quarter of a million times, within the engine's match limit: seconds
// over the whole text, asking and charging the meter at the pattern's
// callouts.
void backtracking_search(benchmark::State& state) {
  std::string text;
  for (int block = 0; block < 1000; ++block) text += std::string(18, 'a') + "b";
  const qo::Value subject = qo::value_from_str(text);
  const qo::Value pattern = *qo::re_compile("(a+)+$", 0);
  measure(state, {[] {},
                  [pattern, subject] {
                    return refused(qo::re_match(pattern, qo::ReAnchor::Search, subject, 0, std::nullopt));
                  }});
}

// How long an MPFR call whose estimate exceeds a computation's cap takes to
// be refused.
void refusal_of(benchmark::State& state, const char* name, const char* argument) {
  qo::MpfPrecisionScope precision;
  (void)qo::mpf_set_dps(qo::value_int(50));
  const qo::Value x = *qo::mpf_mpmath_call("mpf", qo::value_from_str(argument));
  for (auto _ : state) {
    qo::MeterCap cap(uint64_t(1) << 28);
    qo::PyResult r = qo::mpf_mpmath_call(name, x);
    if (!refused(r)) state.SkipWithError("not refused");
    qo::budget_clear_exceeded();
  }
}

void sin_of_1e10000000_refused(benchmark::State& state) { refusal_of(state, "sin", "1e10000000"); }
void tan_of_1e10000000_refused(benchmark::State& state) { refusal_of(state, "tan", "1e10000000"); }

}  // namespace

BENCHMARK(expansion_of_a_polynomial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(expansion_by_distribution)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(polynomial_product)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(polynomial_gcd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(roots_in_doubles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(roots_at_extended_precision)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(mpf_products_at_10000_digits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(mpf_products_at_the_largest_precision)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(backtracking_search)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(figures_of_the_slowest_request)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(sin_of_1e10000000_refused)->Unit(benchmark::kMicrosecond);
BENCHMARK(tan_of_1e10000000_refused)->Unit(benchmark::kMicrosecond);
