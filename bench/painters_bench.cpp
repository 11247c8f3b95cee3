// The painters of the family's other figure kinds, each on the largest input
// its figure is made for, over the figure tests' fixture pack: a Karnaugh map
// of six variables (63 recomputations), genotype charts of eight genes (24),
// a network of 60 edges among 32 nodes, a letter-shift chart of 400 letters,
// a prefix plot of a 100-letter word (39) and a 10 x 10 prefix table (99).
// Each iteration starts a fresh budget on the monotonic clock, as a planning
// call does; every painter should stay under 1 ms at its median.
#include <benchmark/benchmark.h>

#include <string>

#include "figures/family_pack.h"
#include "figures/figure_text.h"
#include "figures/genotype.h"
#include "figures/letter_shift.h"
#include "figures/network.h"
#include "figures/prefix_plot.h"
#include "figures/truth_table.h"

namespace {

constexpr int kRepetitions = 15;

figfamily::Solved solved(const char* key, const std::string& inputs) {
  auto s = figfamily::solve(key, inputs);
  if (!s) std::abort();
  return std::move(*s);
}

qo::FigureBudget fresh(const figfamily::Solved& s) {
  qo::FigureBudget b = qo::fig_budget_start(*s.budget.model, s.budget.key, std::nullopt, qo::kFigureMaxRuns,
                                            std::nullopt, qo::fig_monotonic_us);
  qo::fig_budget_calibrate(b, 0);
  return b;
}

// Every figure of the benchmark must be made, or its time means nothing.
void require(benchmark::State& state, bool made) {
  if (!made) state.SkipWithError("no figure");
}

void BM_TruthTableSixVariables(benchmark::State& state) {
  figfamily::Solved s = solved("weigh", R"({"values": "a=1, b=0, c=1, d=1, e=0, f=1"})");
  for (auto _ : state) {
    qo::FigureBudget budget = fresh(s);
    auto figure = qo::plot_truth_table(budget, s.ctx);
    require(state, figure.has_value());
    benchmark::DoNotOptimize(figure);
  }
}

void BM_GenotypesEightGenes(benchmark::State& state) {
  figfamily::Solved s = solved("cross", R"({"p1": "AaBbCcDdEeFfGgHh", "p2": "aaBbCcDdEeFfGghh"})");
  for (auto _ : state) {
    qo::FigureBudget budget = fresh(s);
    auto figures = qo::plot_genotypes(budget, s.ctx);
    require(state, figures.size() == 2);
    benchmark::DoNotOptimize(figures);
  }
}

void BM_NetworkSixtyEdges(benchmark::State& state) {
  std::string edges;
  for (int i = 0; i < 60; ++i) {
    edges += (i ? ", " : "") + std::string("N") + std::to_string(i % 32) + "-N" + std::to_string((i * 7 + 3) % 32) +
             " " + std::to_string(i % 9 + 1);
  }
  figfamily::Solved s = solved("tree", R"({"edges": ")" + edges + "\"}");
  for (auto _ : state) {
    auto figure = qo::plot_network(s.ctx);
    require(state, figure.has_value());
    benchmark::DoNotOptimize(figure);
  }
}

void BM_LetterShiftFourHundredLetters(benchmark::State& state) {
  std::string message;
  for (int i = 0; i < 400; ++i) message += static_cast<char>('a' + (i * 5) % 26);
  figfamily::Solved s = solved("caesar", R"({"message": ")" + message + R"(", "shift": 11})");
  for (auto _ : state) {
    auto figure = qo::plot_letter_shift(s.ctx);
    require(state, figure.has_value());
    benchmark::DoNotOptimize(figure);
  }
}

void BM_PrefixSeriesHundredLetters(benchmark::State& state) {
  std::string word;
  for (int i = 0; i < 100; ++i) word += static_cast<char>('a' + (i * 3) % 26);
  figfamily::Solved s = solved("word_score", R"({"word": ")" + word + "\"}");
  qo::OutputKey key{"score", {}};
  std::string y_title = qo::fig_axis_title(s.ctx.outputs, key);
  for (auto _ : state) {
    qo::FigureBudget budget = fresh(s);
    auto figure = qo::plot_prefix_series(budget, s.ctx, key, y_title, {"word", word});
    require(state, figure.has_value());
    benchmark::DoNotOptimize(figure);
  }
}

void BM_PrefixTableTenByTen(benchmark::State& state) {
  std::string a = "thequickbrownfoxjumps";
  std::string b = "overthelazydogsnoring";
  figfamily::Solved s = solved("overlap", R"({"a": ")" + a + R"(", "b": ")" + b + "\"}");
  qo::OutputKey key{"common", {}};
  std::string y_title = qo::fig_axis_title(s.ctx.outputs, key);
  for (auto _ : state) {
    qo::FigureBudget budget = fresh(s);
    auto figure = qo::plot_prefix_table(budget, s.ctx, key, y_title, {"a", a}, {"b", b});
    require(state, figure.has_value());
    benchmark::DoNotOptimize(figure);
  }
}

#define PAINTER_BENCHMARK(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)

PAINTER_BENCHMARK(BM_TruthTableSixVariables);
PAINTER_BENCHMARK(BM_GenotypesEightGenes);
PAINTER_BENCHMARK(BM_NetworkSixtyEdges);
PAINTER_BENCHMARK(BM_LetterShiftFourHundredLetters);
PAINTER_BENCHMARK(BM_PrefixSeriesHundredLetters);
PAINTER_BENCHMARK(BM_PrefixTableTenByTen);

}  // namespace
