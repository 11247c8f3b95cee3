// Speed of the `re` module: a cached compile, searches and a substitution
// over a 200-character formula (the same calls are timed in CPython with
// `python3 -m timeit` for the ratios, e.g. -s "import re;
// p = re.compile(r'([a-z\d])*+\s*[%=]'); s = FORMULA" "p.search(s)"),
// runaway patterns that must end within milliseconds, and the formula reader
// on a plain and on hostile 300-character formulas.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "helpers/formula.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"

namespace {

using qo::Value;

// 200 characters, with implicit products throughout and sqrt( near the end.
const char* const formula_200 =
    "3x^2 + 2(x-1)(x+4) - 7/(2x+5) + sqrt 16 x + 12.5x^3 - (x+2)(x-2)/3 + 4x(x+1) - 9 + 2[x-3] + 5x^4 - "
    "8(x+1)^2 + 6x - 10/(x+7) + 3(x-5)(x+5) + sqrt(x+9) - 1 + x/4 - 2x + 11(x-6)^2 - 3x(2x+1) + 7x - 15.25";

const char* const product_pattern = "(\\d)\\s*(?=[a-z(])";

Value compiled(const char* pattern) { return *qo::re_compile(pattern, 0); }

void BM_CompileCached(benchmark::State& state) {
  compiled(product_pattern);
  for (auto _ : state) benchmark::DoNotOptimize(qo::re_compile(product_pattern, 0));
}
BENCHMARK(BM_CompileCached);

void BM_Search200(benchmark::State& state) {
  Value p = compiled("sqrt\\s*\\(");
  const Value args[] = {qo::value_from_str(formula_200)};
  for (auto _ : state) benchmark::DoNotOptimize(qo::pattern_call_method(p, "search", args));
}
BENCHMARK(BM_Search200);

void BM_Sub200(benchmark::State& state) {
  Value p = compiled(product_pattern);
  const Value args[] = {qo::value_from_str("\\1*"), qo::value_from_str(formula_200)};
  for (auto _ : state) benchmark::DoNotOptimize(qo::pattern_call_method(p, "sub", args));
}
BENCHMARK(BM_Sub200);

// A search that fails at every start of the 200 characters, through a
// group under a possessive quantifier, which the interpreter runs (the
// native code would keep a failed attempt's capture), and through the same
// group under a greedy quantifier, which the native code runs.
void search_all(benchmark::State& state, const char* pattern) {
  Value p = compiled(pattern);
  const Value args[] = {qo::value_from_str(formula_200)};
  for (auto _ : state) benchmark::DoNotOptimize(qo::pattern_call_method(p, "search", args));
}

void BM_SearchPossessiveGroup200(benchmark::State& state) { search_all(state, "([a-z\\d])*+\\s*[%=]"); }
BENCHMARK(BM_SearchPossessiveGroup200)->Unit(benchmark::kMicrosecond);

void BM_SearchGreedyGroup200(benchmark::State& state) { search_all(state, "([a-z\\d])*\\s*[%=]"); }
BENCHMARK(BM_SearchGreedyGroup200)->Unit(benchmark::kMicrosecond);

// (a+)+b over 40 a's: the engine sees at once that no b is there.
void BM_NestedRepeatNoMatch(benchmark::State& state) {
  Value p = compiled("(a+)+b");
  const Value args[] = {qo::value_from_str(std::string(40, 'a'))};
  for (auto _ : state) benchmark::DoNotOptimize(qo::pattern_call_method(p, "search", args));
}
BENCHMARK(BM_NestedRepeatNoMatch)->Unit(benchmark::kMicrosecond);

// (a+)+$ over 40 a's and a b: no shortcut applies, the match limit ends it.
void BM_NestedRepeatAtTheLimit(benchmark::State& state) {
  Value p = compiled("(a+)+$");
  const Value args[] = {qo::value_from_str(std::string(40, 'a') + "b")};
  for (auto _ : state) benchmark::DoNotOptimize(qo::pattern_call_method(p, "search", args));
}
BENCHMARK(BM_NestedRepeatAtTheLimit)->Unit(benchmark::kMillisecond);

std::string repeated(const std::string& piece, size_t length) {
  std::string out;
  while (out.size() + piece.size() <= length) out += piece;
  return out;
}

void read_formula(benchmark::State& state, const std::string& text) {
  const Value formula = qo::value_from_str(text);
  const Value variables = qo::value_dict({{qo::value_from_str("x"), qo::value_float(1.5)}});
  const Value x = qo::value_from_str("x");
  for (auto _ : state) benchmark::DoNotOptimize(tessary::proc_read_formula(formula, variables, x));
}

void BM_FormulaReader200(benchmark::State& state) { read_formula(state, formula_200); }
BENCHMARK(BM_FormulaReader200)->Unit(benchmark::kMicrosecond);

// Hostile 300-character formulas: each rewriting rule matching everywhere,
// deep nesting, and texts that fail late.
const std::vector<std::string>& hostile_formulas() {
  static const std::vector<std::string> texts = {
      repeated("2 ", 300),
      repeated("sqrt 9", 300),
      repeated("9x", 300),
      repeated(")(", 300),
      std::string(150, '(') + std::string(150, ')'),
      repeated("x(", 300),
      repeated("1.", 300),
      repeated("\u2212\u00d7", 300),
      repeated(" \t", 300),
      std::string(299, '1') + "$",
  };
  return texts;
}

void BM_FormulaReaderHostile300(benchmark::State& state) {
  read_formula(state, hostile_formulas()[size_t(state.range(0))]);
}
BENCHMARK(BM_FormulaReaderHostile300)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
