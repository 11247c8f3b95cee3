// The runtime's builtins and methods against the same operations in
// CPython, measured on the same machine with `python3 -m timeit`:
//   sorted(xs)          xs: 1,000 random ints in [-10^6, 10^6)
//   sum(xs), fsum(xs)   xs: 1,000 random floats in [0, 1)
//   s.upper()           s: a 100-character ASCII text
//   xs.index(50)        xs: list(range(100))
//   d.get('d')          d: {'a': 1, 'b': 2, 'c': 3, 'd': 4, 'e': 5}
//   s.find('b'), s.zfill(1), s.isascii()   s: 'ab' (the cost of finding a
//                       method by its name, at either end of the table)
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

// Methods that do almost nothing on a two-character text, so that finding
// the method by its name is most of the cost.
void BM_StrMethodByName(benchmark::State& state, const char* name, qo::Value arg) {
  qo::Value text = qo::value_from_str("ab");
  std::vector<qo::Value> args;
  if (!arg.is(qo::Kind::None)) args.push_back(arg);
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(text, name, args));
}
BENCHMARK_CAPTURE(BM_StrMethodByName, find, "find", qo::value_from_str("b"));
BENCHMARK_CAPTURE(BM_StrMethodByName, zfill, "zfill", qo::value_int(1));
BENCHMARK_CAPTURE(BM_StrMethodByName, isascii, "isascii", qo::value_none());

void BM_ListIndex(benchmark::State& state) {
  std::vector<qo::Value> items;
  for (int64_t i = 0; i < 100; ++i) items.push_back(qo::value_int(i));
  qo::Value xs = qo::value_list(std::move(items));
  qo::Value fifty = qo::value_int(50);
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(xs, "index", {fifty}));
}
BENCHMARK(BM_ListIndex);

// {'a': 1, 'b': 2, 'c': 3, 'd': 4, 'e': 5}
qo::Value five_entry_dict() {
  std::vector<qo::DictEntry> entries;
  const char* keys[] = {"a", "b", "c", "d", "e"};
  for (int64_t i = 0; i < 5; ++i) entries.emplace_back(qo::value_from_str(keys[i]), qo::value_int(i + 1));
  return qo::value_dict(std::move(entries));
}

void BM_DictGet(benchmark::State& state) {
  qo::Value d = five_entry_dict();
  qo::Value key = qo::value_from_str("d");
  for (auto _ : state) benchmark::DoNotOptimize(qo::call_method(d, "get", {key}));
}
BENCHMARK(BM_DictGet);

// The same lookup through the typed call the program's own code uses.
void BM_DictGetTyped(benchmark::State& state) {
  qo::Value d = five_entry_dict();
  qo::Value key = qo::value_from_str("d");
  for (auto _ : state) benchmark::DoNotOptimize(qo::dict_get(d, key));
}
BENCHMARK(BM_DictGetTyped);

}  // namespace
