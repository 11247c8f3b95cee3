// The runtime's builtins and methods against the same operations in
// CPython, measured on the same machine with `python3 -m timeit`:
//   sorted(xs)          xs: 1,000 random ints in [-10^6, 10^6)
//   sum(xs), fsum(xs)   xs: 1,000 random floats in [0, 1)
//   s.upper()           s: a 100-character ASCII text
//   xs.index(50)        xs: list(range(100))
//   d.get('d')          d: {'a': 1, 'b': 2, 'c': 3, 'd': 4, 'e': 5}
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "qo/runtime/builtins.h"
#include "qo/runtime/methods.h"
#include "qo/runtime/operations.h"

namespace {

// A fixed generator, so every run measures the same inputs.
struct Lcg {
  uint64_t state = 20261212;
  uint64_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  }
  double unit() { return double(next()) * 0x1p-53; }
};

qo::Value random_ints(size_t n) {
  Lcg lcg;
  std::vector<qo::Value> items;
  for (size_t i = 0; i < n; ++i) items.push_back(qo::value_int(int64_t(lcg.next() % 2000000) - 1000000));
  return qo::value_list(std::move(items));
}

qo::Value random_floats(size_t n) {
  Lcg lcg;
  std::vector<qo::Value> items;
  for (size_t i = 0; i < n; ++i) items.push_back(qo::value_float(lcg.unit()));
  return qo::value_list(std::move(items));
}

void BM_SortedInts(benchmark::State& state) {
  qo::Value xs = random_ints(1000);
  for (auto _ : state) benchmark::DoNotOptimize(qo::builtin_sorted(xs));
}
BENCHMARK(BM_SortedInts);

// The general path: mixed kinds compared through the three-way order.
void BM_SortedMixedNumbers(benchmark::State& state) {
  qo::Value ints = random_ints(1000);
  std::vector<qo::Value> items = *qo::value_collect(ints);
  for (size_t i = 0; i < items.size(); i += 2) items[i] = qo::value_float(double(items[i].as_i64()) + 0.5);
  qo::Value xs = qo::value_list(std::move(items));
  for (auto _ : state) benchmark::DoNotOptimize(qo::builtin_sorted(xs));
}
BENCHMARK(BM_SortedMixedNumbers);

void BM_SumFloats(benchmark::State& state) {
  qo::Value xs = random_floats(1000);
  for (auto _ : state) benchmark::DoNotOptimize(qo::builtin_sum(xs));
}
BENCHMARK(BM_SumFloats);

void BM_FsumFloats(benchmark::State& state) {
  qo::Value xs = random_floats(1000);
  for (auto _ : state) benchmark::DoNotOptimize(qo::math_fsum(xs));
}
BENCHMARK(BM_FsumFloats);

void BM_StrUpper(benchmark::State& state) {
  qo::Value text = qo::value_from_str(
      "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. Sphinx of blac");
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(text, "upper", {}));
}
BENCHMARK(BM_StrUpper);

void BM_ListIndex(benchmark::State& state) {
  std::vector<qo::Value> items;
  for (int64_t i = 0; i < 100; ++i) items.push_back(qo::value_int(i));
  qo::Value xs = qo::value_list(std::move(items));
  qo::Value fifty = qo::value_int(50);
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(xs, "index", {fifty}));
}
BENCHMARK(BM_ListIndex);

void BM_DictGet(benchmark::State& state) {
  std::vector<qo::DictEntry> entries;
  const char* keys[] = {"a", "b", "c", "d", "e"};
  for (int64_t i = 0; i < 5; ++i) entries.emplace_back(qo::value_from_str(keys[i]), qo::value_int(i + 1));
  qo::Value d = qo::value_dict(std::move(entries));
  qo::Value key = qo::value_from_str("d");
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(d, "get", {key}));
}
BENCHMARK(BM_DictGet);

}  // namespace
