// Speed of reading expression text and of the symbolic layer's calculus:
// reading a 100-character expression, diff and expand of
// (x+1)**10*(x-2)**5, reading and expanding (x+y+1)**8 in one go, subs of
// three symbols and evalf of a constant. The
// same operations are timed in sympy by symbolic_read_bench_sympy.py for
// the ratios.
#include <benchmark/benchmark.h>

#include "symbolic/calculus.h"
#include "symbolic/eval.h"
#include "symbolic/substitute.h"
#include "qo/symbolic/sympify.h"

namespace {

using qo::SymNode;

constexpr std::string_view kHundredCharacters =
    "3*x**2*sin(2*x + 1) - (x - 2)**3/(y + 1) + exp(-x/2)*cos(y) - sqrt(x**2 + y**2) + log(x + 5) + 3*z/7";

SymNode read(std::string_view text) { return *qo::sympify_text(text); }

void read_expression(benchmark::State& state) {
  for (auto _ : state) {
    auto node = qo::sympify_text(kHundredCharacters);
    benchmark::DoNotOptimize(node);
  }
}

void diff_product_of_powers(benchmark::State& state) {
  SymNode e = read("(x+1)**10*(x-2)**5");
  for (auto _ : state) {
    SymNode d = qo::sym_diff(e, "x");
    benchmark::DoNotOptimize(d);
  }
}

void expand_product_of_powers(benchmark::State& state) {
  SymNode e = read("(x+1)**10*(x-2)**5");
  for (auto _ : state) {
    auto expanded = qo::sym_expand(e);
    benchmark::DoNotOptimize(expanded);
  }
}

void sympify_expand_trinomial_8(benchmark::State& state) {
  for (auto _ : state) {
    auto expanded = qo::sym_expand(read("(x+y+1)**8"));
    benchmark::DoNotOptimize(expanded);
  }
}

void subs_three_symbols(benchmark::State& state) {
  SymNode f = read("x**2*y + sin(x*z) - y*z**3 + exp(x + y)");
  qo::SymSubstitution pairs{{"x", read("2")}, {"y", read("1/3")}, {"z", read("y + 1")}};
  for (auto _ : state) {
    SymNode s = qo::sym_subs_map(f, pairs);
    benchmark::DoNotOptimize(s);
  }
}

void evalf_constant(benchmark::State& state) {
  SymNode g = read("sqrt(2)*pi + exp(1/3)*sin(1)");
  for (auto _ : state) {
    auto v = qo::sym_eval_f64(g, qo::NonFinite::Keep);
    benchmark::DoNotOptimize(v);
  }
}

}  // namespace

BENCHMARK(read_expression);
BENCHMARK(diff_product_of_powers);
BENCHMARK(expand_product_of_powers);
BENCHMARK(sympify_expand_trinomial_8);
BENCHMARK(subs_three_symbols);
BENCHMARK(evalf_constant);
