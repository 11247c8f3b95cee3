// Speed of the script runtime's hottest operations: small Int and Float
// arithmetic and comparison, floor division, modulo and power, BigInt
// multiplication, float repr, the math module's functions and comb. The
// same operations are timed in CPython for the ratios.
#include <benchmark/benchmark.h>

#include "qo/runtime/operations.h"
#include "qo/runtime/divmod.h"
#include "qo/runtime/math_module.h"
#include "qo/base/num.h"

namespace {

using qo::Value;

template <qo::PyResult (*Op)(const Value&, const Value&)>
void arith(benchmark::State& state, Value a, Value b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    auto r = Op(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void int_add(benchmark::State& s) { arith<qo::value_add>(s, qo::value_int(123456), qo::value_int(654321)); }
void int_mul(benchmark::State& s) { arith<qo::value_mul>(s, qo::value_int(123456), qo::value_int(654321)); }
void float_add(benchmark::State& s) { arith<qo::value_add>(s, qo::value_float(1.25), qo::value_float(3.5)); }
void float_mul(benchmark::State& s) { arith<qo::value_mul>(s, qo::value_float(1.25), qo::value_float(3.5)); }
void int_float_add(benchmark::State& s) { arith<qo::value_add>(s, qo::value_int(3), qo::value_float(3.5)); }
void int_floordiv(benchmark::State& s) { arith<qo::value_floordiv>(s, qo::value_int(-123456), qo::value_int(789)); }
void int_mod(benchmark::State& s) { arith<qo::value_mod>(s, qo::value_int(-123456), qo::value_int(789)); }
void float_floordiv(benchmark::State& s) { arith<qo::value_floordiv>(s, qo::value_float(-7.25), qo::value_float(1.5)); }
void float_mod(benchmark::State& s) { arith<qo::value_mod>(s, qo::value_float(-7.25), qo::value_float(1.5)); }
void int_pow(benchmark::State& s) { arith<qo::value_pow>(s, qo::value_int(7), qo::value_int(13)); }
void float_pow(benchmark::State& s) { arith<qo::value_pow>(s, qo::value_float(1.5), qo::value_float(2.5)); }
void int_pow_big(benchmark::State& s) { arith<qo::value_pow>(s, qo::value_int(3), qo::value_int(200)); }

// Eight dependent operations per iteration, as in a compiled expression:
// reported per operation through the items counter.
template <qo::PyResult (*Op)(const Value&, const Value&)>
void chain8(benchmark::State& state, Value start, Value step) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(start);
    Value acc = start;
    for (int i = 0; i < 8; ++i) acc = *Op(acc, step);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * 8);
}

void int_add_chain8(benchmark::State& s) { chain8<qo::value_add>(s, qo::value_int(123456), qo::value_int(654321)); }
void float_mul_chain8(benchmark::State& s) { chain8<qo::value_mul>(s, qo::value_float(1.25), qo::value_float(1.5)); }

void int_lt(benchmark::State& state) {
  Value a = qo::value_int(123456);
  Value b = qo::value_int(654321);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    auto r = qo::value_lt(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void float_lt(benchmark::State& state) {
  Value a = qo::value_float(1.25);
  Value b = qo::value_float(3.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    auto r = qo::value_lt(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void int_eq(benchmark::State& state) {
  Value a = qo::value_int(123456);
  Value b = qo::value_int(654321);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    bool r = qo::value_eq(a, b);
    benchmark::DoNotOptimize(r);
  }
}

// Two 1000-digit integers, as `10**999 + 7` and `3**2095`.
void bigint_mul(benchmark::State& state) {
  qo::ExactInt x;
  qo::ExactInt y;
  mpz_ui_pow_ui(x.get_mpz_t(), 10, 999);
  mpz_ui_pow_ui(y.get_mpz_t(), 3, 2095);
  arith<qo::value_mul>(state, qo::value_from_int(x + 7), qo::value_from_int(y));
}

// repr of a float as a new string, as CPython's repr makes a new str: the
// string is the one allocation (its 19 characters do not fit in place).
void float_repr(benchmark::State& state) {
  Value x = qo::value_float(0.1 + 0.2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    std::string text = qo::value_repr(x);
    benchmark::DoNotOptimize(text);
  }
}

// The same text kept in place, as the printers that append it use it.
void float_repr_text(benchmark::State& state) {
  double x = 0.1 + 0.2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    qo::FloatText text = qo::float_repr_text(x);
    benchmark::DoNotOptimize(text);
  }
}

// math.<f>(x) through the typed entry, as the C++ callers call it.
void math_fn(benchmark::State& state, qo::MathFn f, Value x) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto r = qo::math_apply(f, x);
    benchmark::DoNotOptimize(r);
  }
}

void math_sqrt(benchmark::State& s) { math_fn(s, qo::MathFn::Sqrt, qo::value_float(2.0)); }
void math_sin(benchmark::State& s) { math_fn(s, qo::MathFn::Sin, qo::value_float(0.7)); }
void math_log10(benchmark::State& s) { math_fn(s, qo::MathFn::Log10, qo::value_float(123.456)); }
void math_gamma(benchmark::State& s) { math_fn(s, qo::MathFn::Gamma, qo::value_float(4.7)); }
void math_floor(benchmark::State& s) { math_fn(s, qo::MathFn::Floor, qo::value_float(-2.5)); }

// math.gamma through the by-name entry, for a name that arrives at run time.
void math_gamma_by_name(benchmark::State& state) {
  Value x = qo::value_float(4.7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto r = qo::math_call("gamma", x);
    benchmark::DoNotOptimize(r);
  }
}
void math_hypot(benchmark::State& s) { arith<qo::math_hypot>(s, qo::value_float(3.0), qo::value_float(4.0)); }

void comb_small(benchmark::State& s) { arith<qo::math_comb>(s, qo::value_int(50), qo::value_int(25)); }
void comb_exact(benchmark::State& s) { arith<qo::math_comb>(s, qo::value_int(1000), qo::value_int(500)); }

BENCHMARK(int_add);
BENCHMARK(int_mul);
BENCHMARK(float_add);
BENCHMARK(float_mul);
BENCHMARK(int_float_add);
BENCHMARK(int_floordiv);
BENCHMARK(int_mod);
BENCHMARK(float_floordiv);
BENCHMARK(float_mod);
BENCHMARK(int_pow);
BENCHMARK(float_pow);
BENCHMARK(int_pow_big);
BENCHMARK(int_add_chain8);
BENCHMARK(float_mul_chain8);
BENCHMARK(int_lt);
BENCHMARK(float_lt);
BENCHMARK(int_eq);
BENCHMARK(bigint_mul);
BENCHMARK(float_repr);
BENCHMARK(float_repr_text);
BENCHMARK(math_sqrt);
BENCHMARK(math_sin);
BENCHMARK(math_log10);
BENCHMARK(math_gamma);
BENCHMARK(math_gamma_by_name);
BENCHMARK(math_floor);
BENCHMARK(math_hypot);
BENCHMARK(comb_small);
BENCHMARK(comb_exact);

}  // namespace
