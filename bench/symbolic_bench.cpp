// Speed of the symbolic layer: a canonical sum of 100 terms, the expansion
// of (x + 1)**20 as a Poly value, the gcd of two degree-20 polynomials and
// the text of a 50-term sum. symbolic_bench_sympy.py times the same four
// operations in sympy for the ratios.
#include <benchmark/benchmark.h>

#include "qo/runtime/operations.h"
#include "symbolic/bridge.h"
#include "symbolic/canonical.h"
#include "symbolic/print.h"

namespace {

using qo::SymNode;

SymNode power_of(const SymNode& base, long k) { return qo::sym_pow(base, SymNode::integer(k)); }

// c_i * x**(i mod 50) * y**(i mod 3): half of the terms are like terms.
std::vector<SymNode> hundred_terms() {
  SymNode x = SymNode::symbol("x");
  SymNode y = SymNode::symbol("y");
  std::vector<SymNode> terms;
  for (long i = 0; i < 100; ++i) {
    terms.push_back(qo::sym_mul({SymNode::integer(i % 7 + 1), power_of(x, i % 50), power_of(y, i % 3)}));
  }
  return terms;
}

void sym_add_100_terms(benchmark::State& state) {
  std::vector<SymNode> terms = hundred_terms();
  for (auto _ : state) {
    SymNode sum = qo::sym_add(terms);
    benchmark::DoNotOptimize(sum);
  }
}

void poly_power_x_plus_1_to_20(benchmark::State& state) {
  qo::Value p = qo::value_from_poly(qo::poly_new("x", {qo::ExactRational(1), qo::ExactRational(1)}));
  qo::Value twenty = qo::value_int(20);
  for (auto _ : state) {
    auto r = qo::value_pow(p, twenty);
    benchmark::DoNotOptimize(r);
  }
}

qo::Poly product_of_powers(long a, unsigned ea, long b, unsigned eb) {
  qo::Poly left = *qo::poly_pow(qo::poly_new("x", {qo::ExactRational(a), qo::ExactRational(1)}), ea);
  qo::Poly right = *qo::poly_pow(qo::poly_new("x", {qo::ExactRational(b), qo::ExactRational(1)}), eb);
  return *qo::poly_mul(left, right.coeffs);
}

void poly_gcd_degree_20(benchmark::State& state) {
  qo::Poly a = product_of_powers(1, 10, -2, 10);  // (x + 1)**10 (x - 2)**10
  qo::Poly b = product_of_powers(1, 5, -3, 15);   // (x + 1)**5 (x - 3)**15
  for (auto _ : state) {
    qo::Result<qo::Poly> g = qo::poly_gcd(a, b);
    benchmark::DoNotOptimize(g);
  }
}

void print_50_term_sum(benchmark::State& state) {
  SymNode x = SymNode::symbol("x");
  std::vector<SymNode> terms;
  for (long k = 1; k <= 50; ++k) terms.push_back(qo::sym_mul2(SymNode::integer(k), power_of(x, k)));
  SymNode sum = qo::sym_add(terms);
  for (auto _ : state) {
    std::string text = qo::sym_print(sum);
    benchmark::DoNotOptimize(text);
  }
}

}  // namespace

BENCHMARK(sym_add_100_terms);
BENCHMARK(poly_power_x_plus_1_to_20);
BENCHMARK(poly_gcd_degree_20);
BENCHMARK(print_50_term_sum);
